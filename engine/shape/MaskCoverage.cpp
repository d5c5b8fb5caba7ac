#include "engine/shape/MaskCoverage.h"

#include "engine/shape/SampledFill.h"

#include <QPainter>

namespace velumo::engine {

QImage MaskCoverage::render(QRect area, const std::vector<std::vector<QPainterPath>>& masks, int sampling)
{
    QImage coverage(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (coverage.isNull())
        return coverage;
    const QTransform toArea = QTransform::fromTranslate(-area.left(), -area.top());
    QImage single;
    for (std::size_t m = 0; m < masks.size(); ++m) {
        QImage& target = m == 0 ? coverage : single;
        if (m > 0) {
            single = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            if (single.isNull())
                return QImage();
        }
        target.fill(Qt::transparent);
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
        for (int y = 0; y < coverage.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(coverage.scanLine(y));
            const auto* in = reinterpret_cast<const QRgb*>(single.constScanLine(y));
            for (int x = 0; x < coverage.width(); ++x) {
                const int a = (qAlpha(out[x]) * qAlpha(in[x]) + 127) / 255;
                out[x] = qRgba(a, a, a, a);
            }
        }
    }
    return coverage;
}

void MaskCoverage::composite(
    QPainter& painter, QRect area, const QImage& below, const QImage& drawn, const QImage& coverage)
{
    QImage result = below.copy();
    for (int y = 0; y < result.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int m = qAlpha(mask[x]);
            if (m == 0)
                continue;
            if (m == 255) {
                out[x] = over[x];
                continue;
            }
            const QRgb a = out[x], b = over[x];
            auto mix = [m](int from, int to) { return (from * (255 - m) + to * m + 127) / 255; };
            out[x] = qRgba(
                mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)), mix(qAlpha(a), qAlpha(b)));
        }
    }
    // Through the painter, so a clip it has (a region being redrawn) still holds.
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), result);
    painter.restore();
}

} // namespace velumo::engine
