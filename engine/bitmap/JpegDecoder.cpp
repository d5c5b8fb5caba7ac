#include "engine/bitmap/JpegDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace velumo::engine {

namespace {

// Progressive files may carry any number of scans; far more than encoders write is an attack.
constexpr int MaxScans = 200;
// libjpeg's own working memory (coefficient buffers of progressive files).
constexpr long MaxDecoderMemory = 512L << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void onMessage(j_common_ptr) { }

void onProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxScans)
        onError(cinfo);
}

// Everything the decoder writes lives here, outside the frame that calls setjmp, so nothing
// with a destructor is skipped by the jump.
struct DecodeJob {
    Bytes input;
    std::uint32_t maxSide = 0;
    PixelReservation* memory = nullptr;
    std::unique_ptr<QImage> image;
    ErrorKind errorKind = ErrorKind::Corrupt;
    char message[JMSG_LENGTH_MAX] = {};
};

std::uint8_t cmykChannel(unsigned c, unsigned k, bool inverted)
{
    // Adobe writes the inks inverted (255 = no ink).
    if (inverted)
        return static_cast<std::uint8_t>(c * k / 255);
    return static_cast<std::uint8_t>((255 - c) * (255 - k) / 255);
}

bool runDecoder(DecodeJob* job)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    if (setjmp(errors.jump)) {
        (*cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&cinfo), job->message);
        jpeg_destroy_decompress(&cinfo);
        job->image.reset();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MaxDecoderMemory;
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, job->input.data(), static_cast<unsigned long>(job->input.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(job->message, sizeof job->message, "no image in the JPEG data");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const std::uint32_t width = cinfo.image_width;
    const std::uint32_t height = cinfo.image_height;
    if (width == 0 || height == 0 || width > job->maxSide || height > job->maxSide
        || !job->memory->reserve(std::size_t(width) * height * 4)) {
        job->errorKind = ErrorKind::Limit;
        std::snprintf(job->message, sizeof job->message, "JPEG of %ux%u is beyond the limits", width, height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    jpeg_start_decompress(&cinfo);
    job->image = std::make_unique<QImage>(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (job->image->isNull()) {
        job->errorKind = ErrorKind::Limit;
        std::snprintf(job->message, sizeof job->message, "no memory for a %ux%u JPEG", width, height);
        jpeg_destroy_decompress(&cinfo);
        job->image.reset();
        return false;
    }
    JSAMPARRAY cmykRow = cmyk
        ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 4, 1)
        : nullptr;
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        auto* line = reinterpret_cast<QRgb*>(job->image->scanLine(y));
        JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const JSAMPLE* p = row + 4 * x;
                line[x] = qRgb(cmykChannel(p[0], p[3], inverted), cmykChannel(p[1], p[3], inverted),
                    cmykChannel(p[2], p[3], inverted));
            }
        }
    }
    // Rows a truncated stream never delivered stay defined (libjpeg pads short data itself).
    const bool complete = cinfo.output_scanline >= cinfo.output_height;
    for (int y = int(cinfo.output_scanline); y < int(height); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(job->image->scanLine(y)), width, qRgb(0, 0, 0));
    if (complete)
        jpeg_finish_decompress(&cinfo);
    else
        jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

Result<QImage> decodeJpeg(Bytes jpeg, std::uint32_t maxSide, PixelReservation& memory)
{
    if (jpeg.empty())
        return makeError(ErrorKind::Corrupt, "empty JPEG data");
    DecodeJob job;
    job.input = jpeg;
    job.maxSide = maxSide;
    job.memory = &memory;
    if (!runDecoder(&job))
        return makeError(job.errorKind, std::string("JPEG: ") + job.message);
    return std::move(*job.image);
}

} // namespace velumo::engine
