#pragma once

#include "common/Result.h"
#include "lists/ListNames.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace velumo {

// What a switch asks of the list panel.
struct SwitchOutcome {
    Status status; // an error to show; the command ended where it failed
    bool shown = false; // the shown list was rebuilt: refill PList and select `selectRow`
    int selectRow = -1; // -1 or a row past the end selects nothing
};

// The four play lists and their backing files, without any widget. The list panel mirrors
// list(curList()) row for row; callers pass its selected row where a step needs it.
class PlayLists {
public:
    enum Index { MainList = 0, SecondList = 1, Favourites = 2, Collection = 3 };
    static constexpr int ListCount = 4;

    struct CollectionItem {
        QString caption; // the file name without extension
        QString path; // the real file in the "PlayList" folder
    };

    explicit PlayLists(QString applicationFolder = {}, ProjectorTest isProjector = {});

    void setApplicationFolder(const QString& folder) { m_appFolder = folder; }
    const QString& applicationFolder() const { return m_appFolder; }
    void setProjectorTest(ProjectorTest test) { m_isProjector = std::move(test); }
    const ProjectorTest& projectorTest() const { return m_isProjector; }

    // FLists
    QStringList& list(int index) { return m_lists.at(static_cast<std::size_t>(index)); }
    const QStringList& list(int index) const { return m_lists.at(static_cast<std::size_t>(index)); }
    QStringList& current() { return list(m_curList); }
    const QStringList& current() const { return list(m_curList); }
    // FCurList
    int curList() const { return m_curList; }
    // LstItemIndex
    int lstItemIndex(int index) const { return m_lstItemIndex.at(static_cast<std::size_t>(index)); }
    void setLstItemIndex(int index, int row) { m_lstItemIndex.at(static_cast<std::size_t>(index)) = row; }
    // ListFile: the second list's backing file (a setting of the window).
    const QString& listFile() const { return m_listFile; }
    void setListFile(const QString& path) { m_listFile = path; }
    // AllListFile: the chosen file of the list collection.
    const QString& allListFile() const { return m_allListFile; }

    // The list collection menu, as LoadAllListMenu found it.
    const std::vector<CollectionItem>& collection() const { return m_collection; }
    int checkedCollectionItem() const { return m_checkedCollection; }
    bool collectionEnabled() const { return !m_collection.empty(); }

    QString favouritesFile() const { return m_appFolder + QStringLiteral("fav.plt"); }
    QString firstListFile() const { return m_appFolder + QStringLiteral("mlst.plt"); }
    QString collectionFolder() const { return m_appFolder + QStringLiteral("PlayList/"); }

    // AddFileToLst: appends when the file passes the filter; answers whether it did.
    bool addFileToLst(const QString& fileName, int listIndex);
    bool accepts(const QString& fileName) const;
    // LoadLstFile: a file that cannot be read leaves the list unchanged.
    Status loadLstFile(const QString& fileName, int listIndex, bool append);
    // SaveLstFile: writes only when the name, trimmed, is longer than 6 characters.
    Status saveLstFile(int listIndex, const QString& fileName) const;
    // SaveCurLst: the current list back to its backing file (the first list has none).
    Status saveCurLst() const;

    // SwitchToList(N), SwapList, DynamicMenuAction; `selectedRow` is PList's selection.
    SwitchOutcome switchToList(int index, int selectedRow);
    SwitchOutcome swapList(int selectedRow);
    SwitchOutcome dynamicMenuAction(int item, int selectedRow);
    // LoadAllListMenu: the "PlayList" folder's .plt files; the first one is loaded into list 3.
    Status loadAllListMenu();
    // LoadSecondList: the file becomes ListFile and the shown second list.
    SwitchOutcome loadSecondList(const QString& fileName);
    // LoadLstFromDialog after the dialog: load or append into the current list, write back.
    Status loadLstFromFile(const QString& chosen, bool append);
    // Makes the first list current without a switch of the panel's selection memory
    // (command line and hand-off of a movie). The list that was shown is written back first.
    Status makeFirstListCurrent();

    // Folder scan (synchronous): every matching file goes through AddFileToLst into the current
    // list. The list panel uses the background form of the controller.
    void addFolderToLst(const QString& folder, const QString& upperExt, bool subFolders);

    // Editing the current list.
    void exchange(int a, int b);
    void removeAt(int row);
    void clearCurrent();
    void sortCurrent(bool ascending);

    // Life cycle.
    std::vector<Error> formCreate();
    // Once-steps of the first showing; each flag is set by the step it guards.
    std::vector<Error> formShow(bool& secondListLoaded, bool& firstListLoaded);
    // Every step runs even when an earlier one failed, so no list is lost for another's error.
    std::vector<Error> formClose();

private:
    QString m_appFolder;
    ProjectorTest m_isProjector;
    std::array<QStringList, ListCount> m_lists;
    std::array<int, ListCount> m_lstItemIndex{-1, -1, -1, -1};
    int m_curList = MainList;
    QString m_listFile;
    QString m_allListFile;
    std::vector<CollectionItem> m_collection;
    int m_checkedCollection = -1;
    // A backing file that could not be read at start is left alone at exit: deleting or
    // overwriting it would lose entries the user never saw.
    bool m_favouritesUnreadable = false;
    bool m_firstListUnreadable = false;
};

} // namespace velumo
