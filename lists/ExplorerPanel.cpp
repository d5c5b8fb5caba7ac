#include "lists/ExplorerPanel.h"

#include "lists/ListIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QThreadPool>
#include <QTreeView>

#include <algorithm>

namespace velumo {

namespace {

constexpr int PathRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;

} // namespace

std::vector<FileViewEntry> listFlashFiles(const QString& folder, const ProjectorTest& isProjector)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QFileInfoList files
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    std::vector<FileViewEntry> swf;
    std::vector<FileViewEntry> flv;
    std::vector<FileViewEntry> exe;
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        const QString ext = upperFileExt(name);
        const QString caption = listDisplayName(name);
        if (ext == QLatin1String(".SWF"))
            swf.push_back({caption, ImageSwf, file.filePath()});
        else if (ext == QLatin1String(".FLV"))
            flv.push_back({caption, ImageFlv, file.filePath()});
        else if (ext == QLatin1String(".EXE")
            && (isProjector ? isProjector(file.filePath()) : isProjectorPath(file.filePath())))
            exe.push_back({caption, ImageProjector, file.filePath()});
    }
    std::vector<FileViewEntry> all = std::move(swf);
    all.insert(all.end(), flv.begin(), flv.end());
    all.insert(all.end(), exe.begin(), exe.end());
    return all;
}

ExplorerPanel::ExplorerPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorerPnl"));
    resize(width(), 150);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("FolderViewSpt"));
    m_splitter->setHandleWidth(2);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The tree is not refreshed by itself.
    m_model->setOption(QFileSystemModel::DontWatchForChanges, true);
    m_model->setReadOnly(true);
    m_model->setRootPath(QStringLiteral("/"));

    m_folderView = new QTreeView(m_splitter);
    m_folderView->setObjectName(QStringLiteral("FolderView"));
    m_folderView->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folderView->hideColumn(column);
    m_folderView->header()->hide();
    m_folderView->setIndentation(19);
    m_folderView->setRootIsDecorated(false);
    // The right button selects the folder under the pointer.
    m_folderView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_folderView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_folderView->indexAt(pos);
        if (index.isValid())
            m_folderView->setCurrentIndex(index);
    });
    m_folderView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_folderView->setSelectionMode(QAbstractItemView::SingleSelection);

    m_fileView = new QListWidget(m_splitter);
    m_fileView->setObjectName(QStringLiteral("FileView"));
    m_fileView->setViewMode(QListView::IconMode);
    m_fileView->setIconSize(QSize(16, 16));
    m_fileView->setResizeMode(QListView::Adjust);
    m_fileView->setMovement(QListView::Static);
    m_fileView->setWrapping(true);
    m_fileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileView->setSelectionMode(QAbstractItemView::SingleSelection);

    m_splitter->addWidget(m_folderView);
    m_splitter->addWidget(m_fileView);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 400});

    connect(m_folderView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FolderViewChange(); });
    connect(m_folderView, &QTreeView::clicked, this, [this] { FolderViewClick(); });
    connect(m_fileView, &QListWidget::itemDoubleClicked, this, [this] {
        const QString path = SelFileViewPath();
        if (!path.isEmpty())
            emit playRequested(path);
    });

    revealStartFolders();
}

ExplorerPanel::~ExplorerPanel()
{
    ++m_generation;
}

void ExplorerPanel::revealStartFolders()
{
    // The whole file system hangs below "/"; the home folder and the places where drives are
    // mounted are opened up so that they are one click away, and the tree starts at home.
    const QString home = QDir::homePath();
    QStringList places{home};
    const QString user = qEnvironmentVariable("USER");
    for (const QString& media : {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
             QStringLiteral("/media"), QStringLiteral("/mnt")}) {
        if (QFileInfo(media).isDir() && !places.contains(media))
            places.append(media);
    }
    for (const QString& place : places) {
        QModelIndex index = m_model->index(place);
        if (place != home)
            m_folderView->expand(index);
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            m_folderView->expand(up);
    }
    // Folders are listed in the background, and folders listed above home push it down: the
    // tree keeps home in view as they arrive, until the user moves the tree or picks a folder.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &ExplorerPanel::goHome);
    // Listed folders are sorted a moment later, which moves the rows again.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ExplorerPanel::goHome, Qt::QueuedConnection);
    connect(m_folderView->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &ExplorerPanel::stopGoingHome);
    connect(m_folderView, &QAbstractItemView::pressed, this, &ExplorerPanel::stopGoingHome);
    for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(m_folderView, signal, this, [this] {
            if (m_folderView->underMouse() || m_folderView->hasFocus())
                stopGoingHome();
        });
    connect(m_folderView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (m_folderView->hasFocus())
            stopGoingHome();
    });
}

