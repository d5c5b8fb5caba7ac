#include "engine/bitmap/BitmapTags.h"

namespace velumo::engine {

// FIXME: placeholder until the readers land; every such tag is skipped as unsupported.
Result<DefinedCharacter> parseDefineBits(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

Result<DefinedCharacter> parseDefineBitsLossless(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

} // namespace velumo::engine
