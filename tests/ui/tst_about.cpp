// The about box: its texts and layout, the mail line and the system information button.
#include "desktop/HelpContacts.h"
#include "ui/AboutFrm.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velumo;

namespace {

void makeTool(const QString& folder, const QString& name, const QString& marker)
{
    QFile script(folder + QLatin1Char('/') + name);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho started > '" + QFile::encodeName(marker) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// PATH limited to one folder for the life of the object.
struct PathOverride {
    explicit PathOverride(const QString& folder)
        : saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~PathOverride() { qputenv("PATH", saved); }
    QByteArray saved;
};

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void textsAndLayout()
    {
        const HelpContacts& contacts = HelpContacts::build();
        TFrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于 VLM") + contacts.version);
        QCOMPARE(about.size(), QSize(286, 182));
        auto label = [&](const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name)); };
        QCOMPARE(label("VerLable")->text(), QStringLiteral("Velumo  Ver ") + contacts.version);
        QCOMPARE(label("VerLable")->pos(), QPoint(88, 15));
        QCOMPARE(label("Label2")->text(), QStringLiteral("作者: Velumo 团队"));
        QCOMPARE(label("Label4")->text(), QStringLiteral("本软件完全免费，您可以无限制的"));
        QCOMPARE(label("Label4")->pos(), QPoint(10, 122));
        QCOMPARE(label("Label5")->text(), QStringLiteral("使用，欢迎提出建议和指出错误。"));
        QVERIFY(label("RightLable")->text().contains(QStringLiteral("Velumo 团队")));
        QVERIFY(label("RightLable")->text().contains(contacts.releaseMonth));
        QCOMPARE(label("Image3")->geometry(), QRect(16, 15, 48, 48));
        QCOMPARE(label("EMailink")->geometry(), QRect(120, 63, 144, 13));
        auto* sysInfo = about.findChild<QPushButton*>(QStringLiteral("SysInfoBtn"));
        QCOMPARE(sysInfo->text(), QStringLiteral("系统信息"));
        QCOMPARE(sysInfo->geometry(), QRect(205, 119, 73, 25));
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QCOMPARE(ok->geometry(), QRect(205, 150, 73, 25));
        QVERIFY(ok->isDefault());

        // Without an address or number from the build, their lines stay hidden.
        about.show();
        QCOMPARE(label("EMailink")->isVisible(), !contacts.mail.isEmpty());
        QCOMPARE(label("Image1")->isVisible(), !contacts.mail.isEmpty());
        QCOMPARE(label("Label3")->isVisible(), !contacts.qq.isEmpty());
    }

    void mailLinkOpensTheMailClient()
    {
        const QString mail = HelpContacts::build().mail;
        TFrmAbout about;
        QStringList opened;
        about.setUrlOpener([&](const QString& target) { opened << target; });
        about.show();
        QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("EMailink")), Qt::LeftButton);
        QCOMPARE(opened, mail.isEmpty() ? QStringList{} : QStringList{QStringLiteral("mailto:") + mail});
    }

    void systemInformationStartsTheFirstToolFound()
    {
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        makeTool(bin.path(), QStringLiteral("kinfocenter"), marker);
        makeTool(bin.path(), QStringLiteral("hardinfo"), marker);
        PathOverride path(bin.path());
        QCOMPARE(TFrmAbout::findSystemInfoTool(), bin.filePath(QStringLiteral("hardinfo")));

        TFrmAbout about;
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("SysInfoBtn")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    }

    void systemInformationWithoutToolDoesNothing()
    {
        QTemporaryDir empty;
        PathOverride path(empty.path());
        QVERIFY(TFrmAbout::findSystemInfoTool().isEmpty());
        TFrmAbout about;
        int started = 0;
        about.setProgramStarter([&](const QString&) { ++started; });
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("SysInfoBtn")), Qt::LeftButton);
        QCOMPARE(started, 0);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
