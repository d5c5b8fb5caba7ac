#include "engine/core/DisplaySnapshot.h"

#include "engine/core/ChildList.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Drawing.h"
#include "engine/core/DrawnBounds.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/Player.h"
#include "engine/core/VideoInstance.h"
#include "engine/shape/ShapeDef.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace velumo::engine {

namespace {

// A 64-bit FNV-1a digest of plain values.
class Digest {
public:
    template <typename T> void add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            m_value ^= byte;
            m_value *= 0x100000001b3ull;
        }
    }
    void add(const QTransform& t)
    {
        for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            add(v);
    }
    void add(const ColorTransform& cx)
    {
        for (std::int32_t v : {cx.multR, cx.multG, cx.multB, cx.multA, cx.addR, cx.addG, cx.addB, cx.addA})
            add(v);
    }
    void add(const Rgba& c) { add(std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | c.b << 8 | c.a); }
    void add(const Filter& f)
    {
        add(int(f.type));
        add(f.color);
        add(f.highlight);
        for (double v : {f.blurX, f.blurY, f.angle, f.distance, f.strength})
            add(v);
        for (bool v : {f.inner, f.knockout, f.compositeSource, f.onTop, f.clamp, f.preserveAlpha})
            add(v);
        add(f.passes);
        add(f.matrix);
        for (const Rgba& c : f.gradientColors)
            add(c);
        for (std::uint8_t r : f.gradientRatios)
            add(r);
        add(f.matrixX);
        add(f.matrixY);
        for (float v : f.convolution)
            add(v);
        add(f.divisor);
        add(f.bias);
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace

class DisplaySnapshot::Builder {
public:
    Builder(DisplaySnapshot& out, VideoDecoder* video, bool decode = true)
        : m_out(out)
        , m_video(video)
        , m_deviceRect(QPoint(0, 0), out.m_device)
        , m_decode(decode)
    {
    }

    // Whether something digested since the last record shows more than its digest.
    bool undigested() const { return m_always; }

    // The same walk as drawing: masks by clip depth, hidden instances left out, instances drawn
    // through a layer taken whole.
    void walkList(const DisplayList& list, const QTransform& parent, int depthLeft, std::uint64_t maskKey)
    {
        if (depthLeft <= 0)
            return;
        struct Mask {
            int until;
            const DisplayObject* object;
        };
        std::vector<Mask> masks;
        for (const auto& entry : list) {
            const int depth = entry.first;
            const DisplayObject& object = *entry.second;
            const DisplayProperties& properties = object.properties();
            const QTransform transform = deviceTransform(object, parent);
            std::erase_if(masks, [&](const Mask& m) { return m.until < depth; });
            if (properties.clipDepth > 0) {
                Digest digest;
                digest.add(maskKey);
                addWhole(digest, object, transform, depthLeft - 1);
                record(object, digest.value(), transform, depthLeft - 1);
                masks.push_back(Mask{properties.clipDepth, &object});
                continue;
            }
            if (!properties.visible)
                continue;
            // Which masks apply is part of how the instance shows.
            Digest masked;
            masked.add(maskKey);
            for (const Mask& mask : masks)
                masked.add(reinterpret_cast<std::uintptr_t>(mask.object));
            const std::uint64_t key = masked.value();
            if (properties.blendMode != BlendMode::Normal || !properties.filters.empty()) {
                Digest digest;
                digest.add(key);
                addWhole(digest, object, transform, depthLeft - 1);
                record(object, digest.value(), transform, depthLeft - 1);
                continue;
            }
            Digest digest;
            digest.add(key);
            addOwn(digest, object, transform);
            switch (object.kind()) {
            case DisplayKind::Sprite:
            case DisplayKind::Button:
                if (drawingOf(object) || properties.opaqueBackground)
                    record(object, digest.value(), transform, depthLeft - 1);
                walkList(*childrenOf(object), transform, depthLeft - 1, key);
                break;
            case DisplayKind::Empty:
                break;
            default:
                record(object, digest.value(), transform, depthLeft - 1);
                break;
            }
        }
    }

    // The instance and everything inside it.
    void addWhole(Digest& digest, const DisplayObject& object, const QTransform& transform, int depthLeft)
    {
        addOwn(digest, object, transform);
        const DisplayList* children = childrenOf(object);
        if (!children || depthLeft <= 0)
            return;
        for (const auto& [depth, child] : *children) {
            digest.add(depth);
            addWhole(digest, *child, deviceTransform(*child, transform), depthLeft - 1);
        }
    }

private:
    static QTransform deviceTransform(const DisplayObject& object, const QTransform& parent)
    {
        QTransform transform = object.properties().matrix.toQTransform() * parent;
        // As drawing places a cached bitmap.
        if (object.properties().cacheAsBitmap)
            transform.setMatrix(transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                transform.m23(), std::round(transform.m31()), std::round(transform.m32()), transform.m33());
        return transform;
    }

    // The instance itself, its children left out.
    void addOwn(Digest& digest, const DisplayObject& object, const QTransform& transform)
    {
        const DisplayProperties& properties = object.properties();
        digest.add(int(object.kind()));
        digest.add(reinterpret_cast<std::uintptr_t>(object.def()));
        digest.add(object.dictionaryVersion());
        digest.add(transform);
        digest.add(properties.colorTransform);
        digest.add(properties.ratio);
        digest.add(int(properties.blendMode));
        digest.add(properties.visible);
        digest.add(properties.clipDepth);
        digest.add(properties.opaqueBackground.has_value());
        if (properties.opaqueBackground)
            digest.add(*properties.opaqueBackground);
        digest.add(properties.filters.size());
        for (const Filter& filter : properties.filters)
            digest.add(filter);
        switch (object.kind()) {
        case DisplayKind::Drawable: {
            const auto& drawable = static_cast<const DrawableInstance&>(object);
            if (drawable.fieldState())
                m_always = true; // a script's field: its state is not digested
            else if (const QString* text = drawable.text())
                digest.add(qHash(*text));
            break;
        }
        case DisplayKind::Bitmap: {
            const QImage* image = static_cast<const BitmapInstance&>(object).bitmap()->image();
            digest.add(reinterpret_cast<std::uintptr_t>(image));
            digest.add(image ? image->cacheKey() : 0);
            break;
        }
        case DisplayKind::Video:
            // Decoded here, before any drawing thread asks for it.
            if (m_decode)
                static_cast<const VideoInstance&>(object).picture(m_video);
            m_always = true;
            break;
        case DisplayKind::Sprite:
        case DisplayKind::Button:
            if (const Drawing* drawing = drawingOf(object)) {
                auto shape = drawing->shape();
                digest.add(reinterpret_cast<std::uintptr_t>(shape.get()));
                if (shape)
                    m_out.m_keep.push_back(std::move(shape));
            }
            break;
        case DisplayKind::Empty:
            break;
        }
    }

    void record(const DisplayObject& object, std::uint64_t state, const QTransform& transform, int depthLeft)
    {
        Item item;
        item.object = &object;
        item.state = state;
        item.alwaysChanged = m_always;
        m_always = false;
        // Filters spread pixels by amounts only the filter code knows: the whole device.
        if (hasFiltersWithin(object, depthLeft)) {
            item.bounds = m_deviceRect;
        } else {
            const QRectF local = drawnBounds(object, depthLeft + 1);
            const QRectF mapped = transform.mapRect(local);
            if (local.isEmpty() || !std::isfinite(mapped.left()) || !std::isfinite(mapped.top())
                || !std::isfinite(mapped.right()) || !std::isfinite(mapped.bottom()))
                item.bounds = m_deviceRect;
            else {
                const QRectF grown = mapped.adjusted(-Margin, -Margin, Margin, Margin) & QRectF(m_deviceRect);
                item.bounds = grown.toAlignedRect() & m_deviceRect;
            }
        }
        m_out.m_items.push_back(item);
    }

    DisplaySnapshot& m_out;
    VideoDecoder* m_video;
    QRect m_deviceRect;
    bool m_decode = true;
    bool m_always = false;
};

std::optional<DisplaySnapshot::Fingerprint> DisplaySnapshot::fingerprint(
    const DisplayObject& object, const QTransform& transform, int depthLeft)
{
    DisplaySnapshot holder;
    Builder builder(holder, nullptr, false);
    Digest digest;
    builder.addWhole(digest, object, transform, depthLeft);
    if (builder.undigested())
        return std::nullopt;
    return Fingerprint{digest.value(), std::move(holder.m_keep)};
}

DisplaySnapshot DisplaySnapshot::take(const Player& player, const QTransform& stageToDevice, QSize device)
{
    DisplaySnapshot snapshot;
    snapshot.m_device = device;
    Builder builder(snapshot, player.videoDecoder());
    builder.walkList(player.root().children(), stageToDevice, player.movie().limits().maxSpriteNesting + 2, 0);
    return snapshot;
}

std::vector<QRect> DisplaySnapshot::changedSince(const DisplaySnapshot& before) const
{
    const QRect whole(QPoint(0, 0), m_device);
    if (before.m_device != m_device)
        return {whole};
    std::unordered_map<const DisplayObject*, std::size_t> earlier;
    earlier.reserve(before.m_items.size());
    for (std::size_t i = 0; i < before.m_items.size(); ++i)
        earlier.emplace(before.m_items[i].object, i);
    std::vector<QRect> changed;
    std::vector<bool> kept(before.m_items.size(), false);
    std::size_t lastIndex = 0;
    bool ordered = true;
    for (const Item& item : m_items) {
        const auto found = earlier.find(item.object);
        if (found == earlier.end()) {
            changed.push_back(item.bounds);
            continue;
        }
        const Item& old = before.m_items[found->second];
        kept[found->second] = true;
        // Instances that stay but swap places in the drawing order change what covers what.
        if (found->second < lastIndex)
            ordered = false;
        lastIndex = found->second;
        if (item.alwaysChanged || old.alwaysChanged || item.state != old.state || item.bounds != old.bounds) {
            changed.push_back(old.bounds);
            changed.push_back(item.bounds);
        }
    }
    if (!ordered)
        return {whole};
    for (std::size_t i = 0; i < before.m_items.size(); ++i)
        if (!kept[i])
            changed.push_back(before.m_items[i].bounds);
    std::erase_if(changed, [](const QRect& r) { return r.isEmpty(); });
    return changed;
}

} // namespace velumo::engine
