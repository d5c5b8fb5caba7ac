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

// A changed list is written without a mark; an unchanged one leaves its file as it was.
TEST(ListFileFormat, ABomFileIsWrittenBackWithoutBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.plt");
    const QByteArray original("\xEF\xBB\xBF/m/a.swf\r\n");
    test::writeFile(path, original);
    Result<QStringList> read = readListFile(path);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(writeListFile(path, read.value()).ok());
    EXPECT_EQ(test::readFile(path), original);
    read.value().append("/m/b.swf");
    ASSERT_TRUE(writeListFile(path, read.value()).ok());
    EXPECT_EQ(test::readFile(path), QByteArray("/m/a.swf\r\n/m/b.swf\r\n"));
}

// Each 8-bit line has its own encoding: one Latin-1 line among UTF-8 lines spoils none of them.
TEST(ListFileFormat, EncodingIsDecidedLineByLine)
{
    const QString chinese = QStringLiteral("/媒体/动画.swf");
    const QByteArray bytes = chinese.toUtf8() + "\r\n/m/caf\xE9.swf\r\n" + QByteArray("C:\\\xB6\xAF\xBB\xAD.swf\r\n")
        + QStringLiteral("/m/é.swf").toUtf8() + "\r\n";
    const QStringList entries = decodeListText(bytes);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], chinese);
    EXPECT_TRUE(entries[1].startsWith("/m/caf")) << entries[1].toStdString();
    EXPECT_TRUE(entries[1].endsWith(".swf")) << entries[1].toStdString();
    EXPECT_EQ(entries[2], QStringLiteral("C:\\动画.swf"));
    EXPECT_EQ(entries[3], QStringLiteral("/m/é.swf"));
}

// Loading, saving and loading again changes no entry, whatever the file held.
TEST(ListFileFormat, SavingWhatWasReadGivesTheSameEntries)
{
    const QString high(QChar(0xD83D));
    const DecodeCase cases[] = {
        {"doubled utf-8 mark", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF/a.swf\r\n"), {QString(QChar(0xFEFF)) + "/a.swf"}},
        {"doubled utf-16 mark", utf16le(QString(QChar(0xFEFF)) + "/a.swf"), {QString(QChar(0xFEFF)) + "/a.swf"}},
        {"lone high surrogate", utf16le("/a" + high + ".swf\r\n/b.swf"), {QStringLiteral("/a\uFFFD.swf"), "/b.swf"}},
        {"lone low surrogate", utf16be(QString(QChar(0xDC00)) + "x"), {QStringLiteral("\uFFFDx")}},
        {"latin-1 and gbk lines", QByteArray("/caf\xE9\r\n\xB6\xAF\r\n/ok"), {}},
        {"broken utf-8", QByteArray("/a\xF0\x9F\r\n\xC0\xAF"), {}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList first = decodeListText(c.bytes);
        if (!c.entries.isEmpty()) {
            EXPECT_EQ(first, c.entries);
        }
        EXPECT_EQ(decodeListText(encodeListText(first)), first);
    }
}

// Six entries, one of them with a NUL and one with a line break: they never split or end the
// list. Such names are refused when added, and left out when a list is saved.
TEST(ListFileFormat, EntriesWithLineBreaksOrNulNeverSplitAList)
{
    const QStringList entries{
        "/a.swf", QString("/b") + QChar(0) + "x.swf", "/c.swf", "/d\nnew.swf", "/e\r.swf", "/f.swf"};
    EXPECT_TRUE(isListableEntry(entries[0]));
    for (int i : {1, 3, 4})
        EXPECT_FALSE(isListableEntry(entries[i])) << i;
    QTemporaryDir dir;
    const QString path = dir.filePath("six.plt");
    ASSERT_TRUE(writeListFile(path, entries).ok());
    const Result<QStringList> read = readListFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), (QStringList{"/a.swf", "/c.swf", "/f.swf"}));
}

// Closing writes back a list nobody changed: its file keeps its bytes, whatever code page or
// mark it was made with.
TEST(ListFileFormat, AnUnchangedListIsNotRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gbk.plt");
    const QByteArray original("C:\\\xB6\xAF\xBB\xAD.swf\r\n/caf\xE9.swf\n");
    test::writeFile(path, original);
    const Result<QStringList> read = readListFile(path);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(writeListFile(path, read.value()).ok());
    EXPECT_EQ(test::readFile(path), original);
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
