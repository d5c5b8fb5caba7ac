#pragma once

#include "tools/swfwriter/TimelineWriter.h"

namespace velumo::swfwriter {

// The control tags of a DefineSprite; SwfWriter::defineSprite wraps them with the sprite's id
// and frame count (its ShowFrame tags) and ends them.
class SpriteWriter : public TimelineWriter { };

} // namespace velumo::swfwriter
