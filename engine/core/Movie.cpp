#include "engine/core/Movie.h"

#include "engine/core/MovieLoader.h"

#include "common/ReadWholeFile.h"

#include <QFile>
#include <QString>

#include <cctype>
#include <cmath>
#include <filesystem>

namespace velumo::engine {

Movie::Movie(MovieBytes bytes, const Limits& limits)
    : m_bytes(std::move(bytes.bytes))
    , m_header(bytes.header)
    , m_limits(limits)
    , m_budget(limits.maxTotalMemory, limits.maxDecodedPixels)
    , m_tagsOffset(bytes.tagsOffset)
{
    // The unpacked movie counts against its own budget: a small file that unpacks to hundreds
    // of megabytes leaves that much less for what it decodes. Held for the movie's life, so
    // it is never given back; one larger than the budget takes all of it.
    if (!m_budget.reserve(m_bytes.size()))
        (void)m_budget.reserve(m_budget.limit() - m_budget.used());
}

Result<std::shared_ptr<const Movie>> Movie::load(Bytes file, const Limits& limits)
{
    VELUMO_TRY_ASSIGN(MovieBytes bytes, readMovieBytes(file, limits.maxMovieBytes));
    // An uncompressed movie ends where its header's length says: bytes past it are not played.
    // A packed one runs to the end of its stream (some writers put the packed size there).
    if (bytes.header.compression == SwfCompression::None && bytes.header.fileLength >= bytes.tagsOffset
        && bytes.header.fileLength < bytes.bytes.size())
        bytes.bytes.resize(bytes.header.fileLength);
    auto movie = std::make_shared<Movie>(std::move(bytes), limits);
    MovieLoader(*movie).run();
    return std::shared_ptr<const Movie>(std::move(movie));
}

Result<std::shared_ptr<const Movie>> Movie::loadFile(const QString& path, const Limits& limits)
{
    // Only regular files, read with a bound: a pipe or a link to a device never blocks or
    // fills the memory.
    const std::filesystem::path name(QFile::encodeName(path).toStdString());
    Result<std::vector<std::uint8_t>> data = readWholeFile(name, limits.maxMovieBytes);
    if (!data.ok()) {
        Error error = data.takeError();
        if (error.kind == ErrorKind::Limit)
            error.message = "file is larger than the limit";
        return error;
    }
    return load(Bytes(data.value()), limits);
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
