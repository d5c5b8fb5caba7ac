#include "lists/ExplorerPanel.h"
#include "lists/ListController.h"
#include "lists/ListFileFormat.h"
#include "lists/ListIcons.h"
#include "lists/PlayListBox.h"
#include "lists/PlayListPanel.h"
#include "tests/lists/ListFixture.h"
#include "ui/ToolBtnA.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace velumo {
namespace {

using test::readFile;
using test::writeFile;

// Lets events run until `done` holds or five seconds pass.
template <typename Done> bool waitUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Counts a signal's emissions.
struct Counter {
    template <typename Sender, typename Signal> Counter(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this] { ++count; });
    }
    bool waitForMore()
    {
        const int before = seen;
        const bool more = waitUntil([&] { return count > before; });
        seen = count;
        return more;
    }
    QObject context;
    int count = 0;
    int seen = 0;
};

void pressRight(QWidget* widget, const QPoint& pos)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class ListControllerTest : public ::testing::Test {
protected:
    ListControllerTest()
        : m_host(m_dir.path() + "/")
        , m_oldHome(qgetenv("HOME"))
    {
        // The browser opens at home: a folder of the test's own, never the user's.
        QDir().mkpath(app("home"));
        qputenv("HOME", QFile::encodeName(app("home")));
        makeController();
    }
    ~ListControllerTest() override
    {
        m_controller.reset();
        qputenv("HOME", m_oldHome);
    }

    void makeController()
    {
        m_controller = std::make_unique<ListController>(m_host);
        auto dialogs = std::make_unique<test::FakeDialogs>();
        m_dialogs = dialogs.get();
        m_controller->setDialogs(std::move(dialogs));
        m_controller->formCreate();
        m_controller->formShow();
    }

    QString app(const QString& name) const { return m_dir.path() + "/" + name; }
    // Dropped files are looked at off the event loop; their answers come through it.
    bool waitChecks() const
    {
        return waitUntil([this] { return !m_controller->checkingFiles(); });
    }
    PlayListBox* box() const { return m_controller->listPanel()->list(); }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < box()->count(); ++i)
            texts.append(box()->item(i)->text());
        return texts;
    }
    QStringList& entries() { return m_controller->lists().current(); }
    void fill(const QStringList& paths)
    {
        entries() = paths;
        m_controller->ShowCurLst();
    }
    void trigger(ListAction which) { m_controller->action(which)->trigger(); }
    void waitForScan()
    {
        ASSERT_TRUE(waitUntil([this] { return !m_controller->isScanning(); }));
    }

    QTemporaryDir m_dir;
    test::FakeHost m_host;
    QByteArray m_oldHome;
    test::FakeDialogs* m_dialogs = nullptr;
    std::unique_ptr<ListController> m_controller;
};

TEST_F(ListControllerTest, MenusHoldTheItemsWhereTheyBelong)
{
    auto captions = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator())
                texts.append(item->objectName());
        }
        return texts;
    };
    EXPECT_EQ(captions(m_controller->swapListDownMenu()),
        QStringList({"MiMainList", "MiSecondaryList", "MiFavourite", "MiAllList"}));
    const QMenu* modify = m_controller->lstPopMenu()->findChild<QMenu*>("MiLstPopModify");
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->title(), QStringLiteral("修改"));
    EXPECT_EQ(captions(modify),
        QStringList(
            {"MiLstPopLoadPlt", "MiLstPopAddPlt", "MiLstPopAddFile", "MiLstPopAddFolder", "MiLstPopAddIECache"}));

    QMenu listMenu;
    m_controller->populateListMenu(&listMenu);
    const QMenu* add = listMenu.findChild<QMenu*>("MiLstAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title(), QStringLiteral("添加"));
    EXPECT_EQ(captions(add), QStringList({"MiLstAddFile", "MiLstAddFolder", "MiLstAddIECache"}));
    EXPECT_EQ(ListController::swapListHint().count('\r'), 2);
}

