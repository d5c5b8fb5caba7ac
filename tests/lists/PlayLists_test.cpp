#include "lists/ListFileFormat.h"
#include "lists/PlayLists.h"
#include "tests/lists/ListFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

using test::readFile;
using test::writeFile;

class PlayListsTest : public ::testing::Test {
protected:
    QString app(const QString& name) const { return m_dir.path() + "/" + name; }
    PlayLists makeLists() const { return PlayLists(m_dir.path() + "/", isProjectorPath); }

    QTemporaryDir m_dir;
};

TEST_F(PlayListsTest, FileFilterTakesSwfFlvAndProjectorsOnly)
{
    writeFile(app("shell.exe"), "MZ plain program");
    test::writeProjector(app("movie.exe"));
    test::writeProjector(app("upper.EXE"));
    writeFile(app("short.exe"), "MZ");
    struct Case {
        QString path;
        bool accepted;
    } cases[] = {
        {"/m/a.swf", true},
        {"/m/B.SWF", true},
        {"/m/c.Flv", true},
        {"/m/movie.swf.txt", false},
        {"/m/swf", false},
        {"/m/a.plt", false},
        {app("movie.exe"), true},
        {app("upper.EXE"), true},
        {app("shell.exe"), false},
        {app("short.exe"), false},
        {app("missing.exe"), false},
    };
    PlayLists lists = makeLists();
    for (const Case& c : cases)
        EXPECT_EQ(lists.addFileToLst(c.path, PlayLists::MainList), c.accepted) << c.path.toStdString();
    EXPECT_EQ(lists.list(PlayLists::MainList),
        QStringList({"/m/a.swf", "/m/B.SWF", "/m/c.Flv", app("movie.exe"), app("upper.EXE")}));

    lists.addFileToLst("/m/a.swf", PlayLists::Favourites);
    lists.addFileToLst("/m/a.swf", PlayLists::Favourites);
    EXPECT_EQ(lists.list(PlayLists::Favourites).size(), 2) << "duplicates are kept";
}

TEST_F(PlayListsTest, SavesOnlyUnderNamesLongerThanSixCharacters)
{
    PlayLists lists = makeLists();
    lists.list(PlayLists::MainList) = {"/m/a.swf"};
    const QString folder = m_dir.path() + "/";
    // Bare names are relative to the working folder, as in the save dialog's answer.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    struct Case {
        QString name;
        bool written;
    } cases[] = {
        {"", false}, {"a.plt", false}, // 5 characters
        {"ab.plt", false}, // 6
        {"  ab.plt  ", false}, // 6 after trimming
        {"abc.plt", true}, // 7
    };
    for (const Case& c : cases) {
        const qsizetype before = QDir(folder).entryList(QDir::Files).size();
        ASSERT_TRUE(lists.saveLstFile(PlayLists::MainList, c.name).ok());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size() - before, c.written ? 1 : 0) << c.name.toStdString();
    }
    EXPECT_EQ(readFile(folder + "abc.plt"), QByteArray("/m/a.swf\r\n"));
    QDir::setCurrent(previous);
}

TEST_F(PlayListsTest, ALoadThatFailsLeavesTheListAndAppendKeepsEntries)
{
    PlayLists lists = makeLists();
    lists.list(PlayLists::SecondList) = {"keep.swf"};
    EXPECT_FALSE(lists.loadLstFile(app("missing.plt"), PlayLists::SecondList, false).ok());
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList{"keep.swf"});

    writeFile(app("two.plt"), "x.swf\r\n\r\ny.swf");
    ASSERT_TRUE(lists.loadLstFile(app("two.plt"), PlayLists::SecondList, true).ok());
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList({"keep.swf", "x.swf", "", "y.swf"}));
    ASSERT_TRUE(lists.loadLstFile(app("two.plt"), PlayLists::SecondList, false).ok());
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList({"x.swf", "", "y.swf"}));
}

TEST_F(PlayListsTest, SwitchingWritesTheLeftListAndRemembersRows)
{
    PlayLists lists = makeLists();
    lists.setListFile(app("second.plt"));
    lists.list(PlayLists::SecondList) = {"s1.swf", "s2.swf"};
    lists.list(PlayLists::Favourites) = {"f.swf"};

    SwitchOutcome out = lists.switchToList(PlayLists::SecondList, 4);
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(out.selectRow, -1);
    EXPECT_EQ(lists.lstItemIndex(PlayLists::MainList), 4);
    EXPECT_FALSE(QFile::exists(app("mlst.plt"))) << "the first list has no file while running";

    out = lists.switchToList(PlayLists::Favourites, 1);
    EXPECT_EQ(readFile(app("second.plt")), QByteArray("s1.swf\r\ns2.swf\r\n"));
    out = lists.switchToList(PlayLists::SecondList, 0);
    EXPECT_EQ(readFile(app("fav.plt")), QByteArray("f.swf\r\n"));
    EXPECT_EQ(out.selectRow, 1);
}

