#include "engine/shape/MaskCoverage.h"

#include "engine/shape/SampledFill.h"

#include <QPainter>

#include <algorithm>

namespace velumo::engine {

namespace {

constexpr std::size_t KeptImages = 4;
thread_local std::vector<QImage> keptImages;

} // namespace

QImage MaskCoverage::take(QSize size)
{
    for (auto it = keptImages.begin(); it != keptImages.end(); ++it) {
        if (it->size() != size)
            continue;
        QImage image = std::move(*it);
        keptImages.erase(it);
        image.fill(Qt::transparent);
        return image;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

void MaskCoverage::giveBack(QImage image)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    if (keptImages.size() >= KeptImages)
        keptImages.erase(keptImages.begin());
    keptImages.push_back(std::move(image));
}

QImage MaskCoverage::render(QRect area, const std::vector<std::vector<QPainterPath>>& masks, int sampling)
{
    QImage coverage = take(area.size());
    if (coverage.isNull())
        return coverage;
    const QTransform toArea = QTransform::fromTranslate(-area.left(), -area.top());
    QImage single;
    for (std::size_t m = 0; m < masks.size(); ++m) {
        QImage& target = m == 0 ? coverage : single;
        if (m > 0) {
            if (single.isNull())
                single = take(area.size());
            else
                single.fill(Qt::transparent);
            if (single.isNull())
                return QImage();
        }
        {
            QPainter painter(&target);
            for (const QPainterPath& part : masks[m]) {
                const QPainterPath local = toArea.map(part);
                if (!SampledFill::fill(painter, local, Qt::white, sampling))
                    painter.fillPath(local, Qt::white);
            }
        }
        if (m == 0)
            continue;
        // Intersected with the masks before: the product of the coverages.
        const int width = coverage.width(), height = coverage.height();
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(coverage.scanLine(y));
            const auto* in = reinterpret_cast<const QRgb*>(single.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const int a = (qAlpha(out[x]) * qAlpha(in[x]) + 127) / 255;
                out[x] = qRgba(a, a, a, a);
            }
        }
    }
    giveBack(std::move(single));
    return coverage;
}

void MaskCoverage::composite(QPainter& painter, QRect area, QImage& drawn, const QImage& coverage)
{
    {
        // Premultiplied pixels scale by the coverage as a whole.
        QPainter scale(&drawn);
        scale.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        scale.drawImage(0, 0, coverage);
    }
    // Through the painter, so a clip it has (a region being redrawn) still holds.
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(area.topLeft(), drawn);
    painter.restore();
}

} // namespace velumo::engine
