#pragma once

#include "engine/core/DrawableInstance.h"

#include <memory>

namespace velumo::engine {

// A bitmap a script attached to a clip (attachBitmap): it shares the script's pixels, so what
// the script changes shows at once, and it smooths only when asked.
class ScriptBitmapInstance final : public BitmapInstance {
public:
    ScriptBitmapInstance(std::shared_ptr<const BitmapDef> bitmap, bool smoothing)
        : BitmapInstance(0, bitmap.get())
        , m_owned(std::move(bitmap))
        , m_smoothing(smoothing)
    {
    }
    std::unique_ptr<DisplayObject> clone() const override;
    bool smoothing() const override { return m_smoothing; }

private:
    std::shared_ptr<const BitmapDef> m_owned;
    bool m_smoothing;
};

} // namespace velumo::engine
