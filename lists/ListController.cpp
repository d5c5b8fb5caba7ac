#include "lists/ListController.h"

#include "lists/ExplorerPanel.h"
#include "lists/IECache.h"
#include "lists/ListDialogs.h"
#include "lists/ListFileFormat.h"
#include "lists/ListHost.h"
#include "lists/ListIcons.h"
#include "lists/ListNames.h"
#include "lists/PlayListBox.h"
#include "lists/PlayListPanel.h"
#include "lists/ScanWorker.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace velumo {

namespace {

struct ActionSpec {
    ListAction which;
    const char* name;
    const char* caption;
    bool checkable;
};

// Every list menu item with its component name and caption.
constexpr ActionSpec kActions[] = {
    {ListAction::MiMainList, "MiMainList", "第一列表", true},
    {ListAction::MiSecondaryList, "MiSecondaryList", "第二列表", true},
    {ListAction::MiFavourite, "MiFavourite", "收藏夹", true},
    {ListAction::MiLoadLstFile, "MiLoadLstFile", "从文件加载...", false},
    {ListAction::MiAddLstFile, "MiAddLstFile", "从文件添加...", false},
    {ListAction::MiLstSaveAs, "MiLstSaveAs", "列表另存为...", false},
    {ListAction::MiLstAddFile, "MiLstAddFile", "文件...", false},
    {ListAction::MiLstAddFolder, "MiLstAddFolder", "目录...", false},
    {ListAction::MiLstAddIECache, "MiLstAddIECache", "IE缓存中的SWF文件", false},
    {ListAction::MiClearLst, "MiClearLst", "清空列表", false},
    {ListAction::MiRandomPlay, "MiRandomPlay", "随机播放", true},
    {ListAction::MiNextFile, "MiNextFile", "下一首", false},
    {ListAction::MiPreviousFile, "MiPreviousFile", "上一首", false},
    {ListAction::MiGetIECacheSwf, "MiGetIECacheSwf", "提取IE缓存中的SWF文件", false},
    {ListAction::MiBackPopAddToFav, "MiBackPopAddToFav", "添加到收藏夹", false},
    {ListAction::MiBackPopNextFile, "MiBackPopNextFile", "下一首", false},
    {ListAction::MiBackPopPreFile, "MiBackPopPreFile", "上一首", false},
    {ListAction::MiLstPopPlay, "MiLstPopPlay", "播放", false},
    {ListAction::MiLstPopRemove, "MiLstPopRemove", "移除", false},
    {ListAction::MiLstPopLoadPlt, "MiLstPopLoadPlt", "从列表文件加载...", false},
    {ListAction::MiLstPopAddPlt, "MiLstPopAddPlt", "从列表文件添加...", false},
    {ListAction::MiLstPopAddFile, "MiLstPopAddFile", "添加文件...", false},
    {ListAction::MiLstPopAddFolder, "MiLstPopAddFolder", "添加目录...", false},
    {ListAction::MiLstPopAddIECache, "MiLstPopAddIECache", "添加IE缓存中的SWF文件", false},
    {ListAction::MiLstPopSaveAs, "MiLstPopSaveAs", "另存为...", false},
    {ListAction::MiLstPopSortUp, "MiLstPopSortUp", "升序", false},
    {ListAction::MiLstPopSortDown, "MiLstPopSortDown", "降序", false},
    {ListAction::MiLstPopRandomPlay, "MiLstPopRandomPlay", "随机播放", true},
};

constexpr ListAction kListItems[]
    = {ListAction::MiMainList, ListAction::MiSecondaryList, ListAction::MiFavourite, ListAction::MiAllList};

} // namespace

