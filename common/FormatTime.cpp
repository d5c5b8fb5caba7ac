#include "common/FormatTime.h"

#include <cstdio>

namespace velumo {

std::string FormatTime(long long minutes, long long seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

} // namespace velumo
