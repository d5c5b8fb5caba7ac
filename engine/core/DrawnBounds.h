#pragma once

#include "engine/core/DisplayObject.h"

#include <QRectF>

namespace velumo::engine {

// The bounds of what `object` draws in its own coordinates (its matrix left out), children
// included, down to `depthLeft` levels; empty when it draws nothing there.
QRectF drawnBounds(const DisplayObject& object, int depthLeft);

// Whether the instance or anything inside it, down to `depthLeft` levels, has filters.
bool hasFiltersWithin(const DisplayObject& object, int depthLeft);

} // namespace velumo::engine