ListController::ListController(ListHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_dialogs(std::make_unique<ListDialogs>())
    , m_scanner(std::make_unique<ScanWorker>())
    , m_checks(new FileChecks(this))
{
    m_listPanel = new PlayListPanel;
    m_explorerPanel = new ExplorerPanel;
    buildActions();
    buildMenus();

    PlayListBox* box = m_listPanel->list();
    box->setPathOfRow([this](int row) {
        const QStringList& entries = m_lists.current();
        return row >= 0 && row < entries.size() ? entries.at(row) : QString();
    });
    connect(box, &PlayListBox::rowDoubleClicked, this, &ListController::PListDblClick);
    connect(box, &PlayListBox::rowDropped, this, [this](int target) {
        // The two entries trade places; the selection stays where the drag began.
        const int from = selectedRow();
        if (from < 0)
            return;
        ExchangeLstItems(from, target);
        selectRow(from);
    });
    connect(box, &PlayListBox::filesDropped, this, &ListController::dropFilesOnList);
    connect(box, &PlayListBox::popupRequested, this, [this](const QPoint& where) { m_lstPopMenu->popup(where); });

    connect(m_listPanel, &PlayListPanel::closeClicked, this, &ListController::closeListPanelRequested);
    connect(m_listPanel, &PlayListPanel::upClicked, this, &ListController::PLstBtn_UpClick);
    connect(m_listPanel, &PlayListPanel::downClicked, this, &ListController::PLstBtn_DownClick);
    connect(m_listPanel, &PlayListPanel::removeClicked, this, &ListController::MiLstPopRemoveClick);
    connect(m_listPanel, &PlayListPanel::saveAsClicked, this, &ListController::MiLstPopSaveAsClick);

    connect(
        m_explorerPanel, &ExplorerPanel::playRequested, this, [this](const QString& path) { m_host.openFile(path); });
    connect(m_scanner.get(), &ScanWorker::foundMore, this, &ListController::takeScanResults);
}

ListController::~ListController()
{
    m_scanner->stop();
    // Panels and menus the window did not adopt are still ours.
    if (m_listPanel && !m_listPanel->parent())
        delete m_listPanel.data();
    if (m_explorerPanel && !m_explorerPanel->parent())
        delete m_explorerPanel.data();
    for (QMenu* menu : {m_lstPopMenu, m_swapListMenu}) {
        if (menu && !menu->parent())
            delete menu;
    }
}

PlayListPanel* ListController::listPanel() const
{
    return m_listPanel;
}

ExplorerPanel* ListController::explorerPanel() const
{
    return m_explorerPanel;
}

QAction* ListController::action(ListAction which) const
{
    return m_actions.at(static_cast<std::size_t>(which));
}

QString ListController::swapListHint()
{
    return QStringLiteral("切换列表\r第一列表：显示打开的SWF、FLV、EXE文件\r第二列表：载入打开的PLT播放列表文件");
}

void ListController::setDialogs(std::unique_ptr<ListDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void ListController::setProjectorTest(ProjectorTest test)
{
    m_lists.setProjectorTest(test);
    m_explorerPanel->setProjectorTest(std::move(test));
}

void ListController::buildActions()
{
    for (const ActionSpec& spec : kActions) {
        auto* item = new QAction(QString::fromUtf8(spec.caption), this);
        item->setObjectName(QLatin1String(spec.name));
        item->setCheckable(spec.checkable);
        m_actions.at(static_cast<std::size_t>(spec.which)) = item;
    }
    auto on = [this](ListAction which, auto handler) { connect(action(which), &QAction::triggered, this, handler); };
    on(ListAction::MiMainList, [this] { SwitchToList(PlayLists::MainList); });
    on(ListAction::MiSecondaryList, [this] { SwitchToList(PlayLists::SecondList); });
    on(ListAction::MiFavourite, [this] { SwitchToList(PlayLists::Favourites); });
    on(ListAction::MiLoadLstFile, [this] { LoadLstFromDialog(false); });
    on(ListAction::MiLstPopLoadPlt, [this] { LoadLstFromDialog(false); });
    on(ListAction::MiAddLstFile, [this] { LoadLstFromDialog(true); });
    on(ListAction::MiLstPopAddPlt, [this] { LoadLstFromDialog(true); });
    on(ListAction::MiLstSaveAs, &ListController::MiLstPopSaveAsClick);
    on(ListAction::MiLstPopSaveAs, &ListController::MiLstPopSaveAsClick);
    on(ListAction::MiLstAddFile, &ListController::MiLstPopAddFileClick);
    on(ListAction::MiLstPopAddFile, &ListController::MiLstPopAddFileClick);
    on(ListAction::MiLstAddFolder, &ListController::MiLstPopAddFolderClick);
    on(ListAction::MiLstPopAddFolder, &ListController::MiLstPopAddFolderClick);
    on(ListAction::MiLstAddIECache, &ListController::MiLstPopAddIECacheClick);
    on(ListAction::MiLstPopAddIECache, &ListController::MiLstPopAddIECacheClick);
    on(ListAction::MiClearLst, &ListController::MiClearLstClick);
    on(ListAction::MiRandomPlay, &ListController::toggleRandomPlay);
    on(ListAction::MiLstPopRandomPlay, &ListController::toggleRandomPlay);
    on(ListAction::MiNextFile, &ListController::NextFile);
    on(ListAction::MiBackPopNextFile, &ListController::NextFile);
    on(ListAction::MiPreviousFile, &ListController::PrevFile);
    on(ListAction::MiBackPopPreFile, &ListController::PrevFile);
    on(ListAction::MiGetIECacheSwf, &ListController::MiGetIECacheSwfClick);
    on(ListAction::MiBackPopAddToFav, &ListController::MiBackPopAddToFavClick);
    on(ListAction::MiLstPopPlay, &ListController::PListDblClick);
    on(ListAction::MiLstPopRemove, &ListController::MiLstPopRemoveClick);
    on(ListAction::MiLstPopSortUp, [this] { sortList(true); });
    on(ListAction::MiLstPopSortDown, [this] { sortList(false); });
}

void ListController::buildMenus()
{
    auto* window = qobject_cast<QWidget*>(parent());

    m_swapListMenu = new QMenu(window);
    m_swapListMenu->setObjectName(QStringLiteral("SwapListDownMenu"));
    m_allListMenu = new QMenu(QStringLiteral("列表集合"), m_swapListMenu);
    m_allListMenu->setObjectName(QStringLiteral("MiAllList"));
    QAction* allList = m_allListMenu->menuAction();
    allList->setObjectName(QStringLiteral("MiAllList"));
    allList->setCheckable(true);
    connect(allList, &QAction::toggled, this, [allList](bool on) { allList->setIcon(on ? checkMarkIcon() : QIcon()); });
    m_actions.at(static_cast<std::size_t>(ListAction::MiAllList)) = allList;

    m_listGroup = new QActionGroup(this);
    m_listGroup->setExclusive(true);
    for (ListAction which : kListItems) {
        m_listGroup->addAction(action(which));
        m_swapListMenu->addAction(action(which));
    }
    m_collectionGroup = new QActionGroup(this);
    m_collectionGroup->setExclusive(true);

    m_lstPopMenu = new QMenu(window);
    m_lstPopMenu->setObjectName(QStringLiteral("LstPopMenu"));
    m_lstPopMenu->addAction(action(ListAction::MiLstPopPlay));
    m_lstPopMenu->addAction(action(ListAction::MiLstPopRemove));
    QMenu* modify = m_lstPopMenu->addMenu(QStringLiteral("修改"));
    modify->setObjectName(QStringLiteral("MiLstPopModify"));
    modify->addAction(action(ListAction::MiLstPopLoadPlt));
    modify->addAction(action(ListAction::MiLstPopAddPlt));
    modify->addSeparator();
    modify->addAction(action(ListAction::MiLstPopAddFile));
    modify->addAction(action(ListAction::MiLstPopAddFolder));
    modify->addAction(action(ListAction::MiLstPopAddIECache));
    m_lstPopMenu->addAction(action(ListAction::MiLstPopSaveAs));
    QMenu* sort = m_lstPopMenu->addMenu(QStringLiteral("排序"));
    sort->setObjectName(QStringLiteral("MiLstPopSort"));
    sort->menuAction()->setObjectName(QStringLiteral("MiLstPopSort"));
    sort->addAction(action(ListAction::MiLstPopSortUp));
    sort->addAction(action(ListAction::MiLstPopSortDown));
    m_actions.at(static_cast<std::size_t>(ListAction::MiLstPopSort)) = sort->menuAction();
    m_lstPopMenu->addSeparator();
    m_lstPopMenu->addAction(action(ListAction::MiLstPopRandomPlay));
    connect(m_lstPopMenu, &QMenu::aboutToShow, this, &ListController::InitLstPopMenu);

    rebuildCollectionMenu();
    checkListItem(PlayLists::MainList);
}

void ListController::populateListMenu(QMenu* menu) const
{
    menu->addAction(action(ListAction::MiLoadLstFile));
    menu->addAction(action(ListAction::MiAddLstFile));
    menu->addAction(action(ListAction::MiLstSaveAs));
    QMenu* add = menu->addMenu(QStringLiteral("添加"));
    add->setObjectName(QStringLiteral("MiLstAdd"));
    add->addAction(action(ListAction::MiLstAddFile));
    add->addAction(action(ListAction::MiLstAddFolder));
    add->addAction(action(ListAction::MiLstAddIECache));
    menu->addSeparator();
    menu->addAction(action(ListAction::MiClearLst));
}

void ListController::rebuildCollectionMenu()
{
    for (QAction* item : m_collectionActions) {
        m_collectionGroup->removeAction(item);
        delete item;
    }
    m_collectionActions.clear();
    const auto& items = m_lists.collection();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = new QAction(items[i].caption, this);
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == m_lists.checkedCollectionItem());
        m_collectionGroup->addAction(item);
        m_allListMenu->addAction(item);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] { DynamicMenuAction(index); });
        m_collectionActions.append(item);
    }
    action(ListAction::MiAllList)->setEnabled(m_lists.collectionEnabled());
}

