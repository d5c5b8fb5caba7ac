#pragma once

#include "engine/character/CharacterDef.h"

#include <QSize>

#include <memory>
#include <optional>
#include <string_view>

class QGuiApplication;

namespace velumo::engine {

// Drawing text needs a GUI application; headless programs (velumo-swf, the projector and
// screen-saver tools) get one on the offscreen platform when none exists. Keep the result alive
// while drawing; null when an application already exists.
std::unique_ptr<QGuiApplication> ensureGuiApplication();

// The largest picture the headless programs draw. A movie's header may claim any stage up to
// 107,374 pixels a side; drawn as claimed, a 33-byte file would ask for gigabytes. Saving a
// picture converts it once more, so the cap on pixels keeps both copies near 128 MB.
inline constexpr int MaxOutputSide = 16384;
inline constexpr long long MaxOutputPixels = 16ll << 20;

// "550x400" -> 550 x 400; nothing for anything else (zero, negative, above MaxOutputSide a side).
std::optional<QSize> parseSize(std::string_view text);
// Whether a picture of `size` lies within MaxOutputSide and MaxOutputPixels (and has an area).
bool isDrawableOutputSize(QSize size);
// "Low", "Medium", "High" (any case).
std::optional<Quality> parseQuality(std::string_view text);

} // namespace velumo::engine
