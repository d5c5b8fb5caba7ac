#pragma once

#include <array>
#include <optional>

namespace velumo {

// Menu items whose enabled state follows what is open.
enum class MovieMenuItem {
    FileInfo,
    FileAttr,
    DelFile,
    FileClose,
    SaveAs,
    PlayCtrl,
    BackPopSingleFrame,
    PreviousFrame,
    NextFrame,
    GotoFrame,
    BackPopGotoFrame,
};

enum class MovieMenuEvent { FlvOpened, SwfOpened, Closed };

struct MovieMenuRule {
    MovieMenuItem item;
    std::optional<bool> enabled; // empty: left as it is
};

inline constexpr int kMovieMenuItemCount = 11;

// The enabled state of each item after an event.
std::array<MovieMenuRule, kMovieMenuItemCount> movieMenuRules(MovieMenuEvent event);

} // namespace velumo
