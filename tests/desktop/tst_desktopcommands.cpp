// The player window's desktop commands offscreen, with every file inside a private home:
// screenshots from the capture button, the hotkey entry and the save dialog, the wallpaper
// through a keyfile gsettings backend, the association page of the options dialog and reset.
#include "desktop/FileAssociations.h"
#include "desktop/Reset.h"
#include "desktop/SaverResetFiles.h"
#include "playback/TShockwaveFlash.h"
#include "tests/support/WindowEnv.h"
#include "tools/swfwriter/SwfWriter.h"
#include "ui/TFrmOpt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace velumo;
using namespace velumo::test;

namespace {

// 200 x 100 pixels: the left half red on a white stage.
QString writeMovie(const WindowEnv& env)
{
    namespace sw = swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 100), 12);
    swf.setBackgroundColor({255, 255, 255});
    sw::ShapeBuilder box;
    box.rect(0, 0, 100 * 20, 100 * 20, box.addFill(sw::FillStyle::solid({255, 0, 0})));
    swf.defineShape(1, box);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    const auto bytes = swf.finish();
    return env.write(
        QStringLiteral("halves.swf"), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The picture file shows the play area as the engine's frame does: the stage shown whole and
// centred, red in the middle of its left half, white in the middle of its right half; and it is
// of the format the reader finds.
void checkPicture(const QString& path, const QImage& frame, const char* format)
{
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray(format));
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), frame.size());
    const int tolerance = QByteArray(format) == "jpeg" ? 40 : 0;
    const double scale = std::min(picture.width() / 200.0, picture.height() / 100.0);
    const QPoint left(int(picture.width() / 2 - 50 * scale), picture.height() / 2);
    const QPoint right(int(picture.width() / 2 + 50 * scale), picture.height() / 2);
    QVERIFY(near(frame.pixelColor(left), QColor(255, 0, 0), 8));
    QVERIFY(near(frame.pixelColor(right), QColor(255, 255, 255), 8));
    QVERIFY(near(picture.pixelColor(left), frame.pixelColor(left), tolerance));
    QVERIFY(near(picture.pixelColor(right), frame.pixelColor(right), tolerance));
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void openCaptureMenu(TFrmMain* w)
{
    auto* menu = child<QMenu>(w, "CaptureDownMenu");
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
}

// Opens the options dialog and runs `steps` in it.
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

} // namespace

class DesktopCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void snapsGoToTheNextFreeNumberInEveryFormat();
    void withoutAMovieOnlyTheWallpaperEntriesAct();
    void saveAsAppendsTheFiltersExtensionAndKeepsThePlayState();
    void theSaveDialogsFilterChoosesTheFormat();
    void missingLevelsOfThePictureFolderAreMadeAndTheQualityIsTheSettings();
    void aPictureFolderThatCannotBeMadeIsReported();
    void aDesktopWithoutWallpaperToolsIsReported();
    void theAssociationPageRegistersAndUnregisters();
    void resetAsksAndThenRemovesWhatTheProgramLeft();
};

void DesktopCommandsTest::snapsGoToTheNextFreeNumberInEveryFormat()
{
    WindowEnv env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->OpenFile(writeMovie(env));
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(w->IsMovieLoaded());
    const QString folder = w->settings().PicSavePath;
    QVERIFY(QDir().mkpath(folder));
    for (const char* taken : {"1.jpg", "2.BMP"})
        QVERIFY(QFile(folder + QLatin1Char('/') + QString::fromLatin1(taken)).open(QIODevice::WriteOnly));
    const QImage frame = w->flash()->currentFrameImage();
    QCOMPARE(frame.size(), w->flash()->size());

    // The hidden hotkey entry, then the capture button's left part, then the hotkey action.
    w->settings().Format = 2;
    item(w.get(), "N9")->trigger();
    checkPicture(folder + QStringLiteral("/3.png"), frame, "png");

    w->settings().Format = 0;
    auto* button = child<QWidget>(w.get(), "TBtnCapture");
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() / 2));
    checkPicture(folder + QStringLiteral("/4.bmp"), frame, "bmp");

    w->settings().Format = 1;
    w->runCommand(Command::SnagPic);
    checkPicture(folder + QStringLiteral("/5.jpg"), frame, "jpeg");
    QVERIFY(!w->heldCapture().has_value());
    QVERIFY(env.messages.empty());

    // After 1.jpg is gone, its number is free again.
    QFile::remove(folder + QStringLiteral("/1.jpg"));
    item(w.get(), "N9")->trigger();
    checkPicture(folder + QStringLiteral("/1.jpg"), frame, "jpeg");
}

