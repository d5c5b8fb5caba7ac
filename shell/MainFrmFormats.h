#pragma once

#include <QString>

namespace velumo {

// Whether a movie's scripts are ActionScript 3 (its FileAttributes say so).
bool usesActionScript3(const QString& movie);

} // namespace velumo
