#pragma once

#include <cstdint>

namespace velumo {

// The byte length of the screen-saver program that "Scr.dll" inflates to, from the build that
// packed it: the installed copy counts as installed only with exactly this length.
std::uint64_t screenSaverProgramLength();

} // namespace velumo
