// The options dialog opened from the player window, driven page by page offscreen: what OK
// stores in VLM.ini and applies, what Cancel keeps, the checks on OK and the hotkey page.
#include "hotkeys/HotKeyEdit.h"
#include "hotkeys/THotKeySys.h"
#include "platform/IniFile.h"
#include "tests/support/WindowEnv.h"
#include "ui/TFrmOpt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

using namespace velumo;
using namespace velumo::test;

namespace {

// Opens the dialog through its menu item and runs `steps` in it; the dialog is closed afterwards
// when the steps left it open.
void withOptions(TFrmMain* w, const std::function<void(TFrmOpt*)>& steps)
{
    bool ran = false;
    whenModal(w, [&](QWidget* dialog) {
        ran = true;
        steps(qobject_cast<TFrmOpt*>(dialog));
    });
    item(w, "MiOption")->trigger();
    QVERIFY(ran);
}

void click(TFrmOpt* dialog, const char* button)
{
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

} // namespace

class OptFrmTest : public QObject {
    Q_OBJECT

private slots:
    void okStoresAndAppliesThePages()
    {
        WindowEnv env;
        auto w = env.makeWindow();
        const QString snapFolder = env.path("home") + QStringLiteral("/pictures/new");
        bool hotKeyListEmpty = false;
        withOptions(w.get(), [&](TFrmOpt* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("VLM选项"));
            QCOMPARE(d->size(), QSize(426, 335));
            // The seven selectors stand 27 pixels apart, 80 x 25 each, so none covers another.
            const char* selectors[]
                = {"SBtnForm", "SBtnPlayCtrl", "SBtnHotKey", "SBtnSnagPic", "SBtnConvert", "SBtnScr", "SBtnFileLink"};
            for (int k = 0; k < 7; ++k)
                QCOMPARE(child<QWidget>(d, selectors[k])->geometry(), QRect(15, 15 + 27 * k, 80, 25));
            child<QCheckBox>(d, "FrmOnTop")->setChecked(true);
            child<QCheckBox>(d, "FrmAutoSize")->setChecked(false);
            child<QLineEdit>(d, "FrameC")->setText(QStringLiteral("25"));
            child<QLineEdit>(d, "FLVSeek")->setText(QStringLiteral("4"));
            QTest::mouseClick(child<QCheckBox>(d, "DefaultColor"), Qt::LeftButton);
            QVERIFY(child<QPushButton>(d, "ChooseColor")->isEnabled());
            child<QRadioButton>(d, "BMPCh")->setChecked(true);
            child<QSlider>(d, "PicTrack")->setValue(50);
            QCOMPARE(child<QLabel>(d, "JPGComValue")->text(), QStringLiteral("50"));
            child<QLineEdit>(d, "PicSaveTo")->setText(snapFolder);
            child<QRadioButton>(d, "EXEShellAuto")->setChecked(true);
            hotKeyListEmpty = child<QTreeWidget>(d, "HotKeyView")->topLevelItemCount() == 0;
            click(d, "OKBtn");
        });
        QVERIFY(hotKeyListEmpty);
        QVERIFY(env.messages.empty());
        IniFile ini(env.iniPath());
        const std::pair<const char*, int> stored[]
            = {{"FrmCfg/OnTop", 1}, {"FrmCfg/AutoSize", 0}, {"FrmCfg/ShowFileName", 1}, {"CtrlCfg/PlayStep", 25},
                {"CtrlCfg/FLVSeekSec", 4}, {"CtrlCfg/DefaultBkColor", 0}, {"CaptureCfg/Format", 0},
                {"CaptureCfg/JpgCompressLevel", 50}, {"OtherCfg/ExeShell", 1}};
        for (const auto& [key, value] : stored) {
            const QStringList parts = QString::fromLatin1(key).split(QLatin1Char('/'));
            QCOMPARE(ini.readInteger(parts[0], parts[1], -1), value);
        }
        QCOMPARE(ini.readString(QStringLiteral("CaptureCfg"), QStringLiteral("PicSavePath"), {}), snapFolder);
        QVERIFY(QFileInfo(snapFolder).isDir()); // OK made the folder
        // OK without visiting the hotkey page stores no hotkey.
        QVERIFY(!ini.sectionExists(QStringLiteral("PlayPause")));
        // Applied at once.
        QVERIFY(w->settings().OnTop);
        QVERIFY(item(w.get(), "MiOnTop")->isChecked());
        QVERIFY(!item(w.get(), "MiAutoSize")->isChecked());
        QVERIFY(item(w.get(), "MiBkColorSelect")->isChecked());
        QCOMPARE(w->settings().PlayStep, 25);
        QCOMPARE(int(w->settings().ExeShell), 1);
    }

