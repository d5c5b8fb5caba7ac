#include "engine/core/Movie.h"

#include "engine/core/MovieLoader.h"

#include <QFile>
#include <QString>

#include <cctype>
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
    VELUMO_TRY_ASSIGN(MovieBytes bytes, readMovieBytes(file, limits.maxMovieBytes));
    auto movie = std::make_shared<Movie>(std::move(bytes), limits);
    MovieLoader(*movie).run();
    return std::shared_ptr<const Movie>(std::move(movie));
}

Result<std::shared_ptr<const Movie>> Movie::loadFile(const QString& path, const Limits& limits)
{
    QFile file(path);
    if (!file.exists())
        return makeError(ErrorKind::NotFound, path.toStdString() + ": no such file");
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorKind::Io, "cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    if (file.size() > qint64(limits.maxMovieBytes))
        return makeError(ErrorKind::Limit, "file is larger than the limit");
    const QByteArray data = file.readAll();
    return load(Bytes(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())), limits);
}

std::optional<Movie::Export> Movie::exported(std::string_view name) const
{
    std::string key(name);
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    auto it = m_exports.find(key);
    if (it == m_exports.end())
        return std::nullopt;
    return it->second;
}

const std::string* Movie::exportName(std::uint16_t id) const
{
    auto it = m_exportNames.find(id);
    return it == m_exportNames.end() ? nullptr : &it->second;
}

double Movie::frameRate() const
{
    return m_header.frameRateFixed > 0 ? m_header.frameRateFixed / 256.0 : 12.0;
}

TwipsRect Movie::frameSize() const
{
    const SwfRect& r = m_header.frameSize;
    return TwipsRect{r.xMin, r.xMax, r.yMin, r.yMax};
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
