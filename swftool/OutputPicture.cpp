#include "swftool/OutputPicture.h"

#include "common/AtomicFile.h"
#include "engine/render/Headless.h"
#include "swftool/CommandSupport.h"

#include <QBuffer>
#include <QByteArray>

namespace velumo::swftool {

std::optional<QSize> chooseOutputSize(
    CommandIo& io, const std::string& movie, QSize stage, std::optional<QSize> requested)
{
    const QSize size = requested ? *requested : stage;
    if (engine::isDrawableOutputSize(size))
        return size;
    const std::string dimensions = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const std::string limit = "the output limit of " + std::to_string(engine::MaxOutputSide) + " pixels a side and "
        + std::to_string(engine::MaxOutputPixels) + " pixels in all";
    if (requested)
        reportFileProblem(io, movie, "a picture of " + dimensions + " pixels is beyond " + limit);
    else if (size.width() <= 0 || size.height() <= 0)
        reportFileProblem(io, movie, "the stage of " + dimensions + " pixels has no area; give --size WxH");
    else
        reportFileProblem(io, movie, "the stage of " + dimensions + " pixels is beyond " + limit + "; give --size WxH");
    return std::nullopt;
}

Status writePngFile(const QImage& image, const std::string& path)
{
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return makeError(ErrorKind::Io, path + ": cannot encode the picture");
    }
    VELUMO_TRY_ASSIGN(AtomicFile output, AtomicFile::create(path));
    VELUMO_TRY(output.stream().write(
        Bytes(reinterpret_cast<const std::uint8_t*>(encoded.constData()), std::size_t(encoded.size()))));
    return output.commit();
}

} // namespace velumo::swftool