void ListController::checkListItem(int index)
{
    action(kListItems[index])->setChecked(true);
    const int checked = m_lists.checkedCollectionItem();
    for (int i = 0; i < m_collectionActions.size(); ++i)
        m_collectionActions.at(i)->setChecked(i == checked);
}

void ListController::showStatus(const Status& status)
{
    if (!status.ok())
        m_host.showError(QString::fromStdString(status.error().message));
}

void ListController::applyOutcome(const SwitchOutcome& outcome)
{
    if (outcome.shown) {
        ShowCurLst();
        selectRow(outcome.selectRow);
    }
    // A failed step leaves the check marks where the current list is.
    checkListItem(m_lists.curList());
    showStatus(outcome.status);
}

void ListController::ShowCurLst()
{
    PlayListBox* box = m_listPanel->list();
    box->setUpdatesEnabled(false);
    box->clear();
    QStringList names;
    const QStringList& entries = m_lists.current();
    names.reserve(entries.size());
    for (const QString& entry : entries)
        names.append(listDisplayName(entry));
    box->addItems(names);
    box->setUpdatesEnabled(true);
}

int ListController::selectedRow() const
{
    return m_listPanel->list()->selectedRow();
}

void ListController::selectRow(int row)
{
    m_listPanel->list()->selectRow(row);
}

