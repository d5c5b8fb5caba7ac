// Device fonts: the names movies use map to faces of this machine with the reference's advances.
#include "engine/text/DeviceFont.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace velumo::engine;

TEST(DeviceFont, NamesMapToInstalledStandInsIgnoringCase)
{
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"", "Liberation Sans"},
        {"_sans", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"_serif", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"},
        {"_typewriter", "Liberation Mono"},
        {"COURIER NEW", "Liberation Mono"},
        {"宋体", "AR PL UMing CN"},
        {"黑体", "WenQuanYi Zen Hei"},
        {"Some Face", "Some Face"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceFont::family(QString::fromUtf8(c.face)), QString::fromUtf8(c.family)) << c.face;
}

TEST(DeviceFont, StandInsHaveTheAdvancesOfTheFacesTheyReplace)
{
    // Advances in 2048-unit ems of the faces movies name (their published metrics).
    struct Case {
        const char* face;
        char16_t ch;
        double advance;
    } cases[] = {
        {"Arial", u'a', 1139},
        {"Arial", u'i', 455},
        {"Arial", u' ', 569},
        {"Arial", u'W', 1933},
        {"Times New Roman", u'a', 909},
        {"Times New Roman", u'i', 569},
        {"Times New Roman", u' ', 512},
        {"Courier New", u'a', 1229},
        {"Courier New", u'W', 1229},
    };
    for (const Case& c : cases) {
        TextFormat format;
        format.face = QString::fromUtf8(c.face);
        format.size = 2048;
        const QFont font = DeviceFont::font(format);
        if (QFontInfo(font).family() != DeviceFont::family(format.face))
            GTEST_SKIP() << DeviceFont::family(format.face).toStdString() << " is not installed";
        EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(QChar(c.ch)), c.advance, 1.0) << c.face << " " << char(c.ch);
    }
}
