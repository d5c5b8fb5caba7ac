#include "swftool/FlvInput.h"

#include "engine/codec/FlvDemuxer.h"
#include "resources/Resources.h"
#include "swftool/ScriptedRun.h"

#include <QFileInfo>

namespace velumo::swftool {

bool isFlvPath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().compare(QLatin1String("flv"), Qt::CaseInsensitive) == 0;
}

Result<std::shared_ptr<const engine::Movie>> loadMovieFor(const std::string& path)
{
    if (!isFlvPath(path))
        return engine::Movie::loadFile(QString::fromStdString(path));
    // A file the demuxer cannot read fails here, as the window refuses it.
    auto demuxer = engine::FlvDemuxer::openFile(path);
    if (!demuxer.ok())
        return demuxer.takeError();
    const QByteArray player = embeddedResource(QStringLiteral(":/flv/flv.swf"));
    if (player.isEmpty())
        return makeError(ErrorKind::NotFound, "this build carries no FLV player movie");
    return engine::Movie::load(
        Bytes(reinterpret_cast<const std::uint8_t*>(player.constData()), static_cast<std::size_t>(player.size())));
}

void startVideo(ScriptedRun& run, const std::string& path)
{
    if (isFlvPath(path))
        run.player().setVariable(
            QStringLiteral("flv_url"), engine::ScriptValue(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

std::optional<double> videoSeconds(const std::string& path)
{
    if (!isFlvPath(path))
        return std::nullopt;
    auto demuxer = engine::FlvDemuxer::openFile(path);
    if (!demuxer.ok() || !((*demuxer)->metadata().duration > 0))
        return std::nullopt;
    return (*demuxer)->metadata().duration;
}

} // namespace velumo::swftool
