#include "engine/swf/Filters.h"

namespace velumo::engine {

namespace {

Result<double> fixed16(ByteReader& r)
{
    VELUMO_TRY_ASSIGN(const std::int32_t raw, r.s32());
    return raw / 65536.0;
}

Result<double> fixed8(ByteReader& r)
{
    VELUMO_TRY_ASSIGN(const std::int16_t raw, r.s16());
    return raw / 256.0;
}

Status readBlurs(ByteReader& r, Filter& f)
{
    VELUMO_TRY_ASSIGN(f.blurX, fixed16(r));
    VELUMO_TRY_ASSIGN(f.blurY, fixed16(r));
    return {};
}

Status readFlags(ByteReader& r, Filter& f, bool fourBitPasses)
{
    VELUMO_TRY_ASSIGN(const std::uint8_t flags, r.u8());
    f.inner = flags & 0x80;
    f.knockout = flags & 0x40;
    f.compositeSource = flags & 0x20;
    // Only bevels use this bit; for the others it is the top bit of a five-bit pass count.
    f.onTop = fourBitPasses && (flags & 0x10);
    f.passes = fourBitPasses ? (flags & 0x0f) : (flags & 0x1f);
    return {};
}

// What follows the blur in the shadow and both bevels: angle, distance, strength, flags.
Status readOffsetAndFlags(ByteReader& r, Filter& f, bool fourBitPasses)
{
    VELUMO_TRY_ASSIGN(f.angle, fixed16(r));
    VELUMO_TRY_ASSIGN(f.distance, fixed16(r));
    VELUMO_TRY_ASSIGN(f.strength, fixed8(r));
    return readFlags(r, f, fourBitPasses);
}

} // namespace

Result<std::vector<Filter>> parseFilterList(Bytes data, std::int64_t offset)
{
    ByteReader r(data, offset);
    VELUMO_TRY_ASSIGN(const std::uint8_t count, r.u8());
    std::vector<Filter> filters;
    for (int i = 0; i < count; ++i) {
        VELUMO_TRY_ASSIGN(const std::uint8_t id, r.u8());
        Filter f;
        switch (id) {
        case 0: { // DROPSHADOWFILTER
            f.type = Filter::Type::DropShadow;
            VELUMO_TRY_ASSIGN(f.color, readRgba(r));
            VELUMO_TRY(readBlurs(r, f));
            VELUMO_TRY(readOffsetAndFlags(r, f, false));
            break;
        }
        case 1: { // BLURFILTER
            f.type = Filter::Type::Blur;
            VELUMO_TRY(readBlurs(r, f));
            VELUMO_TRY_ASSIGN(const std::uint8_t flags, r.u8());
            f.passes = flags >> 3;
            break;
        }
        case 2: { // GLOWFILTER
            f.type = Filter::Type::Glow;
            VELUMO_TRY_ASSIGN(f.color, readRgba(r));
            VELUMO_TRY(readBlurs(r, f));
            VELUMO_TRY_ASSIGN(f.strength, fixed8(r));
            VELUMO_TRY(readFlags(r, f, false));
            break;
        }
        case 3: { // BEVELFILTER
            f.type = Filter::Type::Bevel;
            // Files carry the highlight first, then the shadow (the reverse of the documented order).
            VELUMO_TRY_ASSIGN(f.highlight, readRgba(r));
            VELUMO_TRY_ASSIGN(f.color, readRgba(r));
            VELUMO_TRY(readBlurs(r, f));
            VELUMO_TRY(readOffsetAndFlags(r, f, true));
            break;
        }
        case 4: // GRADIENTGLOWFILTER
        case 7: { // GRADIENTBEVELFILTER
            f.type = id == 4 ? Filter::Type::GradientGlow : Filter::Type::GradientBevel;
            VELUMO_TRY_ASSIGN(const std::uint8_t colors, r.u8());
            for (int c = 0; c < colors; ++c) {
                VELUMO_TRY_ASSIGN(const Rgba color, readRgba(r));
                f.gradientColors.push_back(color);
            }
            for (int c = 0; c < colors; ++c) {
                VELUMO_TRY_ASSIGN(const std::uint8_t ratio, r.u8());
                f.gradientRatios.push_back(ratio);
            }
            VELUMO_TRY(readBlurs(r, f));
            VELUMO_TRY(readOffsetAndFlags(r, f, true));
            break;
        }
        case 5: { // CONVOLUTIONFILTER
            f.type = Filter::Type::Convolution;
            VELUMO_TRY_ASSIGN(const std::uint8_t mx, r.u8());
            VELUMO_TRY_ASSIGN(const std::uint8_t my, r.u8());
            f.matrixX = mx;
            f.matrixY = my;
            VELUMO_TRY_ASSIGN(f.divisor, r.f32());
            VELUMO_TRY_ASSIGN(f.bias, r.f32());
            f.convolution.resize(std::size_t(mx) * my);
            for (float& value : f.convolution) {
                VELUMO_TRY_ASSIGN(value, r.f32());
            }
            VELUMO_TRY_ASSIGN(f.color, readRgba(r));
            VELUMO_TRY_ASSIGN(const std::uint8_t flags, r.u8());
            f.clamp = flags & 0x02;
            f.preserveAlpha = flags & 0x01;
            break;
        }
        case 6: { // COLORMATRIXFILTER
            f.type = Filter::Type::ColorMatrix;
            for (float& value : f.matrix) {
                VELUMO_TRY_ASSIGN(value, r.f32());
            }
            break;
        }
        default:
            return r.error(ErrorKind::Corrupt, "unknown filter " + std::to_string(id));
        }
        filters.push_back(f);
    }
    return filters;
}

} // namespace velumo::engine