void ListController::formCreate()
{
    m_lists.setApplicationFolder(m_host.applicationFolder());
    m_lists.setListFile(m_host.listFile());
    const std::vector<Error> errors = m_lists.formCreate();
    rebuildCollectionMenu();
    checkListItem(PlayLists::MainList);
    ShowCurLst();
    m_explorerPanel->RemoveShellNodes();
    syncRandomPlayChecks();
    for (const Error& error : errors)
        m_host.showError(QString::fromStdString(error.message));
}

void ListController::formShow()
{
    if (m_secondListLoaded && m_firstListLoaded)
        return;
    m_lists.setListFile(m_host.listFile());
    const int row = selectedRow();
    const std::vector<Error> errors = m_lists.formShow(m_secondListLoaded, m_firstListLoaded);
    ShowCurLst();
    selectRow(row);
    for (const Error& error : errors)
        m_host.showError(QString::fromStdString(error.message));
}

void ListController::formClose()
{
    // What a walk found so far stays in its list.
    m_scanner->stop();
    takeScanResults();
    const std::vector<Error> errors = m_lists.formClose();
    for (const Error& error : errors)
        m_host.showError(QString::fromStdString(error.message));
}

void ListController::addOpenedFiles(const QStringList& files)
{
    int accepted = 0;
    for (const QString& file : files)
        if (m_lists.addFileToLst(file, PlayLists::MainList))
            ++accepted;
    ShowCurLst();
    // The first chosen file is the one that plays: its row is highlighted when the list shows.
    if (accepted > 0 && m_lists.curList() == PlayLists::MainList)
        selectRow(static_cast<int>(m_lists.list(PlayLists::MainList).size()) - accepted);
}

