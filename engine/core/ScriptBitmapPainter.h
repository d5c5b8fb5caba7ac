#pragma once

#include "engine/swf/ControlTags.h"

#include <QRectF>

#include <functional>

class QPainter;

namespace velumo::engine {

class MemoryBudget;
class ScriptBitmap;

// Paints into a script's bitmap (BitmapData.draw): what `paint` draws is cut to `clip` (the
// bitmap's pixels) and, with a blend mode other than normal and layer, drawn whole into a layer
// first that is then blended with the bitmap's pixels. The layer counts against `budget`;
// false, and nothing drawn, when the budget has no room for it.
bool paintScriptBitmap(ScriptBitmap& target, BlendMode mode, const QRectF& clip, MemoryBudget* budget,
    const std::function<void(QPainter&)>& paint);

} // namespace velumo::engine
