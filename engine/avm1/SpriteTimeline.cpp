#include "engine/avm1/SpriteTimeline.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/Heap.h"
#include "engine/avm1/SharedDisplayProperties.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"
#include "engine/core/VideoInstance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

bool sameName(std::string_view a, std::string_view b, bool caseSensitive)
{
    return Heap::sameName(a, b, caseSensitive);
}

} // namespace

SpriteTimeline::SpriteTimeline(Avm1ScriptHost& host, SpriteInstance& sprite)
    : m_host(host)
    , m_ref(sprite.ref())
{
}

SpriteInstance* SpriteTimeline::sprite() const
{
    auto* self = static_cast<SpriteInstance*>(m_ref.get());
    // A clip taken off the stage is gone for scripts at once, except to its own unload
    // handlers, which run while the player still holds it.
    if (self && !m_host.reachable(*self))
        return nullptr;
    return self;
}

ScriptTimeline* SpriteTimeline::parent()
{
    SpriteInstance* self = sprite();
    DisplayObject* up = self ? self->parent() : nullptr;
    if (!up || up->kind() != DisplayKind::Sprite)
        return nullptr;
    return m_host.timelineFor(static_cast<SpriteInstance&>(*up));
}

ScriptTimeline* SpriteTimeline::child(std::string_view name, bool caseSensitive)
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    for (const auto& [depth, object] : self->children()) {
        if (object->kind() == DisplayKind::Sprite && sameName(object->properties().name, name, caseSensitive))
            return m_host.timelineFor(static_cast<SpriteInstance&>(*object));
    }
    return nullptr;
}

void SpriteTimeline::setName(std::string_view name)
{
    // The root's name is the level's, not its own.
    SpriteInstance* self = sprite();
    if (self && self->parent())
        self->properties().name = std::string(name);
}

std::shared_ptr<VideoSurface> SpriteTimeline::video(std::string_view name, bool caseSensitive)
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    for (const auto& [depth, object] : self->children()) {
        if (object->kind() == DisplayKind::Video && sameName(object->properties().name, name, caseSensitive))
            return static_cast<VideoInstance&>(*object).surface();
    }
    return nullptr;
}

std::vector<std::string> SpriteTimeline::childNames()
{
    std::vector<std::string> names;
    if (SpriteInstance* self = sprite()) {
        for (const auto& [depth, object] : self->children()) {
            if (object->kind() == DisplayKind::Sprite && !object->properties().name.empty())
                names.push_back(object->properties().name);
        }
    }
    return names;
}

std::string SpriteTimeline::name() const
{
    SpriteInstance* self = sprite();
    return self ? self->properties().name : std::string();
}

int SpriteTimeline::level() const
{
    SpriteInstance* self = sprite();
    return self && !self->parent() ? 0 : -1;
}

double SpriteTimeline::movieBytes() const
{
    Player* player = m_host.player();
    return player && sprite() ? double(player->movie().header().fileLength) : 0;
}

std::vector<std::span<const std::uint8_t>> SpriteTimeline::frameScripts(int frame)
{
    SpriteInstance* self = sprite();
    if (!self || frame < 0 || std::size_t(frame) >= self->timeline().frames.size())
        return {};
    const auto& actions = self->timeline().frames[std::size_t(frame)].actions;
    return {actions.begin(), actions.end()};
}

int SpriteTimeline::depth() const
{
    SpriteInstance* self = sprite();
    // The root sits at -16384, as a level does.
    return self ? self->depth() - 16384 : 0;
}

int SpriteTimeline::currentFrame() const
{
    SpriteInstance* self = sprite();
    return self ? std::max(0, self->currentFrame()) : 0;
}

int SpriteTimeline::frameCount() const
{
    SpriteInstance* self = sprite();
    return self ? self->frameCount() : 1;
}

std::optional<int> SpriteTimeline::labelFrame(std::string_view label) const
{
    SpriteInstance* self = sprite();
    if (!self)
        return std::nullopt;
    // Labels ignore case.
    for (const auto& [name, frame] : self->timeline().labels) {
        if (sameName(name, label, false))
            return frame;
    }
    return std::nullopt;
}

void SpriteTimeline::gotoFrame(int frame, bool play)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    if (!self || !player)
        return;
    frame = std::clamp(frame, 0, self->frameCount() - 1);
    self->setPlaying(play);
    if (frame != self->currentFrame())
        player->gotoTimelineFrame(*self, frame);
}

void SpriteTimeline::setPlaying(bool playing)
{
    if (SpriteInstance* self = sprite())
        self->setPlaying(playing);
}

bool SpriteTimeline::playing() const
{
    SpriteInstance* self = sprite();
    return self && self->playing();
}

