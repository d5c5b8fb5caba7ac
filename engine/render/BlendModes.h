#pragma once

#include "engine/swf/ControlTags.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <optional>

namespace velumo::engine {

// The QPainter composition mode for a blend mode; nothing for the modes done by hand.
std::optional<QPainter::CompositionMode> compositionFor(BlendMode mode);
// Subtract and invert, which QPainter lacks, on premultiplied pixels. The layer's top left
// pixel lies on `origin` of the target.
void blendByHand(QImage& target, const QImage& layer, QPoint origin, BlendMode mode);
// The box around the pixels a layer covers (empty when it covers none).
QRect coveredRect(const QImage& layer);

} // namespace velumo::engine
