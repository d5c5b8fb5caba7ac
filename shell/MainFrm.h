#pragma once

#include "lists/ListHost.h"
#include "shell/Command.h"
#include "shell/MainFrmBars.h"
#include "shell/MainFrmCommands.h"
#include "shell/Settings.h"
#include "shell/SettingsTarget.h"
#include "ui/OptionsHost.h"

#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAction;
class QActionGroup;
class QListWidget;
class QMenu;
class QTimer;

namespace velumo {

class ExplorerPanel;
class FileAssociations;
class FileLinkService;
class IniHotKeyStore;
class SaverReset;
class ScreenSaver;
class ScreenSaverOptions;
class ListController;
class TFrmOpt;
class THotKeySys;
class PanelSplitter;
namespace platform {
class ScreenSaverInhibitor;
class SdlAudioOutput;
} // namespace platform
class PlayListPanel;
class StatusLine;
class Flv;
class MovieOpener;
struct MovieRead;
class TFrmGetMsg;
class TShockwaveFlash;

// Where the window keeps its files. Tests point both into a temporary folder.
struct MainFrmPaths {
    SettingsLocation location; // VLM.ini, mlst.plt, fav.plt live in its data folder
    QString tempFolder; // ends in "/"; Logo.swf, flv.swf, the temporary movie file
};

enum class PlayMode { Idle, Flv, Swf };

// The modal dialogs during which the play area opens no menu and ignores double-clicks.
enum class ModalDialog { Options, About, BatchConvert, FileInfo, OpenUrl, GotoFrame, Count };

class TFrmMain : public QMainWindow, private SettingsTarget, public ListHost, private OptionsHost {
    Q_OBJECT

public:
    // args: the command-line arguments after the program name.
    TFrmMain(const MainFrmPaths& paths, const QStringList& args, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Life cycle
    void HandOffPath(const QString& path);
    // The hand-off channel; conversion jobs send their completion notice through it.
    void setHandOff(TFrmGetMsg* handOff);

    // Opening
    // An SWF or a projector is read (an FLV probed) on a worker thread and shown when the read
    // finishes (movieOpened); a newer open drops an older one still reading.
    void OpenFile(const QString& path);
    // Whether an open is still reading its movie.
    bool openPending() const;
    // The worker side of OpenFile, for tests that make its reads wait.
    MovieOpener& movieOpener() const { return *m_opener; }
    void CloseMovie();
    // OpenFile's FLV branch once the video was probed: the player movie plays it.
    void openFlv(const QString& path, bool readable);
    // OpenFile's steps once its movie was read (an FLV probed).
    void finishOpen(const QString& path, const MovieRead& read);
    // FLV fast forward and rewind: pause, then seek by the given seconds.
    void seekFlvPaused(int deltaSeconds);
    bool IsMovieLoaded() const;
    void ShowOpenDialog();

    // Transport
    void SetPlayState(bool playing);
    void TogglePlay();
    void FastForward();
    void Rewind();
    void SetProgressPos(int value);
    int ProgressPosFromSlider() const;
    void SetMovieQuality(int level);
    void SetVolume(int v);
    int GetVolume() const;
    void SetVolumeSlider(int v);

    // View
    void ToggleFullScreen();
    void SetTopMost(bool on);
    bool CursorInViewArea() const;
    bool CursorInPlayArea() const;

    // State other modules and tests read.
    PlayMode playMode() const { return m_playMode; }
    bool isFullScreenMode() const { return m_fullScreen; }
    bool navInExplorer() const;
    int timeDisplayMode() const { return m_timeDisplayMode; }
    Settings& settings() { return m_settings; }
    const MainFrmPaths& paths() const { return m_paths; }
    QString logoMoviePath() const;
    QString flvPlayerPath() const;
    QString tempMoviePath() const;
    TShockwaveFlash* flash() const { return Flash; }
    Flv& flv() const { return *m_flv; }
    MainFrmBars* bars() const { return m_bars; }
    THotKeySys* hotKeys() const { return HKSys; }
    void setModalDialogOpen(ModalDialog dialog, bool open);
    bool anyModalDialogOpen() const;

    // Lists: the first list collects what is opened.
    ListController* lists() const { return m_listCtl; }
    QStringList list(int index) const;
    int currentListIndex() const;
    bool AddFileToLst(const QString& fileName, int listIndex);
    void ShowCurLst();

    // ListHost
    void openFile(const QString& path) override { OpenFile(path); }
    bool isMovieLoaded() const override { return IsMovieLoaded(); }
    QString currentFile() const override { return m_currentFile; }
    QString applicationFolder() const override;
    bool forcePlay() const override { return m_settings.ForcePlay; }
    bool autoSize() const override { return m_settings.AutoSize; }
    bool searchSubFolder() const override { return m_settings.SearchSubFolder; }
    bool randomPlay() const override { return m_settings.RandomPlay; }
    void setRandomPlay(bool on) override { m_settings.RandomPlay = on; }
    QString listFile() const override { return m_settings.ListFile; }
    void setListFile(const QString& path) override { m_settings.ListFile = path; }
    QWidget* hostWidget() override { return this; }
    void showError(const QString& text) override;
    bool askOkCancel(const QString& text, const QString& caption) override;
    using QuestionHook = std::function<bool(const QString& text, const QString& caption)>;
    void setQuestionHook(QuestionHook hook) { m_questionHook = std::move(hook); }

    // Message boxes go through here so tests can run without a user.
    using MessageHook = std::function<void(const QString& text, const QString& caption)>;
    void setMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }
    // The save dialogs of the conversion commands go through here; the answer is the chosen name.
    using SaveNameHook = std::function<QString(const QString& filter)>;
    void setSaveNameHook(SaveNameHook hook) { m_saveNameHook = std::move(hook); }
    // The screenshot's save dialog goes through here: the chosen name and the filter, from 1.
    struct PictureChoice {
        QString name;
        int filterIndex = 0;
    };
    using PictureNameHook = std::function<PictureChoice(const QString& filters)>;
    void setPictureNameHook(PictureNameHook hook) { m_pictureNameHook = std::move(hook); }

