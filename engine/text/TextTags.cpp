#include "engine/text/TextTags.h"

namespace velumo::engine {

// FIXME: placeholder until the readers land; every such tag is skipped as unsupported.
Result<DefinedCharacter> parseDefineFont(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

Result<DefinedCharacter> parseDefineFontInfo(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

Result<DefinedCharacter> parseDefineText(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

Result<DefinedCharacter> parseDefineEditText(const Tag& tag, const DefineContext&)
{
    return tag.error(ErrorKind::Unsupported, "not read yet");
}

} // namespace velumo::engine
