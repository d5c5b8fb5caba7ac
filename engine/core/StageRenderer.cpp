#include "engine/core/StageRenderer.h"

#include "engine/core/ButtonInstance.h"
#include "engine/core/ChildList.h"
#include "engine/core/DisplaySnapshot.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/DrawnBounds.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/LayerCache.h"
#include "engine/core/Player.h"
#include "engine/core/VideoInstance.h"
#include "engine/render/BlendModes.h"
#include "engine/render/FilterRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/shape/BudgetCharge.h"
#include "engine/shape/MorphShapeDef.h"
#include "engine/shape/SampledFill.h"
#include "engine/shape/ShapeDef.h"

#include <QPainter>

#include <cmath>
#include <optional>
#include <vector>

namespace velumo::engine {

namespace {

// Applies a colour transform to a copy of a bitmap (premultiplied ARGB32 in and out).
QImage transformed(const QImage& source, const ColorTransform& cx)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const Rgba t = cx.apply(
                Rgba{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)), std::uint8_t(qAlpha(c))});
            line[x] = qRgba(t.r, t.g, t.b, t.a);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class Walker {
public:
    Walker(QPainter& painter, Quality quality, const Dictionary& dictionary, GradientCache* gradients,
        double stageScale, VideoDecoder* video, bool inLayer = false)
        : m_painter(painter)
        , m_quality(quality)
        , m_dictionary(dictionary)
        , m_gradients(gradients)
        , m_video(video)
        , m_stageScale(stageScale)
        , m_inLayer(inLayer)
    {
    }

    void drawList(const DisplayList& list, const QTransform& parent, const ColorTransform& cx, int depthLeft)
    {
        if (depthLeft <= 0)
            return;
        struct Mask {
            int until;
            QPainterPath path;
            bool uneven = false; // not a rectangle on whole pixels; known once it is set
        };
        // Masks in the order they were placed; the first `applied` of them are set on the
        // painter, each in a save of its own, so a new mask intersects just itself and a mask
        // that ends undoes only what came after it.
        std::vector<Mask> masks;
        std::size_t applied = 0;
        auto unwindTo = [&](std::size_t count) {
            for (; applied > count; --applied) {
                m_painter.restore();
                if (masks[applied - 1].uneven)
                    SampledFill::noteUnevenClip(m_painter, -1);
            }
        };
        for (const auto& entry : list) {
            const int depth = entry.first;
            const DisplayObject* object = entry.second.get();
            const DisplayProperties& properties = object->properties();
            QTransform transform = properties.matrix.toQTransform() * parent;
            if (properties.cacheAsBitmap)
                transform.setMatrix(transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                    transform.m23(), std::round(transform.m31()), std::round(transform.m32()), transform.m33());
            const auto ended = std::find_if(masks.begin(), masks.end(), [&](const Mask& m) { return m.until < depth; });
            if (ended != masks.end()) {
                unwindTo(std::min(applied, std::size_t(ended - masks.begin())));
                std::erase_if(masks, [&](const Mask& m) { return m.until < depth; });
            }
            if (properties.clipDepth > 0) {
                QPainterPath path;
                addClip(*object, transform, path, depthLeft - 1);
                masks.push_back(Mask{properties.clipDepth, path});
                continue;
            }
            if (!properties.visible)
                continue;
            // Masks that end out of order make earlier ones be set again; past a number of clips
            // a frame, what they would hide is not drawn, so a hostile movie stays quick.
            bool hidden = false;
            while (applied < masks.size()) {
                if (*m_clipsLeft <= 0) {
                    hidden = true;
                    break;
                }
                --*m_clipsLeft;
                m_painter.save();
                m_painter.setWorldTransform(QTransform());
                m_painter.setClipPath(masks[applied].path, Qt::IntersectClip);
                // Shapes under the mask then never ask the painter for the clip's outline.
                masks[applied].uneven = !SampledFill::isWholePixelRect(masks[applied].path);
                if (masks[applied].uneven)
                    SampledFill::noteUnevenClip(m_painter, +1);
                ++applied;
            }
            if (hidden)
                continue;
            drawInstance(*object, transform, cx * properties.colorTransform, depthLeft - 1);
        }
        unwindTo(0);
    }

    void setBudget(MemoryBudget* budget) { m_budget = budget; }

    // One instance on its own, through `transform` (its own twips to device pixels).
    void drawInstance(const DisplayObject& object, const QTransform& transform, const ColorTransform& cx, int depthLeft)
    {
        // Past a number of layers a frame, the rest draws plainly so a hostile movie cannot
        // make one frame take seconds.
        if ((object.properties().blendMode == BlendMode::Normal && object.properties().filters.empty())
            || *m_layersLeft <= 0)
            drawObject(object, transform, cx, depthLeft);
        else
            drawBlended(object, transform, cx, depthLeft);
    }

private:
    // Reserves `images` pictures of `area` from the movie's budget (always granted without one).
    bool reserveLayer(BudgetCharge& charge, QRect area, int images) const
    {
        if (!m_budget)
            return true;
        const std::size_t bytes = std::size_t(area.width()) * std::size_t(area.height()) * 4 * std::size_t(images);
        return charge.reserve(*m_budget, bytes);
    }

    // The instance's bounds in its own coordinates (children included).
    QRectF localBounds(const DisplayObject& object, int depthLeft) const { return drawnBounds(object, depthLeft); }

    static bool hasFilters(const DisplayObject& object, int depthLeft) { return hasFiltersWithin(object, depthLeft); }

    // The device pixels a layer for `object` needs: its bounds, grown for strokes and glyphs
    // that reach a little past them, within the device and the current clip. Filters spread
    // pixels by amounts only the filter code knows, and parts cut off by a mask still cast
    // their blur or shadow into it, so an instance with filters on it or inside it keeps the
    // whole device.
    QRect layerArea(const DisplayObject& object, const QTransform& transform, int depthLeft) const
    {
        QPaintDevice* device = m_painter.device();
        const QRect deviceRect(0, 0, device->width(), device->height());
        if (hasFilters(object, depthLeft))
            return deviceRect;
        QRect area = deviceRect;
        if (m_painter.hasClipping())
            area &= m_painter.worldTransform().mapRect(m_painter.clipBoundingRect()).toAlignedRect();
        const QRectF local = localBounds(object, depthLeft);
        if (local.isEmpty())
            return area;
        constexpr int Margin = 16;
        return area & transform.mapRect(local).toAlignedRect().adjusted(-Margin, -Margin, Margin, Margin);
    }

    // An instance with filters is drawn as a picture of its own whose corner lies on a whole
    // device pixel: the top left of its bounds moves to the nearest pixel corner (halves away
    // from zero), which moves every edge, stroke and filter of it by the same fraction of a
    // pixel.
    QTransform filterPlacement(const DisplayObject& object, const QTransform& transform, int depthLeft) const
    {
        if (object.properties().filters.empty())
            return transform;
        const QRectF local = localBounds(object, depthLeft);
        if (local.isEmpty())
            return transform;
        const QPointF corner = transform.mapRect(local).topLeft();
        if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()))
            return transform;
        return transform
            * QTransform::fromTranslate(std::round(corner.x()) - corner.x(), std::round(corner.y()) - corner.y());
    }

    // Draws the instance into a layer of its own, then composites the layer by its blend mode.
    void drawBlended(const DisplayObject& object, const QTransform& transform, const ColorTransform& cx, int depthLeft)
    {
        const BlendMode mode = object.properties().blendMode;
        const bool filtered = !object.properties().filters.empty();
        // Alpha and erase act on the layer of a parent drawn with the layer mode; elsewhere
        // they have nothing to act on and draw nothing.
        if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && !m_inLayer)
            return;
        QPaintDevice* device = m_painter.device();
        if (!device || device->width() <= 0 || device->height() <= 0)
            return;
        const QRect area = layerArea(object, transform, depthLeft);
        if (area.isEmpty())
            return;
        // The layer, and for filters their planes and scratch rows, are held against the movie's
        // memory budget while drawn; what does not fit is drawn plainly, so deep nests of
        // filtered instances on a large picture stay bounded.
        BudgetCharge charge;
        if (!reserveLayer(charge, area, filtered ? 2 : 1)) {
            drawObject(object, transform, cx, depthLeft);
            return;
        }
        --*m_layersLeft;
        auto makeLayer = [&]() -> QImage {
            QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
            if (layer.isNull())
                return layer;
            layer.fill(Qt::transparent);
            {
                QPainter layerPainter(&layer);
                layerPainter.setRenderHints(m_painter.renderHints());
                Walker inner(layerPainter, m_quality, m_dictionary, m_gradients, m_stageScale, m_video, true);
                inner.m_layersLeft = m_layersLeft;
                inner.m_clipsLeft = m_clipsLeft;
                inner.m_costLeft = m_costLeft;
                inner.m_layers = m_layers;
                inner.m_budget = m_budget;
                // Whole pixels keep the instance on the same pixel grid as on the device.
                // A filtered instance is tinted and faded after its filters (a black glow of a
                // red tinted instance is red), so it is drawn plain here.
                inner.drawObject(object,
                    filterPlacement(object, transform, depthLeft)
                        * QTransform::fromTranslate(-area.left(), -area.top()),
                    filtered ? ColorTransform{} : cx, depthLeft);
            }
            if (filtered)
                applyFilters(layer, object.properties().filters, m_stageScale, cx);
            return layer;
        };
        // A filtered layer depends on nothing but the instance's state, placement and colour
        // transform and the area: kept, it is filtered once while they stay.
        std::optional<DisplaySnapshot::Fingerprint> fingerprint;
        if (filtered && m_layers)
            fingerprint = DisplaySnapshot::fingerprint(object, transform, depthLeft);
        QImage layer;
        if (fingerprint) {
            const LayerCache::Key key{&object, fingerprint->state, cx, area, QSize(device->width(), device->height()),
                int(m_quality), m_stageScale};
            layer = m_layers->layer(key, std::move(fingerprint->keep), makeLayer);
        } else {
            layer = makeLayer();
        }
        if (layer.isNull())
            return;
        m_painter.save();
        m_painter.setWorldTransform(QTransform());
        if (auto composition = compositionFor(mode)) {
            // Alpha and erase change the layer below only where the instance is.
            if (mode == BlendMode::Alpha || mode == BlendMode::Erase)
                m_painter.setClipRect(coveredRect(layer).translated(area.topLeft()), Qt::IntersectClip);
            m_painter.setCompositionMode(*composition);
            m_painter.drawImage(area.topLeft(), layer);
        } else if (device->devType() == QInternal::Image) {
            // Drawn by hand, the layer keeps to the area being drawn itself.
            const QRect kept = m_limit ? area & *m_limit : area;
            if (kept == area)
                blendByHand(*static_cast<QImage*>(device), layer, area.topLeft(), mode);
            else if (!kept.isEmpty())
                blendByHand(
                    *static_cast<QImage*>(device), layer.copy(kept.translated(-area.topLeft())), kept.topLeft(), mode);
        } else {
            m_painter.drawImage(area.topLeft(), layer);
        }
        m_painter.restore();
    }

    void drawObject(const DisplayObject& object, const QTransform& transform, const ColorTransform& cx, int depthLeft)
    {
        if (const auto& background = object.properties().opaqueBackground) {
            const QRectF bounds = localBounds(object, depthLeft);
            if (!bounds.isEmpty()) {
                m_painter.setWorldTransform(transform);
                const Rgba c = cx.apply(*background);
                m_painter.fillRect(bounds, QColor(c.r, c.g, c.b));
            }
        }
        switch (object.kind()) {
        case DisplayKind::Drawable: {
            const auto& drawable = static_cast<const DrawableInstance&>(object);
            if (!spend(drawable.drawable()->drawCost()) || outsideLimit(object, transform, depthLeft))
                break;
            m_painter.setWorldTransform(transform);
            const DictionaryView lookup(m_dictionary, object.dictionaryVersion());
            RenderContext context{m_painter, m_quality, lookup, m_gradients};
            DrawParams params;
            params.colorTransform = cx;
            params.ratio = object.properties().ratio;
            params.text = drawable.text();
            params.field = drawable.fieldState();
            drawable.drawable()->draw(context, params);
            break;
        }
        case DisplayKind::Bitmap: {
            const auto& bitmap = static_cast<const BitmapInstance&>(object);
            const QImage* image = bitmap.bitmap()->image();
            if (!image || image->isNull())
                break;
            m_painter.setWorldTransform(QTransform::fromScale(TwipsPerPixel, TwipsPerPixel) * transform);
            const bool smooth = m_painter.testRenderHint(QPainter::SmoothPixmapTransform);
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth && bitmap.smoothing());
            if (cx.isIdentity())
                m_painter.drawImage(QPointF(0, 0), *image);
            else
                m_painter.drawImage(QPointF(0, 0), transformed(*image, cx));
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            break;
        }
        case DisplayKind::Video: {
            // The decoded picture fills the stream's own size, whatever size it was coded at.
            const auto& video = static_cast<const VideoInstance&>(object);
            const QImage* picture = video.picture(m_video);
            if (!picture || picture->isNull())
                break;
            m_painter.save();
            m_painter.setWorldTransform(transform);
            const bool smooth = m_quality != Quality::Low && video.smoothing();
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            const QRectF target = video.surface()->frame;
            if (cx.isIdentity())
                m_painter.drawImage(target, *picture);
            else
                m_painter.drawImage(target, transformed(*picture, cx));
            m_painter.restore();
            break;
        }
        case DisplayKind::Sprite:
        case DisplayKind::Button:
            drawScripted(object, transform, cx);
            drawList(*childrenOf(object), transform, cx, depthLeft);
            break;
        case DisplayKind::Empty:
            break;
        }
    }

    // What a script drew into a sprite, below its children.
    void drawScripted(const DisplayObject& object, const QTransform& transform, const ColorTransform& cx)
    {
        const Drawing* drawing = drawingOf(object);
        auto shape = drawing ? drawing->shape() : nullptr;
        if (!shape || !spend(shape->drawCost()))
            return;
        m_painter.setWorldTransform(transform);
        const DictionaryView lookup(m_dictionary, object.dictionaryVersion());
        RenderContext context{m_painter, m_quality, lookup, m_gradients};
        DrawParams params;
        params.colorTransform = cx;
        shape->draw(context, params);
    }

    // Whether a shape or text lies wholly outside the area being drawn, so that drawing it
    // there would change no pixel (its bounds grown as the changed areas are).
    bool outsideLimit(const DisplayObject& object, const QTransform& transform, int depthLeft) const
    {
        if (!m_limit)
            return false;
        const QRectF local = localBounds(object, depthLeft);
        const QRectF device = transform.mapRect(local);
        if (local.isEmpty() || !std::isfinite(device.left()) || !std::isfinite(device.top())
            || !std::isfinite(device.right()) || !std::isfinite(device.bottom()))
            return false;
        constexpr double Margin = DisplaySnapshot::Margin;
        return !device.adjusted(-Margin, -Margin, Margin, Margin).intersects(QRectF(*m_limit));
    }

    // Adds the filled outline of `object`, in device pixels, to `out`.
    void addClip(const DisplayObject& object, const QTransform& transform, QPainterPath& out, int depthLeft)
    {
        if (depthLeft <= 0)
            return;
        QPainterPath path;
        switch (object.kind()) {
        case DisplayKind::Drawable: {
            const auto& drawable = static_cast<const DrawableInstance&>(object);
            if (!spend(drawable.drawable()->drawCost()))
                break;
            DrawParams params;
            params.ratio = object.properties().ratio;
            params.text = drawable.text();
            params.field = drawable.fieldState();
            path = transform.map(drawable.drawable()->clipPath(params));
            break;
        }
        case DisplayKind::Bitmap: {
            const auto& bitmap = static_cast<const BitmapInstance&>(object);
            QPainterPath rect;
            rect.addRect(
                QRectF(0, 0, bitmap.bitmap()->width() * TwipsPerPixel, bitmap.bitmap()->height() * TwipsPerPixel));
            path = transform.map(rect);
            break;
        }
        case DisplayKind::Video: {
            QPainterPath rect;
            rect.addRect(object.def()->bounds());
            path = transform.map(rect);
            break;
        }
        case DisplayKind::Sprite:
        case DisplayKind::Button: {
            if (const Drawing* drawing = drawingOf(object)) {
                if (auto shape = drawing->shape())
                    path = transform.map(shape->clipPath(DrawParams{}));
            }
            const DisplayList& children = *childrenOf(object);
            for (const auto& [depth, child] : children) {
                if (child->properties().clipDepth > 0)
                    continue;
                addClip(*child, child->properties().matrix.toQTransform() * transform, path, depthLeft - 1);
            }
            break;
        }
        case DisplayKind::Empty:
            break;
        }
        if (path.isEmpty())
            return;
        out = out.isEmpty() ? path : out.united(path);
    }

