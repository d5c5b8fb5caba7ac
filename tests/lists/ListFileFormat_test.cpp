#include "lists/ListFileFormat.h"
#include "tests/lists/ListFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QStringList entries;
};

QByteArray utf16le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray utf16be(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xFF);
    }
    return bytes;
}

TEST(ListFileFormat, DecodesEveryEncodingAndLineEnd)
{
    const QString movie = QStringLiteral("/媒体/动画.swf");
    const DecodeCase cases[] = {
        {"empty file", QByteArray(), {}},
        {"crlf after every entry", "a.swf\r\nb.swf\r\n", {"a.swf", "b.swf"}},
        {"last line without terminator", "a.swf\r\nb.swf", {"a.swf", "b.swf"}},
        {"lone lf and lone cr", "a\nb\rc", {"a", "b", "c"}},
        {"lf cr is two line ends", "a\n\rb", {"a", "", "b"}},
        {"blank lines stay blank entries", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"a single line end is one empty entry", "\r\n", {""}},
        {"nothing is trimmed", "  a.swf \t\r\n", {"  a.swf \t"}},
        {"nul ends the text", QByteArray("a\r\nb\0c\r\nd", 10), {"a", "b"}},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + movie.toUtf8() + "\r\n", {movie}},
        {"utf-8 without bom", movie.toUtf8(), {movie}},
        {"utf-16 le bom", utf16le(movie + "\r\nx"), {movie, "x"}},
        {"utf-16 be bom", utf16be(movie + "\nx"), {movie, "x"}},
        {"utf-16 le nul ends the text", utf16le(QString("a") + QChar(0) + "b"), {"a"}},
        {"utf-16 odd last byte ignored", utf16le("ab") + "c", {"ab"}},
        // "动画" in GBK, from a list made on Chinese Windows.
        {"gbk without bom", QByteArray("C:\\\xB6\xAF\xBB\xAD.swf\r\n"), {QStringLiteral("C:\\动画.swf")}},
        {"only a bom", QByteArray("\xEF\xBB\xBF"), {}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decodeListText(c.bytes), c.entries) << c.name;
}

TEST(ListFileFormat, EncodesCrLfAfterEveryEntryAndNothingForAnEmptyList)
{
    EXPECT_TRUE(encodeListText({}).isEmpty());
    EXPECT_EQ(encodeListText({""}), QByteArray("\r\n"));
    EXPECT_EQ(encodeListText({QStringLiteral("/a/动画.swf"), "b"}), QStringLiteral("/a/动画.swf\r\nb\r\n").toUtf8());
}

TEST(ListFileFormat, ReadsBackWhatItWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plt");
    const QStringList entries{"", " spaced ", QStringLiteral("/路径/x.swf"), "C:\\old\\y.SWF"};
    ASSERT_TRUE(writeListFile(path, entries).ok());
    const Result<QStringList> read = readListFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), entries);

    ASSERT_TRUE(writeListFile(path, {}).ok());
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST(ListFileFormat, ABomFileIsWrittenBackWithoutBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.plt");
    test::writeFile(path, QByteArray("\xEF\xBB\xBF/m/a.swf\r\n"));
    const Result<QStringList> read = readListFile(path);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(writeListFile(path, read.value()).ok());
    EXPECT_EQ(test::readFile(path), QByteArray("/m/a.swf\r\n"));
}

TEST(ListFileFormat, UnreadableFilesAreErrorsWithTheSystemText)
{
    QTemporaryDir dir;
    const Result<QStringList> missing = readListFile(dir.filePath("none.plt"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(QString::fromStdString(missing.error().message).indexOf("none.plt"), -1);
    EXPECT_FALSE(readListFile(dir.path()).ok()) << "a folder is no list file";

    QFile huge(dir.filePath("movie.plt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(300) * 1024 * 1024)); // sparse: no disk space used
    huge.close();
    const Result<QStringList> tooLarge = readListFile(huge.fileName());
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().kind, ErrorKind::Limit);
}

TEST(ListFileFormat, AFailedWriteLeavesWhatWasThereAndNoTemporaryFile)
{
    QTemporaryDir dir;
    // A folder where the list should go: the final rename fails even for root.
    const QString path = dir.filePath("busy.plt");
    test::writeFile(path + "/inside", "old");
    EXPECT_FALSE(writeListFile(path, {"new"}).ok());
    EXPECT_EQ(test::readFile(path + "/inside"), QByteArray("old"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"busy.plt"});
    EXPECT_FALSE(writeListFile(dir.filePath("no/folder/x.plt"), {"new"}).ok());
}

} // namespace
} // namespace velumo
