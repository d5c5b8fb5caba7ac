// Bitmap tag bodies: the first byte picks the tag, the next two give how many of the following
// bytes are the movie's JPEGTables, the rest is the body. Every bitmap that parses is decoded.
#include "engine/bitmap/BitmapTags.h"
#include "engine/swf/TagCodes.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

struct NoCharacters : velumo::engine::CharacterLookup {
    const velumo::engine::CharacterDef* character(std::uint16_t) const override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velumo::engine;
    if (size < 3)
        return 0;
    static constexpr std::uint16_t Codes[] = {TagDefineBits, TagDefineBitsLossless, TagDefineBitsJpeg2,
        TagDefineBitsJpeg3, TagDefineBitsLossless2, TagDefineBitsJpeg4};
    const std::uint16_t code = Codes[data[0] % 6];
    const std::size_t tablesSize = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const velumo::Bytes tables(data + 3, tablesSize);
    const velumo::Bytes body(data + 3 + tablesSize, size - 3 - tablesSize);

    NoCharacters lookup;
    Limits limits;
    // The player's own budget and cap of decoded pixels.
    MemoryBudget budget(limits.maxTotalMemory, limits.maxDecodedPixels);
    const DefineContext context{lookup, tables, 8, limits, budget};
    const Tag tag{code, body, 0};
    auto parsed = (code == TagDefineBitsLossless || code == TagDefineBitsLossless2)
        ? parseDefineBitsLossless(tag, context)
        : parseDefineBits(tag, context);
    if (!parsed.ok())
        return 0;
    if (const auto* bitmap = dynamic_cast<const BitmapDef*>(parsed->def.get())) {
        if (const QImage* image = bitmap->image()) {
            // Touch the pixels so a wrong size shows up under the sanitizer.
            volatile std::uint32_t sum = 0;
            for (int y = 0; y < image->height(); ++y)
                sum = sum + image->constScanLine(y)[image->bytesPerLine() - 1];
        }
    }
    return 0;
}