void ExplorerPanel::goHome()
{
    if (m_startRevealed || !isVisible())
        return;
    const QModelIndex index = m_model->index(QDir::homePath());
    if (!index.isValid())
        return;
    m_goingHome = true;
    if (!m_folderView->currentIndex().isValid())
        m_folderView->setCurrentIndex(index);
    // The view lays out newly listed rows later; scrolling before that stops short of home.
    m_folderView->doItemsLayout();
    m_folderView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_goingHome = false;
}

void ExplorerPanel::stopGoingHome()
{
    // Only the user's own moves count; the tree has the focus at start-up.
    if (!m_goingHome)
        m_startRevealed = true;
}

void ExplorerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QMetaObject::invokeMethod(this, &ExplorerPanel::goHome, Qt::QueuedConnection);
}

void ExplorerPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing opens at home; later showings keep where the user was.
    QMetaObject::invokeMethod(this, &ExplorerPanel::goHome, Qt::QueuedConnection);
}

void ExplorerPanel::FolderViewChange()
{
    const QModelIndex index = m_folderView->currentIndex();
    showFolder(index.isValid() ? m_model->filePath(index) : QString());
}

void ExplorerPanel::showFolder(const QString& folder)
{
    m_folder = folder;
    m_fileView->clear();
    const quint64 generation = ++m_generation;
    QPointer<ExplorerPanel> self(this);
    const ProjectorTest test = m_isProjector;
    QThreadPool::globalInstance()->start([self, folder, test, generation] {
        std::vector<FileViewEntry> entries = listFlashFiles(folder, test);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, entries = std::move(entries), generation] {
                if (self)
                    self->fill(entries, generation);
            },
            Qt::QueuedConnection);
    });
}

void ExplorerPanel::fill(const std::vector<FileViewEntry>& entries, quint64 generation)
{
    if (generation != m_generation)
        return;
    m_fileView->setUpdatesEnabled(false);
    m_fileView->clear();
    const QList<QIcon>& images = fileViewImages();
    for (const FileViewEntry& entry : entries) {
        auto* item = new QListWidgetItem(images.at(entry.image), entry.caption);
        item->setData(PathRole, entry.path);
        item->setData(ImageRole, entry.image);
        item->setToolTip(entry.path);
        m_fileView->addItem(item);
    }
    m_fileView->setUpdatesEnabled(true);
    emit fileViewFilled();
}

int ExplorerPanel::fileCount() const
{
    return m_fileView->count();
}

int ExplorerPanel::selectedIndex() const
{
    const QList<QListWidgetItem*> items = m_fileView->selectedItems();
    return items.isEmpty() ? -1 : m_fileView->row(items.first());
}

void ExplorerPanel::selectIndex(int index)
{
    if (index < 0 || index >= m_fileView->count()) {
        m_fileView->clearSelection();
        return;
    }
    m_fileView->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_fileView->scrollToItem(m_fileView->item(index));
}

QString ExplorerPanel::FileViewItemPath(int index) const
{
    const QListWidgetItem* item = m_fileView->item(index);
    return item ? item->data(PathRole).toString() : QString();
}

QString ExplorerPanel::SelFileViewPath() const
{
    const int index = selectedIndex();
    return index < 0 ? QString() : FileViewItemPath(index);
}

int ExplorerPanel::imageIndex(int index) const
{
    const QListWidgetItem* item = m_fileView->item(index);
    return item ? item->data(ImageRole).toInt() : -1;
}

int ExplorerPanel::removeNodesNamed(const QStringList& texts)
{
    // Only the tree's top level can hold desktop-shell nodes; folders deeper down keep any name.
    int removed = 0;
    const QModelIndex root = m_folderView->rootIndex();
    for (int row = m_model->rowCount(root) - 1; row >= 0; --row) {
        const QModelIndex node = m_model->index(row, 0, root);
        if (texts.contains(node.data().toString()) && !m_folderView->isRowHidden(row, root)) {
            m_folderView->setRowHidden(row, root, true);
            ++removed;
        }
    }
    return removed;
}

void ExplorerPanel::RemoveShellNodes()
{
    removeNodesNamed({QStringLiteral("回收站"), QStringLiteral("网上邻居")});
}

void ExplorerPanel::FolderViewClick()
{
    if (m_ctrlPanelRemoved)
        return;
    const QModelIndex root = m_folderView->rootIndex();
    for (int row = m_model->rowCount(root) - 1; row >= 0; --row) {
        const QModelIndex node = m_model->index(row, 0, root);
        if (node.data().toString() != QLatin1String("我的电脑"))
            continue;
        for (int child = m_model->rowCount(node) - 1; child >= 0; --child) {
            if (m_model->index(child, 0, node).data().toString() == QLatin1String("控制面板")) {
                m_folderView->setRowHidden(child, node, true);
                m_ctrlPanelRemoved = true;
                return;
            }
        }
    }
}

} // namespace velumo
