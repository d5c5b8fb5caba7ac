// H.263's deblocking filter for Sorenson pictures: the header fields that ask for it, and what
// it does across block edges.
#include "engine/codec/H263Deblocking.h"

#include <gtest/gtest.h>

#include <vector>

namespace velumo::test {
namespace {

// A picture header: start code, version 1, temporal reference 0, then `size` bits and the rest.
std::vector<std::uint8_t> header(const std::string& bitsAfterReference)
{
    std::string bits = "00000000000000001"
                       "00001"
                       "00000000"
        + bitsAfterReference;
    while (bits.size() % 8)
        bits += '0';
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < bits.size(); i += 8)
        out.push_back(std::uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2)));
    return out;
}

TEST(H263Deblocking, TheHeaderSaysWhenAndHowStrongly)
{
    struct Case {
        const char* name;
        std::string bits; // PictureSize, custom size, PictureType, DeblockingFlag, Quantizer
        std::optional<int> quantizer;
    };
    const std::vector<Case> cases = {
        {"8-bit custom size, flag on, q 11",
            "000"
            "11111000"
            "11111000"
            "00"
            "1"
            "01011",
            11},
        {"16-bit custom size, q 31",
            "001"
            "0000000100000000"
            "0000000011110000"
            "01"
            "1"
            "11111",
            31},
        {"fixed size, q 2",
            "010"
            "00"
            "1"
            "00010",
            2},
        {"flag off",
            "000"
            "11111000"
            "11111000"
            "00"
            "0"
            "01011",
            std::nullopt},
        {"cut short",
            "000"
            "1111",
            std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::sorensonDeblockingQuantizer(header(c.bits)), c.quantizer) << c.name;
}

TEST(H263Deblocking, SmallStepsAtBlockEdgesAreSmoothedRealEdgesKept)
{
    // A 16 x 16 plane: its left half at `left`, right half at `right`; the step is at x = 8,
    // a block edge. Rows are the same, so only the vertical edge matters.
    struct Case {
        int left;
        int right;
        int quantizer;
        std::vector<int> around; // x = 6, 7, 8, 9 afterwards
    };
    const std::vector<Case> cases = {
        // A step of 8, strength 5 (q 11): the filter's step, (A - 4B + 4C - D) / 8 = 3, moves
        // the pixels at the edge toward each other; those one further move by at most half of it.
        {100, 108, 11, {101, 103, 105, 107}},
        // The same step with strength 1 (q 2) is mostly a real edge.
        {100, 108, 2, {100, 100, 108, 108}},
        // A step far past twice the strength is left alone.
        {50, 200, 31, {50, 50, 200, 200}},
        {90, 90, 31, {90, 90, 90, 90}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> plane(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                plane[std::size_t(y * 16 + x)] = std::uint8_t(x < 8 ? c.left : c.right);
        engine::deblockH263Plane(plane.data(), 16, 16, 16, c.quantizer);
        for (int y : {0, 15}) {
            std::vector<int> around;
            for (int x = 6; x < 10; ++x)
                around.push_back(plane[std::size_t(y * 16 + x)]);
            EXPECT_EQ(around, c.around) << c.left << " to " << c.right << " at q " << c.quantizer;
        }
        // Away from the edge nothing moves.
        EXPECT_EQ(plane[2], c.left);
        EXPECT_EQ(plane[13], c.right);
    }
}

} // namespace
} // namespace velumo::test
