#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace velumo {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("VLM.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QByteArray contents(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir m_dir;
};

TEST(IniFileIntegers, FollowProfileRules)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"10", 10},
        {"-5", -5},
        {"+3", 3},
        {" 7 ", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xFF", 255},
        {"0xFFFFFFFF", -1}, // wraps like a 32-bit colour value
        {"0x", -99}, // "0x" alone is shorter than three characters' worth of number
        {"0x1FFFFFFFF", -99},
        {"0xZZ", -99},
        {"abc", -99},
        {"12abc", -99},
        {"", -99},
        {"2147483647", INT_MAX},
        {"2147483648", -99},
        {"-2147483648", INT_MIN},
        {"1.5", -99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::parseInteger(QString::fromLatin1(c.text), -99), c.expected) << c.text;
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesDefault)
{
    IniFile missing(m_dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(missing.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(missing.readBool(QStringLiteral("A"), QStringLiteral("k"), true));

    IniFile ini(write("[A]\nk=1\n"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("B"), QStringLiteral("k"), 4), 4);
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("other"), 4), 4);
}

TEST_F(IniFileTest, NamesIgnoreCaseValuesAreTrimmedAndUnquoted)
{
    IniFile ini(write("; comment\r\n[FrmCfg]\r\n  AutoSize =  0  \r\nName=\"  spaced  \"\r\n[frmcfg]\r\nLate=1\r\n"));
    EXPECT_FALSE(ini.readBool(QStringLiteral("FRMCFG"), QStringLiteral("autosize"), true));
    EXPECT_EQ(ini.readString(QStringLiteral("FrmCfg"), QStringLiteral("Name"), {}), QStringLiteral("  spaced  "));
    // Only the first section of a name counts.
    EXPECT_FALSE(ini.readBool(QStringLiteral("FrmCfg"), QStringLiteral("Late"), false));
}

TEST_F(IniFileTest, BooleansAreAnyNonZeroInteger)
{
    IniFile ini(write("[S]\na=1\nb=0\nc=-7\nd=yes\ne=0x10\n"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("a"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("b"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("c"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("d"), true)); // not an integer: default
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("d"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("e"), false));
}

TEST_F(IniFileTest, LongStringsAreCutTo2047Characters)
{
    const QByteArray longValue(3000, 'x');
    IniFile ini(write("[S]\nv=" + longValue + "\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("v"), {}).size(), 2047);

    // A character outside the basic plane is never split in half.
    QString text = QString(2046, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b");
    IniFile wide(write("[S]\nv=" + text.toUtf8() + "\n"));
    const QString read = wide.readString(QStringLiteral("S"), QStringLiteral("v"), {});
    EXPECT_EQ(read.size(), 2046);
    EXPECT_FALSE(read.back().isHighSurrogate());
}

TEST_F(IniFileTest, GbkFilesAreReadAndUtf8Kept)
{
    // "播放列表" in GBK, as a file written on Chinese Windows would hold it.
    IniFile gbk(write("[OtherCfg]\nListFile=C:\\\xB2\xA5\xB7\xC5\xC1\xD0\xB1\xED.plt\n"));
    EXPECT_EQ(
        gbk.readString(QStringLiteral("OtherCfg"), QStringLiteral("ListFile"), {}), QStringLiteral("C:\\播放列表.plt"));

    IniFile utf8(write("\xEF\xBB\xBF[OtherCfg]\nListFile=/home/用户/列表.plt\n"));
    EXPECT_EQ(utf8.readString(QStringLiteral("OtherCfg"), QStringLiteral("ListFile"), {}),
        QStringLiteral("/home/用户/列表.plt"));
}

TEST_F(IniFileTest, WritesReplaceInPlaceAppendAndKeepTheRest)
{
    const QString path = write("; keep me\r\n[PlayPause]\r\nEnabled=1\r\n\r\n[FrmCfg]\r\nautosize=1\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeValues({
                                    {QStringLiteral("FrmCfg"), QStringLiteral("AutoSize"), QStringLiteral("0")},
                                    {QStringLiteral("FrmCfg"), QStringLiteral("OnTop"), QStringLiteral("1")},
                                    {QStringLiteral("CtrlCfg"), QStringLiteral("BkColor"), QStringLiteral("255")},
                                    {QStringLiteral("OtherCfg"), QStringLiteral("ListFile"), QStringLiteral("a\nb")},
                                })
                    .ok());
    // The value with a line break is refused (ValuesWithLineBreaksAreRefusedNotChanged).
    EXPECT_EQ(contents(path),
        QByteArray("; keep me\r\n[PlayPause]\r\nEnabled=1\r\n\r\n[FrmCfg]\r\nautosize=0\r\nOnTop=1\r\n\r\n"
                   "[CtrlCfg]\r\nBkColor=255\r\n"));
}

TEST_F(IniFileTest, FirstWriteStartsFromTheFallback)
{
    const QString installed = write("[FrmCfg]\nUseCurrent=1\n");
    const QString user = m_dir.filePath(QStringLiteral("user/VLM.ini"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("user")));
    IniFile ini(user, installed);
    EXPECT_TRUE(ini.readBool(QStringLiteral("FrmCfg"), QStringLiteral("UseCurrent"), false));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("FrmCfg"), QStringLiteral("OnTop"), true).ok());
    EXPECT_EQ(contents(user), QByteArray("[FrmCfg]\nUseCurrent=1\nOnTop=1\n"));
    EXPECT_EQ(contents(installed), QByteArray("[FrmCfg]\nUseCurrent=1\n"));
    EXPECT_EQ(ini.readPath(), user);
}

TEST_F(IniFileTest, WriteIntoMissingFolderFailsWithoutCreatingIt)
{
    IniFile ini(m_dir.filePath(QStringLiteral("gone/VLM.ini")));
    const Status status = ini.writeBool(QStringLiteral("FrmCfg"), QStringLiteral("OnTop"), true);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, ErrorKind::Io);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("gone"))));
}

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// A settings file saved as UTF-16 with its mark is read, and a write keeps it UTF-16 with every
// other line as it was, an unpaired surrogate included.
TEST_F(IniFileTest, Utf16FilesAreReadAndWrittenBackAsUtf16)
{
    const QString lone(QChar(0xDC01));
    const QString text = QStringLiteral("[FrmCfg]\r\nAutoSize=0\r\n[OtherCfg]\r\nListFile=/列表/a") + lone
        + QStringLiteral(".plt\r\n");
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const QString path = write(utf16(text, bigEndian));
        IniFile ini(path);
        EXPECT_FALSE(ini.readBool("FrmCfg", "AutoSize", true));
        EXPECT_EQ(ini.readString("OtherCfg", "ListFile", {}), QStringLiteral("/列表/a") + lone + ".plt");
        ASSERT_TRUE(ini.writeBool("FrmCfg", "OnTop", true).ok());
        EXPECT_EQ(contents(path),
            utf16(QStringLiteral("[FrmCfg]\r\nAutoSize=0\r\nOnTop=1\r\n[OtherCfg]\r\nListFile=/列表/a") + lone
                    + QStringLiteral(".plt\r\n"),
                bigEndian));
    }
}