public:
    // Only these device pixels are drawn (the painter clips to them); none: all of them.
    void limitTo(const QRect& area) { m_limit = area; }
    void keepLayersIn(LayerCache* layers) { m_layers = layers; }

private:
    QPainter& m_painter;
    std::optional<QRect> m_limit;
    LayerCache* m_layers = nullptr; // null: filtered layers made afresh
    Quality m_quality;
    const Dictionary& m_dictionary;
    GradientCache* m_gradients = nullptr; // null: gradients computed afresh
    VideoDecoder* m_video = nullptr; // null: video draws nothing
    double m_stageScale = 1; // device pixels per stage pixel
    bool m_inLayer = false;
    MemoryBudget* m_budget = nullptr; // the movie's, which layers are charged to
    int m_ownLayersLeft = 64;
    int* m_layersLeft = &m_ownLayersLeft; // shared with the walkers of nested layers
    int m_ownClipsLeft = 1024;
    int* m_clipsLeft = &m_ownClipsLeft;
    // Edges drawn in a frame: past them the rest is left out, so a heavy shape placed
    // thousands of times cannot make one frame take minutes.
    std::size_t m_ownCostLeft = std::size_t(1) << 24;
    std::size_t* m_costLeft = &m_ownCostLeft;

    bool spend(std::size_t cost)
    {
        if (cost > *m_costLeft)
            return false;
        *m_costLeft -= cost;
        return true;
    }
};

} // namespace

