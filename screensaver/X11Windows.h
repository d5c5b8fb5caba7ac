#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace velumo {

// The few window questions the screen-saver program asks the X server directly.
namespace X11Windows {

// The size of `window`; absent when it does not exist (any more).
std::optional<QSize> windowSize(xcb_connection_t* connection, std::uint32_t window);

// The root window of the first screen, or the virtual root a desktop put over it (the child of
// the root that carries __SWM_VROOT), where root-window display modes draw.
std::uint32_t virtualRoot(xcb_connection_t* connection);

} // namespace X11Windows

} // namespace velumo