double SpriteTimeline::property(ClipProperty property) const
{
    SpriteInstance* self = sprite();
    if (!self)
        return 0;
    const DisplayProperties& p = self->properties();
    const Matrix& m = p.matrix;
    if (std::optional<double> shared = readSharedProperty(p, m_scaleRotation, property))
        return *shared;
    switch (property) {
    case ClipProperty::HighQuality:
    case ClipProperty::FocusRect:
        return 1;
    case ClipProperty::SoundBufTime:
        return 5;
    case ClipProperty::Width:
    case ClipProperty::Height: {
        // What the clip draws, in its parent's coordinates, each edge at a whole twip.
        auto box = contentBounds(*self, m.toQTransform());
        if (!box)
            return 0;
        if (property == ClipProperty::Width)
            return (std::round(box->right()) - std::round(box->left())) / kTwips;
        return (std::round(box->bottom()) - std::round(box->top())) / kTwips;
    }
    case ClipProperty::XMouse:
    case ClipProperty::YMouse: {
        const auto pointer = mouse();
        if (!pointer)
            return 0;
        return property == ClipProperty::XMouse ? pointer->first : pointer->second;
    }
    default:
        return 0;
    }
}

void SpriteTimeline::setProperty(ClipProperty property, double value)
{
    SpriteInstance* self = sprite();
    if (!self || !std::isfinite(value))
        return;
    DisplayProperties& p = self->properties();
    if (writeSharedProperty(p, m_scaleRotation, property, value)) {
        m_host.displayChanged();
        return;
    }
    Matrix& m = p.matrix;
    ClipScaleRotation values = m_scaleRotation.read(m);
    switch (property) {
    case ClipProperty::Width:
    case ClipProperty::Height: {
        // Both scales are set over the size the clip has turned by its rotation but not scaled:
        // the one asked for from the new size, the other from the size the clip has now on the
        // other axis. A clip that draws nothing keeps its scales.
        const double radians = values.rotation * std::numbers::pi / 180;
        const double cosine = std::cos(radians), sine = std::sin(radians);
        auto turned = contentBounds(*self, QTransform(cosine, sine, -sine, cosine, 0, 0));
        const double turnedWidth = turned ? turned->width() : 0;
        const double turnedHeight = turned ? turned->height() : 0;
        if ((property == ClipProperty::Width ? turnedWidth : turnedHeight) <= 0)
            return;
        if (property == ClipProperty::Width) {
            values.xScale = value * kTwips / turnedWidth * 100;
            if (turnedHeight > 0)
                values.yScale = this->property(ClipProperty::Height) * kTwips / turnedHeight * 100;
        } else {
            values.yScale = value * kTwips / turnedHeight * 100;
            if (turnedWidth > 0)
                values.xScale = this->property(ClipProperty::Width) * kTwips / turnedWidth * 100;
        }
        m_scaleRotation.write(m, values);
        break;
    }
    default:
        return;
    }
    m_host.displayChanged();
}

ScriptTimeline* SpriteTimeline::timelineOf(DisplayObject* object)
{
    if (!object || object->kind() != DisplayKind::Sprite)
        return nullptr;
    return m_host.timelineFor(static_cast<SpriteInstance&>(*object));
}

ScriptTimeline* SpriteTimeline::duplicate(std::string_view name, int depth)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    DisplayObject* up = self ? self->parent() : nullptr;
    if (!up || up->kind() != DisplayKind::Sprite || !player)
        return nullptr;
    auto& parent = static_cast<SpriteInstance&>(*up);
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (target < SpriteInstance::MinScriptedDepth || target > SpriteInstance::MaxScriptedDepth)
        return nullptr;
    DisplayObject* made = player->changeDisplayList(
        [&](PlayContext& play) { return parent.duplicateChild(play, *self, int(target), std::string(name)); });
    return timelineOf(made);
}

bool SpriteTimeline::remove()
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    DisplayObject* up = self ? self->parent() : nullptr;
    // Only instances at the depths scripts use can be removed; the timeline's own stay.
    if (!up || up->kind() != DisplayKind::Sprite || !player || self->depth() < SpriteInstance::ScriptDepthBase
        || self->depth() > SpriteInstance::MaxRemovableDepth)
        return false;
    auto& parent = static_cast<SpriteInstance&>(*up);
    const int depth = self->depth();
    player->changeDisplayList([&](PlayContext& play) {
        parent.unloadChild(play, depth);
        return true;
    });
    return true;
}

ScriptTimeline* SpriteTimeline::attachMovie(std::string_view linkage, std::string_view name, int depth)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    if (!self || !player)
        return nullptr;
    auto exported = player->movie().exported(linkage);
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (!exported || target < SpriteInstance::MinScriptedDepth || target > SpriteInstance::MaxScriptedDepth)
        return nullptr;
    DisplayObject* made = player->changeDisplayList([&](PlayContext& play) {
        return self->attach(play, exported->id, exported->version, int(target), std::string(name));
    });
    return timelineOf(made);
}

