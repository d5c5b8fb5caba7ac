#pragma once

#include "engine/character/CharacterDef.h"

#include <QColor>
#include <QImage>
#include <QTransform>

#include <optional>

class QPainter;

namespace velumo::engine {

class DisplayObject;
class LayerCache;
class Player;
class Viewport;

struct RenderOptions {
    Quality quality = Quality::High;
    std::optional<QColor> background; // overrides the movie's own
    // Samples a pixel side for antialiasing into images at medium and high quality: 2 or 4
    // give the reference player's 2 x 2 or 4 x 4 grid (slower); 0 or 1 QPainter's own
    // antialiasing.
    int supersampling = 0;
    // Gradient pixels are kept in the player between frames; off computes every one afresh
    // (the same picture, slower).
    bool keepGradients = true;
    // Where filtered layers are kept between frames; none: every one is drawn and filtered
    // afresh (the same picture, slower).
    LayerCache* layers = nullptr;
};

// Draws a player's display list with QPainter, on the CPU: the background, then every
// instance from the lowest depth up, with masks (clip depths) as clip paths.
class StageRenderer {
public:
    // Fills the painter's whole device with the background and draws the stage through
    // `stageToDevice` (stage twips -> device pixels).
    static void render(
        const Player& player, QPainter& painter, const QTransform& stageToDevice, const RenderOptions& options);
    // Draws `area` of `image` (device pixels) with QPainter's own antialiasing, leaving the
    // other pixels as they are; those inside are the ones render() gives there. Several threads
    // may draw disjoint areas of one image at once, each through an image of its own over the
    // same pixels, once a DisplaySnapshot of the state was taken. The gradients kept in the
    // player are not aged: the caller ends the frame (GradientCache::endFrame).
    static void renderArea(const Player& player, QImage& image, const QTransform& stageToImage,
        const RenderOptions& options, const QRect& area);
    // Draws into `image` (premultiplied ARGB32), sampled as the options say.
    static void renderInto(
        const Player& player, QImage& image, const QTransform& stageToImage, const RenderOptions& options);
    static int supersampling(const RenderOptions& options, QSize output);
    // Draws one instance and what it holds through `objectToDevice` (its own twips to device
    // pixels), leaving the device's other pixels as they are: BitmapData.draw.
    static void renderInstance(const Player& player, const DisplayObject& object, QPainter& painter,
        const QTransform& objectToDevice, const ColorTransform& cx, Quality quality, bool smoothBitmaps);
    // A picture of `size` pixels, the stage shown whole (aspect kept, centred).
    static QImage renderImage(const Player& player, QSize size, const RenderOptions& options);
    static QImage renderImage(const Player& player, const Viewport& viewport, const RenderOptions& options);
};

} // namespace velumo::engine
