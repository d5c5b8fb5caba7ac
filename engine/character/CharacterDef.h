#pragma once

#include "common/Result.h"
#include "engine/character/BitmapFillCache.h"
#include "engine/character/Limits.h"
#include "engine/swf/SwfTypes.h"
#include "engine/swf/Tag.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <memory>

class QImage;
class QPainter;
class QString;

namespace velumo::engine {

enum class CharacterKind { Shape, MorphShape, Bitmap, Font, StaticText, EditText, Button, Sprite, Sound, Video, Other };

enum class Quality { Low, Medium, High };

class CharacterDef;
class GradientCache;

// Looks up characters defined earlier in the movie (fonts for text, bitmaps for fills).
class CharacterLookup {
public:
    virtual ~CharacterLookup() = default;
    virtual const CharacterDef* character(std::uint16_t id) const = 0;
};

// What a definition tag's reader may use besides its own bytes.
struct DefineContext {
    const CharacterLookup& lookup;
    Bytes jpegTables; // body of the JPEGTables tag, empty when the movie has none
    int swfVersion = 0;
    const Limits& limits;
    MemoryBudget& budget;
};

// A character parsed from a definition tag, with the id it was defined under.
struct DefinedCharacter {
    std::uint16_t id = 0;
    std::shared_ptr<const CharacterDef> def;
};

// Everything drawing needs besides the character itself. The painter's transform already maps
// the character's own twips coordinates to device pixels (the placement matrix is applied).
struct RenderContext {
    QPainter& painter;
    Quality quality = Quality::High;
    const CharacterLookup& lookup;
    // Gradient pixels kept between frames; null computes them afresh.
    GradientCache* gradients = nullptr;
};

// Per-instance state a drawable may depend on.
class TextFieldState;

struct DrawParams {
    ColorTransform colorTransform; // concatenated down from the root
    std::uint16_t ratio = 0; // morph ratio, 0..65535
    const QString* text = nullptr; // edit text: the instance's current text, null for the initial text
    const TextFieldState* field = nullptr; // edit text a script reached: its properties and text
};

// An immutable, shareable definition. Parsing happens once; drawing caches (paths, decoded
// pixels) may be filled lazily on first use and are owned by the definition.
class CharacterDef {
public:
    virtual ~CharacterDef() = default;
    virtual CharacterKind kind() const = 0;
    // Bounds in the character's own twips coordinates (for morphs at ratio 0).
    virtual QRectF bounds() const { return {}; }
};

// A character that draws itself: shapes, morph shapes, static and edit text.
class DrawableDef : public CharacterDef {
public:
    virtual void draw(RenderContext& context, const DrawParams& params) const = 0;
    // Whether a point in the character's own twips coordinates touches its filled area (or its
    // bounds, for text), as buttons and mouse tests need.
    virtual bool hitTest(QPointF point, const DrawParams& params) const = 0;
    // The filled outline in own twips coordinates, for masks (clip depths).
    virtual QPainterPath clipPath(const DrawParams& params) const = 0;
    // About how much drawing it takes (edges), so that a frame can bound its work.
    virtual std::size_t drawCost() const { return 1; }
};

// A decoded bitmap (DefineBits*, DefineBitsLossless*), used by bitmap fills.
class BitmapDef : public CharacterDef {
public:
    // `budget` is the movie's: the fill copies of the bitmap are charged to it (null: not counted).
    explicit BitmapDef(MemoryBudget* budget = nullptr)
        : m_fills(budget)
    {
    }
    CharacterKind kind() const override { return CharacterKind::Bitmap; }
    // Premultiplied ARGB32 pixels, decoded on first use; null when decoding failed or the
    // memory budget refused it.
    virtual const QImage* image() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The transformed and padded copies that shapes fill with, one set for every shape that
    // uses this bitmap.
    const BitmapFillCache& fills() const { return m_fills; }

private:
    BitmapFillCache m_fills;
};

} // namespace velumo::engine
