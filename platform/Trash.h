#pragma once

#include <QString>

namespace velumo::platform {

// Moves one file to the freedesktop trash; true on success.
bool moveToTrash(const QString& path);

} // namespace velumo::platform
