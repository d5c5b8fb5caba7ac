#include "platform/DesktopOpen.h"

#include <gtest/gtest.h>

namespace velumo::platform {
namespace {

TEST(DesktopOpenTest, AddressesWithoutSchemeAreWebPages)
{
    EXPECT_EQ(urlForAddress(QStringLiteral("www.example.org/velumo")).toString(),
        QStringLiteral("http://www.example.org/velumo"));
    EXPECT_EQ(urlForAddress(QStringLiteral("https://example.org")).toString(), QStringLiteral("https://example.org"));
    EXPECT_EQ(urlForAddress(QStringLiteral("mailto:team@example.org")).scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(urlForAddress(QStringLiteral("  ")).isValid());
}

} // namespace
} // namespace velumo::platform
