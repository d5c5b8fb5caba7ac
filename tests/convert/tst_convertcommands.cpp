// The four save-as commands and the file information of the player window, offscreen, with the build's player shells in
// a private application folder.
#include "common/MemoryStream.h"
#include "convert/ConvertThread.h"
#include "flashfile/MovieCompression.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrm.h"
#include "tests/support/WindowEnv.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velumo;

namespace {

QByteArray movieBytes(std::uint8_t version, bool compressed)
{
    namespace sw = swfwriter;
    sw::SwfWriter swf(version, sw::Rect::pixels(200, 150), 12);
    swf.setCompressed(compressed);
    swf.setBackgroundColor({10, 120, 200});
    sw::ShapeBuilder box;
    box.rect(100, 100, 1000, 800, box.addFill(sw::FillStyle::solid({250, 200, 0})));
    swf.defineShape(1, box);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    const auto bytes = swf.finish();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray trailer(qsizetype length)
{
    QByteArray bytes("\x56\x34\x12\xFA", 4);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((quint32(length) >> shift) & 0xFF));
    return bytes;
}

struct Parts {
    QByteArray shell;
    QByteArray movie;
};

Parts partsOf(const QByteArray& projector)
{
    if (projector.size() < 8 || !projector.endsWith(trailer(0).left(4) + projector.right(4)))
        return {};
    quint32 length = 0;
    for (int i = 0; i < 4; ++i)
        length |= quint32(quint8(projector[projector.size() - 4 + i])) << (8 * i);
    const qsizetype movieStart = projector.size() - 8 - qsizetype(length);
    return {projector.left(movieStart), projector.mid(movieStart, qsizetype(length))};
}

class ConvertCommandsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    MainFrmPaths m_paths;
    QStringList m_messages;
    QString m_chosen;
    int m_asked = 0;

    QString path(const QString& name) const { return m_root.path() + QLatin1Char('/') + name; }

    // The shell the build packed as ModelN.dll, unpacked.
    QByteArray shell(int version)
    {
        const QString packed = m_paths.location.appFolder + QStringLiteral("Model%1.dll").arg(version);
        const QString unpacked = path(QStringLiteral("shell%1").arg(version));
        if (!InflateFile(QFile::encodeName(packed).toStdString(), QFile::encodeName(unpacked).toStdString()).ok())
            return {};
        return readAll(unpacked);
    }