TEST_F(ListControllerTest, UpDownAndRemoveMoveEntryAndRowTogether)
{
    fill({"/m/a.swf", "/m/b.swf", "/m/c.swf"});
    PlayListPanel* panel = m_controller->listPanel();
    // Press in the button and release at `releaseAt` (inside unless given).
    auto click = [](QWidget* button, QPoint releaseAt = QPoint(-1, -1)) {
        const QPoint centre = button->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), QPointF(button->mapToGlobal(centre)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        const QPoint end = releaseAt == QPoint(-1, -1) ? centre : releaseAt;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(end), QPointF(button->mapToGlobal(end)), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    };

    click(panel->downButton()); // no selection: nothing
    EXPECT_EQ(rows(), QStringList({"a", "b", "c"}));
    box()->selectRow(0);
    click(panel->downButton(), QPoint(40, 40)); // released away from the button: nothing
    EXPECT_EQ(rows(), QStringList({"a", "b", "c"}));
    click(panel->upButton()); // first row: nothing
    EXPECT_EQ(rows(), QStringList({"a", "b", "c"}));
    click(panel->downButton());
    EXPECT_EQ(rows(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(box()->selectedRow(), 1);
    click(panel->downButton());
    click(panel->downButton()); // last row: nothing
    EXPECT_EQ(rows(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(entries(), QStringList({"/m/b.swf", "/m/c.swf", "/m/a.swf"}));
    click(panel->upButton());
    EXPECT_EQ(box()->selectedRow(), 1);
    EXPECT_EQ(entries(), QStringList({"/m/b.swf", "/m/a.swf", "/m/c.swf"}));

    click(panel->removeButton());
    EXPECT_EQ(rows(), QStringList({"b", "c"}));
    EXPECT_EQ(entries(), QStringList({"/m/b.swf", "/m/c.swf"}));
    EXPECT_EQ(box()->selectedRow(), -1);
    click(panel->removeButton()); // nothing selected: nothing
    EXPECT_EQ(entries().size(), 2);

    Counter closed(m_controller.get(), &ListController::closeListPanelRequested);
    click(panel->closeButton());
    EXPECT_EQ(closed.count, 1);
}

TEST_F(ListControllerTest, DroppingARowSwapsItWithTheRowUnderThePointer)
{
    fill({"/m/a.swf", "/m/b.swf", "/m/c.swf"});
    box()->resize(200, 200);
    box()->selectRow(0);
    box()->dropRowAt(box()->visualItemRect(box()->item(2)).center());
    EXPECT_EQ(rows(), QStringList({"c", "b", "a"}));
    EXPECT_EQ(entries(), QStringList({"/m/c.swf", "/m/b.swf", "/m/a.swf"}));
    EXPECT_EQ(box()->selectedRow(), 0) << "the selection stays where the drag began";

    box()->dropRowAt(QPoint(10, 3 * PlayListRowDelegate::RowHeight + 20)); // below the last row
    EXPECT_EQ(rows(), QStringList({"c", "b", "a"}));
}

TEST_F(ListControllerTest, ClearAsksOnlyWhenThereAreRows)
{
    trigger(ListAction::MiClearLst);
    EXPECT_TRUE(m_host.questions.isEmpty());

    fill({"/m/a.swf"});
    m_host.answer = false;
    trigger(ListAction::MiClearLst);
    EXPECT_EQ(m_host.questions, QStringList{QStringLiteral("提示|确定要清空列表吗?")});
    EXPECT_EQ(entries().size(), 1);
    m_host.answer = true;
    trigger(ListAction::MiClearLst);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(box()->count(), 0);
}

TEST_F(ListControllerTest, SortingKeepsRowsOnTheirEntries)
{
    fill({"/x/10.swf", "/y/9.swf", "/z/A2.flv"});
    trigger(ListAction::MiLstPopSortUp);
    EXPECT_EQ(rows(), QStringList({"9", "10", "A2"}));
    trigger(ListAction::MiLstPopSortDown);
    EXPECT_EQ(rows(), QStringList({"A2", "10", "9"}));
    for (int row = 0; row < 3; ++row) {
        box()->selectRow(row);
        trigger(ListAction::MiLstPopPlay);
        EXPECT_TRUE(m_host.opened.last().contains("/" + rows().at(row) + "."));
    }
}

TEST_F(ListControllerTest, HintsAndPopupEnabling)
{
    EXPECT_EQ(box()->hintAt(QPoint(5, 5)), QStringLiteral("列表中共有0个文件"));
    QMenu* popup = m_controller->lstPopMenu();
    emit popup->aboutToShow();
    for (ListAction which :
        {ListAction::MiLstPopPlay, ListAction::MiLstPopRemove, ListAction::MiLstPopSaveAs, ListAction::MiLstPopSort})
        EXPECT_FALSE(m_controller->action(which)->isEnabled());
    EXPECT_TRUE(m_controller->action(ListAction::MiLstPopAddFile)->isEnabled());

    fill({"/long/path/one.swf", "/b.swf"});
    box()->resize(200, 200);
    EXPECT_EQ(box()->hintAt(box()->visualItemRect(box()->item(0)).center()), "/long/path/one.swf");
    EXPECT_EQ(box()->hintAt(QPoint(5, 150)), QStringLiteral("列表中共有2个文件"));
    emit popup->aboutToShow();
    EXPECT_TRUE(m_controller->action(ListAction::MiLstPopSort)->isEnabled());
}

TEST_F(ListControllerTest, RightButtonSelectsTheRowUnderThePointer)
{
    fill({"/a.swf", "/b.swf"});
    box()->resize(200, 200);
    box()->show();
    pressRight(box()->viewport(), box()->visualItemRect(box()->item(1)).center());
    EXPECT_EQ(box()->selectedRow(), 1);
    m_controller->lstPopMenu()->hide();
    pressRight(box()->viewport(), QPoint(10, 150));
    EXPECT_EQ(box()->selectedRow(), -1);
    m_controller->lstPopMenu()->hide();
}

TEST_F(ListControllerTest, RowsAreDrawnInTheListColours)
{
    fill({"/a.swf", "/b.swf"});
    m_controller->listPanel()->resize(120, 80);
    m_controller->listPanel()->show();
    box()->selectRow(1);
    QCoreApplication::processEvents();
    const QImage image = box()->viewport()->grab().toImage();
    const QRect selected = box()->visualItemRect(box()->item(1));
    const QRect plain = box()->visualItemRect(box()->item(0));
    EXPECT_EQ(selected.height(), 16);
    EXPECT_EQ(QColor(image.pixel(selected.left(), selected.center().y())), QColor(49, 106, 197)) << "frame";
    EXPECT_EQ(QColor(image.pixel(selected.right() - 2, selected.center().y())), QColor(198, 214, 239)) << "fill";
    EXPECT_EQ(QColor(image.pixel(plain.right() - 2, plain.center().y())), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(plain.left(), plain.center().y())), QColor(Qt::white)) << "no frame";
}

TEST_F(ListControllerTest, RandomPlayTogglesBothItemsTogether)
{
    trigger(ListAction::MiRandomPlay);
    EXPECT_TRUE(m_host.random);
    EXPECT_TRUE(m_controller->action(ListAction::MiLstPopRandomPlay)->isChecked());
    trigger(ListAction::MiLstPopRandomPlay);
    EXPECT_FALSE(m_host.random);
    EXPECT_FALSE(m_controller->action(ListAction::MiRandomPlay)->isChecked());
    EXPECT_FALSE(m_controller->action(ListAction::MiLstPopRandomPlay)->isChecked());
}

TEST_F(ListControllerTest, NextAndPreviousSelectAndOpen)
{
    m_controller->NextFile(); // empty list: nothing
    EXPECT_TRUE(m_host.opened.isEmpty());
    fill({"/a.swf", "/b.swf", "/c.swf"});
    m_controller->PrevFile();
    EXPECT_EQ(m_host.opened.last(), "/c.swf");
    m_controller->NextFile();
    EXPECT_EQ(m_host.opened.last(), "/a.swf");
    EXPECT_EQ(box()->selectedRow(), 0);
    trigger(ListAction::MiBackPopNextFile);
    EXPECT_EQ(m_host.opened.last(), "/b.swf");

    // Continuous play goes on only before the last row and with ForcePlay on.
    EXPECT_FALSE(m_controller->continuePlay());
    m_host.force = true;
    EXPECT_TRUE(m_controller->continuePlay());
    EXPECT_EQ(m_host.opened.last(), "/c.swf");
    EXPECT_FALSE(m_controller->continuePlay());
}

TEST_F(ListControllerTest, RandomPlayRepeatsTheSameSequenceEveryRun)
{
    auto run = [this] {
        makeController();
        m_host.random = true;
        m_host.opened.clear();
        fill({"/0.swf", "/1.swf", "/2.swf", "/3.swf"});
        box()->selectRow(0);
        for (int i = 0; i < 12; ++i) {
            const int before = box()->selectedRow();
            m_controller->NextFile();
            EXPECT_NE(box()->selectedRow(), before);
        }
        return m_host.opened;
    };
    const QStringList first = run();
    EXPECT_EQ(first.size(), 12);
    EXPECT_EQ(run(), first);
}

TEST_F(ListControllerTest, BrowserListsKindsInOrderAndStepsThroughThem)
{
    const QString folder = app("movies");
    writeFile(folder + "/b.swf", "");
    writeFile(folder + "/a.flv", "");
    test::writeProjector(folder + "/c.exe");
    writeFile(folder + "/d.exe", "MZ plain");
    writeFile(folder + "/x.y.swf", "");
    writeFile(folder + "/notes.txt", "");
    ExplorerPanel* explorer = m_controller->explorerPanel();
    Counter filled(explorer, &ExplorerPanel::fileViewFilled);
    explorer->showFolder(folder);
    ASSERT_TRUE(filled.waitForMore());

    QStringList captions;
    QList<int> images;
    for (int i = 0; i < explorer->fileCount(); ++i) {
        captions.append(explorer->fileView()->item(i)->text());
        images.append(explorer->imageIndex(i));
    }
    EXPECT_EQ(captions, QStringList({"b", "x.y", "a", "c"}));
    EXPECT_EQ(images, QList<int>({ImageSwf, ImageSwf, ImageFlv, ImageProjector}));
    EXPECT_EQ(explorer->FileViewItemPath(0), folder + "/b.swf") << "the real file name";
    EXPECT_EQ(fileViewImages().size(), 3);

    fill({"/list.swf"});
    m_controller->setNavInExplorer(true);
    m_controller->NextFile();
    EXPECT_EQ(m_host.opened.last(), folder + "/b.swf");
    m_controller->PrevFile();
    EXPECT_EQ(m_host.opened.last(), folder + "/c.exe");
    emit explorer->fileView()->itemDoubleClicked(explorer->fileView()->item(2));
    EXPECT_EQ(m_host.opened.last(), folder + "/c.exe") << "the selected item plays";
    m_controller->setNavInExplorer(false);
    m_controller->NextFile();
    EXPECT_EQ(m_host.opened.last(), "/list.swf");
}

TEST_F(ListControllerTest, SwitchingByMenuChecksTheShownListAndWritesTheLeftOne)
{
    writeFile(app("PlayList/col.plt"), "/c/one.swf\r\n");
    makeController();
    m_host.listFileSetting = app("second.plt");
    m_controller->lists().setListFile(app("second.plt"));
    EXPECT_TRUE(m_controller->action(ListAction::MiAllList)->isEnabled());

    trigger(ListAction::MiSecondaryList);
    fill({"/s/a.swf", "/s/b.swf"});
    box()->selectRow(1);
    trigger(ListAction::MiFavourite);
    EXPECT_TRUE(m_controller->action(ListAction::MiFavourite)->isChecked());
    EXPECT_FALSE(m_controller->action(ListAction::MiSecondaryList)->isChecked());
    EXPECT_EQ(readFile(app("second.plt")), QByteArray("/s/a.swf\r\n/s/b.swf\r\n"));

    m_controller->SwapList(); // favourites to the collection
    EXPECT_TRUE(m_controller->action(ListAction::MiAllList)->isChecked());
    EXPECT_EQ(rows(), QStringList{"one"});
    m_controller->SwitchToList(PlayLists::SecondList);
    EXPECT_EQ(box()->selectedRow(), 1) << "the remembered row";
}

TEST_F(ListControllerTest, WithoutPlayListFolderTheCollectionIsDisabled)
{
    EXPECT_FALSE(m_controller->action(ListAction::MiAllList)->isEnabled());
    EXPECT_TRUE(m_controller->action(ListAction::MiMainList)->isChecked());
}

TEST_F(ListControllerTest, DialogCommands)
{
    // Adding files takes them as they are, without the filter.
    m_dialogs->nextFiles = {"/a/x.swf", "/a/readme.txt"};
    trigger(ListAction::MiLstAddFile);
    EXPECT_TRUE(m_dialogs->lastMultiple);
    EXPECT_EQ(rows(), QStringList({"x", "readme"}));

    // Save as appends .plt unless the name ends in it in any case.
    QDir().mkpath(app("out"));
    m_dialogs->nextSave = app("out/mylist");
    trigger(ListAction::MiLstPopSaveAs);
    EXPECT_EQ(readFile(app("out/mylist.plt")), QByteArray("/a/x.swf\r\n/a/readme.txt\r\n"));
    m_dialogs->nextSave = app("out/Other.PlT");
    trigger(ListAction::MiLstSaveAs);
    EXPECT_TRUE(QFile::exists(app("out/Other.PlT")));
    EXPECT_FALSE(QFile::exists(app("out/Other.PlT.plt")));

    // Loading into the second list makes the file ListFile.
    trigger(ListAction::MiSecondaryList);
    m_dialogs->nextFiles = {app("out/mylist.plt")};
    trigger(ListAction::MiLstPopLoadPlt);
    EXPECT_EQ(m_host.listFileSetting, app("out/mylist.plt"));
    EXPECT_EQ(rows(), QStringList({"x", "readme"}));

    // A list file that cannot be read shows the error and changes nothing.
    m_dialogs->nextFiles = {app("out/none.plt")};
    trigger(ListAction::MiAddLstFile);
    EXPECT_EQ(m_host.errors.size(), 1);
    EXPECT_EQ(entries().size(), 2);

    // Cancelling changes nothing.
    m_dialogs->nextFiles = {};
    trigger(ListAction::MiLoadLstFile);
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(ListControllerTest, AddingAFolderGroupsTheKindsAndRunsInTheBackground)
{
    writeFile(app("in/b.swf"), "");
    writeFile(app("in/a.flv"), "");
    test::writeProjector(app("in/c.exe"));
    writeFile(app("in/d.exe"), "MZ");
    writeFile(app("in/sub/e.swf"), "");
    fill({"/first.swf"});
    m_dialogs->nextFolder = app("in");
    Counter finished(m_controller.get(), &ListController::scanFinished);
    m_host.subFolders = false;
    trigger(ListAction::MiLstPopAddFolder);
    ASSERT_TRUE(finished.waitForMore());
    EXPECT_EQ(m_dialogs->prompts.last(), QStringLiteral("请选择文件夹:"));
    EXPECT_EQ(entries(), QStringList({"/first.swf", app("in/b.swf"), app("in/a.flv"), app("in/c.exe")}));
    EXPECT_EQ(rows(), QStringList({"first", "b", "a", "c"}));

    m_host.subFolders = true;
    trigger(ListAction::MiLstAddFolder);
    ASSERT_TRUE(finished.waitForMore());
    EXPECT_EQ(entries().mid(4), QStringList({app("in/b.swf"), app("in/sub/e.swf"), app("in/a.flv"), app("in/c.exe")}));
}

TEST_F(ListControllerTest, ClosingDuringAScanKeepsWhatItFound)
{
    for (int i = 0; i < 5; ++i)
        writeFile(app(QStringLiteral("slow/%1.swf").arg(i)), "");
    for (int i = 0; i < 40; ++i)
        test::writeProjector(app(QStringLiteral("slow/z/%1.exe").arg(i, 2, 10, QLatin1Char('0'))));
    m_controller->setProjectorTest([](const QString& path) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return isProjectorPath(path);
    });
    fill({"/kept.swf"});
    m_dialogs->nextFolder = app("slow");
    trigger(ListAction::MiLstPopAddFolder);
    ASSERT_TRUE(waitUntil([this] { return entries().size() >= 6; })) << "the movies come while projectors are tested";
    EXPECT_TRUE(m_controller->isScanning());
    m_controller->formClose();
    const QStringList saved = decodeListText(readFile(app("mlst.plt")));
    EXPECT_GE(saved.size(), 6);
    EXPECT_LT(saved.size(), 46) << "the walk stopped early";
    EXPECT_EQ(saved.first(), "/kept.swf");
    EXPECT_EQ(saved, entries());
}

TEST_F(ListControllerTest, DropsFillTheFirstOrTheShownList)
{
    m_controller->dropFilesOnPlayArea({"/d/a.swf", "/d/notes.txt", "/d/b.FLV"});
    ASSERT_TRUE(waitChecks());
    EXPECT_EQ(m_controller->lists().list(PlayLists::MainList), QStringList({"/d/a.swf", "/d/b.FLV"}));
    EXPECT_EQ(m_host.opened, QStringList{"/d/a.swf"});
    EXPECT_EQ(box()->selectedRow(), 0);

    trigger(ListAction::MiFavourite);
    m_controller->dropFilesOnList({"/e/c.swf", "/e/x.doc"});
    ASSERT_TRUE(waitChecks());
    EXPECT_EQ(rows(), QStringList{"c"});
    EXPECT_EQ(m_host.opened.size(), 1) << "a drop on the list opens nothing";
}

TEST_F(ListControllerTest, FavouritesAndTheBrowserCache)
{
    trigger(ListAction::MiBackPopAddToFav); // no current file: nothing
    EXPECT_TRUE(m_controller->lists().list(PlayLists::Favourites).isEmpty());
    m_host.current = "/now/playing.swf";
    trigger(ListAction::MiBackPopAddToFav);
    EXPECT_EQ(m_controller->lists().list(PlayLists::Favourites), QStringList{"/now/playing.swf"});
    EXPECT_EQ(box()->count(), 0) << "favourites are not shown";

    qputenv("WINEPREFIX", QFile::encodeName(app("no-wine"))); // never the user's own prefix
    trigger(ListAction::MiLstPopAddIECache); // no prefix: silent
    waitForScan();
    EXPECT_TRUE(m_host.errors.isEmpty());

    const QString prefix = app("wine");
    writeFile(prefix + "/drive_c/cache/x/a.swf", "");
    writeFile(prefix + "/drive_c/cache/b.txt", "");
    writeFile(prefix + "/user.reg",
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
        "\"Cache\"=\"C:\\\\cache\\\\\"\n");
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
    trigger(ListAction::MiFavourite);
    Counter finished(m_controller.get(), &ListController::scanFinished);
    trigger(ListAction::MiLstAddIECache);
    ASSERT_TRUE(finished.waitForMore());
    EXPECT_EQ(entries(), QStringList({"/now/playing.swf", prefix + "/drive_c/cache/x/a.swf"}));

    QDir().mkpath(app("harvest"));
    m_dialogs->nextFolder = app("harvest");
    trigger(ListAction::MiGetIECacheSwf);
    ASSERT_TRUE(finished.waitForMore());
    EXPECT_TRUE(QFile::exists(app("harvest/a.swf")));
    qunsetenv("WINEPREFIX");
}

TEST_F(ListControllerTest, EveryListIsAsLeftAfterARestart)
{
    writeFile(app("PlayList/col.plt"), "/c/1.swf\r\n");
    writeFile(app("second.plt"), "/s/1.swf\r\n");
    makeController();
    m_controller->addToFirstList("/cmd/start.swf");
    m_controller->loadSecondList(app("second.plt"));
    EXPECT_EQ(m_host.listFileSetting, app("second.plt"));
    EXPECT_TRUE(m_controller->action(ListAction::MiSecondaryList)->isChecked());
    entries().append("/s/2.swf");
    m_controller->ShowCurLst();
    m_host.current = "/fav/f.swf";
    trigger(ListAction::MiBackPopAddToFav);
    m_controller->SwitchToList(PlayLists::Favourites);
    m_controller->SwapList();
    entries().append("/c/2.swf");
    m_controller->formClose();

    makeController();
    const PlayLists& lists = m_controller->lists();
    EXPECT_EQ(lists.list(PlayLists::MainList), QStringList{"/cmd/start.swf"});
    EXPECT_EQ(lists.list(PlayLists::SecondList), QStringList({"/s/1.swf", "/s/2.swf"}));
    EXPECT_EQ(lists.list(PlayLists::Favourites), QStringList{"/fav/f.swf"});
    EXPECT_EQ(lists.list(PlayLists::Collection), QStringList({"/c/1.swf", "/c/2.swf"}));
}

} // namespace
} // namespace velumo
