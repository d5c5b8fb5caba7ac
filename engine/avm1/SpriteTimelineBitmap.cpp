// SpriteTimeline: the bitmaps of scripts (attachBitmap, BitmapData.draw) and the drawing API's
// fills and lines that need more than a draw command carries.
#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/SpriteTimeline.h"
#include "engine/bitmap/ScriptBitmap.h"
#include "engine/core/Player.h"
#include "engine/core/ScriptBitmapInstance.h"
#include "engine/core/ScriptBitmapPainter.h"
#include "engine/core/SpriteInstance.h"
#include "engine/core/StageRenderer.h"

#include <QPainter>

#include <cmath>

namespace velumo::engine::avm1 {

Drawing* SpriteTimeline::drawingToChange()
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    m_host.displayChanged();
    return &self->drawing();
}

void SpriteTimeline::setFilters(std::vector<Filter> filters)
{
    if (SpriteInstance* self = sprite()) {
        self->properties().filters = std::move(filters);
        m_host.displayChanged();
    }
}

bool SpriteTimeline::cacheAsBitmap() const
{
    SpriteInstance* self = sprite();
    return self && self->properties().cacheAsBitmap;
}

void SpriteTimeline::setCacheAsBitmap(bool cache)
{
    if (SpriteInstance* self = sprite()) {
        self->properties().cacheAsBitmap = cache;
        m_host.displayChanged();
    }
}

bool SpriteTimeline::attachBitmap(std::shared_ptr<const BitmapDef> bitmap, int depth, bool smoothing)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (!self || !player || !bitmap || target < SpriteInstance::MinScriptedDepth
        || target > SpriteInstance::MaxScriptedDepth)
        return false;
    DisplayObject* made = player->changeDisplayList([&](PlayContext& play) -> DisplayObject* {
        if (!play.spend() || !play.instanceBudget.reserve(1))
            return nullptr;
        const ActionQueue::Marks marks = self->queueMarks(play);
        auto instance = std::make_unique<ScriptBitmapInstance>(std::move(bitmap), smoothing);
        instance->charge(&play.instanceBudget);
        instance->setBornTick(play.tick);
        instance->setDictionaryVersion(self->dictionaryVersion());
        return self->adoptScripted(play, std::move(instance), int(target), marks);
    });
    return made != nullptr;
}

bool SpriteTimeline::drawInto(ScriptBitmap& target, const ClipTransform& transform, int blendMode,
    const std::optional<Bounds>& clip, bool smoothing)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    if (!self || !player || target.disposed())
        return false;
    ColorTransform cx;
    const double* m = transform.multiplier;
    const double* o = transform.offset;
    auto mult = [](double v) { return std::int32_t(std::clamp(v * 256.0, -32768.0, 32767.0)); };
    auto add = [](double v) { return std::int32_t(std::clamp(v, -32768.0, 32767.0)); };
    cx.multR = mult(m[0]);
    cx.multG = mult(m[1]);
    cx.multB = mult(m[2]);
    cx.multA = mult(m[3]);
    cx.addR = add(o[0]);
    cx.addG = add(o[1]);
    cx.addB = add(o[2]);
    cx.addA = add(o[3]);
    const QTransform toPixels = QTransform::fromScale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel)
        * QTransform(transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty);
    const QRectF area = clip ? QRectF(QPointF(clip->xMin, clip->yMin), QPointF(clip->xMax, clip->yMax))
                             : QRectF(0, 0, target.width(), target.height());
    const BlendMode mode = blendMode >= 1 && blendMode <= 14 ? BlendMode(blendMode) : BlendMode::Normal;
    // Drawn at the high quality; bitmaps inside are smoothed only when asked.
    return paintScriptBitmap(target, mode, area, &player->movie().budget(), [&](QPainter& painter) {
        StageRenderer::renderInstance(*player, *self, painter, toPixels, cx, Quality::High, smoothing);
    });
}

} // namespace velumo::engine::avm1
