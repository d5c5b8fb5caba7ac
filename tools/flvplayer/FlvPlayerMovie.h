#pragma once

#include <cstdint>
#include <vector>

namespace velumo::flvplayer {

// The FLV player movie the window plays videos through: a compressed version 8 movie, 320 x
// 240 pixels, 12 frames per second, one frame, with a video object `my_video`. Its script plays
// the file the host puts in `flv_url`, reports position ("1"), duration ("2"), loaded percent
// ("3"), stream state ("5") and volume ("6") by FSCommand, and takes the host's calls
// (pauseVideo, seekVideo and the others) through ExternalInterface. The same bytes come out
// every time.
std::vector<std::uint8_t> buildFlvPlayerMovie();

inline constexpr int kFlvPlayerWidth = 320;
inline constexpr int kFlvPlayerHeight = 240;
inline constexpr double kFlvPlayerFrameRate = 12.0;

} // namespace velumo::flvplayer
