#include "engine/core/Movie.h"

#include "engine/core/MovieLoader.h"

#include <QFile>
#include <QString>

#include <cmath>

namespace velumo::engine {

Movie::Movie(MovieBytes bytes, const Limits& limits)
    : m_bytes(std::move(bytes.bytes))
    , m_header(bytes.header)
    , m_limits(limits)
    , m_budget(limits.maxTotalMemory, limits.maxDecodedPixels)
    , m_tagsOffset(bytes.tagsOffset)
{
}

Result<std::shared_ptr<const Movie>> Movie::load(Bytes file, const Limits& limits)
{
    VELUMO_TRY_ASSIGN(MovieBytes bytes, readMovieBytes(file, limits));
    auto movie = std::make_shared<Movie>(std::move(bytes), limits);
    MovieLoader(*movie).run();
    return std::shared_ptr<const Movie>(std::move(movie));
}

Result<std::shared_ptr<const Movie>> Movie::loadFile(const QString& path, const Limits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorKind::Io, "cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    if (file.size() > qint64(limits.maxMovieBytes))
        return makeError(ErrorKind::Limit, "file is larger than the limit");
    const QByteArray data = file.readAll();
    return load(Bytes(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())), limits);
}

double Movie::frameRate() const
{
    return m_header.frameRate > 0 ? m_header.frameRate : 12.0;
}

int Movie::width() const
{
    return std::max(1, int(std::lround((double(m_header.frameSize.xMax) - m_header.frameSize.xMin) / TwipsPerPixel)));
}

int Movie::height() const
{
    return std::max(1, int(std::lround((double(m_header.frameSize.yMax) - m_header.frameSize.yMin) / TwipsPerPixel)));
}

} // namespace velumo::engine
