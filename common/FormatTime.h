#pragma once

#include <string>

namespace velumo {

// "mm:ss" with at least two digits each: (5, 7) gives "05:07", (125, 0) gives "125:00".
std::string FormatTime(long long minutes, long long seconds);

} // namespace velumo