TEST_F(PlayListsTest, ABackingFileThatCannotBeWrittenEndsTheSwitch)
{
    PlayLists lists = makeLists();
    lists.setListFile(app("no/such/folder/second.plt"));
    ASSERT_TRUE(lists.switchToList(PlayLists::SecondList, -1).status.ok());
    lists.list(PlayLists::SecondList) = {"edited.swf"};
    const SwitchOutcome out = lists.switchToList(PlayLists::Favourites, 0);
    EXPECT_FALSE(out.status.ok());
    EXPECT_FALSE(out.shown);
    EXPECT_EQ(lists.curList(), PlayLists::SecondList);
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList{"edited.swf"});
}

TEST_F(PlayListsTest, CollectionMenuFromThePlayListFolder)
{
    {
        PlayLists lists = makeLists();
        ASSERT_TRUE(lists.loadAllListMenu().ok());
        EXPECT_FALSE(lists.collectionEnabled()) << "no PlayList folder";
        QDir().mkpath(app("PlayList"));
        writeFile(app("PlayList/notes.txt"), "x");
        ASSERT_TRUE(lists.loadAllListMenu().ok());
        EXPECT_FALSE(lists.collectionEnabled()) << "no .plt file in it";
        // Stepping from favourites then goes to the first list.
        lists.switchToList(PlayLists::Favourites, -1);
        lists.swapList(-1);
        EXPECT_EQ(lists.curList(), PlayLists::MainList);
    }
    writeFile(app("PlayList/b.plt"), "b1.swf\r\n");
    writeFile(app("PlayList/A.PLT"), "a1.swf\r\na2.swf\r\n");
    PlayLists lists = makeLists();
    ASSERT_TRUE(lists.loadAllListMenu().ok());
    ASSERT_EQ(lists.collection().size(), 2u);
    EXPECT_EQ(lists.collection()[0].caption, "A");
    EXPECT_EQ(lists.collection()[1].caption, "b");
    EXPECT_EQ(lists.checkedCollectionItem(), 0);
    EXPECT_EQ(lists.allListFile(), app("PlayList/A.PLT")) << "the real file name, whatever its case";
    EXPECT_EQ(lists.list(PlayLists::Collection), QStringList({"a1.swf", "a2.swf"}));
}

TEST_F(PlayListsTest, SwapListStepsThroughAllFourAndReloadsTheCollection)
{
    writeFile(app("PlayList/c.plt"), "c1.swf\r\nc2.swf\r\n");
    PlayLists lists = makeLists();
    ASSERT_TRUE(lists.loadAllListMenu().ok());
    lists.list(PlayLists::Collection).append("unsaved.swf");

    const int expected[] = {PlayLists::SecondList, PlayLists::Favourites, PlayLists::Collection, PlayLists::MainList};
    for (int next : expected) {
        const SwitchOutcome out = lists.swapList(-1);
        ASSERT_TRUE(out.status.ok());
        EXPECT_EQ(lists.curList(), next);
    }
    // Entering from favourites reloaded the file, dropping the edit made while another list showed.
    lists.switchToList(PlayLists::Favourites, -1);
    lists.list(PlayLists::Collection).append("unsaved.swf");
    lists.swapList(-1);
    EXPECT_EQ(lists.list(PlayLists::Collection), QStringList({"c1.swf", "c2.swf"}));

    // A collection file that went away keeps favourites current.
    lists.switchToList(PlayLists::Favourites, -1);
    QFile::remove(app("PlayList/c.plt"));
    const SwitchOutcome out = lists.swapList(-1);
    EXPECT_FALSE(out.status.ok());
    EXPECT_EQ(lists.curList(), PlayLists::Favourites);
}

TEST_F(PlayListsTest, DynamicMenuActionLoadsANewItemAndKeepsEditsOfTheCheckedOne)
{
    writeFile(app("PlayList/a.plt"), "a.swf\r\n");
    writeFile(app("PlayList/b.plt"), "b.swf\r\n");
    PlayLists lists = makeLists();
    ASSERT_TRUE(lists.loadAllListMenu().ok());

    lists.list(PlayLists::Collection).append("edit.swf");
    SwitchOutcome out = lists.dynamicMenuAction(0, 2);
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(lists.curList(), PlayLists::Collection);
    EXPECT_EQ(lists.list(PlayLists::Collection), QStringList({"a.swf", "edit.swf"})) << "checked item not reloaded";
    EXPECT_EQ(lists.lstItemIndex(PlayLists::MainList), 2);

    out = lists.dynamicMenuAction(0, 1);
    EXPECT_FALSE(out.shown) << "already current and checked";

    out = lists.dynamicMenuAction(1, 1);
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(readFile(app("PlayList/a.plt")), QByteArray("a.swf\r\nedit.swf\r\n")) << "written back first";
    EXPECT_EQ(lists.allListFile(), app("PlayList/b.plt"));
    EXPECT_EQ(lists.checkedCollectionItem(), 1);
    EXPECT_EQ(lists.list(PlayLists::Collection), QStringList{"b.swf"});
    EXPECT_EQ(out.selectRow, 1) << "the collection's remembered row";
}

