#pragma once

#include "engine/swf/Filters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velumo::engine {
class AudioSink;
class BitmapDef;
class Drawing;
class MemoryBudget;
class ScriptBitmap;
struct VideoSurface;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class MediaStream;
class Object;
class ScriptSounds;
class ScriptTextField;

// The display properties GetProperty and SetProperty number (0 to 21).
enum class ClipProperty : std::uint8_t {
    X = 0,
    Y,
    XScale,
    YScale,
    CurrentFrame,
    TotalFrames,
    Alpha,
    Visible,
    Width,
    Height,
    Rotation,
    Target,
    FramesLoaded,
    Name,
    DropTarget,
    Url,
    HighQuality,
    FocusRect,
    SoundBufTime,
    Quality,
    XMouse,
    YMouse,
};
constexpr int kClipPropertyCount = 22;

// One call of the drawing API of MovieClip; coordinates and widths in pixels.
struct DrawCommand {
    enum class Kind { Clear, LineStyle, NoLine, BeginFill, BeginGradientFill, EndFill, MoveTo, LineTo, CurveTo };
    Kind kind = Kind::Clear;
    double x = 0; // MoveTo, LineTo, CurveTo: the point
    double y = 0;
    double controlX = 0; // CurveTo
    double controlY = 0;
    double thickness = 0; // LineStyle
    std::uint32_t rgb = 0; // LineStyle, BeginFill
    double alpha = 100; // 0..100
    // LineStyle: caps and joints as named ("round", "none", "square"; "round", "bevel",
    // "miter"), empty for the default.
    std::string caps;
    std::string joints;
    double miterLimit = 3;
    // BeginGradientFill: the stops and the matrix from the gradient square (-16384..16384
    // twips) to the clip's pixels (a, b, c, d, tx, ty).
    bool radial = false;
    struct Stop {
        std::uint32_t rgb = 0;
        double alpha = 100;
        double ratio = 0; // 0..255
    };
    std::vector<Stop> stops;
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    std::string spread; // "pad", "reflect", "repeat"
    bool linearRgb = false;
    double focalPoint = 0; // -1..1; radial only
};

// A clip's matrix (translation in pixels) and colour transform (multipliers as fractions,
// offsets in colour units), as Color and flash.geom.Transform read and write them.
struct ClipTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double multiplier[4] = {1, 1, 1, 1}; // red, green, blue, alpha
    double offset[4] = {0, 0, 0, 0};
};

// What the interpreter needs of one timeline of the display side (the root of a level or a
// placed sprite). The display side owns it; the interpreter holds its clip object and drops it
// when told the timeline is gone (Interpreter::timelineRemoved).
class ScriptTimeline {
public:
    virtual ~ScriptTimeline() = default;

    // Whether scripts still reach the timeline; a removed one reads as a stale clip.
    virtual bool reachable() const { return true; }
    virtual ScriptTimeline* parent() = 0;
    // The child sprite with this instance name (the first in depth order), or nullptr.
    virtual ScriptTimeline* child(std::string_view name, bool caseSensitive) = 0;
    // A child with this instance name that has no script object of its own (a shape, a static
    // text, a bitmap): paths through it name this timeline.
    virtual bool hasPlainChild(std::string_view /*name*/, bool /*caseSensitive*/) { return false; }
    // The placed Video object with this instance name, or nullptr.
    virtual std::shared_ptr<VideoSurface> video(std::string_view /*name*/, bool /*caseSensitive*/) { return nullptr; }
    // Instance names of the child sprites, for enumeration.
    virtual std::vector<std::string> childNames() { return {}; }
    virtual std::string name() const = 0;
    // _name set by a script: the instance name paths and members find the clip by.
    virtual void setName(std::string_view /*name*/) { }
    // The level number of a level's root; -1 for a placed sprite.
    virtual int level() const { return -1; }
    // The depth scripts see (the display list's depth - 16384).
    virtual int depth() const { return 0; }
    // The size of the movie the timeline plays, as its header gives it (0 when unknown).
    virtual double movieBytes() const { return 0; }
    // The DoAction bodies of a frame (0-based), in their order, for call(); they live as long
    // as the movie.
    virtual std::vector<std::span<const std::uint8_t>> frameScripts(int /*frame*/) { return {}; }