ScriptTimeline* SpriteTimeline::createEmptyClip(std::string_view name, int depth)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (!self || !player || target < SpriteInstance::MinScriptedDepth || target > SpriteInstance::MaxScriptedDepth)
        return nullptr;
    DisplayObject* made = player->changeDisplayList(
        [&](PlayContext& play) { return self->attachEmpty(play, int(target), std::string(name)); });
    return timelineOf(made);
}

bool SpriteTimeline::swapDepths(int depth)
{
    SpriteInstance* self = sprite();
    DisplayObject* up = self ? self->parent() : nullptr;
    if (!up || up->kind() != DisplayKind::Sprite)
        return false;
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (target < 0 || target > SpriteInstance::MaxScriptedDepth)
        return false;
    const bool moved = static_cast<SpriteInstance&>(*up).swapChildDepths(self->depth(), int(target));
    if (moved)
        m_host.displayChanged();
    return moved;
}

ScriptTimeline* SpriteTimeline::instanceAtDepth(int depth, bool& found)
{
    SpriteInstance* self = sprite();
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    DisplayObject* object
        = self && target >= INT32_MIN && target <= INT32_MAX ? self->children().at(int(target)) : nullptr;
    found = object != nullptr;
    return timelineOf(object);
}

int SpriteTimeline::nextHighestDepth() const
{
    SpriteInstance* self = sprite();
    if (!self || self->children().empty())
        return 0;
    const int highest = self->children().objects().rbegin()->first - SpriteInstance::ScriptDepthBase;
    return std::max(0, highest + 1);
}

std::optional<ScriptTimeline::Bounds> SpriteTimeline::bounds(ScriptTimeline* space)
{
    SpriteInstance* self = sprite();
    if (!self)
        return std::nullopt;
    QTransform toSpace;
    if (space && space != this) {
        auto* other = static_cast<SpriteTimeline*>(space)->sprite();
        if (!other)
            return std::nullopt;
        bool invertible = false;
        const QTransform fromStage = stageTransform(*other).inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        toSpace = stageTransform(*self) * fromStage;
    }
    auto box = contentBounds(*self, toSpace);
    if (!box)
        return std::nullopt;
    return Bounds{box->left() / kTwips, box->top() / kTwips, box->right() / kTwips, box->bottom() / kTwips};
}

void SpriteTimeline::localToGlobal(double& x, double& y)
{
    SpriteInstance* self = sprite();
    if (!self)
        return;
    // The result is in whole twips, as the reference gives it.
    const QPointF point = fixedStageMatrix(*self).toQTransform().map(QPointF(x * kTwips, y * kTwips));
    x = std::round(point.x()) / kTwips;
    y = std::round(point.y()) / kTwips;
}

void SpriteTimeline::globalToLocal(double& x, double& y)
{
    SpriteInstance* self = sprite();
    const std::optional<Matrix> inverse = self ? fixedInverse(fixedStageMatrix(*self)) : std::nullopt;
    if (!inverse)
        return;
    const QPointF point = inverse->toQTransform().map(QPointF(x * kTwips, y * kTwips));
    x = std::round(point.x()) / kTwips;
    y = std::round(point.y()) / kTwips;
}

bool SpriteTimeline::hitTestPoint(double x, double y, bool shapeFlag)
{
    SpriteInstance* self = sprite();
    if (!self)
        return false;
    const QPointF point(x * kTwips, y * kTwips);
    // The point is in the root's coordinates.
    if (shapeFlag)
        return shapeHit(*self, point);
    // The box's edges count as inside: a clip scaled to nothing still holds its one point.
    auto box = contentBounds(*self, rootTransform(*self));
    return box && point.x() >= box->left() && point.x() <= box->right() && point.y() >= box->top()
        && point.y() <= box->bottom();
}

} // namespace velumo::engine::avm1

