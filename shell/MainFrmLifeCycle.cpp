// Creation, first showing and closing of the player window; hand-off; the working-set trim.
#include "shell/MainFrm.h"

#include "platform/SdlAudioOutput.h"

#include "desktop/Resources.h"
#include "hotkeys/THotKeySys.h"
#include "lists/ExplorerPanel.h"
#include "lists/ListController.h"
#include "lists/PlayListPanel.h"
#include "platform/MemoryTrim.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SdlAudioOutput.h"
#include "playback/OpenRules.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrmFormats.h"
#include "shell/MovieOpener.h"
#include "shell/PanelSplitter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace velumo {

void TFrmMain::FormCreate(const QStringList& args)
{
    m_bars->setHint(MainFrmBars::Button::SwapList, ListController::swapListHint());
    resize(550, 450);
    // Centred on the screen unless the settings place it (LoadLastSize).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(275, 225));
    LoadSettings();
    ApplySettings();
    createHotKeys();
    SetVolume(ReadVolume(m_paths.location.iniFile()));
    SetVolumeSlider(GetVolume());
    startSoundOutput();
    qApp->installEventFilter(this);
    FreeMemTimer->start();
    N[17]->setShortcut(QKeySequence(Qt::Key_Escape));
    m_listCtl->formCreate();
    extractResources();
    m_playMode = PlayMode::Idle;
    m_timeDisplayMode = 1;

    if (!args.isEmpty()) {
        const QString path = args.size() == 1 ? args.first() : args.join(QLatin1Char(' '));
        const OpenKind kind = openKindOf(trimOpenPath(path));
        if (kind == OpenKind::Swf || kind == OpenKind::Flv)
            m_startupPath = path; // opened once the window shows, so its messages have a window
        else if (upperExtension(path) == QLatin1String(".PLT"))
            m_listCtl->loadSecondList(path);
        return;
    }
    if (QFileInfo::exists(logoMoviePath()))
        Flash->setMovie(logoMoviePath());
}

void TFrmMain::openStartupPath()
{
    const QString path = std::exchange(m_startupPath, QString());
    if (path.isEmpty() || m_closed)
        return;
    requestOpen(path, true);
}

