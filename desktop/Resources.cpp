#include "desktop/Resources.h"

#include "platform/PrivateTempFolder.h"
#include "resources/Resources.h"

#include <QFile>
#include <QSaveFile>

namespace velumo {

namespace {

Status writeBytes(const QByteArray& bytes, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return makeError(ErrorKind::Io,
            "cannot write " + QFile::encodeName(fileName).toStdString() + ": " + file.errorString().toStdString());
    return {};
}

} // namespace

Status ExtractRes(const QString& resourcePath, const QString& fileName)
{
    if (!QFile::exists(resourcePath))
        return makeError(ErrorKind::NotFound, "no embedded file " + resourcePath.toStdString());
    return writeBytes(embeddedResource(resourcePath), fileName);
}

Status extractStartupMovies(const QString& tempFolder)
{
    if (QFile::exists(EmbeddedNames::kFlvPlayer))
        VELUMO_TRY(ExtractRes(EmbeddedNames::kFlvPlayer, tempFolder + QString::fromUtf16(platform::kFlvPlayerName)));
    return ExtractRes(EmbeddedNames::kLogoMovie, tempFolder + QString::fromUtf16(platform::kLogoMovieName));
}

} // namespace velumo
