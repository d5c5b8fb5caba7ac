#pragma once

#include <QRect>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velumo::engine {

class DisplayList;
class DisplayObject;
class Player;
class VideoDecoder;
struct ColorTransform;

// What each instance on stage looked like and where it was on the device when a frame was
// drawn, so that the next frame redraws only the pixels that can differ: an instance's old and
// new bounds when its matrix, colour transform, character, ratio, visibility, blend mode,
// filters, text, bitmap or drawing changed, and the bounds of instances that came or went.
// Instances drawn through a layer (blend modes, filters) and masks count as one whole with
// everything inside them. Taking one also decodes what drawing would decode lazily (video
// pictures, scripted drawings), so the frame can then be drawn from several threads.
class DisplaySnapshot {
public:
    // Device pixels one instance's changes may reach past its bounds: strokes of a fixed
    // width, hairlines and glyphs that reach a little past the bounds, antialiased edges.
    static constexpr int Margin = 16;

    DisplaySnapshot() = default;
    // The stage of `player` drawn through `stageToDevice` on a device of `device` pixels.
    static DisplaySnapshot take(const Player& player, const QTransform& stageToDevice, QSize device);

    // The device areas whose pixels may differ between a frame drawn from `before` and one drawn
    // from this; the whole device when the two devices differ in size.
    std::vector<QRect> changedSince(const DisplaySnapshot& before) const;

    std::size_t size() const { return m_items.size(); }

    // A digest of all that `object` and what is inside it show through `transform` (the
    // device placement of the instance), to keep a picture of it by; nothing when part of it
    // is not digested (video, a script's text field). `keep` holds what the digest names by
    // address.
    struct Fingerprint {
        std::uint64_t state = 0;
        std::vector<std::shared_ptr<const void>> keep;
    };
    static std::optional<Fingerprint> fingerprint(
        const DisplayObject& object, const QTransform& transform, int depthLeft);

private:
    struct Item {
        const DisplayObject* object = nullptr;
        std::uint64_t state = 0; // a digest of everything that shows
        QRect bounds; // on the device, margin included
        bool alwaysChanged = false; // what shows is not all in the digest (video, edited text)
    };
    class Builder;

    std::vector<Item> m_items; // in drawing order
    QSize m_device;
    // Keeps what digests name by address alive, so no other drawing can take its address.
    std::vector<std::shared_ptr<const void>> m_keep;
};

} // namespace velumo::engine
