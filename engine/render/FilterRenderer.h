#pragma once

#include "engine/swf/Filters.h"

#include <QImage>

#include <vector>

namespace velumo::engine {

// Applies a placement's filters, in order, to a layer holding just that instance
// (premultiplied ARGB32). `scale` is device pixels per stage pixel: filter sizes are in stage
// pixels and do not follow the instance's own scaling.
void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale);

} // namespace velumo::engine
