#include "BitmapFixture.h"

#include "engine/bitmap/BitmapTags.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace velumo::test::bitmap {

engine::Tag WrittenTags::tag(std::size_t index) const
{
    const swfwriter::InspectedTag& t = tags.at(index);
    return engine::Tag{t.code, Bytes(t.body), 0};
}

WrittenTags writeTags(const std::function<void(swfwriter::SwfWriter&)>& define)
{
    swfwriter::SwfWriter swf(8, swfwriter::Rect::pixels(100, 100), 12);
    define(swf);
    auto movie = swfwriter::inspectSwf(swf.finish());
    WrittenTags out;
    if (movie) {
        for (auto& t : movie->tags)
            if (t.code != 0)
                out.tags.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<const engine::BitmapDef> parseBitmap(const engine::Tag& tag, BitmapContext& context)
{
    const bool lossless = tag.code == 20 || tag.code == 36;
    auto parsed = lossless ? engine::parseDefineBitsLossless(tag, context.context())
                           : engine::parseDefineBits(tag, context.context());
    if (!parsed.ok())
        return nullptr;
    return std::dynamic_pointer_cast<const engine::BitmapDef>(parsed->def);
}

std::vector<std::uint8_t> encodeJpeg(
    int width, int height, const std::vector<QRgb>& pixels, JpegColors colors, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    const bool cmyk = colors == JpegColors::AdobeCmyk || colors == JpegColors::PlainCmyk;
    cinfo.input_components = colors == JpegColors::Grey ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = colors == JpegColors::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // libjpeg marks every CMYK file as Adobe's (inverted inks); plain files go without.
    cinfo.write_Adobe_marker = colors == JpegColors::AdobeCmyk;
    jpeg_set_quality(&cinfo, 95, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[std::size_t(y) * width + x];
            JSAMPLE* out = &row[std::size_t(x) * cinfo.input_components];
            if (colors == JpegColors::Grey) {
                out[0] = JSAMPLE(qGray(p));
            } else if (colors == JpegColors::AdobeCmyk) {
                // Inverted: 255 is no ink. No black.
                out[0] = JSAMPLE(qRed(p));
                out[1] = JSAMPLE(qGreen(p));
                out[2] = JSAMPLE(qBlue(p));
                out[3] = 255;
            } else if (colors == JpegColors::PlainCmyk) {
                out[0] = JSAMPLE(255 - qRed(p));
                out[1] = JSAMPLE(255 - qGreen(p));
                out[2] = JSAMPLE(255 - qBlue(p));
                out[3] = 0;
            } else {
                out[0] = JSAMPLE(qRed(p));
                out[1] = JSAMPLE(qGreen(p));
                out[2] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

void splitJpegTables(
    const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>& tables, std::vector<std::uint8_t>& image)
{
    tables = {0xff, 0xd8};
    image = {0xff, 0xd8};
    std::size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xff) {
        const std::uint8_t marker = jpeg[p + 1];
        if (marker == 0xda) {
            image.insert(image.end(), jpeg.begin() + p, jpeg.end());
            break;
        }
        const std::size_t length = std::size_t(jpeg[p + 2]) << 8 | jpeg[p + 3];
        auto& target = (marker == 0xdb || marker == 0xc4) ? tables : image;
        target.insert(target.end(), jpeg.begin() + p, jpeg.begin() + p + 2 + length);
        p += 2 + length;
    }
    tables.push_back(0xff);
    tables.push_back(0xd9);
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance
        && std::abs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

} // namespace velumo::test::bitmap
