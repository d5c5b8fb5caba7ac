// Feeds bytes through the shape, morph, font and text readers as a tag body and draws what they
// accept into a small image. The first byte picks the tag; the rest is the body.
#include "engine/shape/ShapeTags.h"
#include "engine/text/FontDef.h"
#include "engine/text/TextTags.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

using namespace velumo;
using namespace velumo::engine;

namespace {

class Lookup : public CharacterLookup {
public:
    const CharacterDef* character(std::uint16_t id) const override
    {
        const auto found = defs.find(id);
        return found == defs.end() ? nullptr : found->second.get();
    }
    std::map<std::uint16_t, std::shared_ptr<const CharacterDef>> defs;
};

const std::uint16_t Codes[] = {2, 22, 32, 83, 46, 84, 10, 48, 75, 13, 62, 11, 33, 37};

Result<DefinedCharacter> parse(const Tag& tag, const DefineContext& context)
{
    switch (tag.code) {
    case 46:
    case 84:
        return parseDefineMorphShape(tag, context);
    case 10:
    case 48:
    case 75:
        return parseDefineFont(tag, context);
    case 13:
    case 62:
        return parseDefineFontInfo(tag, context);
    case 11:
    case 33:
        return parseDefineText(tag, context);
    case 37:
        return parseDefineEditText(tag, context);
    default:
        return parseDefineShape(tag, context);
    }
}

void draw(const DrawableDef& def, const Lookup& lookup, std::uint16_t ratio)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shapes of any size land in the image: map their bounds onto it.
    const QRectF bounds = def.bounds();
    if (bounds.width() > 0 && bounds.height() > 0 && bounds.width() < 1e9 && bounds.height() < 1e9) {
        painter.scale(64 / bounds.width(), 64 / bounds.height());
        painter.translate(-bounds.left(), -bounds.top());
    } else {
        painter.scale(1 / TwipsPerPixel, 1 / TwipsPerPixel);
    }
    RenderContext context{painter, Quality::High, lookup};
    DrawParams params;
    params.ratio = ratio;
    def.draw(context, params);
    (void)def.hitTest(QPointF(10, 10), params);
    (void)def.clipPath(params);
}

class SmallBitmap : public BitmapDef {
public:
    SmallBitmap()
        : m_image(3, 2, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(qRgba(10, 200, 30, 128));
    }
    const QImage* image() const override { return &m_image; }
    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }

private:
    QImage m_image;
};

// A font whose glyphs are boxes, for 'A'..'Z' and the Chinese characters from U+4E00.
std::shared_ptr<const FontDef> boxFont()
{
    static const auto font = [] {
        auto data = std::make_shared<FontData>();
        data->hasLayout = true;
        data->ascent = 900;
        data->descent = 200;
        QPainterPath box;
        box.addRect(100, -800, 600, 800);
        for (char16_t code = u'A'; code <= u'Z'; ++code)
            data->glyphs.push_back(FontGlyph{box, code, 800, box.boundingRect()});
        for (char16_t code = 0x4E00; code < 0x4E10; ++code)
            data->glyphs.push_back(FontGlyph{box, code, 1024, box.boundingRect()});
        data->indexCodes();
        return std::make_shared<const FontDef>(std::move(data));
    }();
    return font;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_shapes";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // device fonts need a font database
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Limits limits;
    limits.maxShapeRecords = 1u << 14; // keeps each run fast; the limit path is still taken
    // The player's own budget and cap of decoded pixels.
    MemoryBudget budget(limits.maxTotalMemory, limits.maxDecodedPixels);
    Lookup lookup;
    // Texts and font infos find a font under the small ids.
    for (std::uint16_t id = 1; id <= 4; ++id)
        lookup.defs[id] = boxFont();
    // Bitmap fills find a small bitmap under the next ids.
    static const auto bitmap = std::make_shared<const SmallBitmap>();
    for (std::uint16_t id = 5; id <= 8; ++id)
        lookup.defs[id] = bitmap;
    const Tag tag{Codes[data[0] % std::size(Codes)], Bytes(data + 1, size - 1), 0};
    DefineContext context{lookup, {}, 10, limits, budget};
    auto result = parse(tag, context);
    if (!result.ok())
        return 0;
    lookup.defs[result->id] = result->def;
    if (const auto* drawable = dynamic_cast<const DrawableDef*>(result->def.get()))
        draw(*drawable, lookup, std::uint16_t(size * 257));
    return 0;
}
