#pragma once

#include <cstdint>
#include <vector>

namespace velumo::logo {

// Velumo's idle logo: a compressed version 6 movie of vector shapes with gradients, 400 x 300
// pixels at 24 frames per second, three seconds that loop. The same bytes come out every time,
// so the embedded copy can be checked against a fresh build.
std::vector<std::uint8_t> buildLogoMovie();

inline constexpr int kLogoFrames = 72;
inline constexpr int kLogoWidth = 400;
inline constexpr int kLogoHeight = 300;

} // namespace velumo::logo