namespace {

// The background, then the stage, within `area` of the device when there is one.
void drawStage(const Player& player, QPainter& painter, const QTransform& stageToDevice, const RenderOptions& options,
    const std::optional<QRect>& area, bool endFrame)
{
    painter.save();
    const QColor background = options.background ? *options.background : player.movie().backgroundColor().toQColor();
    painter.setWorldTransform(QTransform());
    if (area)
        painter.setClipRect(*area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect device(
        QPoint(0, 0), painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize());
    painter.fillRect(area ? *area & device : device, QColor(background.red(), background.green(), background.blue()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, options.quality != Quality::Low);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, options.quality == Quality::High);
    const double stageScale = std::sqrt(std::abs(stageToDevice.determinant())) * TwipsPerPixel;
    GradientCache* gradients = options.keepGradients ? &player.gradientCache() : nullptr;
    Walker walker(painter, options.quality, player.movie().dictionary(), gradients, stageScale, player.videoDecoder());
    walker.setBudget(&player.movie().budget());
    if (area)
        walker.limitTo(*area);
    walker.keepLayersIn(options.layers);
    walker.drawList(
        player.root().children(), stageToDevice, ColorTransform{}, player.movie().limits().maxSpriteNesting + 2);
    if (gradients && endFrame)
        gradients->endFrame();
    painter.restore();
}

} // namespace

void StageRenderer::render(
    const Player& player, QPainter& painter, const QTransform& stageToDevice, const RenderOptions& options)
{
    drawStage(player, painter, stageToDevice, options, std::nullopt, true);
}

void StageRenderer::renderArea(const Player& player, QImage& image, const QTransform& stageToImage,
    const RenderOptions& options, const QRect& area)
{
    QPainter painter(&image);
    drawStage(player, painter, stageToImage, options, area, false);
}

void StageRenderer::renderInstance(const Player& player, const DisplayObject& object, QPainter& painter,
    const QTransform& objectToDevice, const ColorTransform& cx, Quality quality, bool smoothBitmaps)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, quality != Quality::Low);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, quality == Quality::High && smoothBitmaps);
    const double stageScale = std::sqrt(std::abs(objectToDevice.determinant())) * TwipsPerPixel;
    Walker walker(painter, quality, player.movie().dictionary(), nullptr, stageScale, player.videoDecoder());
    walker.drawInstance(object, objectToDevice, cx, player.movie().limits().maxSpriteNesting + 2);
    painter.restore();
}