void ListController::addToFirstList(const QString& path, bool add)
{
    placeInFirstList(path, add && m_lists.accepts(path));
}

void ListController::addToFirstListIfThere(const QString& path, const QString& file)
{
    const FileChecks::Test takes = listTest();
    m_checks->check(
        {path}, [takes, file](const QString& entry) { return QFileInfo::exists(file) && takes(entry); },
        [this, path](const QStringList& accepted) {
            // An executable that is no projector came from a start without arguments: it
            // leaves the lists alone.
            if (!accepted.isEmpty() || upperFileExt(path) != QLatin1String(".EXE"))
                placeInFirstList(path, !accepted.isEmpty());
        });
}

void ListController::placeInFirstList(const QString& path, bool add)
{
    const Status saved = m_lists.makeFirstListCurrent();
    checkListItem(PlayLists::MainList);
    if (add)
        m_lists.list(PlayLists::MainList).append(path);
    ShowCurLst();
    // The handed-over file plays: its row is the highlighted one.
    if (add)
        selectRow(static_cast<int>(m_lists.list(PlayLists::MainList).size()) - 1);
    showStatus(saved);
}

FileChecks::Test ListController::listTest() const
{
    return [projector = m_lists.projectorTest()](const QString& path) { return acceptsListFile(path, projector); };
}

void ListController::loadSecondList(const QString& fileName)
{
    const SwitchOutcome outcome = m_lists.loadSecondList(fileName);
    m_host.setListFile(m_lists.listFile());
    applyOutcome(outcome);
}

void ListController::dropFilesOnPlayArea(const QStringList& files)
{
    m_checks->check(files, listTest(), [this](const QStringList& accepted) {
        QStringList& first = m_lists.list(PlayLists::MainList);
        first.append(accepted);
        const int row = static_cast<int>(first.size()) - static_cast<int>(accepted.size());
        m_lists.setLstItemIndex(PlayLists::MainList, row);
        ShowCurLst();
        if (!accepted.isEmpty()) {
            // The rows exist only after the refill, so the opened row is selected after it.
            if (m_lists.curList() == PlayLists::MainList)
                selectRow(row);
            m_host.openFile(first.at(row));
        }
    });
}

void ListController::dropFilesOnList(const QStringList& files)
{
    // The list shown at the drop gets the files, even if another is shown by the answer.
    const int target = m_lists.curList();
    m_checks->check(files, listTest(), [this, target](const QStringList& accepted) {
        m_lists.list(target).append(accepted);
        ShowCurLst();
    });
}

bool ListController::checkingFiles() const
{
    return m_checks->busy();
}

void ListController::NextFile()
{
    stepFile(nextFileTarget);
}

void ListController::PrevFile()
{
    stepFile(prevFileTarget);
}

