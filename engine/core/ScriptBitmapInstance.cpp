#include "engine/core/ScriptBitmapInstance.h"

namespace velumo::engine {

std::unique_ptr<DisplayObject> ScriptBitmapInstance::clone() const
{
    auto copy = std::make_unique<ScriptBitmapInstance>(m_owned, m_smoothing);
    if (!copyBaseTo(*copy))
        return nullptr;
    return copy;
}

} // namespace velumo::engine