QImage StageRenderer::renderImage(const Player& player, QSize size, const RenderOptions& options)
{
    return renderImage(player, Viewport(player.movie().frameSize(), size), options);
}

namespace {

// Averages each factor x factor block of `sampled` into one pixel of `out` (factor 2 or 4).
void downsample(const QImage& sampled, QImage& out, int factor)
{
    const int shift = factor == 4 ? 4 : 2;
    const qsizetype inStride = sampled.bytesPerLine() / 4;
    const auto* inBase = reinterpret_cast<const quint32*>(sampled.constBits());
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint32* rows[4] = {};
        for (int sy = 0; sy < factor; ++sy)
            rows[sy] = inBase + (qsizetype(y) * factor + sy) * inStride;
        for (int x = 0; x < width; ++x) {
            // Two channels a word: at most 16 samples of 255 fit in 16 bits.
            quint32 redBlue = 0;
            quint32 alphaGreen = 0;
            const int base = x * factor;
            for (int sy = 0; sy < factor; ++sy) {
                const quint32* in = rows[sy] + base;
                for (int sx = 0; sx < factor; ++sx) {
                    redBlue += in[sx] & 0x00ff00ffu;
                    alphaGreen += (in[sx] >> 8) & 0x00ff00ffu;
                }
            }
            line[x] = ((redBlue >> shift) & 0x00ff00ffu) | (((alphaGreen >> shift) & 0x00ff00ffu) << 8);
        }
    }
}

} // namespace

