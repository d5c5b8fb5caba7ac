#include "lists/PlayLists.h"

#include "lists/FolderScan.h"
#include "lists/ListFileFormat.h"
#include "lists/ListSort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velumo {

namespace {

QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

PlayLists::PlayLists(QString applicationFolder, ProjectorTest isProjector)
    : m_appFolder(std::move(applicationFolder))
    , m_isProjector(std::move(isProjector))
{
}

bool PlayLists::accepts(const QString& fileName) const
{
    return acceptsListFile(fileName, m_isProjector);
}

bool PlayLists::addFileToLst(const QString& fileName, int listIndex)
{
    if (!accepts(fileName))
        return false;
    list(listIndex).append(fileName);
    return true;
}

Status PlayLists::loadLstFile(const QString& fileName, int listIndex, bool append)
{
    Result<QStringList> read = readListFile(fileName);
    if (!read.ok())
        return read.takeError();
    QStringList& target = list(listIndex);
    if (append)
        target.append(read.value());
    else
        target = std::move(read.value());
    return {};
}

Status PlayLists::saveLstFile(int listIndex, const QString& fileName) const
{
    if (trimmedBlanks(fileName).size() <= 6)
        return {};
    return writeListFile(fileName, list(listIndex));
}

Status PlayLists::saveCurLst() const
{
    switch (m_curList) {
    case SecondList:
        return saveLstFile(SecondList, m_listFile);
    case Favourites:
        return saveLstFile(Favourites, favouritesFile());
    case Collection:
        return saveLstFile(Collection, m_allListFile);
    default:
        return {};
    }
}

SwitchOutcome PlayLists::switchToList(int index, int selectedRow)
{
    Status saved = saveCurLst();
    if (!saved.ok())
        return {std::move(saved), false, -1};
    setLstItemIndex(m_curList, selectedRow);
    m_curList = index;
    return {{}, true, lstItemIndex(index)};
}

SwitchOutcome PlayLists::swapList(int selectedRow)
{
    switch (m_curList) {
    case MainList:
        return switchToList(SecondList, selectedRow);
    case SecondList:
        return switchToList(Favourites, selectedRow);
    case Collection:
        return switchToList(MainList, selectedRow);
    default:
        break;
    }
    if (m_allListFile.isEmpty())
        return switchToList(MainList, selectedRow);

    // Favourites to the list collection, reloaded from its file.
    Status saved = saveCurLst();
    if (!saved.ok())
        return {std::move(saved), false, -1};
    Status loaded = loadLstFile(m_allListFile, Collection, false);
    if (!loaded.ok())
        return {std::move(loaded), false, -1};
    setLstItemIndex(m_curList, selectedRow);
    m_curList = Collection;
    return {{}, true, lstItemIndex(Collection)};
}

SwitchOutcome PlayLists::dynamicMenuAction(int item, int selectedRow)
{
    if (item < 0 || item >= static_cast<int>(m_collection.size()))
        return {};
    Status saved = saveCurLst();
    if (!saved.ok())
        return {std::move(saved), false, -1};
    if (m_curList == Collection && item == m_checkedCollection)
        return {};
    if (item != m_checkedCollection) {
        // An item that is already checked is not reloaded: its list keeps the edits made since.
        const QString& path = m_collection[static_cast<std::size_t>(item)].path;
        Status loaded = loadLstFile(path, Collection, false);
        if (!loaded.ok())
            return {std::move(loaded), false, -1};
        m_allListFile = path;
        m_checkedCollection = item;
    }
    setLstItemIndex(m_curList, selectedRow);
    m_curList = Collection;
    return {{}, true, lstItemIndex(Collection)};
}

Status PlayLists::loadAllListMenu()
{
    m_collection.clear();
    m_checkedCollection = -1;
    const QDir folder(collectionFolder());
    if (!folder.exists())
        return {};
    // The file system's own order is arbitrary on Linux; by name the first item is predictable.
    const QFileInfoList files
        = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (upperFileExt(file.fileName()) == QLatin1String(".PLT"))
            m_collection.push_back({listDisplayName(file.fileName()), file.filePath()});
    }
    if (m_collection.empty())
        return {};
    m_checkedCollection = 0;
    m_allListFile = m_collection.front().path;
    return loadLstFile(m_allListFile, Collection, false);
}