// Next and previous file follow the browser's file view after it was toggled, the list otherwise.
void ListController::stepFile(int (*target)(int selected, int count, bool random, ListRandom& generator))
{
    if (m_navInExplorer) {
        const int count = m_explorerPanel->fileCount();
        if (count == 0)
            return;
        const int row = target(m_explorerPanel->selectedIndex(), count, m_host.randomPlay(), m_random);
        m_explorerPanel->selectIndex(row);
        m_host.openFile(m_explorerPanel->FileViewItemPath(row));
        return;
    }
    const int count = m_listPanel->list()->count();
    if (count == 0)
        return;
    const int row = target(selectedRow(), count, m_host.randomPlay(), m_random);
    selectRow(row);
    m_host.openFile(m_lists.current().at(row));
}

bool ListController::continuePlay()
{
    if (!m_host.forcePlay())
        return false;
    if (selectedRow() >= m_listPanel->list()->count() - 1)
        return false;
    NextFile();
    return true;
}

void ListController::syncRandomPlayChecks()
{
    const bool on = m_host.randomPlay();
    action(ListAction::MiRandomPlay)->setChecked(on);
    action(ListAction::MiLstPopRandomPlay)->setChecked(on);
}

void ListController::toggleRandomPlay()
{
    m_host.setRandomPlay(!m_host.randomPlay());
    syncRandomPlayChecks();
}

void ListController::SwitchToList(int index)
{
    if (index < 0 || index >= PlayLists::ListCount)
        return;
    applyOutcome(m_lists.switchToList(index, selectedRow()));
}

void ListController::SwapList()
{
    applyOutcome(m_lists.swapList(selectedRow()));
}

void ListController::DynamicMenuAction(int item)
{
    applyOutcome(m_lists.dynamicMenuAction(item, selectedRow()));
}

void ListController::MiBackPopAddToFavClick()
{
    const QString file = m_host.currentFile();
    if (file.isEmpty())
        return;
    if (m_lists.addFileToLst(file, PlayLists::Favourites) && m_lists.curList() == PlayLists::Favourites)
        m_listPanel->list()->addItem(listDisplayName(file));
}

void ListController::MiGetIECacheSwfClick()
{
    const QString destination
        = m_dialogs->folder(m_host.hostWidget(), QStringLiteral("请选择目的文件夹用以把搜索到的SWF文件拷贝到其中:"));
    if (destination.isEmpty())
        return;
    const QString cache = GetIECachePath();
    if (cache.isEmpty() || !QFileInfo(cache).isDir())
        return;
    ScanWorker::Job job;
    job.kind = ScanWorker::Job::Kind::CopySwf;
    job.folder = cache;
    job.destination = destination;
    m_scanner->enqueue(std::move(job));
}

void ListController::MiLstPopAddIECacheClick()
{
    QString cache = GetIECachePath();
    if (cache.isEmpty() || !QFileInfo(cache).isDir())
        return;
    if (cache.size() > 1 && cache.endsWith(QLatin1Char('/')))
        cache.chop(1);
    // Sub-folders always, whatever SearchSubFolder says.
    startScan(cache, {QStringLiteral(".SWF")}, true);
}

void ListController::MiClearLstClick()
{
    if (m_listPanel->list()->count() == 0)
        return;
    if (!m_host.askOkCancel(QStringLiteral("确定要清空列表吗?"), QStringLiteral("提示")))
        return;
    m_listPanel->list()->clear();
    m_lists.clearCurrent();
}

void ListController::MiLstPopSaveAsClick()
{
    if (m_listPanel->list()->count() == 0)
        return;
    QString name = m_dialogs->saveFile(m_host.hostWidget(), listFileFilter());
    if (name.isEmpty())
        return;
    if (!name.toUpper().endsWith(QLatin1String(".PLT")))
        name += QStringLiteral(".plt");
    showStatus(m_lists.saveLstFile(m_lists.curList(), name));
}

void ListController::MiLstPopAddFileClick()
{
    const QStringList files = m_dialogs->openFiles(m_host.hostWidget(), playableFilesFilter(), true);
    // Chosen files go in as they are, without the file filter.
    for (const QString& file : files) {
        if (!isListableEntry(file))
            continue; // a name with a line break cannot be kept in a list file
        m_lists.current().append(file);
        m_listPanel->list()->addItem(listDisplayName(file));
    }
}