    void cancelKeepsEverythingButHotKeys()
    {
        WindowEnv env;
        auto w = env.makeWindow();
        withOptions(w.get(), [&](TFrmOpt* d) {
            child<QLineEdit>(d, "FrameC")->setText(QStringLiteral("7"));
            child<QCheckBox>(d, "FrmOnTop")->setChecked(true);
            d->showPage(TFrmOpt::Page::HotKey);
            env.answer = true;
            child<QAction>(d, "N3")->trigger(); // "全为全局"
            click(d, "CancelBtn");
        });
        QCOMPARE(w->settings().PlayStep, 100);
        QVERIFY(!w->settings().OnTop);
        IniFile ini(env.iniPath());
        QCOMPARE(ini.readInteger(QStringLiteral("CtrlCfg"), QStringLiteral("PlayStep"), -1), -1);
        for (const char* section : {"PlayPause", "Stop", "LockToolBar"})
            QCOMPARE(ini.readInteger(QString::fromLatin1(section), QStringLiteral("Global"), -1), 1);
        // All global now: no local shortcut is left.
        QVERIFY(!item(w.get(), "N1")->isEnabled());
        QVERIFY(item(w.get(), "N1")->shortcut().isEmpty());
        QCOMPARE(env.messages.back().text, QStringLiteral("确定要将所有热键设为全局可用吗？"));
    }

    void okChecksTheInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        const QString frames = QStringLiteral("快进快退的帧数必须是大于0的整数！");
        QTest::newRow("frames 0") << "FrameC"
                                  << "0" << int(TFrmOpt::Page::PlayCtrl) << frames;
        QTest::newRow("frames -5") << "FrameC"
                                   << "-5" << int(TFrmOpt::Page::PlayCtrl) << frames;
        QTest::newRow("frames word") << "FrameC"
                                     << "abc" << int(TFrmOpt::Page::PlayCtrl) << frames;
        QTest::newRow("seconds 0") << "FLVSeek"
                                   << "0" << int(TFrmOpt::Page::PlayCtrl)
                                   << QStringLiteral("快进快退的秒数必须是大于0的整数！");
        QTest::newRow("no folder") << "PicSaveTo"
                                   << "" << int(TFrmOpt::Page::SnagPic) << QStringLiteral("图片保存的目录有误！");
    }

    void okChecksTheInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(QString, message);
        WindowEnv env;
        auto w = env.makeWindow();
        bool stayedOpen = false;
        int shownPage = -1;
        withOptions(w.get(), [&](TFrmOpt* d) {
            d->findChild<QLineEdit*>(field)->setText(text);
            click(d, "OKBtn");
            stayedOpen = d->isVisible();
            shownPage = int(d->currentPage());
        });
        QVERIFY(stayedOpen);
        QCOMPARE(shownPage, page);
        QCOMPARE(int(env.messages.size()), 1);
        QCOMPARE(env.messages[0].text, message);
        QCOMPARE(env.messages[0].caption, QStringLiteral("错误"));
        QVERIFY(!QFile::exists(env.iniPath())); // nothing stored
    }

    void hotKeyPageAppliesAndRefusesDuplicates()
    {
        WindowEnv env;
        auto w = env.makeWindow();
        bool duplicateKeptOpen = false;
        QString pauseText;
        int spaceKey = -1;
        withOptions(w.get(), [&](TFrmOpt* d) {
            d->showPage(TFrmOpt::Page::HotKey);
            auto* view = child<QTreeWidget>(d, "HotKeyView");
            QCOMPARE(view->topLevelItemCount(), 16);
            QCOMPARE(view->topLevelItem(1)->text(3), QStringLiteral("Ctrl+T"));
            auto* edit = child<HotKeyEdit>(d, "HotKey1");
            view->setCurrentItem(view->topLevelItem(1)); // 停止
            QCOMPARE(child<QLabel>(d, "HKAction")->text(), QStringLiteral("停止"));
            QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
            child<QCheckBox>(d, "GlobalHK")->setChecked(true);
            click(d, "ApplyHotKey");
            QCOMPARE(view->topLevelItem(1)->text(2), QStringLiteral("是"));
            QCOMPARE(view->topLevelItem(1)->text(3), QStringLiteral("Ctrl+Q"));

            // The Pause key shows its overlay.
            view->setCurrentItem(view->topLevelItem(2));
            QTest::keyClick(edit, Qt::Key_Pause);
            QVERIFY(child<QLineEdit>(d, "HKPause")->isVisibleTo(d));
            pauseText = edit->text();

            // Space reaches the key field through the window's filter.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Space);
            QTRY_COMPARE(int(edit->hotKey()), 32);
            spaceKey = edit->hotKey();

            // Space is the key of 播放/暂停: OK refuses and the dialog stays.
            click(d, "OKBtn");
            duplicateKeptOpen = d->isVisible();
        });
        QCOMPARE(spaceKey, 32);
        QCOMPARE(pauseText, QStringLiteral("Pause"));
        QVERIFY(duplicateKeptOpen);
        QCOMPARE(env.messages.back().text, QStringLiteral("与操作'播放/暂停'有重复的热键！"));
        IniFile ini(env.iniPath());
        QCOMPARE(ini.readInteger(QStringLiteral("Stop"), QStringLiteral("HotKey"), -1), 0x4000 | 'Q');
        QCOMPARE(ini.readInteger(QStringLiteral("Stop"), QStringLiteral("Global"), -1), 1);
        QCOMPARE(ini.readInteger(QStringLiteral("PreviousFile"), QStringLiteral("HotKey"), -1), -1);
        QCOMPARE(w->hotKeys()->HotKeyItems[2].Item.HotKey, 38); // the refused edit changed nothing
        QVERIFY(!item(w.get(), "N2")->isEnabled()); // global now
    }
};

QTEST_MAIN(OptFrmTest)
#include "tst_optfrm.moc"
