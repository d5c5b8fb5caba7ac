// The go-to-frame and open-URL dialogs driven through their components' names.
#include "playback/GotoFrameFrm.h"
#include "playback/OpenUrlFrm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace velumo;

namespace {

struct Message {
    QString text;
    QString caption;
};

template <typename Dialog> QList<Message>* recordMessages(Dialog& dialog)
{
    auto* messages = new QList<Message>();
    dialog.setMessageHook([messages](const QString& text, const QString& caption) {
        messages->append({text, caption});
    });
    return messages;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void gotoFrameLayout()
    {
        TFrmGotoFrame dialog;
        dialog.setTotalFrames(120);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("跳转到帧"));
        QCOMPARE(dialog.size(), QSize(257, 126));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("TotalFrameLbl"))->text(), QStringLiteral("120"));
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("FrameEdit"))->text().isEmpty());
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QVERIFY(ok->isDefault());
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("CancleBtn"))->text(), QStringLiteral("取消"));
    }

    void gotoFrameInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("frame");
        QTest::newRow("spaces around") << " 12 " << QString() << 11;
        QTest::newRow("first frame") << "1" << QString() << 0;
        QTest::newRow("last frame") << "120" << QString() << 119;
        QTest::newRow("empty") << "   " << QStringLiteral("输入框不能为空！") << -1;
        QTest::newRow("letters") << "abc" << QStringLiteral("输入框内填入的必须是数字！") << -1;
        QTest::newRow("fraction") << "1.5" << QStringLiteral("输入框内填入的必须是数字！") << -1;
        QTest::newRow("huge") << "99999999999" << QStringLiteral("输入框内填入的必须是数字！") << -1;
        QTest::newRow("zero") << "0" << QStringLiteral("填入的数字不在正确的范围之内！") << -1;
        QTest::newRow("negative") << "-3" << QStringLiteral("填入的数字不在正确的范围之内！") << -1;
        QTest::newRow("past the end") << "121" << QStringLiteral("填入的数字不在正确的范围之内！") << -1;
    }

    void gotoFrameInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, frame);
        TFrmGotoFrame dialog;
        dialog.setTotalFrames(120);
        std::unique_ptr<QList<Message>> messages(recordMessages(dialog));
        QSignalSpy jumps(&dialog, &TFrmGotoFrame::gotoFrame);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("FrameEdit"));
        edit->setText(typed);
        // Enter presses the default button.
        QTest::keyClick(edit, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(messages->isEmpty());
            QCOMPARE(jumps.count(), 1);
            QCOMPARE(jumps.at(0).at(0).toInt(), frame);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        } else {
            QCOMPARE(messages->size(), 1);
            QCOMPARE(messages->at(0).text, message);
            QCOMPARE(messages->at(0).caption, QStringLiteral("错误"));
            QCOMPARE(jumps.count(), 0);
            QVERIFY(dialog.isVisible()); // stays open for another try
        }
    }

    void gotoFrameCancelDoesNothing()
    {
        TFrmGotoFrame dialog;
        dialog.setTotalFrames(5);
        QSignalSpy jumps(&dialog, &TFrmGotoFrame::gotoFrame);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("FrameEdit"))->setText(QStringLiteral("3"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CancleBtn")), Qt::LeftButton);
        QCOMPARE(jumps.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Without a hook the message is a real box with the error icon and the caption "错误".
    void errorsAreMessageBoxes()
    {
        TFrmGotoFrame dialog;
        dialog.setTotalFrames(5);
        dialog.show();
        QString seenText;
        QString seenCaption;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenCaption = box->windowTitle();
            seenIcon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QCOMPARE(seenText, QStringLiteral("输入框不能为空！"));
        QCOMPARE(seenCaption, QStringLiteral("错误"));
        QCOMPARE(seenIcon, QMessageBox::Critical);
        QVERIFY(dialog.isVisible());
    }

    void openUrlLayout()
    {
        TFrmOpenURL dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("打开URL"));
        QCOMPARE(dialog.size(), QSize(341, 99));
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("UrlEdit")));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->isDefault());
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("CancleBtn"))->text(), QStringLiteral("取消"));
    }

    void openUrlInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        m_files.reset(new QTemporaryDir);
        for (const QString& name : {QStringLiteral("movie.SWF"), QStringLiteral("clip.flv"),
                 QStringLiteral("notes.txt"), QStringLiteral("我的 movie.swf")}) {
            QFile file(m_files->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString spaced = m_files->filePath(QStringLiteral("我的 movie.swf"));
        QTest::newRow("empty") << "  " << QStringLiteral("URL不能为空！") << QString();
        QTest::newRow("text file exists but is unsupported")
            << m_files->filePath(QStringLiteral("notes.txt")) << QStringLiteral("不支持的文件格式！") << QString();
        QTest::newRow("no extension") << "movie" << QStringLiteral("不支持的文件格式！") << QString();
        QTest::newRow("missing swf") << m_files->filePath(QStringLiteral("gone.swf")) << QStringLiteral("文件不存在！")
                                     << QString();
        QTest::newRow("web address") << "http://example.org/a.swf" << QStringLiteral("文件不存在！") << QString();
        QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("folder.swf"))));
        QTest::newRow("folder named like a movie")
            << m_files->filePath(QStringLiteral("folder.swf")) << QStringLiteral("文件不存在！") << QString();
        QTest::newRow("existing swf, upper case, spaces")
            << QStringLiteral("  ") + m_files->filePath(QStringLiteral("movie.SWF")) + QStringLiteral(" ") << QString()
            << m_files->filePath(QStringLiteral("movie.SWF"));
        QTest::newRow("existing flv") << m_files->filePath(QStringLiteral("clip.flv")) << QString()
                                      << m_files->filePath(QStringLiteral("clip.flv"));
        // What a file manager copies: an encoded local file URL opens the file it names.
        QTest::newRow("file URL") << QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded) << QString() << spaced;
        QTest::newRow("file URL of a missing movie")
            << QUrl::fromLocalFile(m_files->filePath(QStringLiteral("gone.swf"))).toString()
            << QStringLiteral("文件不存在！") << QString();
    }

    void openUrlInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        TFrmOpenURL dialog;
        std::unique_ptr<QList<Message>> messages(recordMessages(dialog));
        QSignalSpy openSpy(&dialog, &TFrmOpenURL::openFile);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("UrlEdit"));
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(messages->isEmpty());
            QCOMPARE(openSpy.count(), 1);
            QCOMPARE(openSpy.at(0).at(0).toString(), opened);
            QVERIFY(!dialog.isVisible());
        } else {
            QCOMPARE(messages->size(), 1);
            QCOMPARE(messages->at(0).text, message);
            QCOMPARE(messages->at(0).caption, QStringLiteral("错误"));
            QCOMPARE(openSpy.count(), 0);
            QVERIFY(dialog.isVisible());
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_files;
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