    virtual int currentFrame() const = 0; // 0-based
    virtual int frameCount() const = 0;
    virtual int framesLoaded() const { return frameCount(); }
    virtual std::optional<int> labelFrame(std::string_view label) const = 0;
    virtual void gotoFrame(int frame, bool play) = 0; // 0-based, clamped by the display side
    virtual void setPlaying(bool playing) = 0;
    virtual bool playing() const = 0;

    // Numeric display properties (_x, _alpha, ...). The string ones (_name, _target, _url,
    // _droptarget) are answered by the interpreter from the names.
    virtual double property(ClipProperty property) const = 0;
    virtual void setProperty(ClipProperty property, double value) = 0;

    virtual std::optional<ClipTransform> clipTransform() const { return std::nullopt; }
    virtual void setClipTransform(const ClipTransform& /*transform*/) { }
    // The blend mode as PlaceObject3 numbers it (1 normal to 14 hardlight).
    virtual int blendMode() const { return 1; }
    virtual void setBlendMode(int /*mode*/) { }

    // The display-list changes of MovieClip, with depths as scripts count them; nullptr and
    // false where refused (a depth out of range, an unknown linkage name).
    virtual ScriptTimeline* duplicate(std::string_view /*name*/, int /*depth*/) { return nullptr; }
    virtual bool remove() { return false; }
    virtual ScriptTimeline* attachMovie(std::string_view /*linkage*/, std::string_view /*name*/, int /*depth*/)
    {
        return nullptr;
    }
    virtual ScriptTimeline* createEmptyClip(std::string_view /*name*/, int /*depth*/) { return nullptr; }
    virtual bool swapDepths(int /*depth*/) { return false; }
    // The child sprite at a depth; `found` tells whether any instance is there.
    virtual ScriptTimeline* instanceAtDepth(int /*depth*/, bool& found)
    {
        found = false;
        return nullptr;
    }
    // One above the highest depth in use, and at least 0.
    virtual int nextHighestDepth() const { return 0; }

    // Geometry in pixels. The bounds of what the clip draws in the coordinates of `space`
    // (nullptr: the clip's own); nullopt when it draws nothing.
    struct Bounds {
        double xMin = 0;
        double yMin = 0;
        double xMax = 0;
        double yMax = 0;
    };
    virtual std::optional<Bounds> bounds(ScriptTimeline* /*space*/) { return std::nullopt; }
    // A point between the clip's coordinates and the stage's.
    virtual void localToGlobal(double& /*x*/, double& /*y*/) { }
    virtual void globalToLocal(double& /*x*/, double& /*y*/) { }
    // Whether a point in the root's coordinates touches the clip: its bounds, or its shapes
    // with `shapeFlag`.
    virtual bool hitTestPoint(double /*x*/, double /*y*/, bool /*shapeFlag*/) { return false; }
    // The pointer in the clip's coordinates (pixels); nullopt off the stage.
    virtual std::optional<std::pair<double, double>> mouse() const { return std::nullopt; }
    // The clip follows the pointer, inside `bounds` (its parent's coordinates, pixels) when
    // given, until stopDrag; stopDrag ends whichever clip's drag.
    virtual void startDrag(bool /*lockCenter*/, std::optional<Bounds> /*bounds*/) { }
    virtual void stopDrag() { }
    // While this clip is dragged: the target path ("/a/b") of the clip under the pointer.
    virtual std::string dropTarget() { return {}; }
    // The drawing API.
    virtual void draw(const DrawCommand& /*command*/) { }
    // What the drawing API drew, for a change about to be made (the stage is drawn again);
    // nullptr where the timeline has none.
    virtual Drawing* drawingToChange() { return nullptr; }
    // attachBitmap: an instance showing the bitmap's pixels at `depth` (scripts' numbering),
    // replacing what is there; false where refused.
    virtual bool attachBitmap(std::shared_ptr<const BitmapDef> /*bitmap*/, int /*depth*/, bool /*smoothing*/)
    {
        return false;
    }
    // MovieClip.cacheAsBitmap: the clip drawn as a bitmap of its own (on whole pixels).
    virtual bool cacheAsBitmap() const { return false; }
    virtual void setCacheAsBitmap(bool /*cache*/) { }
    // MovieClip.filters: the filters the clip is drawn with from now on.
    virtual void setFilters(std::vector<Filter> /*filters*/) { }
    // BitmapData.draw: the clip drawn into `target` (its own coordinates through `transform`'s
    // matrix, in pixels, tinted by its colour transform), cut to `clip` (target pixels) when
    // given; false where the timeline cannot be drawn.
    virtual bool drawInto(ScriptBitmap& /*target*/, const ClipTransform& /*transform*/, int /*blendMode*/,
        const std::optional<Bounds>& /*clip*/, bool /*smoothing*/)
    {
        return false;
    }

