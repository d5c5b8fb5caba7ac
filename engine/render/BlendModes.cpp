#include "engine/render/BlendModes.h"

#include <algorithm>

namespace velumo::engine {

void blendByHand(QImage& target, const QImage& layer, QPoint origin, BlendMode mode)
{
    const QRect area = QRect(origin, layer.size()).intersected(target.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - origin.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb s = src[x - origin.x()];
            const int sa = qAlpha(s);
            if (sa == 0)
                continue;
            const QRgb d = dst[x];
            const int da = qAlpha(d);
            auto channel = [&](int dc, int sc) {
                if (mode == BlendMode::Subtract)
                    return std::max(0, dc - sc);
                // Invert: the background's inverse where the layer covers it.
                return (dc * (255 - sa) + (da - dc) * sa) / 255;
            };
            dst[x] = qRgba(channel(qRed(d), qRed(s)), channel(qGreen(d), qGreen(s)), channel(qBlue(d), qBlue(s)), da);
        }
    }
}

QRect coveredRect(const QImage& layer)
{
    int left = layer.width(), right = -1, top = layer.height(), bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<QPainter::CompositionMode> compositionFor(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Normal:
    case BlendMode::Layer:
        return QPainter::CompositionMode_SourceOver;
    case BlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::Screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::Lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::Darken:
        return QPainter::CompositionMode_Darken;
    case BlendMode::Difference:
        return QPainter::CompositionMode_Difference;
    case BlendMode::Add:
        return QPainter::CompositionMode_Plus;
    case BlendMode::Overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::HardLight:
        return QPainter::CompositionMode_HardLight;
    case BlendMode::Alpha:
        return QPainter::CompositionMode_DestinationIn;
    case BlendMode::Erase:
        return QPainter::CompositionMode_DestinationOut;
    case BlendMode::Subtract:
    case BlendMode::Invert:
        break;
    }
    return std::nullopt;
}

} // namespace velumo::engine