SwitchOutcome PlayLists::loadSecondList(const QString& fileName)
{
    // The list that was shown goes back to its file first, as on every switch.
    Status saved = saveCurLst();
    m_curList = SecondList;
    Status loaded = loadLstFile(fileName, SecondList, false);
    if (loaded.ok())
        m_listFile = fileName;
    return {saved.ok() ? std::move(loaded) : std::move(saved), true, -1};
}

Status PlayLists::loadLstFromFile(const QString& chosen, bool append)
{
    VELUMO_TRY(loadLstFile(chosen, m_curList, append));
    switch (m_curList) {
    case SecondList:
        if (!append)
            m_listFile = chosen;
        return saveLstFile(SecondList, m_listFile);
    case Favourites:
        return saveLstFile(Favourites, favouritesFile());
    case Collection:
        return saveLstFile(Collection, m_allListFile);
    default:
        return {};
    }
}

Status PlayLists::makeFirstListCurrent()
{
    Status saved = m_curList == MainList ? Status{} : saveCurLst();
    m_curList = MainList;
    return saved;
}

void PlayLists::addFolderToLst(const QString& folder, const QString& upperExt, bool subFolders)
{
    walkFolder(folder, upperExt, subFolders, [this](const QString& path) { addFileToLst(path, m_curList); });
}

void PlayLists::exchange(int a, int b)
{
    QStringList& entries = current();
    if (a < 0 || b < 0 || a >= entries.size() || b >= entries.size())
        return;
    entries.swapItemsAt(a, b);
}

void PlayLists::removeAt(int row)
{
    QStringList& entries = current();
    if (row >= 0 && row < entries.size())
        entries.removeAt(row);
}

void PlayLists::clearCurrent()
{
    current().clear();
}

void PlayLists::sortCurrent(bool ascending)
{
    sortListEntries(current(), ascending);
}

std::vector<Error> PlayLists::formCreate()
{
    std::vector<Error> errors;
    for (QStringList& entries : m_lists)
        entries.clear();
    m_lstItemIndex = {-1, -1, -1, -1};
    m_curList = MainList;
    m_allListFile.clear();
    m_favouritesUnreadable = false;
    m_firstListUnreadable = false;

    Status collection = loadAllListMenu();
    if (!collection.ok())
        errors.push_back(collection.takeError());
    if (QFileInfo::exists(favouritesFile())) {
        Status favourites = loadLstFile(favouritesFile(), Favourites, false);
        if (!favourites.ok()) {
            m_favouritesUnreadable = true;
            errors.push_back(favourites.takeError());
        }
    }
    return errors;
}

std::vector<Error> PlayLists::formShow(bool& secondListLoaded, bool& firstListLoaded)
{
    std::vector<Error> errors;
    if (!secondListLoaded) {
        secondListLoaded = true;
        if (!m_listFile.isEmpty() && QFileInfo::exists(m_listFile)) {
            Status second = loadLstFile(m_listFile, SecondList, false);
            if (!second.ok())
                errors.push_back(second.takeError());
        }
    }
    if (!firstListLoaded) {
        firstListLoaded = true;
        if (QFileInfo::exists(firstListFile())) {
            // Appended after the files already added from the command line.
            Status first = loadLstFile(firstListFile(), MainList, true);
            if (!first.ok()) {
                m_firstListUnreadable = true;
                errors.push_back(first.takeError());
            }
        }
    }
    return errors;
}

std::vector<Error> PlayLists::formClose()
{
    std::vector<Error> errors;
    auto keep = [&errors](Status status) {
        if (!status.ok())
            errors.push_back(status.takeError());
    };
    keep(saveCurLst());

    if (!m_favouritesUnreadable) {
        if (list(Favourites).isEmpty())
            QFile::remove(favouritesFile());
        else if (m_curList != Favourites)
            // Favourites added while another list was shown reach their file too.
            keep(saveLstFile(Favourites, favouritesFile()));
    }
    if (!m_firstListUnreadable) {
        if (list(MainList).isEmpty())
            QFile::remove(firstListFile());
        else
            keep(saveLstFile(MainList, firstListFile()));
    }
    return errors;
}

} // namespace velumo