    std::unique_ptr<TFrmMain> window()
    {
        auto frame = std::make_unique<TFrmMain>(m_paths, QStringList());
        frame->setMessageHook(
            [this](const QString& text, const QString& caption) { m_messages << caption + QLatin1Char('|') + text; });
        frame->setSaveNameHook([this](const QString&) {
            ++m_asked;
            return m_chosen;
        });
        return frame;
    }

private slots:
    void initTestCase()
    {
        for (const char* sub : {"app", "config", "temp", "home"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
        m_paths.location = SettingsLocation::forFolders(path(QStringLiteral("app/")), path(QStringLiteral("config/")));
        m_paths.tempFolder = path(QStringLiteral("temp/"));
        for (int version = 7; version <= 10; ++version) {
            const QString name = QStringLiteral("Model%1.dll").arg(version);
            QVERIFY(
                QFile::copy(QStringLiteral(VELUMO_BINARY_DIR "/player/") + name, m_paths.location.appFolder + name));
        }
    }

    void init()
    {
        m_messages.clear();
        m_asked = 0;
    }

    void savesThePlayingFile_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("sourceIsProjector");
        QTest::addColumn<bool>("sourceCompressed");
        QTest::addColumn<int>("movieVersion");
        QTest::addColumn<int>("exeShell"); // the setting
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<char>("signature");
        QTest::addColumn<int>("shellVersion"); // 0: an SWF file is written
        const int zipedSwf = int(Command::ZipedSwf), unZipedSwf = int(Command::UnZipedSwf);
        const int zipedExe = int(Command::ZipedExe), unZipedExe = int(Command::UnZipedExe);
        QTest::newRow("compressed swf of a compressed movie") << zipedSwf << false << true << 8 << 7 << "a"
                                                              << "a.swf" << 'C' << 0;
        QTest::newRow("uncompressed swf of a compressed movie") << unZipedSwf << false << true << 8 << 7 << "b"
                                                                << "b.swf" << 'F' << 0;
        QTest::newRow("uncompressed swf of a projector") << unZipedSwf << true << true << 9 << 7 << "c.swf"
                                                         << "c.swf.swf" << 'F' << 0;
        QTest::newRow("uncompressed exe of a projector takes the chosen shell")
            << unZipedExe << true << true << 9 << 8 << "d"
            << "d.exe" << 'F' << 8;
        QTest::newRow("a name ending in .exe gets a second one") << zipedExe << false << false << 8 << 10 << "e.exe"
                                                                 << "e.exe.exe" << 'C' << 10;
        QTest::newRow("automatic shell for version 6") << zipedExe << false << true << 6 << 1 << "f"
                                                       << "f.exe" << 'C' << 7;
        QTest::newRow("automatic shell for version 11") << zipedExe << false << true << 11 << 1 << "g"
                                                        << "g.exe" << 'C' << 10;
    }

    void savesThePlayingFile()
    {
        QFETCH(int, command);
        QFETCH(bool, sourceIsProjector);
        QFETCH(bool, sourceCompressed);
        QFETCH(int, movieVersion);
        QFETCH(int, exeShell);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(char, signature);
        QFETCH(int, shellVersion);

        const QByteArray movie = movieBytes(std::uint8_t(movieVersion), sourceCompressed);
        QString source = path(QStringLiteral("home/source.swf"));
        if (sourceIsProjector) {
            source = path(QStringLiteral("home/source.exe"));
            // A projector on a shell other than the one asked for.
            writeAll(source, shell(7) + movie + trailer(movie.size()));
        } else {
            writeAll(source, movie);
        }
        auto frame = window();
        frame->settings().ExeShell = std::uint8_t(exeShell);
        frame->OpenFile(source);
        QVERIFY(velumo::test::waitOpened(*frame));
        QCOMPARE(frame->playMode(), PlayMode::Swf);
        m_chosen = path(QStringLiteral("home/") + chosen);
        const QString target = path(QStringLiteral("home/") + written);
        QFile::remove(target);
        frame->runCommand(Command(command));
        QCOMPARE(m_asked, 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(target), 10000);
        QVERIFY(m_messages.isEmpty());
        const QByteArray bytes = readAll(target);
        if (shellVersion == 0) {
            QCOMPARE(bytes.at(0), signature);
            if (sourceCompressed == (signature == 'C'))
                QCOMPARE(bytes, movie); // byte for byte
            else
                QCOMPARE(bytes.mid(1, 7), movie.mid(1, 7));
        } else {
            const Parts parts = partsOf(bytes);
            QCOMPARE(parts.shell, shell(shellVersion));
            QCOMPARE(parts.movie.at(0), signature);
            QCOMPARE(parts.movie.mid(1, 7), movie.mid(1, 7));
            QVERIFY(QFileInfo(target).permissions() & QFileDevice::ExeOwner);
            // The window opens what it wrote as a projector.
            frame->OpenFile(target);
            QVERIFY(velumo::test::waitOpened(*frame));
            QCOMPARE(frame->playMode(), PlayMode::Swf);
            QCOMPARE(frame->currentFile(), target);
            QCOMPARE(frame->flash()->loadResult()->Version, movieVersion);
        }
        // The job's unpacked shells are gone.
        QTRY_COMPARE(QDir(m_paths.tempFolder).entryList({QStringLiteral("vlmem*")}, QDir::AllEntries), QStringList());
        QFile::remove(target);
    }

    void missingShellFileIsReported()
    {
        const QString shellFile = m_paths.location.appFolder + QStringLiteral("Model9.dll");
        QVERIFY(QFile::rename(shellFile, shellFile + QStringLiteral(".away")));
        const QString source = path(QStringLiteral("home/nine.swf"));
        writeAll(source, movieBytes(9, true));
        auto frame = window();
        frame->settings().ExeShell = 1;
        frame->OpenFile(source);
        QVERIFY(velumo::test::waitOpened(*frame));
        frame->runCommand(Command::ZipedExe);
        QVERIFY(QFile::rename(shellFile + QStringLiteral(".away"), shellFile));
        QCOMPARE(m_messages, QStringList{QStringLiteral("失败|找不到外壳文件！")});
        QCOMPARE(m_asked, 0);
    }

    void fileInformationOfAMovieAndOfAProjector_data()
    {
        QTest::addColumn<bool>("projector");
        QTest::addColumn<int>("padding"); // bytes of shell, to reach a size with commas
        QTest::newRow("movie") << false << 0;
        QTest::newRow("projector") << true << 2345678;
    }

    void fileInformationOfAMovieAndOfAProjector()
    {
        QFETCH(bool, projector);
        QFETCH(int, padding);
        const QByteArray movie = movieBytes(9, true);
        const QString source = path(projector ? QStringLiteral("home/info.exe") : QStringLiteral("home/info.swf"));
        QByteArray bytes = movie;
        if (projector) {
            // A projector of exactly 2,345,678 bytes.
            const QByteArray shellBytes(padding - movie.size() - 8, 'S');
            bytes = shellBytes + movie + trailer(movie.size());
        }
        writeAll(source, bytes);
        auto frame = window();
        frame->OpenFile(source);
        QVERIFY(velumo::test::waitOpened(*frame));
        QMap<QString, QString> shown;
        QString caption;
        bool flagWhileShown = false;
        QTimer::singleShot(0, frame.get(), [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* dialog = QApplication::activeModalWidget();
            caption = dialog->windowTitle();
            flagWhileShown = frame->anyModalDialogOpen();
            for (auto* label : dialog->findChildren<QLabel*>())
                if (!label->objectName().isEmpty())
                    shown.insert(label->objectName(), label->text());
            shown.insert(QStringLiteral("tip"), dialog->findChild<QLabel*>(QStringLiteral("FileNamelbl"))->toolTip());
            dialog->close();
        });
        frame->runCommand(Command::FileInfo);
        QCOMPARE(caption, QStringLiteral("文件信息"));
        QVERIFY(flagWhileShown);
        QVERIFY(!frame->anyModalDialogOpen());
        const QString name = QFileInfo(source).fileName();
        QCOMPARE(shown.value(QStringLiteral("FileNamelbl")), name);
        QCOMPARE(shown.value(QStringLiteral("tip")), name);
        const QString size
            = projector ? QStringLiteral("2,345,678 字节") : QString::number(bytes.size()) + QStringLiteral(" 字节");
        QCOMPARE(shown.value(QStringLiteral("FileSizelbl")), size);
        QCOMPARE(shown.value(QStringLiteral("FileVerlbl")), QStringLiteral("9"));
        QCOMPARE(shown.value(QStringLiteral("TotalFramelbl")), QStringLiteral("2 帧"));
        QCOMPARE(shown.value(QStringLiteral("FrameSpeedlbl")), QStringLiteral("12 帧/秒"));
        QCOMPARE(shown.value(QStringLiteral("TotalTimelbl")), QStringLiteral("00:00"));
        QCOMPARE(shown.value(QStringLiteral("MovieSizelbl")), QStringLiteral("200×150"));
    }

    void quittingWaitsForASaveUnderWay()
    {
        // A large movie, so the save is still running when the window goes.
        const QByteArray movie = movieBytes(8, false) + QByteArray(30 << 20, '\x5a');
        const QString source = path(QStringLiteral("home/large.swf"));
        writeAll(source, movie);
        auto frame = window();
        frame->OpenFile(source);
        QVERIFY(velumo::test::waitOpened(*frame));
        m_chosen = path(QStringLiteral("home/large-saved"));
        frame->runCommand(Command::ZipedSwf);
        frame.reset();
        TConvertThread::waitForAll();
        const QByteArray saved = readAll(m_chosen + QStringLiteral(".swf"));
        QCOMPARE(saved.left(8), QByteArray("CWS") + movie.mid(3, 5));
        QVERIFY(saved.size() < movie.size());
    }

    void cancelledDialogWritesNothing()
    {
        const QString source = path(QStringLiteral("home/cancel.swf"));
        writeAll(source, movieBytes(8, false));
        auto frame = window();
        frame->OpenFile(source);
        QVERIFY(velumo::test::waitOpened(*frame));
        const QStringList before = QDir(path(QStringLiteral("home"))).entryList(QDir::Files);
        m_chosen.clear();
        for (Command command : {Command::ZipedSwf, Command::UnZipedExe})
            frame->runCommand(command);
        QCOMPARE(m_asked, 2);
        QTest::qWait(200);
        QCOMPARE(QDir(path(QStringLiteral("home"))).entryList(QDir::Files), before);
    }
};

} // namespace

QTEST_MAIN(ConvertCommandsTest)
#include "tst_convertcommands.moc"
