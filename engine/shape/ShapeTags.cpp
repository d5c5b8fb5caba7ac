#include "engine/shape/ShapeTags.h"

namespace velumo::engine {

// FIXME: placeholder until the readers land; every such tag is skipped as unsupported.
Result<DefinedCharacter> parseDefineShape(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

Result<DefinedCharacter> parseDefineMorphShape(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

} // namespace velumo::engine