namespace velumo::engine::avm1 {

namespace {

Rgba colorOf(std::uint32_t rgb, double alpha)
{
    const auto a = std::uint8_t(std::clamp(std::round(alpha * 2.55), 0.0, 255.0));
    return Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

} // namespace

void SpriteTimeline::draw(const DrawCommand& command)
{
    SpriteInstance* self = sprite();
    if (!self)
        return;
    Drawing& drawing = self->drawing();
    if (Player* player = m_host.player())
        drawing.chargeTo(&player->movie().budget());
    const auto twips = [](double x, double y) { return QPointF(x * kTwips, y * kTwips); };
    switch (command.kind) {
    case DrawCommand::Kind::Clear:
        drawing.clear();
        break;
    case DrawCommand::Kind::NoLine:
        drawing.lineStyle(std::nullopt);
        break;
    case DrawCommand::Kind::LineStyle: {
        LineStyle style;
        style.width = std::uint16_t(std::clamp(command.thickness, 0.0, 255.0) * kTwips);
        style.color = colorOf(command.rgb, command.alpha);
        const LineStyle::Cap cap = command.caps == "none" ? LineStyle::Cap::None
            : command.caps == "square"                    ? LineStyle::Cap::Square
                                                          : LineStyle::Cap::Round;
        style.startCap = style.endCap = cap;
        style.join = command.joints == "miter" ? LineStyle::Join::Miter
            : command.joints == "bevel"        ? LineStyle::Join::Bevel
                                               : LineStyle::Join::Round;
        style.miterLimit = command.miterLimit;
        drawing.lineStyle(style);
        break;
    }
    case DrawCommand::Kind::BeginFill: {
        FillStyle style;
        style.color = colorOf(command.rgb, command.alpha);
        drawing.beginFill(style);
        break;
    }
    case DrawCommand::Kind::BeginGradientFill: {
        FillStyle style;
        style.type = command.radial ? FillStyle::Type::RadialGradient : FillStyle::Type::LinearGradient;
        if (command.radial && command.focalPoint != 0) {
            style.type = FillStyle::Type::FocalGradient;
            style.gradient.focalPoint = command.focalPoint;
        }
        style.gradient.spread = command.spread == "reflect" ? Gradient::Spread::Reflect
            : command.spread == "repeat"                    ? Gradient::Spread::Repeat
                                                            : Gradient::Spread::Pad;
        if (command.linearRgb)
            style.gradient.interpolation = Gradient::Interpolation::LinearRgb;
        for (const DrawCommand::Stop& stop : command.stops)
            style.gradient.stops.push_back(
                GradientStop{std::uint8_t(std::clamp(stop.ratio, 0.0, 255.0)), colorOf(stop.rgb, stop.alpha)});
        const auto& m = command.matrix;
        style.matrix = Matrix{m[0], m[1], m[2], m[3], m[4] * kTwips, m[5] * kTwips};
        drawing.beginFill(style);
        break;
    }
    case DrawCommand::Kind::EndFill:
        drawing.endFill();
        break;
    case DrawCommand::Kind::MoveTo:
        drawing.moveTo(twips(command.x, command.y));
        break;
    case DrawCommand::Kind::LineTo:
        drawing.lineTo(twips(command.x, command.y));
        break;
    case DrawCommand::Kind::CurveTo:
        drawing.curveTo(twips(command.controlX, command.controlY), twips(command.x, command.y));
        break;
    }
    m_host.displayChanged();
}

int SpriteTimeline::blendMode() const
{
    SpriteInstance* self = sprite();
    return self ? int(self->properties().blendMode) : 1;
}

void SpriteTimeline::setBlendMode(int mode)
{
    if (SpriteInstance* self = sprite()) {
        self->properties().blendMode = BlendMode(mode);
        m_host.displayChanged();
    }
}

std::optional<ClipTransform> SpriteTimeline::clipTransform() const
{
    SpriteInstance* self = sprite();
    if (!self)
        return std::nullopt;
    const DisplayProperties& p = self->properties();
    ClipTransform t{p.matrix.a, p.matrix.b, p.matrix.c, p.matrix.d, p.matrix.tx / kTwips, p.matrix.ty / kTwips};
    const ColorTransform& c = p.colorTransform;
    const std::int32_t mult[4] = {c.multR, c.multG, c.multB, c.multA};
    const std::int32_t add[4] = {c.addR, c.addG, c.addB, c.addA};
    for (int i = 0; i < 4; ++i) {
        t.multiplier[i] = mult[i] / 256.0;
        t.offset[i] = add[i];
    }
    return t;
}

void SpriteTimeline::setClipTransform(const ClipTransform& t)
{
    SpriteInstance* self = sprite();
    if (!self)
        return;
    auto fixed = [](double v, double scale) {
        return std::isfinite(v) ? std::int32_t(std::clamp(v * scale, -32768.0, 32767.0)) : 0;
    };
    DisplayProperties& p = self->properties();
    p.transformedByScript = true;
    if (std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) && std::isfinite(t.tx)
        && std::isfinite(t.ty))
        p.matrix = Matrix{t.a, t.b, t.c, t.d, std::round(t.tx * kTwips), std::round(t.ty * kTwips)};
    ColorTransform& c = p.colorTransform;
    c.multR = fixed(t.multiplier[0], 256);
    c.multG = fixed(t.multiplier[1], 256);
    c.multB = fixed(t.multiplier[2], 256);
    c.multA = fixed(t.multiplier[3], 256);
    c.addR = fixed(t.offset[0], 1);
    c.addG = fixed(t.offset[1], 1);
    c.addB = fixed(t.offset[2], 1);
    c.addA = fixed(t.offset[3], 1);
    m_host.displayChanged();
}

} // namespace velumo::engine::avm1