    // Screenshots and wallpaper (MainFrmDesktop.cpp)
    void CapturePicture();
    // Writes the held capture in the format (0 BMP, 1 JPEG, 2 PNG) and releases it.
    Status SavePicture(const QString& fileName, int format);
    void SnapPicture();
    void SetWallpaperPicture(int style);
    const std::optional<QImage>& heldCapture() const { return m_capture; }
    QString wallpaperPath() const;
    // The file associations of the desktop, as the options dialog and reset change them.
    FileAssociations& fileAssociations() { return *m_associations; }
    // The screen-saver steps of reset; by default they remove the files by their names.
    void setSaverReset(std::unique_ptr<SaverReset> saver);

    // Commands. Every item, pop-up entry, hidden entry and toolbar button runs its command
    // through runCommand; a command without a handler does nothing and its items and buttons
    // stay disabled.
    void runCommand(Command command);
    static bool hasHandler(Command command);
    // The first item built for the command (its main-menu item, else its hidden or pop-up
    // entry); null for commands that only a toolbar button runs.
    QAction* action(Command command) const;
    // The data the menus, hidden entries and toolbar are built from.
    static std::span<const CommandRow> commandRows();
    static std::span<const MenuEntry> menuLayout(MenuId menu);
    static std::span<const ToolbarEntry> toolbarLayout();

signals:
    // A command is about to run (its handler exists).
    void commandTriggered(velumo::Command command);
    // An SWF or projector open finished reading and OpenFile's steps ran (it plays, or the
    // failure was shown).
    void movieOpened(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // OpenFile; fromCommandLine: the path came on a command line (see MovieRequest).
    void requestOpen(const QString& path, bool fromCommandLine);
    // Construction (MainFrm.cpp, MainFrmMenus.cpp)
    void buildLayout();
    // Commands (MainFrmMenus.cpp, tables in MainFrmCommands.cpp)
    void buildMenus();
    void buildMenu(QMenu* root, std::span<const MenuEntry> layout);
    QAction* addCommandItem(QMenu* menu, Command command, const QString& name, const QString& caption,
        std::uint8_t flags, QAction* TFrmMain::*member);
    void buildHiddenEntries();
    void buildToolbarCommands();
    void connectCommands();
    static CommandHandler handlerOf(Command command);
    // Whether the command can run: it has a handler and what it needs exists.
    bool commandAvailable(Command command) const;
    // Enables an item, never beyond what its command allows.
    void setItemEnabled(QAction* item, bool enabled);

    // Life cycle (MainFrmLifeCycle.cpp)
    void FormCreate(const QStringList& args);
    void FormShow();
    void openStartupPath();
    void FormClose();
    void startSoundOutput();
    void LoadSettings();
    void ApplySettings();
    bool SaveSettings();
    void FreeMemTimerTimer();
    void extractResources();
    void updateScreenSaverInhibit();

    // Opening (MainFrmOpen.cpp)
    void applyMovieMenu(int event);
    void showMessage(const QString& text, const QString& caption);
    void BtnStateTimerTimer();
    bool handleDrop(QObject* watched, QEvent* event);
    void FlashFSCommand(const QString& command, const QString& args);

    // Transport (MainFrmTransport.cpp)
    void ProgressTimerTimer();
    void ShowTimeTimerTimer();
    void refreshTimeLabel();
    void onButtonClicked(MainFrmBars::Button button);
    void TBtnPlayClick();
    void TBtnPauseClick();
    void onProgressTrackPressed();
    void onProgressKnobPressed();
    void onProgressKnobMoved();
    void onProgressKnobReleased();
    void onTimeLabelClicked();
    void MiPlayPauseClick();
    void MiPlayClick();
    void MiPauseClick();
    void MiStopClick();
    void MiNextFrameClick();
    void MiPreviousFrameClick();
    void MiIncVolumeClick();
    void MiDecVolumeClick();
    void MiViewClick();
    void MiMovieQualityHighClick();
    void MiMovieQualityMediumClick();
    void MiMovieQualityLowClick();
    void MiZoomClick(int factor);
    void MiPicZoomOutClick();
    void MiPicZoomInClick();
    void MiPicZoomOriginalClick();
    void MiBkColorDefaultClick();
    void MiBkColorSelectClick();
    void MiActiveXMenuClick();
    void MiOwnPopMenuClick();
    void MiGotoFrameClick();
    void MiOpenURLClick();
    void MiAboutClick();
    void MiForcePlayClick();
    void NextFile();
    void PrevFile();
    void MiSwapListClick();
    void MiFileAttrClick();
    void MiDelFileClick();
    void MiExitClick();
    void MiHelpTxtClick();
    void MiUpdateTxtClick();
    void MiTellBugClick();
    void MiGiveAdviseClick();
    void MiGetNewVersionClick();

    // Conversion (MainFrmConvert.cpp)
    void MiZipedSwfClick();
    void MiUnZipedSwfClick();
    void MiZipedExeClick();
    void MiUnZipedExeClick();
    void MiFileInfoClick();
    void MiBatchConvertClick();
    void SaveAsProjector(bool compress);
    void SaveAsMovie(bool compress);
    QString askSaveName(const QString& filter);
    int projectorShellVersion() const;
    void startSaveAs(const QString& target, bool compress, bool toExe, int shellVersion);

    // Hotkeys and options (MainFrmHotKeys.cpp)
    void createHotKeys();
    void UpdateLocalHotKeys();
    void MiOptionClick();
    bool optionsKeyFilter(QEvent* event);
    void updateCaption();
    OptionValues optionValues() const override;
    Status storeWindowOptions(const OptionValues& values) override;
    Status storeControlOptions(const OptionValues& values) override;
    Status storeCaptureOptions(const OptionValues& values) override;
    Status storeConvertOptions(const OptionValues& values) override;
    THotKeySys& hotKeySys() override { return *HKSys; }
    void updateLocalHotKeys() override { UpdateLocalHotKeys(); }
    FileAssociationService* associations() override;
    ScreenSaverService* screenSaver() override;
    OptionsMemory& optionsMemory() override { return m_optionsMemory; }
    void showMessage(const QString& text, const QString& caption, QMessageBox::Icon icon) override;

    // Screen saver (MainFrmScreenSaver.cpp)
    void MiSetAsScrClick();
    ScreenSaver& screenSaverInstall();

    // Screenshots, wallpaper and reset (MainFrmDesktop.cpp)
    PictureChoice askPictureName();
    void MiPicSaveAsClick();
    void MiWallPicCenterClick();
    void MiWallPicSpreadClick();
    void MiWallPicStretchClick();
    void CaptureDownMenuPopup();
    void MiResetClick();

    // View (MainFrmView.cpp)
    void N17Click();
    void MiLockTbClick();
    void MiShowListClick();
    void PLstBtn_CloseClick();
    void MiShowExplorerClick();
    void MiOnTopClick();
    void MiAutoSizeClick();
    void NullFullScrClick();
    void FullScrTimerTimer();
    void SetFormOnTopTimerTimer();
    void setSkin(int skin);
    void MiSkinVistaClick();
    void MiSkinOffice2007Click();
    void MiSkinQQClick();
    void ApplySkin(int skin);
    void updateMinimumWidth();
    void setBarsShownInFullScreen(bool shown);

    // SettingsTarget: the steps of applying the settings.
    void applyMovieQuality(int quality) override;
    void applyLastBounds(int left, int top, int height, int width) override;
    void checkAutoSize(bool on) override;
    void applyCustomBackground(int rgb) override;
    void checkForcePlay(bool on) override;
    void applySkin(int skin) override;
    void applyLockToolBar(bool on) override;
    void applyPanels(bool showList, bool showExplorer) override;
    void checkRandomPlay() override;
    void checkBackMenu(int backMenu) override;

    MainFrmPaths m_paths;
    Settings m_settings;
    MessageHook m_messageHook;
    QuestionHook m_questionHook;
    SaveNameHook m_saveNameHook;
    PictureNameHook m_pictureNameHook;
    TFrmGetMsg* m_handOff = nullptr;
    ListController* m_listCtl = nullptr;

    // Components, named as the window's form names them.
    TShockwaveFlash* Flash = nullptr;
    StatusLine* m_statusLine = nullptr; // short notices over the play area
    std::unique_ptr<Flv> m_flv; // the FLV bridge to the player movie in Flash
    MovieOpener* m_opener = nullptr; // reads the movies OpenFile opens
    MainFrmBars* m_bars = nullptr;
    PlayListPanel* PlayListPnl = nullptr;
    PanelSplitter* PlayListSpt = nullptr;
    QListWidget* PList = nullptr;
    ExplorerPanel* ExplorerPnl = nullptr;
    PanelSplitter* ExplorerSpt = nullptr;
    THotKeySys* HKSys = nullptr;
    std::unique_ptr<IniHotKeyStore> m_hotKeyStore;
    TFrmOpt* m_optionsDialog = nullptr;
    OptionsMemory m_optionsMemory;
    std::unique_ptr<ScreenSaver> m_screenSaver; // made when first needed
    std::unique_ptr<ScreenSaverOptions> m_screenSaverOptions;
    std::unique_ptr<FileAssociations> m_associations;
    std::unique_ptr<FileLinkService> m_linkService;
    std::unique_ptr<SaverReset> m_saverReset;
    // The screenshot taken and not yet saved.
    std::optional<QImage> m_capture;

    QTimer* ProgressTimer = nullptr;
    QTimer* BtnStateTimer = nullptr;
    QTimer* ShowTimeTimer = nullptr;
    QTimer* FullScrTimer = nullptr;
    QTimer* SetFormOnTopTimer = nullptr;
    QTimer* FreeMemTimer = nullptr;

    QMenu* SwfPopMenu = nullptr;
    QMenu* NullPopMenu = nullptr;
    QMenu* MiView = nullptr;
    QMenu* CaptureDownMenu = nullptr;

    // The items the handlers and the menu-state rules use; every item exists as a child with
    // its name, and action(Command) reaches the others.
    QAction *MiSaveAs = nullptr, *MiFileInfo = nullptr, *MiFileAttr = nullptr, *MiDelFile = nullptr,
            *MiFileClose = nullptr;
    QAction *MiFullScr = nullptr, *MiLockTb = nullptr, *MiShowList = nullptr, *MiShowExplorer = nullptr,
            *MiOnTop = nullptr, *MiAutoSize = nullptr;
    QAction *MiMovieQualityHigh = nullptr, *MiMovieQualityMedium = nullptr, *MiMovieQualityLow = nullptr;
    QAction *MiBkColorDefault = nullptr, *MiBkColorSelect = nullptr, *MiActiveXMenu = nullptr, *MiOwnPopMenu = nullptr;
    QAction *MiPlayCtrl = nullptr, *MiPreviousFrame = nullptr, *MiNextFrame = nullptr, *MiGotoFrame = nullptr,
            *MiForcePlay = nullptr;
    QAction *MiSkinVista = nullptr, *MiSkinOffice2007 = nullptr, *MiSkinQQ = nullptr;
    std::array<QAction*, 18> N{}; // N[1] .. N[17]
    QAction *MiBackPopPlayPause = nullptr, *MiBackPopSingleFrame = nullptr, *MiBackPopGotoFrame = nullptr,
            *MiBackPopQualifyHigh = nullptr, *MiBackPopQualifyMedium = nullptr, *MiBackPopQualifyLow = nullptr,
            *MiBackPopFullScr = nullptr;
    QAction* NullFullScr = nullptr;
    std::array<QAction*, kCommandCount> m_commandActions{};

    // Play state
    PlayMode m_playMode = PlayMode::Idle;
    QString m_currentFile;
    float m_frameRate = 0.0f;
    int m_frameCount = 0;
    QString m_totalTimeText;
    int m_timeDisplayMode = 1;
    bool m_wasPlaying = false;
    bool m_forcePlayResume = false;
    unsigned char m_dragCounter = 0;
    std::array<bool, static_cast<int>(ModalDialog::Count)> m_modal{};

    // View state
    bool m_fullScreen = false;
    QRect m_savedBounds;
    QRect m_savedFrame;

    // Life cycle
    bool m_shownOnce = false;
    QString m_startupPath; // a movie on the command line, opened at the first showing
    bool m_closed = false;
    std::unique_ptr<platform::ScreenSaverInhibitor> m_inhibitor;
    // The program's one sound output, pulling the play area's mix; it stops before the play
    // area goes.
    std::unique_ptr<platform::SdlAudioOutput> m_audioOutput;
};

} // namespace velumo
