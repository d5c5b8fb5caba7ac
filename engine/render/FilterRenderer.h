#pragma once

#include "engine/swf/Filters.h"

#include <QImage>

#include <vector>

namespace velumo::engine {

// Applies a placement's filters, in order, to a layer holding just that instance
// (premultiplied ARGB32). `scale` is device pixels per stage pixel: filter sizes are in stage
// pixels and do not follow the instance's own scaling.
void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale);

// The same, then the colour transform Flash gives the filtered picture as a whole (a glow
// takes the instance's tint and fades with it). The instance is then drawn into the layer
// without that transform.
void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale, const ColorTransform& after);

} // namespace velumo::engine
