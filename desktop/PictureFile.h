#pragma once

#include "common/Result.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace velumo {

// The picture formats of the screenshot commands, numbered as the settings store them.
enum class PictureFormat : std::uint8_t { Bmp = 0, Jpeg = 1, Png = 2 };

// Format numbers outside 0..2 are taken as JPEG, the default format.
PictureFormat pictureFormatFromNumber(int number);

// ".bmp", ".jpg" or ".png".
QString pictureExtension(PictureFormat format);

// The file's bytes: a Windows BMP, a baseline JPEG at `jpegQuality` (30..100) or a PNG with
// default settings.
Result<QByteArray> encodePicture(const QImage& picture, PictureFormat format, int jpegQuality);

// Writes the picture to `fileName` in the format, creating or replacing the file in one step:
// a failed write leaves an older file as it was.
Status writePictureFile(const QImage& picture, const QString& fileName, PictureFormat format, int jpegQuality);

} // namespace velumo
