#include "common/FileNames.h"
#include "common/FormatTime.h"
#include "common/QtFileNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace velumo;

TEST(FileNames, ExtensionAndNameWithoutIt)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* without;
    };
    const Case cases[] = {
        {"/home/u/movie.swf", ".swf", "/home/u/movie"},
        {"/home/u/archive.tar.GZ", ".GZ", "/home/u/archive.tar"},
        {"movie.", ".", "movie"},
        {".hidden", ".hidden", ""},
        {"README", "README", "README"},
        {"", "", ""},
        // A dot in a folder name is no extension.
        {"/home/u/.cache/movie", "/home/u/.cache/movie", "/home/u/.cache/movie"},
        {"/media/v1.2/clip.flv", ".flv", "/media/v1.2/clip"},
        {"/home/u/片头.SWF", ".SWF", "/home/u/片头"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(DelFileExt(c.path), c.without) << c.path;
    }
    EXPECT_TRUE(HasFileExt("/x/Movie.sWf", ".SWF"));
    EXPECT_TRUE(HasFileExt("list.plt", ".PLT"));
    EXPECT_FALSE(HasFileExt("/x/movie.swf.bak", ".SWF"));
    EXPECT_FALSE(HasFileExt("/x/swf", ".SWF"));

    // The QString forms keep non-ASCII names intact.
    EXPECT_EQ(GetFileExt(QStringLiteral("/home/u/动画.Swf")), QStringLiteral(".Swf"));
    EXPECT_EQ(DelFileExt(QStringLiteral("/home/u/动画.Swf")), QStringLiteral("/home/u/动画"));
    EXPECT_TRUE(HasFileExt(QStringLiteral("/home/u/动画.Swf"), ".SWF"));
    EXPECT_EQ(FormatTimeText(3, 9), QStringLiteral("03:09"));
}

TEST(FormatTime, TwoDigitsAtLeast)
{
    EXPECT_EQ(FormatTime(5, 7), "05:07");
    EXPECT_EQ(FormatTime(125, 0), "125:00");
    EXPECT_EQ(FormatTime(0, 0), "00:00");
    EXPECT_EQ(FormatTime(10, 59), "10:59");
    EXPECT_EQ(FormatTime(99, 100), "99:100");
}

TEST(ForceFolder, CreatesEveryMissingLevel)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    EXPECT_TRUE(ForceFolder(base));
    EXPECT_TRUE(ForceFolder(base + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b/c"));
    EXPECT_TRUE(ForceFolder(base + "/d//e/"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/d/e"));
    EXPECT_FALSE(ForceFolder(""));
    EXPECT_TRUE(ForceFolder("/"));

    // A file in the way: nothing can be created below it.
    std::ofstream(base + "/file").put('x');
    EXPECT_FALSE(ForceFolder(base + "/file/sub"));
    EXPECT_FALSE(ForceFolder(base + "/file"));

    // Relative paths start at the current folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(base);
    EXPECT_TRUE(ForceFolder("rel/one"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_directory(base + "/rel/one"));

    EXPECT_TRUE(ForceFolder(dir.filePath(QStringLiteral("影片/收藏"))));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/影片/收藏"));
}