TEST_F(PlayListsTest, LoadingByCommandWritesBackByList)
{
    writeFile(app("old.plt"), "old.swf\r\n");
    writeFile(app("new.plt"), "n1.swf\r\nn2.swf\r\n");
    PlayLists lists = makeLists();
    lists.setListFile(app("old.plt"));
    lists.switchToList(PlayLists::SecondList, -1);

    ASSERT_TRUE(lists.loadLstFromFile(app("new.plt"), false).ok());
    EXPECT_EQ(lists.listFile(), app("new.plt"));
    EXPECT_EQ(readFile(app("old.plt")), QByteArray("old.swf\r\n")) << "the previous list file is not modified";

    ASSERT_TRUE(lists.loadLstFromFile(app("old.plt"), true).ok());
    EXPECT_EQ(lists.listFile(), app("new.plt")) << "adding keeps the backing file";
    EXPECT_EQ(readFile(app("new.plt")), QByteArray("n1.swf\r\nn2.swf\r\nold.swf\r\n"));

    lists.switchToList(PlayLists::MainList, -1);
    ASSERT_TRUE(lists.loadLstFromFile(app("old.plt"), false).ok());
    EXPECT_EQ(lists.list(PlayLists::MainList), QStringList{"old.swf"});
    EXPECT_FALSE(QFile::exists(app("mlst.plt")));
}

TEST_F(PlayListsTest, LoadSecondListMakesTheFileListFile)
{
    writeFile(app("a.plt"), "a1.swf\r\n");
    PlayLists lists = makeLists();
    const SwitchOutcome out = lists.loadSecondList(app("a.plt"));
    EXPECT_TRUE(out.status.ok());
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(lists.curList(), PlayLists::SecondList);
    EXPECT_EQ(lists.listFile(), app("a.plt"));
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList{"a1.swf"});

    const SwitchOutcome missing = lists.loadSecondList(app("gone.plt"));
    EXPECT_FALSE(missing.status.ok());
    EXPECT_EQ(lists.listFile(), app("a.plt")) << "an unreadable file does not become the backing file";
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList{"a1.swf"});
}

TEST_F(PlayListsTest, StartAndExitKeepEveryListAndLeaveNoEmptyFiles)
{
    writeFile(app("fav.plt"), "fav.swf\r\n");
    writeFile(app("mlst.plt"), "first.swf\r\n");
    writeFile(app("second.plt"), "second.swf\r\n");
    {
        PlayLists lists = makeLists();
        lists.setListFile(app("second.plt"));
        EXPECT_TRUE(lists.formCreate().empty());
        lists.addFileToLst("/cmd/line.swf", PlayLists::MainList);
        bool second = false;
        bool first = false;
        EXPECT_TRUE(lists.formShow(second, first).empty());
        EXPECT_TRUE(second && first);
        EXPECT_EQ(lists.list(PlayLists::MainList), QStringList({"/cmd/line.swf", "first.swf"}));
        EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList{"second.swf"});
        EXPECT_EQ(lists.list(PlayLists::Favourites), QStringList{"fav.swf"});
        // A second showing runs nothing again.
        lists.formShow(second, first);
        EXPECT_EQ(lists.list(PlayLists::MainList).size(), 2);

        lists.addFileToLst("/added/fav2.swf", PlayLists::Favourites);
        EXPECT_TRUE(lists.formClose().empty());
    }
    EXPECT_EQ(readFile(app("mlst.plt")), QByteArray("/cmd/line.swf\r\nfirst.swf\r\n"));
    EXPECT_EQ(readFile(app("fav.plt")), QByteArray("fav.swf\r\n/added/fav2.swf\r\n"));

    PlayLists lists = makeLists();
    lists.formCreate();
    bool second = false;
    bool first = false;
    lists.formShow(second, first);
    lists.list(PlayLists::MainList).clear();
    lists.list(PlayLists::Favourites).clear();
    EXPECT_TRUE(lists.formClose().empty());
    EXPECT_FALSE(QFile::exists(app("mlst.plt")));
    EXPECT_FALSE(QFile::exists(app("fav.plt")));
}

TEST_F(PlayListsTest, AnUnreadableFavouritesFileIsNotDeletedAtExit)
{
    QDir().mkpath(app("fav.plt")); // a folder where the file should be
    PlayLists lists = makeLists();
    EXPECT_EQ(lists.formCreate().size(), 1u);
    lists.formClose();
    EXPECT_TRUE(QFileInfo(app("fav.plt")).isDir());
}

TEST_F(PlayListsTest, SynchronousFolderScanGroupsByKindAndFiltersProjectors)
{
    writeFile(app("in/b.swf"), "");
    writeFile(app("in/a.flv"), "");
    test::writeProjector(app("in/c.exe"));
    writeFile(app("in/d.exe"), "MZ no projector here");
    writeFile(app("in/sub/e.SWF"), "");
    PlayLists lists = makeLists();
    for (const char* ext : {".SWF", ".FLV", ".EXE"})
        lists.addFolderToLst(app("in"), ext, true);
    EXPECT_EQ(lists.current(), QStringList({app("in/b.swf"), app("in/sub/e.SWF"), app("in/a.flv"), app("in/c.exe")}));
}

} // namespace
} // namespace velumo