void TFrmMain::extractResources()
{
    // Written anew at every start, replacing older copies; a failure leaves the play area
    // empty, which is what a missing logo means.
    (void)extractStartupMovies(m_paths.tempFolder);
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TFrmMain::FormShow()
{
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    updateMinimumWidth();
    // The hand-off channel exists since the program started; the lists read their files now.
    m_listCtl->formShow();
    updateScreenSaverInhibit();
    MiOnTop->setChecked(m_settings.OnTop);
    if (m_settings.OnTop)
        QTimer::singleShot(0, this, [this] { SetTopMost(true); });
    // After the showing has reached the window system, so an error box has the window behind it.
    if (!m_startupPath.isEmpty())
        QTimer::singleShot(0, this, &TFrmMain::openStartupPath);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFrmMain::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // A settings file that cannot be written is reported once; the lists and the temporary
    // files are still handled, so nothing else is lost with it.
    SaveSettings();
    // The shown list goes back to its file, fav.plt and mlst.plt are written or removed.
    m_listCtl->formClose();
    HKSys->UnregisterAll();
    for (const char* name : {"Logo.swf", "flv.swf", "帮助", "更新"})
        QFile::remove(m_paths.tempFolder + QString::fromUtf8(name));
    // A projector still being read would write the temporary movie file again.
    m_opener->cancel();
    QFile::remove(tempMoviePath());
    if (m_inhibitor)
        m_inhibitor->uninhibit();
    FreeMemTimer->stop();
    ProgressTimer->stop();
    BtnStateTimer->stop();
    ShowTimeTimer->stop();
    FullScrTimer->stop();
    if (m_audioOutput)
        m_audioOutput->stop();
    qApp->removeEventFilter(this);
}

void TFrmMain::startSoundOutput()
{
    // Without a sound device the output falls back to one that plays into nothing at the same
    // pace; a failure there only means silence, never a movie that does not play.
    m_audioOutput = std::make_unique<platform::SdlAudioOutput>();
    if (!m_audioOutput->start(Flash->audioSource()).ok())
        m_audioOutput.reset();
}

void TFrmMain::HandOffPath(const QString& path)
{
    const QString ext = upperExtension(trimOpenPath(path));
    if (ext == QLatin1String(".PLT")) {
        m_listCtl->loadSecondList(path);
    } else if (ext == QLatin1String(".SWF") || ext == QLatin1String(".FLV") || ext == QLatin1String(".EXE")) {
        // A movie, projector or video handed over opens like a movie and joins the first list
        // when its read ends; any other executable (a second start without arguments hands
        // over the program itself) is ignored.
        requestOpen(path, true);
    }
}

void TFrmMain::updateScreenSaverInhibit()
{
    // The desktop's screen saver stays off while the window is open and NoScr is on.
    if (!m_inhibitor)
        m_inhibitor = std::make_unique<platform::ScreenSaverInhibitor>();
    if (m_settings.NoScr)
        m_inhibitor->inhibit(QStringLiteral("Velumo"));
    else
        m_inhibitor->uninhibit();
}

void TFrmMain::FreeMemTimerTimer()
{
    platform::trimWorkingSet();
}

void TFrmMain::LoadSettings()
{
    m_settings = velumo::LoadSettings(m_paths.location.iniFile(), m_paths.location.dataFolder);
}

bool TFrmMain::SaveSettings()
{
    IniFile ini = m_paths.location.iniFile();
    // In full screen the bounds from before it are kept, so the next start opens windowed.
    // Stored as they are restored: the frame's corner (what move places) and the client size
    // (what resize sets). The frame's own size is known only after a window manager has
    // decorated the window, so an outer size could not be restored exactly at start-up.
    const QPoint corner = m_fullScreen ? m_savedFrame.topLeft() : pos();
    const QSize client = m_fullScreen ? m_savedBounds.size() : size();
    const WindowBounds bounds{corner.x(), corner.y(), client.height(), client.width()};
    Status saved = velumo::SaveSettings(ini, m_settings, bounds);
    if (saved.ok())
        saved = SaveVolume(ini, GetVolume());
    if (!saved.ok()) {
        showMessage(settingsSaveErrorText(m_paths.location.iniPath, saved.error()), QStringLiteral("错误"));
        return false;
    }
    return true;
}

void TFrmMain::ApplySettings()
{
    velumo::ApplySettings(*this, m_settings);
}

void TFrmMain::applyMovieQuality(int quality)
{
    SetMovieQuality(quality);
}

void TFrmMain::applyLastBounds(int left, int top, int height, int width)
{
    // The frame's corner and the client size, the measure SaveSettings stores.
    move(left, top);
    resize(width, height);
}

void TFrmMain::checkAutoSize(bool on)
{
    MiAutoSize->setChecked(on);
}

void TFrmMain::applyCustomBackground(int rgb)
{
    MiBkColorSelect->setChecked(true);
    Flash->setBackgroundColor(rgb);
}

void TFrmMain::checkForcePlay(bool on)
{
    MiForcePlay->setChecked(on);
}

void TFrmMain::applySkin(int skin)
{
    QAction* const skins[] = {MiSkinVista, MiSkinOffice2007, MiSkinQQ};
    skin = std::clamp(skin, 0, 2);
    skins[skin]->setChecked(true);
    ApplySkin(skin);
}

void TFrmMain::applyLockToolBar(bool on)
{
    MiLockTb->setChecked(on);
    m_bars->setChecked(MainFrmBars::Button::LockTb, on);
}

void TFrmMain::applyPanels(bool showList, bool showExplorer)
{
    using B = MainFrmBars::Button;
    MiShowList->setChecked(showList);
    m_bars->setChecked(B::ShowList, showList);
    PlayListPnl->setVisible(showList);
    MiShowExplorer->setChecked(showExplorer);
    m_bars->setChecked(B::Explorer, showExplorer);
    ExplorerPnl->setVisible(showExplorer);
    PlayListSpt->setVisible(MiShowList->isChecked());
    ExplorerSpt->setVisible(MiShowExplorer->isChecked());
}

void TFrmMain::checkRandomPlay()
{
    m_listCtl->syncRandomPlayChecks();
}

void TFrmMain::checkBackMenu(int backMenu)
{
    (backMenu == 1 ? MiOwnPopMenu : MiActiveXMenu)->setChecked(true);
}

QStringList TFrmMain::list(int index) const
{
    return m_listCtl->lists().list(index);
}

int TFrmMain::currentListIndex() const
{
    return m_listCtl->lists().curList();
}

bool TFrmMain::AddFileToLst(const QString& fileName, int listIndex)
{
    return m_listCtl->lists().addFileToLst(fileName, listIndex);
}

void TFrmMain::ShowCurLst()
{
    m_listCtl->ShowCurLst();
}

bool TFrmMain::navInExplorer() const
{
    return m_listCtl->navInExplorer();
}

void TFrmMain::NextFile()
{
    m_listCtl->NextFile();
}

void TFrmMain::PrevFile()
{
    m_listCtl->PrevFile();
}

void TFrmMain::MiSwapListClick()
{
    m_listCtl->SwapList();
}

QString TFrmMain::applicationFolder() const
{
    // The lists keep their files beside VLM.ini.
    return m_paths.location.dataFolder;
}

void TFrmMain::showError(const QString& text)
{
    showMessage(text, QStringLiteral("错误"));
}

bool TFrmMain::askOkCancel(const QString& text, const QString& caption)
{
    if (m_questionHook)
        return m_questionHook(text, caption);
    return ListHost::askOkCancel(text, caption);
}

} // namespace velumo
