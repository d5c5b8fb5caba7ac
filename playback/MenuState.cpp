#include "playback/MenuState.h"

namespace velumo {

std::array<MovieMenuRule, kMovieMenuItemCount> movieMenuRules(MovieMenuEvent event)
{
    const bool flv = event == MovieMenuEvent::FlvOpened;
    const bool swf = event == MovieMenuEvent::SwfOpened;
    const bool open = flv || swf;
    // Frame-exact commands need an SWF timeline; an FLV only has a position in seconds.
    const std::optional<bool> frameStep = event == MovieMenuEvent::Closed ? std::nullopt : std::optional<bool>(swf);
    return {{
        {MovieMenuItem::FileInfo, swf},
        {MovieMenuItem::FileAttr, open},
        {MovieMenuItem::DelFile, open},
        {MovieMenuItem::FileClose, open},
        {MovieMenuItem::SaveAs, swf},
        {MovieMenuItem::PlayCtrl, open},
        {MovieMenuItem::BackPopSingleFrame, swf},
        {MovieMenuItem::PreviousFrame, frameStep},
        {MovieMenuItem::NextFrame, frameStep},
        {MovieMenuItem::GotoFrame, swf},
        {MovieMenuItem::BackPopGotoFrame, swf},
    }};
}

} // namespace velumo
