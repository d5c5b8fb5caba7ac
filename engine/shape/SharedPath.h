#pragma once

class QPainterPath;

namespace velumo::engine {

// A QPainterPath keeps caches it makes on first use (its bounds, and the vector form the raster
// engine draws) in its shared data, without a lock: two threads drawing one path for the first
// time at once can each replace the other's cache while it is read. Paths that threads share
// (a shape's, a glyph's) have them made here first, on the thread that builds them.
void prepareSharedPath(const QPainterPath& path);

} // namespace velumo::engine