void DesktopCommandsTest::withoutAMovieOnlyTheWallpaperEntriesAct()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        QSKIP("gsettings is not installed (Debian package libglib2.0-bin)");
    WindowEnv env;
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("GSETTINGS_BACKEND", "keyfile");
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!w->IsMovieLoaded());
    bool asked = false;
    w->setPictureNameHook([&](const QString&) {
        asked = true;
        return TFrmMain::PictureChoice{};
    });
    item(w.get(), "N9")->trigger();
    QVERIFY(!QFileInfo::exists(w->settings().PicSavePath));

    openCaptureMenu(w.get());
    QVERIFY(w->heldCapture().has_value());
    item(w.get(), "MiPicSaveAs")->trigger();
    QVERIFY(!asked);
    item(w.get(), "MiWallPicStretch")->trigger();
    QVERIFY2(env.messages.empty(), env.messages.empty() ? "" : qPrintable(env.messages.front().text));
    QVERIFY(!w->heldCapture().has_value());
    QCOMPARE(w->wallpaperPath(), env.app(QStringLiteral("VLM Desktop.BMP")));
    QImageReader reader(w->wallpaperPath());
    QCOMPARE(reader.format(), QByteArray("bmp"));
    QCOMPARE(reader.size(), w->flash()->size());

    const QByteArray keyfile = read(env.path("home/.config/glib-2.0/settings/keyfile"));
    QVERIFY(keyfile.contains(
        "picture-uri='" + QUrl::fromLocalFile(w->wallpaperPath()).toString(QUrl::FullyEncoded).toUtf8() + "'"));
    QVERIFY(keyfile.contains("picture-options='stretched'"));
}

void DesktopCommandsTest::saveAsAppendsTheFiltersExtensionAndKeepsThePlayState()
{
    WindowEnv env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->OpenFile(writeMovie(env));
    QVERIFY(velumo::test::waitOpened(*w));
    const QImage frame = w->flash()->currentFrameImage();
    const QString shot = env.path("home") + QStringLiteral("/shot.png");
    int filter = 2;
    QString filters;
    QString name = shot;
    bool playingInDialog = false;
    w->setPictureNameHook([&](const QString& given) {
        filters = given;
        playingInDialog = w->flash()->Playing();
        return TFrmMain::PictureChoice{name, filter};
    });

    w->flash()->setPlaying(true);
    QVERIFY(w->flash()->Playing());
    openCaptureMenu(w.get());
    item(w.get(), "MiPicSaveAs")->trigger();
    QCOMPARE(filters,
        QStringLiteral("BMP Windows Bitmap (*.BMP) (*.bmp *.BMP);;JPG JPEG (*.JPG) (*.jpg *.JPG);;PNG (*.PNG) "
                       "(*.png *.PNG)"));
    checkPicture(shot + QStringLiteral(".jpg"), frame, "jpeg");
    QVERIFY(!playingInDialog);
    QVERIFY(w->flash()->Playing());

    w->flash()->setPlaying(false);
    filter = 1;
    openCaptureMenu(w.get());
    item(w.get(), "MiPicSaveAs")->trigger();
    checkPicture(shot + QStringLiteral(".bmp"), frame, "bmp");
    filter = 3;
    openCaptureMenu(w.get());
    item(w.get(), "MiPicSaveAs")->trigger();
    checkPicture(shot + QStringLiteral(".png"), frame, "png");
    QVERIFY(!w->flash()->Playing());

    // Cancelled: nothing written, and the capture stays held.
    name.clear();
    w->flash()->setPlaying(true);
    openCaptureMenu(w.get());
    item(w.get(), "MiPicSaveAs")->trigger();
    QVERIFY(w->flash()->Playing());
    QVERIFY(w->heldCapture().has_value());
    QCOMPARE(QDir(env.path("home")).entryList({QStringLiteral("shot*")}).size(), 3);
}

