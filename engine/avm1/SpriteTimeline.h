#pragma once

#include "engine/avm1/ScaleRotationCache.h"
#include "engine/avm1/ScriptTimeline.h"
#include "engine/core/DisplayObject.h"

namespace velumo::engine {
class Player;
class SpriteInstance;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class Avm1ScriptHost;

// A SpriteInstance of the player (the root or a placed sprite) as the interpreter sees it. It
// holds a reference that turns null when the instance goes; then it answers as an empty
// timeline until the host drops it.
class SpriteTimeline final : public ScriptTimeline {
public:
    SpriteTimeline(Avm1ScriptHost& host, SpriteInstance& sprite);

    SpriteInstance* sprite() const;
    bool alive() const { return m_ref.alive(); }

    bool reachable() const override { return sprite() != nullptr; }
    ScriptTimeline* parent() override;
    ScriptTimeline* child(std::string_view name, bool caseSensitive) override;
    bool hasPlainChild(std::string_view name, bool caseSensitive) override;
    void setName(std::string_view name) override;
    std::shared_ptr<VideoSurface> video(std::string_view name, bool caseSensitive) override;
    std::vector<std::string> childNames() override;
    std::string name() const override;
    int level() const override;
    int depth() const override;
    double movieBytes() const override;
    std::vector<std::span<const std::uint8_t>> frameScripts(int frame) override;

    int currentFrame() const override;
    int frameCount() const override;
    std::optional<int> labelFrame(std::string_view label) const override;
    void gotoFrame(int frame, bool play) override;
    void setPlaying(bool playing) override;
    bool playing() const override;

    double property(ClipProperty property) const override;
    void setProperty(ClipProperty property, double value) override;
    std::optional<ClipTransform> clipTransform() const override;
    int blendMode() const override;
    void setBlendMode(int mode) override;
    void setClipTransform(const ClipTransform& transform) override;

    std::string staticText() override;
    ScriptTextField* textField(std::string_view name, bool caseSensitive) override;
    Object* button(std::string_view name, bool caseSensitive) override;
    ScriptTextField* textFieldAtDepth(int depth) override;
    ScriptTextField* createTextField(
        std::string_view name, int depth, double x, double y, double width, double height) override;

    ScriptTimeline* duplicate(std::string_view name, int depth) override;
    bool remove() override;
    ScriptTimeline* attachMovie(std::string_view linkage, std::string_view name, int depth) override;
    ScriptTimeline* createEmptyClip(std::string_view name, int depth) override;
    bool swapDepths(int depth) override;
    ScriptTimeline* instanceAtDepth(int depth, bool& found) override;
    int nextHighestDepth() const override;

    std::optional<Bounds> bounds(ScriptTimeline* space) override;
    void localToGlobal(double& x, double& y) override;
    void globalToLocal(double& x, double& y) override;
    bool hitTestPoint(double x, double y, bool shapeFlag) override;
    // SpriteTimelineMouse.cpp
    std::optional<std::pair<double, double>> mouse() const override;
    void startDrag(bool lockCenter, std::optional<Bounds> bounds) override;
    void stopDrag() override;
    std::string dropTarget() override;
    void draw(const DrawCommand& command) override;
    // SpriteTimelineBitmap.cpp
    Drawing* drawingToChange() override;
    void setFilters(std::vector<Filter> filters) override;
    bool cacheAsBitmap() const override;
    void setCacheAsBitmap(bool cache) override;
    bool attachBitmap(std::shared_ptr<const BitmapDef> bitmap, int depth, bool smoothing) override;
    bool drawInto(ScriptBitmap& target, const ClipTransform& transform, int blendMode,
        const std::optional<Bounds>& clip, bool smoothing) override;

private:
    ScriptTimeline* timelineOf(DisplayObject* object);

    Avm1ScriptHost& m_host;
    InstanceRef m_ref;
    ScaleRotationCache m_scaleRotation;
};

} // namespace velumo::engine::avm1
