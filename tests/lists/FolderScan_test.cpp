#include "lists/FolderScan.h"
#include "lists/IECache.h"
#include "tests/lists/ListFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace velumo {
namespace {

using test::readFile;
using test::writeFile;

QStringList walk(const QString& folder, const char* ext, bool subFolders)
{
    QStringList found;
    walkFolder(folder, ext, subFolders, [&](const QString& path) { found.append(path); });
    return found;
}

TEST(FolderScan, FindsMatchingFilesByNameOrderWithAndWithoutSubFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/b.swf", "");
    writeFile(root + "/A.SWF", "");
    writeFile(root + "/c.swf.txt", "");
    writeFile(root + "/sub/deep/d.Swf", "");
    QDir().mkpath(root + "/folder.swf"); // a folder is never an entry

    EXPECT_EQ(walk(root, ".SWF", false), QStringList({root + "/A.SWF", root + "/b.swf"}));
    EXPECT_EQ(walk(root, ".SWF", true), QStringList({root + "/A.SWF", root + "/b.swf", root + "/sub/deep/d.Swf"}));
    EXPECT_TRUE(walk(root + "/none", ".SWF", true).isEmpty()) << "a missing folder lists nothing";
}

TEST(FolderScan, ALinkBackToAParentDoesNotLoop)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/a/x.swf", "");
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir.path() + "/a/up").constData()), 0);
    const QStringList found = walk(dir.path(), ".SWF", true);
    EXPECT_EQ(found, QStringList{dir.path() + "/a/x.swf"});
}

TEST(FolderScan, StopsWhenCancelled)
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        writeFile(dir.path() + QStringLiteral("/%1.swf").arg(i, 2, 10, QLatin1Char('0')), "");
    std::atomic<bool> cancel{false};
    QStringList found;
    walkFolder(
        dir.path(), ".SWF", true,
        [&](const QString& path) {
            found.append(path);
            if (found.size() == 3)
                cancel = true;
        },
        &cancel);
    EXPECT_EQ(found.size(), 3);
}

TEST(IECache, ReadsTheCacheValueOfTheShellFoldersKey)
{
    const QByteArray reg = "WINE REGISTRY Version 2\n"
                           ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                           "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1\n"
                           "\"Cache\"=str(2):\"%USERPROFILE%\\\\Wrong\"\n\n"
                           "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1703\n"
                           "#time=1da35f1e5f0d6a8\n"
                           "\"AppData\"=\"C:\\\\users\\\\me\\\\AppData\\\\Roaming\"\n"
                           "\"Cache\"=\"C:\\\\users\\\\me\\\\Temporary Internet Files\\\\\"\n";
    EXPECT_EQ(readShellFolderValue(reg, "Cache"), QStringLiteral("C:\\users\\me\\Temporary Internet Files\\"));
    EXPECT_EQ(readShellFolderValue(reg, "cache"), readShellFolderValue(reg, "Cache")) << "names ignore case";
    EXPECT_TRUE(readShellFolderValue(reg, "History").isEmpty());
    EXPECT_TRUE(readShellFolderValue("[Other] 1\n\"Cache\"=\"C:\\\\x\"\n", "Cache").isEmpty()) << "other keys";
    EXPECT_EQ(readShellFolderValue("[software\\\\microsoft\\\\windows\\\\currentversion\\\\explorer\\\\shell "
                                   "folders]\r\n\"Cache\"=\"C:\\\\\\x7f13\\\\q\"\r\n",
                  "Cache"),
        QStringLiteral("C:\\缓\\q"));
}

TEST(IECache, MapsTheFolderIntoThePrefixWithoutRegardToCase)
{
    QTemporaryDir prefix;
    QDir().mkpath(prefix.path() + "/drive_c/users/Me/Cache");
    writeFile(prefix.path() + "/user.reg",
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
        "\"Cache\"=\"C:\\\\Users\\\\me\\\\cache\\\\\"\n");
    EXPECT_EQ(ieCachePathInPrefix(prefix.path()), prefix.path() + "/drive_c/users/Me/Cache");
    EXPECT_TRUE(windowsPathInPrefix(prefix.path(), "Q:\\x").isEmpty()) << "a drive the prefix does not have";

    qputenv("WINEPREFIX", QFile::encodeName(prefix.path()));
    EXPECT_EQ(GetIECachePath(), prefix.path() + "/drive_c/users/Me/Cache");
    qputenv("WINEPREFIX", QFile::encodeName(prefix.path() + "/none"));
    EXPECT_TRUE(GetIECachePath().isEmpty());
    qunsetenv("WINEPREFIX");
}

TEST(IECache, CopiesEverySwfFlatIntoTheDestinationLaterOnesWinning)
{
    QTemporaryDir dir;
    const QString cache = dir.path() + "/cache";
    writeFile(cache + "/1/a.swf", "first");
    writeFile(cache + "/2/a.swf", "second");
    writeFile(cache + "/b.SWF", "b");
    writeFile(cache + "/c.swf.tmp", "c");
    writeFile(cache + "/d.swfx", "d");
    writeFile(dir.path() + "/out/b.SWF", "older");
    copyCacheSwf(cache, dir.path() + "/out");
    QDir out(dir.path() + "/out");
    EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"a.swf", "b.SWF"}));
    EXPECT_EQ(readFile(out.filePath("a.swf")), QByteArray("second"));
    EXPECT_EQ(readFile(out.filePath("b.SWF")), QByteArray("b"));

    // Copying into the cache itself skips the files that would replace themselves.
    copyCacheSwf(cache, cache + "/2");
    EXPECT_EQ(readFile(cache + "/2/a.swf"), QByteArray("first")) << "from 1/, the only other a.swf";
}

} // namespace
} // namespace velumo
