#include "tests/engine/shape/ShapeFixture.h"

#include <QPainter>

#include <cmath>

namespace velumo::test {

void BitPacker::ub(unsigned count, std::uint32_t value)
{
    for (unsigned i = count; i-- > 0;) {
        if (m_bits / 8 >= m_data.size())
            m_data.push_back(0);
        if ((value >> i) & 1)
            m_data[m_bits / 8] |= std::uint8_t(0x80 >> (m_bits % 8));
        ++m_bits;
    }
}

void BitPacker::bytes(const ByteList& data)
{
    align();
    m_data.resize(m_bits / 8);
    m_data.insert(m_data.end(), data.begin(), data.end());
    m_bits = m_data.size() * 8;
}

ByteList BitPacker::take()
{
    align();
    m_data.resize(m_bits / 8);
    return m_data;
}

BodyWriter& BodyWriter::u8(std::uint8_t v)
{
    m_data.push_back(v);
    return *this;
}

BodyWriter& BodyWriter::u16(std::uint16_t v)
{
    return u8(std::uint8_t(v)).u8(std::uint8_t(v >> 8));
}

BodyWriter& BodyWriter::u32(std::uint32_t v)
{
    return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16));
}

BodyWriter& BodyWriter::rgb(engine::Rgba c)
{
    return u8(c.r).u8(c.g).u8(c.b);
}

BodyWriter& BodyWriter::rgba(engine::Rgba c)
{
    return u8(c.r).u8(c.g).u8(c.b).u8(c.a);
}

BodyWriter& BodyWriter::rect(int xMin, int xMax, int yMin, int yMax)
{
    BitPacker bits;
    bits.ub(5, 20);
    bits.sb(20, xMin);
    bits.sb(20, xMax);
    bits.sb(20, yMin);
    bits.sb(20, yMax);
    return bytes(bits.take());
}

BodyWriter& BodyWriter::matrix(double scaleX, double scaleY, int tx, int ty)
{
    BitPacker bits;
    const bool scaled = scaleX != 1 || scaleY != 1;
    bits.flag(scaled);
    if (scaled) {
        bits.ub(5, 31);
        bits.sb(31, std::int32_t(std::lround(scaleX * 65536)));
        bits.sb(31, std::int32_t(std::lround(scaleY * 65536)));
    }
    bits.flag(false);
    bits.ub(5, 20);
    bits.sb(20, tx);
    bits.sb(20, ty);
    return bytes(bits.take());
}

BodyWriter& BodyWriter::string(const std::string& text)
{
    for (char c : text)
        u8(std::uint8_t(c));
    return u8(0);
}

BodyWriter& BodyWriter::bytes(const ByteList& data)
{
    m_data.insert(m_data.end(), data.begin(), data.end());
    return *this;
}

void RecordWriter::start()
{
    if (!m_started) {
        m_head.push_back(std::uint8_t((fillBits << 4) | lineBits));
        m_started = true;
    }
}

RecordWriter& RecordWriter::change(int fill0, int fill1, int line)
{
    start();
    m_bits.flag(false);
    m_bits.ub(5, (line >= 0 ? 8 : 0) | (fill1 >= 0 ? 4 : 0) | (fill0 >= 0 ? 2 : 0));
    if (fill0 >= 0)
        m_bits.ub(fillBits, std::uint32_t(fill0));
    if (fill1 >= 0)
        m_bits.ub(fillBits, std::uint32_t(fill1));
    if (line >= 0)
        m_bits.ub(lineBits, std::uint32_t(line));
    return *this;
}

RecordWriter& RecordWriter::moveTo(int x, int y)
{
    start();
    m_bits.flag(false);
    m_bits.ub(5, 1);
    m_bits.ub(5, 20);
    m_bits.sb(20, x);
    m_bits.sb(20, y);
    m_x = x;
    m_y = y;
    return *this;
}

RecordWriter& RecordWriter::lineTo(int x, int y)
{
    start();
    m_bits.flag(true);
    m_bits.flag(true);
    m_bits.ub(4, 14); // 16-bit fields
    m_bits.flag(true);
    m_bits.sb(16, x - m_x);
    m_bits.sb(16, y - m_y);
    m_x = x;
    m_y = y;
    return *this;
}

RecordWriter& RecordWriter::curveTo(int cx, int cy, int x, int y)
{
    start();
    m_bits.flag(true);
    m_bits.flag(false);
    m_bits.ub(4, 14);
    m_bits.sb(16, cx - m_x);
    m_bits.sb(16, cy - m_y);
    m_bits.sb(16, x - cx);
    m_bits.sb(16, y - cy);
    m_x = x;
    m_y = y;
    return *this;
}

