#pragma once

#include <cstdint>
#include <vector>

namespace velumo::engine {

class DisplayObject;

// The keys under which the mixer knows the clips a sound belongs to: the timeline that started
// it first, then each timeline around it up to the root. A timeline's key is its serial plus
// one, so a clip made anew has settings of its own; key 0 stands for the whole movie.
std::uint64_t soundOwnerKey(const DisplayObject& timeline);
std::vector<std::uint64_t> soundOwnerChain(const DisplayObject* timeline);

} // namespace velumo::engine
