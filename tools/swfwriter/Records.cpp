#include "tools/swfwriter/Records.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace velumo::swfwriter {

namespace {

unsigned signedWidth(std::initializer_list<std::int32_t> values)
{
    unsigned bits = 1;
    for (std::int32_t v : values)
        bits = std::max(bits, BitWriter::signedBits(v));
    return bits;
}

unsigned fixedWidth(std::initializer_list<double> values)
{
    unsigned bits = 1;
    for (double v : values)
        bits = std::max(bits, BitWriter::fixedBits(v));
    return bits;
}

// A MATRIX flag and, when set, its two 16.16 values with their bit count.
void writeFixedPair(BitWriter& bits, bool present, double first, double second)
{
    bits.flag(present);
    if (!present)
        return;
    const unsigned n = fixedWidth({first, second});
    bits.ub(5, n);
    bits.fb(n, first);
    bits.fb(n, second);
}

template <typename Fn> void packed(ByteWriter& out, Fn fn)
{
    BitWriter bits;
    fn(bits);
    out.bytes(bits.data());
}

} // namespace

void writeRect(BitWriter& bits, const Rect& rect)
{
    const unsigned n = signedWidth({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
    bits.ub(5, n);
    bits.sb(n, rect.xMin);
    bits.sb(n, rect.xMax);
    bits.sb(n, rect.yMin);
    bits.sb(n, rect.yMax);
    bits.align();
}

void writeMatrix(BitWriter& bits, const Matrix& m)
{
    writeFixedPair(bits, m.a != 1.0 || m.d != 1.0, m.a, m.d); // HasScale
    writeFixedPair(bits, m.b != 0.0 || m.c != 0.0, m.b, m.c); // HasRotate
    if (m.tx == 0 && m.ty == 0) {
        bits.ub(5, 0);
    } else {
        const unsigned n = signedWidth({m.tx, m.ty});
        bits.ub(5, n);
        bits.sb(n, m.tx);
        bits.sb(n, m.ty);
    }
    bits.align();
}

void writeColorTransform(BitWriter& bits, const ColorTransform& t, bool withAlpha)
{
    const bool hasMult = t.multR != 256 || t.multG != 256 || t.multB != 256 || (withAlpha && t.multA != 256);
    const bool hasAdd = t.addR != 0 || t.addG != 0 || t.addB != 0 || (withAlpha && t.addA != 0);
    unsigned n = 1;
    if (hasMult)
        n = std::max(n, signedWidth({t.multR, t.multG, t.multB, withAlpha ? t.multA : 0}));
    if (hasAdd)
        n = std::max(n, signedWidth({t.addR, t.addG, t.addB, withAlpha ? t.addA : 0}));
    bits.flag(hasAdd);
    bits.flag(hasMult);
    bits.ub(4, n);
    if (hasMult) {
        bits.sb(n, t.multR);
        bits.sb(n, t.multG);
        bits.sb(n, t.multB);
        if (withAlpha)
            bits.sb(n, t.multA);
    }
    if (hasAdd) {
        bits.sb(n, t.addR);
        bits.sb(n, t.addG);
        bits.sb(n, t.addB);
        if (withAlpha)
            bits.sb(n, t.addA);
    }
    bits.align();
}

void writeRect(ByteWriter& out, const Rect& rect)
{
    packed(out, [&](BitWriter& bits) { writeRect(bits, rect); });
}

void writeMatrix(ByteWriter& out, const Matrix& matrix)
{
    packed(out, [&](BitWriter& bits) { writeMatrix(bits, matrix); });
}

void writeColorTransform(ByteWriter& out, const ColorTransform& transform, bool withAlpha)
{
    packed(out, [&](BitWriter& bits) { writeColorTransform(bits, transform, withAlpha); });
}

ByteVector zlibCompress(ByteSpan data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    ByteVector out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

ByteVector lzmaCompress(ByteSpan data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        throw std::runtime_error("LZMA encoder failed to start");
    ByteVector out(data.size() + data.size() / 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK) {
        if (stream.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            stream.next_out = out.data() + used;
            stream.avail_out = out.size() - used;
        }
        status = lzma_code(&stream, LZMA_FINISH);
    }
    out.resize(stream.total_out);
    lzma_end(&stream);
    if (status != LZMA_STREAM_END)
        throw std::runtime_error("LZMA compression failed");
    return out;
}

} // namespace velumo::swfwriter