// Closing writes keys whose values did not change: the file keeps its bytes. A line in another
// code page keeps its bytes when another key changes.
TEST_F(IniFileTest, WritesThatChangeNothingLeaveTheFileAndOtherLinesKeepTheirBytes)
{
    const QByteArray original(
        "[FrmCfg]\r\nAutoSize = 1\r\n[OtherCfg]\r\nOpenFilePath=/caf\xE9\r\nListFile=/\xE5\x88\x97.plt");
    const QString path = write(original);
    IniFile ini(path);
    ASSERT_TRUE(
        ini.writeValues({{"FrmCfg", "AutoSize", "1"}, {"OtherCfg", "ListFile", QStringLiteral("/列.plt")}}).ok());
    EXPECT_EQ(contents(path), original);
    ASSERT_TRUE(ini.writeBool("FrmCfg", "AutoSize", false).ok());
    EXPECT_EQ(contents(path),
        QByteArray("[FrmCfg]\r\nAutoSize=0\r\n[OtherCfg]\r\nOpenFilePath=/caf\xE9\r\nListFile=/\xE5\x88\x97.plt"));
    ASSERT_TRUE(ini.writeString("OtherCfg", "Skin", "2").ok());
    EXPECT_TRUE(contents(path).endsWith("ListFile=/\xE5\x88\x97.plt\r\nSkin=2\r\n"));
}

// A doubled byte-order mark does not hide the first section.
TEST_F(IniFileTest, ADoubledMarkKeepsTheFirstSection)
{
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[FrmCfg]\nOnTop=1\n"),
             utf16(QString(QChar(0xFEFF)) + QStringLiteral("[FrmCfg]\nOnTop=1\n"), false)}) {
        const QString path = write(bytes);
        IniFile ini(path);
        EXPECT_TRUE(ini.readBool("FrmCfg", "OnTop", false));
        ASSERT_TRUE(ini.writeBool("FrmCfg", "OnTop", false).ok());
        EXPECT_FALSE(ini.readBool("FrmCfg", "OnTop", true));
        EXPECT_TRUE(contents(path).startsWith(bytes.left(bytes.startsWith("\xEF") ? 6 : 4)));
    }
}

// A settings file that is the user's link keeps being a link, and its target gets the write.
// One that cannot be read (here a folder) is never replaced.
TEST_F(IniFileTest, LinksAreFollowedAndUnreadableFilesKept)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("conf"));
    const QString target = m_dir.filePath("conf/real.ini");
    QFile real(target);
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("[FrmCfg]\nOnTop=0\n");
    real.close();
    const QString link = m_dir.filePath("VLM.ini");
    ASSERT_TRUE(QFile::link("conf/real.ini", link));
    IniFile ini(link);
    ASSERT_TRUE(ini.writeBool("FrmCfg", "OnTop", true).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("[FrmCfg]\nOnTop=1\n"));

    const QString folder = m_dir.filePath("folder.ini");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    IniFile notAFile(folder);
    EXPECT_TRUE(notAFile.readBool("FrmCfg", "OnTop", true));
    EXPECT_FALSE(notAFile.writeBool("FrmCfg", "OnTop", false).ok());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A path with a line break or a NUL cannot live on a profile line: it is refused and the key
// keeps its value, instead of coming back as another path.
TEST_F(IniFileTest, ValuesWithLineBreaksAreRefusedNotChanged)
{
    const QString path = write("[OtherCfg]\nListFile=/old.plt\n");
    IniFile ini(path);
    for (const QString& value :
        {QStringLiteral("/a\nb.plt"), QStringLiteral("/a\rb.plt"), QString("/a") + QChar(0) + "b"}) {
        ASSERT_TRUE(ini.writeValues({{"OtherCfg", "ListFile", value}, {"OtherCfg", "Skin", "1"}}).ok());
        EXPECT_EQ(ini.readString("OtherCfg", "ListFile", {}), QStringLiteral("/old.plt"));
        EXPECT_EQ(ini.readInteger("OtherCfg", "Skin", 0), 1);
    }
}

} // namespace
} // namespace velumo