void DesktopCommandsTest::theSaveDialogsFilterChoosesTheFormat()
{
    WindowEnv env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->OpenFile(writeMovie(env));
    QVERIFY(velumo::test::waitOpened(*w));
    const QImage frame = w->flash()->currentFrameImage();
    const std::pair<int, const char*> choices[] = {{2, "png"}, {0, "bmp"}, {1, "jpeg"}};
    for (const auto& [filter, format] : choices) {
        const QString name = env.path("home") + QStringLiteral("/dialog%1").arg(filter);
        QStringList shown;
        whenModal(w.get(), [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            shown = files->nameFilters();
            files->selectNameFilter(files->nameFilters()[filter]);
            // As a user does it: the name typed into the name field, then Enter.
            auto* edit = child<QLineEdit>(files, "fileNameEdit");
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        openCaptureMenu(w.get());
        item(w.get(), "MiPicSaveAs")->trigger();
        QCOMPARE(shown.size(), 3);
        const char* extension = filter == 0 ? ".bmp" : filter == 2 ? ".png" : ".jpg";
        checkPicture(name + QString::fromLatin1(extension), frame, format);
    }
}

void DesktopCommandsTest::missingLevelsOfThePictureFolderAreMadeAndTheQualityIsTheSettings()
{
    WindowEnv env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->OpenFile(writeMovie(env));
    QVERIFY(velumo::test::waitOpened(*w));
    const QString folder = env.path("home") + QStringLiteral("/Pics/2024/Snap");
    w->settings().PicSavePath = folder;
    w->settings().Format = 1;
    w->settings().JpgCompressLevel = 100;
    item(w.get(), "N9")->trigger();
    QVERIFY(env.messages.empty());
    QVERIFY(QFileInfo(folder + QStringLiteral("/1.jpg")).isFile());

    // The same picture at the lowest quality, from the save dialog too: a smaller file.
    w->settings().JpgCompressLevel = 30;
    item(w.get(), "N9")->trigger();
    w->setPictureNameHook([&](const QString&) { return TFrmMain::PictureChoice{folder + QStringLiteral("/as"), 2}; });
    openCaptureMenu(w.get());
    item(w.get(), "MiPicSaveAs")->trigger();
    const qint64 best = QFileInfo(folder + QStringLiteral("/1.jpg")).size();
    QVERIFY(QFileInfo(folder + QStringLiteral("/2.jpg")).size() < best);
    QCOMPARE(QFileInfo(folder + QStringLiteral("/as.jpg")).size(), QFileInfo(folder + QStringLiteral("/2.jpg")).size());
}

void DesktopCommandsTest::aPictureFolderThatCannotBeMadeIsReported()
{
    WindowEnv env;
    auto w = env.makeWindow();
    w->OpenFile(writeMovie(env));
    QVERIFY(velumo::test::waitOpened(*w));
    const QString blocker = env.write(QStringLiteral("plain-file"), "x");
    w->settings().PicSavePath = blocker + QStringLiteral("/Snap");
    item(w.get(), "N9")->trigger();
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].text, QStringLiteral("无法创建文件夹 ") + blocker + QStringLiteral("/Snap"));
    QCOMPARE(env.messages[0].caption, QStringLiteral("错误"));
    QVERIFY(!w->heldCapture().has_value());
}

void DesktopCommandsTest::aDesktopWithoutWallpaperToolsIsReported()
{
    WindowEnv env;
    qputenv("XDG_CURRENT_DESKTOP", "i3");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(env.path("home")));
    auto w = env.makeWindow();
    openCaptureMenu(w.get());
    item(w.get(), "MiWallPicCenter")->trigger();
    qputenv("PATH", path);
    QCOMPARE(env.messages.size(), std::size_t(1));
    QVERIFY(env.messages[0].text.startsWith(QStringLiteral("无法设置桌面壁纸")));
    // The picture was written before the desktop was asked.
    QVERIFY(QFileInfo::exists(w->wallpaperPath()));
}

