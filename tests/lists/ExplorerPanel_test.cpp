#include "lists/ExplorerPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace velumo {
namespace {

// Shown inside a window that lays it out, as the main window does at start-up.
TEST(ExplorerPanelTest, ShownAtStartUpItOpensAtHomeBelowManyFolders)
{
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QWidget(&window), 1);
        auto* panel = new ExplorerPanel(&window);
        layout->addWidget(panel);
        window.resize(550, 300);
        window.show();

        QTreeView* view = panel->folderView();
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        const auto atHome = [&] {
            const QRect row = view->visualRect(model->index(home));
            return model->filePath(view->currentIndex()) == home && row.isValid()
                && view->viewport()->rect().contains(row.center());
        };
        const auto runEvents = [](int ms, const std::function<bool()>& done) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < ms)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        runEvents(5000, atHome);
        // Folders still being listed must not push home out of sight again.
        runEvents(500, [] { return false; });
        EXPECT_TRUE(atHome());
    }
    qputenv("HOME", oldHome);
}

} // namespace
} // namespace velumo