RecordWriter& RecordWriter::newStyles(
    const ByteList& styles, unsigned newFillBits, unsigned newLineBits, int fill0, int fill1, int line)
{
    start();
    m_bits.flag(false);
    m_bits.ub(5, 0x10 | (line >= 0 ? 8 : 0) | (fill1 >= 0 ? 4 : 0) | (fill0 >= 0 ? 2 : 0));
    if (fill0 >= 0)
        m_bits.ub(fillBits, std::uint32_t(fill0));
    if (fill1 >= 0)
        m_bits.ub(fillBits, std::uint32_t(fill1));
    if (line >= 0)
        m_bits.ub(lineBits, std::uint32_t(line));
    ByteList block = styles;
    block.push_back(std::uint8_t((newFillBits << 4) | newLineBits));
    m_bits.bytes(block);
    fillBits = newFillBits;
    lineBits = newLineBits;
    return *this;
}

RecordWriter& RecordWriter::rect(int x, int y, int w, int h, int fill0, int fill1, int line)
{
    moveTo(x, y);
    change(fill0, fill1, line);
    // Clockwise on screen (y down): fill1 is inside.
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    lineTo(x, y);
    return *this;
}

ByteList RecordWriter::finish(bool endRecord)
{
    start();
    if (endRecord) {
        m_bits.flag(false);
        m_bits.ub(5, 0);
    }
    ByteList out = m_head;
    const ByteList body = m_bits.take();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteList solidFill(engine::Rgba color, bool rgba)
{
    BodyWriter w;
    w.u8(0x00);
    rgba ? w.rgba(color) : w.rgb(color);
    return w.data();
}

ByteList gradientFill(std::uint8_t type, double scaleX, int tx, int ty,
    const std::vector<std::pair<std::uint8_t, engine::Rgba>>& stops, std::uint8_t spread, bool rgba)
{
    BodyWriter w;
    w.u8(type).matrix(scaleX, scaleX, tx, ty).u8(std::uint8_t((spread << 6) | stops.size()));
    for (const auto& [ratio, color] : stops) {
        w.u8(ratio);
        rgba ? w.rgba(color) : w.rgb(color);
    }
    if (type == 0x13)
        w.s16(0);
    return w.data();
}

ByteList bitmapFill(std::uint8_t type, std::uint16_t bitmapId, double scale, int tx, int ty)
{
    BodyWriter w;
    w.u8(type).u16(bitmapId).matrix(scale, scale, tx, ty);
    return w.data();
}

ByteList lineStyle(std::uint16_t width, engine::Rgba color, bool rgba)
{
    BodyWriter w;
    w.u16(width);
    rgba ? w.rgba(color) : w.rgb(color);
    return w.data();
}

ByteList lineStyle2(std::uint16_t width, engine::Rgba color, std::uint8_t startCap, std::uint8_t join,
    std::uint8_t endCap, bool noHScale)
{
    BodyWriter w;
    w.u16(width).u8(std::uint8_t((startCap << 6) | (join << 4) | (noHScale ? 4 : 0))).u8(endCap);
    if (join == 2)
        w.u16(3 * 256);
    w.rgba(color);
    return w.data();
}

ByteList styleArrays(const std::vector<ByteList>& fills, const std::vector<ByteList>& lines)
{
    BodyWriter w;
    w.u8(std::uint8_t(fills.size()));
    for (const auto& f : fills)
        w.bytes(f);
    w.u8(std::uint8_t(lines.size()));
    for (const auto& l : lines)
        w.bytes(l);
    return w.data();
}

const engine::CharacterDef* TestLookup::character(std::uint16_t id) const
{
    const auto found = m_defs.find(id);
    return found == m_defs.end() ? nullptr : found->second.get();
}

engine::Tag makeTag(std::uint16_t code, const ByteList& body)
{
    return engine::Tag{code, Bytes(body.data(), body.size()), 0};
}

QImage renderDrawable(const engine::DrawableDef& def, int width, int height, const engine::DrawParams& params,
    engine::Quality quality, double scale, const engine::CharacterLookup* lookup)
{
    static const TestLookup empty;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale / engine::TwipsPerPixel, scale / engine::TwipsPerPixel);
    engine::RenderContext context{painter, quality, lookup ? *lookup : empty};
    def.draw(context, params);
    painter.end();
    return image;
}

bool near(QRgb pixel, engine::Rgba color, int tolerance)
{
    return std::abs(qRed(pixel) - color.r) <= tolerance && std::abs(qGreen(pixel) - color.g) <= tolerance
        && std::abs(qBlue(pixel) - color.b) <= tolerance;
}

} // namespace velumo::test
