#pragma once

#include <QString>

namespace velumo {

// The name of the next immediate save without its extension: picSavePath + "/" + n for the
// first n from 1 for which no entry of the folder is called n.BMP, n.JPG or n.PNG, names
// compared without regard to case, whatever format the save will use. Numbers up to
// 2147483646 are tried; when all are taken the last one is used.
QString nextSnapBase(const QString& picSavePath);

} // namespace velumo
