#include "desktop/Resources.h"

#include "platform/AtomicFile.h"
#include "platform/PrivateTempFolder.h"
#include "resources/Resources.h"

#include <QFile>

namespace velumo {

namespace {

Status writeBytes(const QByteArray& bytes, const QString& fileName)
{
    // The one atomic file of every output: whole or not at all, never through a link.
    const Status written = platform::writeFileAtomically(fileName, bytes);
    if (!written.ok())
        return makeError(ErrorKind::Io, "cannot write " + written.error().message);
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
