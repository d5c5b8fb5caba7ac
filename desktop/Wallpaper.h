#pragma once

#include "common/Result.h"
#include "desktop/ToolRunner.h"

#include <QString>

#include <cstdint>

namespace velumo {

// The wallpaper styles of the screenshot menu, numbered as its entries pass them.
enum class WallpaperStyle : std::uint8_t { Center = 0, Tile = 1, Stretch = 2 };

// What set the wallpaper.
enum class WallpaperMethod { GnomeSettings, CinnamonSettings, MateSettings, Xfconf, Plasma, Pcmanfm, Feh, Xwallpaper };

// Makes the picture file the desktop's wallpaper in the style (0 centred, 1 tiled, 2 stretched),
// by the desktop that $XDG_CURRENT_DESKTOP names: gsettings for GNOME, Budgie, Cinnamon and
// MATE, xfconf-query for Xfce, plasma-apply-wallpaperimage for KDE Plasma (which keeps its own
// style), pcmanfm or pcmanfm-qt for LXDE and LXQt, feh or else xwallpaper on the root window
// for any other. Every step is checked and settings are read back; a desktop where nothing took
// the picture gives an error whose message (UTF-8) tells the user why, never a silent success.
Result<WallpaperMethod> ApplyWallpaper(const QString& fileName, int style, const ToolRunner& tools = ToolRunner());

} // namespace velumo