void DesktopCommandsTest::theAssociationPageRegistersAndUnregisters()
{
    WindowEnv env;
    auto w = env.makeWindow();
    FileAssociations& links = w->fileAssociations();
    withOptions(w.get(), [&](TFrmOpt* d) {
        QVERIFY(child<QWidget>(d, "PnlFileLink")->isEnabled());
        for (const char* box : {"RegSwf", "RegFlv", "RegPlt"})
            QVERIFY2(!child<QCheckBox>(d, box)->isChecked(), box);
        child<QCheckBox>(d, "RegSwf")->setChecked(true);
        child<QCheckBox>(d, "RegPlt")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    QVERIFY(env.messages.empty());
    QVERIFY(links.IsSwfRegistered());
    QVERIFY(links.IsPltRegistered());
    QVERIFY(!links.IsFlvRegistered());
    QCOMPARE(links.executable(), QCoreApplication::applicationFilePath());

    withOptions(w.get(), [&](TFrmOpt* d) {
        QVERIFY(child<QCheckBox>(d, "RegSwf")->isChecked());
        QVERIFY(child<QCheckBox>(d, "RegPlt")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "RegFlv")->isChecked());
        child<QCheckBox>(d, "RegSwf")->setChecked(false);
        child<QCheckBox>(d, "RegFlv")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    QVERIFY(!links.IsSwfRegistered());
    QVERIFY(links.IsFlvRegistered());
    QVERIFY(links.IsPltRegistered());

    // Cancel changes nothing.
    withOptions(w.get(), [&](TFrmOpt* d) {
        child<QCheckBox>(d, "RegPlt")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    });
    QVERIFY(links.IsPltRegistered());
}

void DesktopCommandsTest::resetAsksAndThenRemovesWhatTheProgramLeft()
{
    WindowEnv env;
    auto w = env.makeWindow();
    FileAssociations& links = w->fileAssociations();
    QVERIFY(links.RegisterSwf().ok());
    QVERIFY(links.RegisterFlv().ok());
    QVERIFY(links.RegisterPlt().ok());
    QVERIFY(QDir().mkpath(QFileInfo(SaverResetFiles::settingsPath()).absolutePath()));
    QVERIFY(QFile(SaverResetFiles::settingsPath()).open(QIODevice::WriteOnly));
    for (const QString& name : resetTempFileNames())
        QVERIFY(QFile(env.paths.tempFolder + name).open(QIODevice::WriteOnly));
    env.writeIni("[FrmCfg]\r\nAutoSize=0\r\n");
    const QByteArray ini = read(env.iniPath());

    env.answer = false;
    item(w.get(), "MiReset")->trigger();
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].text, QStringLiteral("确定要清除程序产生的所有临时文件和注册表项吗?"));
    QCOMPARE(env.messages[0].caption, QStringLiteral("提示"));
    QVERIFY(links.IsSwfRegistered());
    QVERIFY(QFileInfo::exists(SaverResetFiles::settingsPath()));

    env.answer = true;
    item(w.get(), "MiReset")->trigger();
    QCOMPARE(env.messages.size(), std::size_t(2)); // the question only: nothing is reported
    QVERIFY(!links.IsSwfRegistered());
    QVERIFY(!links.IsFlvRegistered());
    QVERIFY(!links.IsPltRegistered());
    QVERIFY(!QFileInfo::exists(SaverResetFiles::settingsPath()));
    for (const QString& name : resetTempFileNames())
        QVERIFY2(!QFileInfo::exists(env.paths.tempFolder + name), qPrintable(name));
    QVERIFY(QFileInfo::exists(w->flvPlayerPath()) || !QFileInfo::exists(env.paths.tempFolder + "flv.swf"));
    QCOMPARE(read(env.iniPath()), ini);
}

QTEST_MAIN(DesktopCommandsTest)
#include "tst_desktopcommands.moc"
