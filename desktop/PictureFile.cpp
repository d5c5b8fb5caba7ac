#include "desktop/PictureFile.h"

#include "desktop/JpegEncoder.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QImageWriter>

namespace velumo {

namespace {

Result<QByteArray> encodeWithQt(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // 24-bit colour: a screen picture has no transparency to keep.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return makeError(ErrorKind::Io, std::string(format) + " encoder: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace

PictureFormat pictureFormatFromNumber(int number)
{
    switch (number) {
    case 0:
        return PictureFormat::Bmp;
    case 2:
        return PictureFormat::Png;
    default:
        return PictureFormat::Jpeg;
    }
}

QString pictureExtension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return QStringLiteral(".bmp");
    case PictureFormat::Png:
        return QStringLiteral(".png");
    case PictureFormat::Jpeg:
        break;
    }
    return QStringLiteral(".jpg");
}

Result<QByteArray> encodePicture(const QImage& picture, PictureFormat format, int jpegQuality)
{
    if (picture.isNull())
        return makeError(ErrorKind::Unsupported, "no picture to write");
    switch (format) {
    case PictureFormat::Bmp:
        return encodeWithQt(picture, "bmp");
    case PictureFormat::Png:
        return encodeWithQt(picture, "png");
    case PictureFormat::Jpeg:
        break;
    }
    return encodeJpeg(picture, jpegQuality);
}

Status writePictureFile(const QImage& picture, const QString& fileName, PictureFormat format, int jpegQuality)
{
    VELUMO_TRY_ASSIGN(const QByteArray bytes, encodePicture(picture, format, jpegQuality));
    return platform::writeFileAtomically(fileName, bytes);
}

} // namespace velumo
