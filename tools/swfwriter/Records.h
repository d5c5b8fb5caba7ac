#pragma once

#include "tools/swfwriter/BitWriter.h"
#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Types.h"

namespace velumo::swfwriter {

// The bit-packed records every tag shares; each ends byte-aligned.
void writeRect(BitWriter& bits, const Rect& rect);
void writeMatrix(BitWriter& bits, const Matrix& matrix);
// CXFORM (withAlpha false) or CXFORMWITHALPHA.
void writeColorTransform(BitWriter& bits, const ColorTransform& transform, bool withAlpha);

void writeRect(ByteWriter& out, const Rect& rect);
void writeMatrix(ByteWriter& out, const Matrix& matrix);
void writeColorTransform(ByteWriter& out, const ColorTransform& transform, bool withAlpha);

// Zlib stream of `data` (the SWF's own compression for CWS bodies and bitmap pixels).
ByteVector zlibCompress(ByteSpan data);
// An .lzma ("LZMA alone") stream of `data` with an end marker and an unknown-size field.
ByteVector lzmaCompress(ByteSpan data);

} // namespace velumo::swfwriter
