#pragma once

#include "lists/ListNames.h"

#include <QString>
#include <QWidget>

#include <vector>

class QFileSystemModel;
class QListWidget;
class QSplitter;
class QTreeView;

namespace velumo {

// One item of the browser's file view.
struct FileViewEntry {
    QString caption; // the file name without extension
    int image = 0; // FileViewImage
    QString path; // the real file, as the file system spells it
};

// The three kinds of a folder in the order SWF, FLV, projector EXE, each sorted by name; the
// extensions match without regard to case. EXE files are opened to test for a projector, so
// this runs off the user-interface thread.
std::vector<FileViewEntry> listFlashFiles(const QString& folder, const ProjectorTest& isProjector);

// ExplorerPnl: the folder tree FolderView and the file view FileView, split by FolderViewSpt.
class ExplorerPanel : public QWidget {
    Q_OBJECT

public:
    explicit ExplorerPanel(QWidget* parent = nullptr);
    ~ExplorerPanel() override;

    void setProjectorTest(ProjectorTest test) { m_isProjector = std::move(test); }

    QTreeView* folderView() const { return m_folderView; }
    QListWidget* fileView() const { return m_fileView; }

    // FolderViewChange for a folder path (also what selecting it in the tree does).
    void showFolder(const QString& folder);
    // The folder shown in the file view.
    const QString& shownFolder() const { return m_folder; }

    int fileCount() const;
    int selectedIndex() const;
    void selectIndex(int index);
    // FileViewItemPath and SelFileViewPath.
    QString FileViewItemPath(int index) const;
    QString SelFileViewPath() const;
    int imageIndex(int index) const;

    // Tidies the tree of desktop-shell nodes; no Linux tree has them, so it finds nothing.
    void RemoveShellNodes();
    // Whether the control-panel node has been taken out (never on Linux).
    bool ctrlPanelRemoved() const { return m_ctrlPanelRemoved; }

signals:
    // FileViewDblClick: the item's path is to be played.
    void playRequested(const QString& path);
    // The file view holds the listing of shownFolder().
    void fileViewFilled();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void goHome();
    void stopGoingHome();
    void FolderViewChange();
    void FolderViewClick();
    void fill(const std::vector<FileViewEntry>& entries, quint64 generation);
    void revealStartFolders();
    int removeNodesNamed(const QStringList& texts);

    QSplitter* m_splitter = nullptr;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_folderView = nullptr;
    QListWidget* m_fileView = nullptr;
    ProjectorTest m_isProjector;
    QString m_folder;
    quint64 m_generation = 0; // a newer folder change makes older listings stale
    bool m_ctrlPanelRemoved = false;
    bool m_startRevealed = false; // the user has moved the tree: home is no longer followed
    bool m_goingHome = false;
};

} // namespace velumo