void ListController::MiLstPopAddFolderClick()
{
    const QString folder = m_dialogs->folder(m_host.hostWidget(), QStringLiteral("请选择文件夹:"));
    if (folder.isEmpty())
        return;
    startScan(
        folder, {QStringLiteral(".SWF"), QStringLiteral(".FLV"), QStringLiteral(".EXE")}, m_host.searchSubFolder());
}

void ListController::LoadLstFromDialog(bool append)
{
    const QStringList chosen = m_dialogs->openFiles(m_host.hostWidget(), listFileFilter(), false);
    if (!chosen.isEmpty()) {
        const Status status = m_lists.loadLstFromFile(chosen.first(), append);
        if (m_lists.curList() == PlayLists::SecondList)
            m_host.setListFile(m_lists.listFile());
        ShowCurLst();
        showStatus(status);
        return;
    }
    ShowCurLst();
}

void ListController::PListDblClick()
{
    const int row = selectedRow();
    if (row >= 0 && row < m_lists.current().size())
        m_host.openFile(m_lists.current().at(row));
}

void ListController::MiLstPopRemoveClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    delete m_listPanel->list()->takeItem(row);
    m_lists.removeAt(row);
    selectRow(-1);
}

void ListController::ExchangeLstItems(int a, int b)
{
    PlayListBox* box = m_listPanel->list();
    if (a < 0 || b < 0 || a >= box->count() || b >= box->count() || a == b)
        return;
    m_lists.exchange(a, b);
    const QString textA = box->item(a)->text();
    box->item(a)->setText(box->item(b)->text());
    box->item(b)->setText(textA);
}

void ListController::PLstBtn_UpClick()
{
    const int row = selectedRow();
    if (row < 1)
        return;
    ExchangeLstItems(row, row - 1);
    selectRow(row - 1);
}

void ListController::PLstBtn_DownClick()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_listPanel->list()->count() - 1)
        return;
    ExchangeLstItems(row, row + 1);
    selectRow(row + 1);
}

void ListController::sortList(bool ascending)
{
    const int row = selectedRow();
    m_lists.sortCurrent(ascending);
    ShowCurLst();
    selectRow(row);
}

void ListController::InitLstPopMenu()
{
    const bool rows = m_listPanel->list()->count() > 0;
    for (ListAction which :
        {ListAction::MiLstPopPlay, ListAction::MiLstPopRemove, ListAction::MiLstPopSaveAs, ListAction::MiLstPopSort})
        action(which)->setEnabled(rows);
}

void ListController::startScan(const QString& folder, const QStringList& exts, bool subFolders)
{
    ScanWorker::Job job;
    job.kind = ScanWorker::Job::Kind::AddToList;
    job.folder = folder;
    job.upperExts = exts;
    job.subFolders = subFolders;
    job.isProjector = m_lists.projectorTest();
    m_scanner->enqueue(std::move(job));
}

bool ListController::isScanning() const
{
    return m_scanner->busy();
}

void ListController::takeScanResults()
{
    const std::vector<ScanWorker::Item> items = m_scanner->takeItems();
    QStringList rows;
    auto flushRows = [&] {
        if (!rows.isEmpty())
            m_listPanel->list()->addItems(rows);
        rows.clear();
    };
    for (const ScanWorker::Item& item : items) {
        if (!item.jobDone) {
            if (!isListableEntry(item.path))
                continue; // a name with a line break cannot be kept in a list file
            // Into whichever list is current when the file arrives; PList stays its mirror.
            m_lists.current().append(item.path);
            rows.append(listDisplayName(item.path));
            continue;
        }
        flushRows();
        if (item.kind == ScanWorker::Job::Kind::AddToList)
            ShowCurLst();
        emit scanFinished();
    }
    flushRows();
}

} // namespace velumo