int StageRenderer::supersampling(const RenderOptions& options, QSize output)
{
    // The reference player antialiases on a 4 x 4 grid at high quality and 2 x 2 at medium;
    // sampling the same way matches its edges exactly but costs as many times the pixels, so
    // it is asked for explicitly, and QPainter's analytic antialiasing is the default. Large
    // outputs fall back to smaller grids to bound the memory of the sampled picture.
    if (options.supersampling <= 1 || options.quality == Quality::Low)
        return 1;
    constexpr qint64 MaxSampledPixels = 8 << 20;
    const qint64 pixels = qint64(output.width()) * output.height();
    int factor = std::min(options.supersampling, 4) >= 4 ? 4 : 2;
    while (factor > 1 && pixels * factor * factor > MaxSampledPixels)
        factor /= 2;
    return factor;
}

void StageRenderer::renderInto(
    const Player& player, QImage& image, const QTransform& stageToImage, const RenderOptions& options)
{
    const int factor = supersampling(options, image.size());
    if (factor <= 1) {
        QPainter painter(&image);
        render(player, painter, stageToImage, options);
        return;
    }
    // Draw aliased on the finer grid, then average each factor x factor block.
    thread_local QImage sampled;
    const QSize sampledSize = image.size() * factor;
    if (sampled.size() != sampledSize)
        sampled = QImage(sampledSize, QImage::Format_ARGB32_Premultiplied);
    if (sampled.isNull()) {
        QPainter painter(&image);
        render(player, painter, stageToImage, options);
        return;
    }
    {
        QPainter painter(&sampled);
        RenderOptions aliased = options;
        aliased.quality = Quality::Low;
        render(player, painter, stageToImage * QTransform::fromScale(factor, factor), aliased);
    }
    downsample(sampled, image, factor);
}

QImage StageRenderer::renderImage(const Player& player, const Viewport& viewport, const RenderOptions& options)
{
    QImage image(viewport.output(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    renderInto(player, image, viewport.stageToOutput(), options);
    return image;
}

} // namespace velumo::engine
