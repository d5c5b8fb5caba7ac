#include "engine/core/ScriptBitmapPainter.h"

#include "engine/bitmap/ScriptBitmap.h"
#include "engine/render/BlendModes.h"

#include <QPainter>

namespace velumo::engine {

bool paintScriptBitmap(ScriptBitmap& target, BlendMode mode, const QRectF& clip, MemoryBudget* budget,
    const std::function<void(QPainter&)>& paint)
{
    if (target.disposed())
        return false;
    if (mode == BlendMode::Normal || mode == BlendMode::Layer) {
        QPainter painter(&target.pixels());
        painter.setClipRect(clip);
        paint(painter);
        return true;
    }
    PixelReservation memory(budget);
    if (!memory.reserve(std::size_t(target.width()) * std::size_t(target.height()) * 4))
        return false;
    QImage layer(target.width(), target.height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return false;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setClipRect(clip);
        paint(painter);
    }
    if (auto composition = compositionFor(mode)) {
        QPainter painter(&target.pixels());
        painter.setCompositionMode(*composition);
        painter.drawImage(QPoint(0, 0), layer);
    } else {
        blendByHand(target.pixels(), layer, QPoint(0, 0), mode);
    }
    return true;
}

} // namespace velumo::engine
