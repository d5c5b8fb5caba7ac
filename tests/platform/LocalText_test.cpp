#include "platform/LocalText.h"

#include <gtest/gtest.h>

namespace velumo::platform {
namespace {

TEST(LocalTextTest, Utf8GbkAndByteOrderMark)
{
    EXPECT_EQ(decodeLocalText("/home/用户/a.swf"), QStringLiteral("/home/用户/a.swf"));
    EXPECT_EQ(decodeLocalText("\xEF\xBB\xBF"
                              "abc"),
        QStringLiteral("abc"));
    // "帮助" in GBK
    EXPECT_EQ(decodeLocalText("\xB0\xEF\xD6\xFA.txt"), QStringLiteral("帮助.txt"));
    EXPECT_FALSE(isValidUtf8("\xB0\xEF"));
    // A broken GBK byte pair is marked, the rest still decodes.
    EXPECT_EQ(decodeGbk("a\xFF"
                        "b"),
        QStringLiteral("a\uFFFDb"));
}

} // namespace
} // namespace velumo::platform
