// The window's local hotkeys: the hidden entries follow the items of the settings file and a key
// press in the window runs the action.
#include "hotkeys/THotKeySys.h"
#include "hotkeys/VirtualKey.h"
#include "tests/support/WindowEnv.h"

#include <QTest>

using namespace velumo;
using namespace velumo::test;

class LocalHotKeysTest : public QObject {
    Q_OBJECT

private slots:
    void entriesFollowEachItemsOwnFlags()
    {
        WindowEnv env;
        env.writeIni("[ShowList]\nGlobal=1\n"
                     "[ShowExplorer]\nEnabled=0\n"
                     "[LockToolBar]\nHotKey=24651\nModifiers=3\n" // Shift+Ctrl+K
                     "[Stop]\nGlobal=0\n");
        auto w = env.makeWindow();
        struct Row {
            const char* entry;
            bool enabled;
            QKeySequence shortcut;
        };
        const Row rows[] = {
            {"N14", false, {}}, // global (and refused without X11): no shortcut
            {"N15", false, {}}, // disabled
            {"N16", true, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_K)},
            {"N2", true, QKeySequence(Qt::CTRL | Qt::Key_T)}, {"N1", true, QKeySequence(Qt::Key_Space)},
            {"N12", true, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
            {"N9", true, QKeySequence(Qt::CTRL | Qt::Key_G)}, // the screenshot
        };
        for (const Row& row : rows) {
            QAction* entry = item(w.get(), row.entry);
            QCOMPARE(entry->isEnabled(), row.enabled);
            QCOMPARE(entry->shortcut(), row.shortcut);
        }
        // Nothing is registered with the system here.
        for (int i = 0; i < kHotKeyCount; ++i)
            QVERIFY(!w->hotKeys()->isRegistered(i));
    }

    void keyPressesInTheWindowRunTheActions()
    {
        WindowEnv env;
        env.writeIni("[LockToolBar]\nHotKey=24651\nModifiers=3\n"
                     "[ShowList]\nGlobal=1\n");
        auto w = env.makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        w->SetVolume(100);
        QTest::keyClick(w.get(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w->GetVolume(), 105);
        QTest::keyClick(w.get(), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(w.get(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(w->GetVolume(), 95);

        QAction* lockTb = item(w.get(), "MiLockTb");
        const bool locked = lockTb->isChecked();
        QTest::keyClick(w.get(), Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(lockTb->isChecked(), !locked);

        // A global item is no shortcut of the window.
        QAction* showList = item(w.get(), "MiShowList");
        const bool shown = showList->isChecked();
        QTest::keyClick(w.get(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(showList->isChecked(), shown);
    }
};

QTEST_MAIN(LocalHotKeysTest)
#include "tst_localhotkeys.moc"