    // The characters of the static texts placed on this timeline, in depth order (UTF-8).
    virtual std::string staticText() { return {}; }
    // The script object of the child button with this instance name, or nullptr.
    virtual Object* button(std::string_view /*name*/, bool /*caseSensitive*/) { return nullptr; }
    // The child edit text with this instance name (the first in depth order), or nullptr.
    virtual ScriptTextField* textField(std::string_view /*name*/, bool /*caseSensitive*/) { return nullptr; }
    // The edit text at a depth as scripts count them, or nullptr.
    virtual ScriptTextField* textFieldAtDepth(int /*depth*/) { return nullptr; }
    // createTextField: a new empty field at `depth` (scripts' numbering), replacing what is
    // there; bounds in pixels. nullptr where unsupported.
    virtual ScriptTextField* createTextField(
        std::string_view /*name*/, int /*depth*/, double /*x*/, double /*y*/, double /*width*/, double /*height*/)
    {
        return nullptr;
    }
};

// The display side as a whole: levels, the trace log, the host's clock and requests.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual ScriptTimeline* level(int number) = 0;
    virtual void trace(std::string_view line) = 0;
    // Milliseconds since the movie started (getTimer).
    virtual double elapsedMs() const = 0;
    // The wall clock in ms since 1970, for Date.
    virtual double wallClockMs() const = 0;
    virtual std::string movieUrl() const { return {}; }
    // The text of a file a script loads (XML, LoadVars): a local file relative to the movie;
    // nullopt for a network address or a file that cannot be read.
    virtual std::optional<std::string> loadFile(std::string_view /*url*/) { return std::nullopt; }
    // A local shared object's stored file (`path` as getLocal's localPath, "" for the movie's
    // own); writing no bytes removes it. Without a place to keep them nothing is stored.
    virtual std::optional<std::vector<std::uint8_t>> readSharedObject(
        std::string_view /*path*/, std::string_view /*name*/)
    {
        return std::nullopt;
    }
    virtual bool writeSharedObject(
        std::string_view /*path*/, std::string_view /*name*/, std::span<const std::uint8_t> /*bytes*/)
    {
        return false;
    }
    // The stage in pixels as scripts see it (Stage.width, Stage.height).
    virtual std::pair<int, int> stageSize() const { return {0, 0}; }
    // The movie asked for the network instead of local files (FileAttributes).
    virtual bool useNetwork() const { return false; }
    virtual void getUrl(std::string_view /*url*/, std::string_view /*target*/, int /*method*/) { }
    virtual void fsCommand(std::string_view /*command*/, std::string_view /*args*/) { }
    // ExternalInterface: whether a host listens, and a call out (request XML in, answer XML out,
    // empty when nothing answers).
    virtual bool externalInterfaceAvailable() const { return false; }
    virtual std::string externalCall(std::string_view /*requestXml*/) { return {}; }
    virtual void stopSounds() { }
    virtual void toggleQuality() { }
    // The movie's sound output (scripts' video streams play through it), or nullptr.
    virtual AudioSink* audioSink() { return nullptr; }
    // What Sound objects play and control, or nullptr.
    virtual ScriptSounds* scriptSounds() { return nullptr; }
    // A script changed a picture (a video stream decoded one): the stage is drawn again.
    virtual void pictureChanged() { }
    // A media stream plays (and may move on between frames) or stops; it tells before it goes.
    virtual void mediaStreamStarted(MediaStream* /*stream*/) { }
    virtual void mediaStreamStopped(MediaStream* /*stream*/) { }
    // The bitmap character ExportAssets gave this name (BitmapData.loadBitmap), or nullptr.
    virtual const BitmapDef* exportedBitmap(std::string_view /*name*/) { return nullptr; }
    // The budget the pixels of scripts' bitmaps count against (null: not counted).
    virtual MemoryBudget* pixelBudget() { return nullptr; }
    // The script object of a text field (the same one each time), or nullptr without text fields.
    virtual Object* textFieldObject(ScriptTextField& /*field*/) { return nullptr; }
};

} // namespace velumo::engine::avm1
