#pragma once

#include "lists/FileChecks.h"
#include "lists/ListRandom.h"
#include "lists/PlayLists.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;

namespace velumo {

class ExplorerPanel;
class ListDialogs;
class ListHost;
class PlayListPanel;
class ScanWorker;

// The menu items of the play lists. The controller owns them (objectName = the name below,
// caption as the user sees it); the window puts them into its menus.
enum class ListAction {
    // SwapListDownMenu (radio group; MiAllList is the collection sub-menu's own item)
    MiMainList,
    MiSecondaryList,
    MiFavourite,
    MiAllList,
    // main menu "列表(&L)"
    MiLoadLstFile,
    MiAddLstFile,
    MiLstSaveAs,
    MiLstAddFile,
    MiLstAddFolder,
    MiLstAddIECache,
    MiClearLst,
    // main menu "控制(&C)"
    MiRandomPlay,
    MiNextFile,
    MiPreviousFile,
    // main menu "工具(&T)"
    MiGetIECacheSwf,
    // the movie's pop-up menu SwfPopMenu
    MiBackPopAddToFav,
    MiBackPopNextFile,
    MiBackPopPreFile,
    // LstPopMenu
    MiLstPopPlay,
    MiLstPopRemove,
    MiLstPopLoadPlt,
    MiLstPopAddPlt,
    MiLstPopAddFile,
    MiLstPopAddFolder,
    MiLstPopAddIECache,
    MiLstPopSaveAs,
    MiLstPopSort,
    MiLstPopSortUp,
    MiLstPopSortDown,
    MiLstPopRandomPlay,
    Count
};

// Owns the four play lists, the list panel PlayListPnl, the browser panel ExplorerPnl, the list
// menus and the background folder walks. TFrmMain creates one, places the two panels, adds the
// actions to its menus and calls the life-cycle steps at the moments they belong to.
class ListController : public QObject {
    Q_OBJECT

public:
    explicit ListController(ListHost& host, QObject* parent = nullptr);
    ~ListController() override;

    PlayLists& lists() { return m_lists; }
    const PlayLists& lists() const { return m_lists; }

    // The panels, created without parent; the window reparents them into its layout.
    PlayListPanel* listPanel() const;
    ExplorerPanel* explorerPanel() const;

    QAction* action(ListAction which) const;
    // SwapListDownMenu for TBtnSwapList: the four lists, the collection as a sub-menu.
    QMenu* swapListDownMenu() const { return m_swapListMenu; }
    QMenu* lstPopMenu() const { return m_lstPopMenu; }
    // Adds the list items of the main menu "列表(&L)" to `menu` (the window owns the menu).
    void populateListMenu(QMenu* menu) const;
    // The three-line hint of TBtnSwapList.
    static QString swapListHint();

    // Test seam: file and folder dialogs (default: QFileDialog).
    void setDialogs(std::unique_ptr<ListDialogs> dialogs);
    // Test seam: how EXE files are recognised as projectors.
    void setProjectorTest(ProjectorTest test);

    // Life cycle, in the window's order: while it is created, at its first showing, at close.
    void formCreate();
    void formShow();
    // Stops background walks (keeping what they found), writes the lists back.
    void formClose();

    // Opening: the open dialog's chosen files go to the first list (AddFileToLst(file, 0) each,
    // then ShowCurLst).
    void addOpenedFiles(const QStringList& files);
    // Command line and hand-off of a movie: the first list becomes current and gets the path,
    // unless `add` is false (a file that could not be opened).
    void addToFirstList(const QString& path, bool add = true);
    // The same for a path that came on a command line: it is added when `file` (the path as
    // opened) exists and the list takes it, both found out off the window's thread.
    void addToFirstListIfThere(const QString& path, const QString& file);
    // A .plt from the command line or a second start becomes the second list.
    void loadSecondList(const QString& fileName);
    // Files dropped on the play area: appended to the first list, the first accepted one opens.
    void dropFilesOnPlayArea(const QStringList& files);
    // Files dropped on PList: appended to the shown list, nothing opens.
    void dropFilesOnList(const QStringList& files);

    // Next and previous file, over PList or, after the browser panel was toggled, FileView.
    void NextFile();
    void PrevFile();
    bool navInExplorer() const { return m_navInExplorer; }
    void setNavInExplorer(bool on) { m_navInExplorer = on; }
    // End of a movie with ForcePlay on: NextFile when the selected row of PList is before its
    // last row. Answers whether it stepped.
    bool continuePlay();
    // Marks MiRandomPlay and MiLstPopRandomPlay from the RandomPlay setting.
    void syncRandomPlayChecks();

    // Switching lists.
    void SwitchToList(int index);
    void SwapList();

    // Commands (handlers of the menu items; also reachable from the window's own controls).
    void MiBackPopAddToFavClick();
    void MiGetIECacheSwfClick();
    void MiLstPopAddIECacheClick();
    void MiClearLstClick();
    void MiLstPopSaveAsClick();
    void MiLstPopAddFileClick();
    void MiLstPopAddFolderClick();
    void LoadLstFromDialog(bool append);
    void PListDblClick();
    void MiLstPopRemoveClick();
    void PLstBtn_UpClick();
    void PLstBtn_DownClick();
    void sortList(bool ascending);
    void toggleRandomPlay();

    // Rebuilds PList from the current list.
    void ShowCurLst();

    // Whether a folder walk is running (tests wait for the end).
    bool isScanning() const;
    // Whether dropped or handed-over files are still being looked at.
    bool checkingFiles() const;

signals:
    // PLstBtn_Close was clicked; the window hides the panel (PLstBtn_CloseClick).
    void closeListPanelRequested();
    // A background walk finished and its results are in the list.
    void scanFinished();

private:
    void stepFile(int (*target)(int selected, int count, bool random, ListRandom& generator));
    void buildActions();
    void buildMenus();
    void rebuildCollectionMenu();
    void checkListItem(int index);
    void applyOutcome(const SwitchOutcome& outcome);
    void showStatus(const Status& status);
    int selectedRow() const;
    void selectRow(int row);
    void DynamicMenuAction(int item);
    void InitLstPopMenu();
    void ExchangeLstItems(int a, int b);
    void startScan(const QString& folder, const QStringList& exts, bool subFolders);
    void takeScanResults();
    void placeInFirstList(const QString& path, bool add);
    // Whether a list takes the file, as a worker thread may ask it.
    FileChecks::Test listTest() const;

    ListHost& m_host;
    PlayLists m_lists;
    ListRandom m_random;
    std::unique_ptr<ListDialogs> m_dialogs;
    QPointer<PlayListPanel> m_listPanel;
    QPointer<ExplorerPanel> m_explorerPanel;
    std::array<QAction*, static_cast<int>(ListAction::Count)> m_actions{};
    QActionGroup* m_listGroup = nullptr;
    QActionGroup* m_collectionGroup = nullptr;
    QMenu* m_swapListMenu = nullptr;
    QMenu* m_allListMenu = nullptr;
    QMenu* m_lstPopMenu = nullptr;
    QList<QAction*> m_collectionActions;
    std::unique_ptr<ScanWorker> m_scanner;
    FileChecks* m_checks = nullptr;
    bool m_navInExplorer = false;
    bool m_secondListLoaded = false; // FormShow once-flags
    bool m_firstListLoaded = false;
};

} // namespace velumo
