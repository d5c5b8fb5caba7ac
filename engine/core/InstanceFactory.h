#pragma once

#include "engine/core/DisplayObject.h"

#include <memory>
#include <string>

namespace velumo::engine {

struct PlayContext;
class SpriteInstance;

// Makes an instance of the character `id` as defined at `version` of the dictionary and runs its
// first frame. Null when the id is not defined there or the instance budget is spent. `nesting`
// counts the timelines above the new one; `timeline` is the one it is placed on (null in a
// button), which an edit text's variable path starts from. With no `name` (null) the instance
// takes the next default name ("instance1", ...) before its first frame runs; an empty name
// leaves it unnamed.
std::unique_ptr<DisplayObject> instantiate(PlayContext& context, std::uint16_t id, DictionaryVersion version,
    int nesting, int placedFrame, SpriteInstance* timeline, const std::string* name = nullptr);

} // namespace velumo::engine
