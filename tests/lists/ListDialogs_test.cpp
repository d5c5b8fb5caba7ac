#include "lists/ListDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velumo {
namespace {

struct SeenDialog {
    QString filterShown;
    QStringList patterns;
};

// Runs `show` and, once its file dialog is up, notes what the user sees and cancels it.
SeenDialog inspectDialog(const std::function<void()>& show)
{
    SeenDialog seen;
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, look);
            return;
        }
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            seen.filterShown = combo->currentText();
        if (auto* model = dialog->findChild<QFileSystemModel*>())
            seen.patterns = model->nameFilters();
        dialog->reject();
    };
    QTimer::singleShot(0, look);
    show();
    return seen;
}

TEST(ListDialogsTest, ListFileDialogsShowTheFilterOnceAndTakeBothCases)
{
    ListDialogs dialogs;
    const std::function<void()> shows[] = {
        [&] { EXPECT_TRUE(dialogs.openFiles(nullptr, listFileFilter(), false).isEmpty()); },
        [&] { EXPECT_TRUE(dialogs.saveFile(nullptr, listFileFilter()).isEmpty()); },
    };
    for (const auto& show : shows) {
        const SeenDialog seen = inspectDialog(show);
        EXPECT_EQ(seen.filterShown, QStringLiteral("列表文件(*.plt)"));
        EXPECT_TRUE(seen.patterns.contains(QStringLiteral("*.plt")));
        EXPECT_TRUE(seen.patterns.contains(QStringLiteral("*.PLT")));
    }
    const SeenDialog movies = inspectDialog([&] { dialogs.openFiles(nullptr, playableFilesFilter(), true); });
    EXPECT_EQ(movies.filterShown, QStringLiteral("支持的格式(*.SWF;*.EXE;*.FLV)"));
}

} // namespace
} // namespace velumo
