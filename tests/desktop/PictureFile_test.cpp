#include "desktop/PictureFile.h"
#include "desktop/SnapNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

// A red picture with a blue block in its lower right quarter.
QImage twoColourPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    QPainter painter(&picture);
    painter.fillRect(32, 24, 32, 24, QColor(0, 0, 255));
    return picture;
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FormatCase {
    PictureFormat format;
    const char* extension;
    QByteArray magic;
    const char* readerFormat;
    int tolerance; // per channel: JPEG is lossy
};

class PictureFileTest : public ::testing::TestWithParam<FormatCase> { };

TEST_P(PictureFileTest, WritesAFileThatReadsBackWithItsColours)
{
    const FormatCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot") + QString::fromLatin1(c.extension));
    ASSERT_TRUE(writePictureFile(twoColourPicture(), path, c.format, 85).ok());
    EXPECT_EQ(pictureExtension(c.format), QString::fromLatin1(c.extension));

    const QByteArray bytes = read(path);
    EXPECT_TRUE(bytes.startsWith(c.magic));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray(c.readerFormat));
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(64, 48));
    auto near = [&](QPoint at, QColor want) {
        const QColor got = back.pixelColor(at);
        return std::abs(got.red() - want.red()) <= c.tolerance && std::abs(got.green() - want.green()) <= c.tolerance
            && std::abs(got.blue() - want.blue()) <= c.tolerance;
    };
    EXPECT_TRUE(near({8, 8}, QColor(255, 0, 0)));
    EXPECT_TRUE(near({56, 40}, QColor(0, 0, 255)));
    // Nothing beside the file: the temporary name is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFileTest,
    ::testing::Values(FormatCase{PictureFormat::Bmp, ".bmp", "BM", "bmp", 0},
        FormatCase{PictureFormat::Jpeg, ".jpg", "\xFF\xD8\xFF", "jpeg", 40},
        FormatCase{PictureFormat::Png, ".png", "\x89PNG\r\n\x1A\n", "png", 0}));

// The frame type of a JPEG: the first start-of-frame marker after the start of the image.
int startOfFrameMarker(const QByteArray& jpeg)
{
    for (qsizetype i = 2; i + 3 < jpeg.size();) {
        if (std::uint8_t(jpeg[i]) != 0xFF)
            return -1;
        const int marker = std::uint8_t(jpeg[i + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        const int length = (std::uint8_t(jpeg[i + 2]) << 8) | std::uint8_t(jpeg[i + 3]);
        i += 2 + length;
    }
    return -1;
}

TEST(PictureJpeg, IsBaselineAndFollowsTheQuality)
{
    // Noise, so that the quality shows in the size.
    QImage picture(80, 60, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            picture.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    const Result<QByteArray> low = encodePicture(picture, PictureFormat::Jpeg, 30);
    const Result<QByteArray> high = encodePicture(picture, PictureFormat::Jpeg, 100);
    ASSERT_TRUE(low.ok() && high.ok());
    EXPECT_EQ(startOfFrameMarker(*low), 0xC0);
    EXPECT_EQ(startOfFrameMarker(*high), 0xC0);
    EXPECT_LT(low->size() * 2, high->size());
    // Outside 30..100 the quality is held at the nearest end.
    EXPECT_EQ(*encodePicture(picture, PictureFormat::Jpeg, 5), *low);
}

TEST(PictureFileErrors, AFolderThatIsNotThereFailsAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/shot.png"));
    const Status written = writePictureFile(twoColourPicture(), path, PictureFormat::Png, 85);
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(encodePicture(QImage(), PictureFormat::Bmp, 85).ok());
}

TEST(PictureFileErrors, AnOldFileStaysWhenTheNewOneCannotBeWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1.bmp"));
    ASSERT_TRUE(writePictureFile(twoColourPicture(), path, PictureFormat::Bmp, 85).ok());
    const QByteArray before = read(path);
    EXPECT_FALSE(writePictureFile(QImage(), path, PictureFormat::Bmp, 85).ok());
    EXPECT_EQ(read(path), before);
}

TEST(PictureFormatNumbers, FollowTheSettings)
{
    EXPECT_EQ(pictureFormatFromNumber(0), PictureFormat::Bmp);
    EXPECT_EQ(pictureFormatFromNumber(1), PictureFormat::Jpeg);
    EXPECT_EQ(pictureFormatFromNumber(2), PictureFormat::Png);
    EXPECT_EQ(pictureFormatFromNumber(7), PictureFormat::Jpeg);
}

struct SnapCase {
    const char* name;
    std::vector<const char*> existing;
    int expected;
};

class NextSnapNumber : public ::testing::TestWithParam<SnapCase> { };

TEST_P(NextSnapNumber, IsTheFirstNumberNoFormatHasTaken)
{
    QTemporaryDir dir;
    for (const char* name : GetParam().existing) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(nextSnapBase(dir.path()), dir.path() + QStringLiteral("/%1").arg(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Folders, NextSnapNumber,
    ::testing::Values(SnapCase{"Empty", {}, 1}, SnapCase{"MixedCase", {"1.jpg", "2.BMP"}, 3},
        SnapCase{"GapAtOne", {"2.BMP"}, 1}, SnapCase{"AnyFormatTakesTheNumber", {"1.Png", "2.bMp", "3.JPG"}, 4},
        SnapCase{"OtherNamesDoNotCount", {"1.gif", "1.jpg.bak", "01.jpg", "x1.png"}, 1},
        SnapCase{"HiddenCountsToo", {"1.jpeg", "1.JPG"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextSnapNumberRules, FreedNumbersComeBackAndATrailingSlashDoubles)
{
    QTemporaryDir dir;
    for (const char* name : {"1.jpg", "2.BMP"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(nextSnapBase(dir.path()), dir.path() + QStringLiteral("/3"));
    QFile::remove(dir.filePath(QStringLiteral("1.jpg")));
    EXPECT_EQ(nextSnapBase(dir.path()), dir.path() + QStringLiteral("/1"));
    EXPECT_EQ(nextSnapBase(dir.path() + QLatin1Char('/')), dir.path() + QStringLiteral("//1"));
}

} // namespace
} // namespace velumo
