// Play list speed: loading, sorting and saving a list of 100,000 entries, and scanning a folder
// tree of 20,000 files (2,000 of them projectors) compared with a bare directory walk.
#include "lists/FolderScan.h"
#include "lists/ListController.h"
#include "lists/ListFileFormat.h"
#include "lists/ListHost.h"
#include "lists/ListNames.h"
#include "lists/ListSort.h"
#include "lists/PlayLists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace velumo;

constexpr int kEntries = 100000;
constexpr int kFolders = 200; // 20 top folders of 10 sub-folders each
constexpr int kFilesPerFolder = 100;

QStringList makeEntries()
{
    std::mt19937 random(7);
    QStringList entries;
    entries.reserve(kEntries);
    const char* exts[] = {".swf", ".flv", ".exe", ".SWF"};
    for (int i = 0; i < kEntries; ++i) {
        const unsigned folder = random() % 500;
        const unsigned name = random();
        entries.append(QStringLiteral("/home/user/动画/收藏%1/movie_%2%3")
                           .arg(folder)
                           .arg(name % 1000000)
                           .arg(QLatin1String(exts[random() % 4])));
    }
    return entries;
}

struct ListFixture {
    QTemporaryDir dir;
    QStringList entries = makeEntries();
    QString path = dir.filePath("big.plt");
    ListFixture() { (void)writeListFile(path, entries); }
};

ListFixture& listFixture()
{
    static ListFixture fixture;
    return fixture;
}

void BM_LoadList(benchmark::State& state)
{
    ListFixture& f = listFixture();
    PlayLists lists;
    for (auto _ : state) {
        if (!lists.loadLstFile(f.path, PlayLists::MainList, false).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(lists.list(PlayLists::MainList).size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

void BM_SortList(benchmark::State& state)
{
    ListFixture& f = listFixture();
    for (auto _ : state) {
        state.PauseTiming();
        QStringList entries = f.entries;
        state.ResumeTiming();
        sortListEntries(entries, state.range(0) != 0);
        benchmark::DoNotOptimize(entries.constData());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SortList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State& state)
{
    ListFixture& f = listFixture();
    const QString out = f.dir.filePath("saved.plt");
    for (auto _ : state) {
        if (!writeListFile(out, f.entries).ok())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

// 20,000 files: per folder 40 SWF, 20 FLV, 10 projectors, 2 other EXE and 28 other files.
struct TreeFixture {
    QTemporaryDir dir;
    TreeFixture()
    {
        const QByteArray projector = QByteArray("MZshell") + QByteArray("FWS\x06\x08\x00\x00\x00", 8)
            + QByteArray("\x56\x34\x12\xFA\x08\x00\x00\x00", 8);
        int folderIndex = 0;
        for (int top = 0; top < kFolders / 10; ++top) {
            for (int sub = 0; sub < 10; ++sub, ++folderIndex) {
                const QString folder = dir.path() + QStringLiteral("/t%1/s%2").arg(top).arg(sub);
                QDir().mkpath(folder);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    QString name;
                    QByteArray bytes;
                    if (i < 40) {
                        name = QStringLiteral("m%1.swf").arg(i);
                    } else if (i < 60) {
                        name = QStringLiteral("v%1.flv").arg(i);
                    } else if (i < 70) {
                        name = QStringLiteral("p%1.exe").arg(i);
                        bytes = projector;
                    } else if (i < 72) {
                        name = QStringLiteral("setup%1.exe").arg(i);
                        bytes = "MZ an ordinary program";
                    } else {
                        name = QStringLiteral("note%1.txt").arg(i);
                    }
                    QFile file(folder + QLatin1Char('/') + name);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(bytes);
                }
            }
        }
    }
};

TreeFixture& treeFixture()
{
    static TreeFixture fixture;
    return fixture;
}

// What any scan must do: list every folder and read the trailer of every EXE.
int bareWalk(const std::string& folder)
{
    int found = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR) {
            found += bareWalk(path);
            continue;
        }
        const std::size_t length = std::strlen(name);
        if (length > 4 && std::strcmp(name + length - 4, ".exe") == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            struct stat info { };
            unsigned char magic[4] = {};
            if (::fstat(fd, &info) == 0 && info.st_size >= 8 && ::pread(fd, magic, 4, info.st_size - 8) == 4
                && std::memcmp(magic, "\x56\x34\x12\xFA", 4) == 0)
                ++found;
            ::close(fd);
        } else if (length > 4
            && (std::strcmp(name + length - 4, ".swf") == 0 || std::strcmp(name + length - 4, ".flv") == 0)) {
            ++found;
        }
    }
    ::closedir(dir);
    return found;
}

void BM_BareWalk(benchmark::State& state)
{
    const std::string root = QFile::encodeName(treeFixture().dir.path()).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(root));
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

// The list's folder scan: one walk per kind (SWF, FLV, EXE) through the file filter.
void BM_ScanFolder(benchmark::State& state)
{
    const QString root = treeFixture().dir.path();
    std::size_t found = 0;
    for (auto _ : state) {
        PlayLists lists;
        for (const char* ext : {".SWF", ".FLV", ".EXE"})
            lists.addFolderToLst(root, QLatin1String(ext), true);
        found = static_cast<std::size_t>(lists.current().size());
        benchmark::DoNotOptimize(found);
    }
    if (found != 14000)
        state.SkipWithError(("unexpected number of entries: " + std::to_string(found)).c_str());
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond);

// The background scan of the list panel: one pass for all three kinds, same resulting order.
void BM_ScanFolderOnePass(benchmark::State& state)
{
    const QString root = treeFixture().dir.path();
    const QStringList kinds{QStringLiteral(".SWF"), QStringLiteral(".FLV"), QStringLiteral(".EXE")};
    const ProjectorTest test = isProjectorPath;
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<QStringList> byKind(3);
        walkFolderKinds(root, kinds, true, [&](int kind, const QString& path) {
            if (acceptsListFile(path, test))
                byKind[static_cast<std::size_t>(kind)].append(path);
        });
        found = static_cast<std::size_t>(byKind[0].size() + byKind[1].size() + byKind[2].size());
        benchmark::DoNotOptimize(found);
    }
    if (found != 14000)
        state.SkipWithError(("unexpected number of entries: " + std::to_string(found)).c_str());
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ScanFolderOnePass)->Unit(benchmark::kMillisecond);

// The list panel's refill (ShowCurLst) of the same list, with the window's own list box.
void BM_ShowCurLst(benchmark::State& state)
{
    struct Host : ListHost {
        void openFile(const QString&) override { }
        bool isMovieLoaded() const override { return false; }
        QString currentFile() const override { return {}; }
        QString applicationFolder() const override { return dir.path() + QLatin1Char('/'); }
        bool forcePlay() const override { return false; }
        bool autoSize() const override { return false; }
        bool searchSubFolder() const override { return true; }
        bool randomPlay() const override { return false; }
        void setRandomPlay(bool) override { }
        QString listFile() const override { return {}; }
        void setListFile(const QString&) override { }
        QWidget* hostWidget() override { return nullptr; }
        QTemporaryDir dir;
    } host;
    ListController controller(host);
    controller.lists().current() = listFixture().entries;
    for (auto _ : state)
        controller.ShowCurLst();
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ShowCurLst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
