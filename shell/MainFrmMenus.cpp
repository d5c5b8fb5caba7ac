// The main menu, the play area's pop-up menus and the wiring of every command: one handler per
// command, reached from every item, button and pop-up entry that carries it.
#include "shell/MainFrm.h"

#include "desktop/Help.h"
#include "lists/ListController.h"
#include "playback/TShockwaveFlash.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace velumo {

QAction* TFrmMain::addItem(QMenu* menu, const char* name, const QString& caption, bool checkable)
{
    auto* action = new QAction(caption, menu ? static_cast<QObject*>(menu) : this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    if (menu)
        menu->addAction(action);
    return action;
}

QMenu* TFrmMain::addSubMenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

void TFrmMain::buildMenus()
{
    QMenuBar* bar = menuBar();

    // 文件(&F)
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("MiFile"));
    MiOpen = addItem(file, "MiOpen", QStringLiteral("打开..."));
    MiOpenURL = addItem(file, "MiOpenURL", QStringLiteral("打开URL..."));
    file->addSeparator();
    QMenu* saveAs = addSubMenu(file, "MiSaveAs", QStringLiteral("另存为"));
    MiSaveAs = saveAs->menuAction();
    addItem(saveAs, "MiZipedSwf", QStringLiteral("压缩型SWF..."));
    addItem(saveAs, "MiUnZipedSwf", QStringLiteral("非压缩SWF..."));
    saveAs->addSeparator();
    addItem(saveAs, "MiZipedExe", QStringLiteral("压缩型EXE..."));
    addItem(saveAs, "MiUnZipedExe", QStringLiteral("非压缩EXE..."));
    MiFileInfo = addItem(file, "MiFileInfo", QStringLiteral("文件信息"));
    MiFileAttr = addItem(file, "MiFileAttr", QStringLiteral("文件属性"));
    MiDelFile = addItem(file, "MiDelFile", QStringLiteral("删除文件"));
    MiFileClose = addItem(file, "MiFileClose", QStringLiteral("关闭文件"));
    file->addSeparator();
    MiExit = addItem(file, "MiExit", QStringLiteral("退出"));

    // 查看(&V)
    MiView = bar->addMenu(QStringLiteral("查看(&V)"));
    MiView->setObjectName(QStringLiteral("MiView"));
    MiFullScr = addItem(MiView, "MiFullScr", QStringLiteral("全屏"), true);
    MiLockTb = addItem(MiView, "MiLockTb", QStringLiteral("全屏锁定控制栏"), true);
    MiView->addSeparator();
    MiShowList = addItem(MiView, "MiShowList", QStringLiteral("显示播放列表"), true);
    MiShowExplorer = addItem(MiView, "MiShowExplorer", QStringLiteral("显示资源浏览器"), true);
    MiView->addSeparator();
    MiOnTop = addItem(MiView, "MiOnTop", QStringLiteral("窗口前端显示"), true);
    MiAutoSize = addItem(MiView, "MiAutoSize", QStringLiteral("自适应画面大小"), true);
    MiView->addSeparator();
    QMenu* quality = addSubMenu(MiView, "MiMovieQuality", QStringLiteral("画面质量"));
    auto* qualityGroup = new QActionGroup(quality);
    MiMovieQualityHigh = addItem(quality, "MiMovieQualityHigh", QStringLiteral("高"), true);
    MiMovieQualityMedium = addItem(quality, "MiMovieQualityMedium", QStringLiteral("中"), true);
    MiMovieQualityLow = addItem(quality, "MiMovieQualityLow", QStringLiteral("低"), true);
    for (QAction* a : {MiMovieQualityHigh, MiMovieQualityMedium, MiMovieQualityLow})
        qualityGroup->addAction(a);
    MiMovieQualityHigh->setChecked(true);
    QMenu* zoom = addSubMenu(MiView, "MiPicZoom", QStringLiteral("画面缩放"));
    MiPicZoomOut = addItem(zoom, "MiPicZoomOut", QStringLiteral("放大"));
    MiPicZoomIn = addItem(zoom, "MiPicZoomIn", QStringLiteral("缩小"));
    MiPicZoomOriginal = addItem(zoom, "MiPicZoomOriginal", QStringLiteral("原始"));
    QMenu* colour = addSubMenu(MiView, "MiBkColor", QStringLiteral("背景颜色"));
    auto* colourGroup = new QActionGroup(colour);
    MiBkColorDefault = addItem(colour, "MiBkColorDefault", QStringLiteral("默认"), true);
    MiBkColorSelect = addItem(colour, "MiBkColorSelect", QStringLiteral("自定义..."), true);
    colourGroup->addAction(MiBkColorDefault);
    colourGroup->addAction(MiBkColorSelect);
    MiBkColorDefault->setChecked(true);
    QMenu* popChoice = addSubMenu(MiView, "MiPopMenu", QStringLiteral("右键菜单"));
    auto* popGroup = new QActionGroup(popChoice);
    MiActiveXMenu = addItem(popChoice, "MiActiveXMenu", QStringLiteral("ActiveX自带"), true);
    MiOwnPopMenu = addItem(popChoice, "MiOwnPopMenu", QStringLiteral("播放器自带"), true);
    popGroup->addAction(MiActiveXMenu);
    popGroup->addAction(MiOwnPopMenu);
    MiOwnPopMenu->setChecked(true);

    // 控制(&C)
    QMenu* control = bar->addMenu(QStringLiteral("控制(&C)"));
    control->setObjectName(QStringLiteral("MiControl"));
    QMenu* playCtrl = addSubMenu(control, "MiPlayCtrl", QStringLiteral("播放控制"));
    MiPlayCtrl = playCtrl->menuAction();
    MiPlay = addItem(playCtrl, "MiPlay", QStringLiteral("播放"));
    MiPause = addItem(playCtrl, "MiPause", QStringLiteral("暂停"));
    MiStop = addItem(playCtrl, "MiStop", QStringLiteral("停止"));
    playCtrl->addSeparator();
    MiPreviousFrame = addItem(playCtrl, "MiPreviousFrame", QStringLiteral("前一帧"));
    MiNextFrame = addItem(playCtrl, "MiNextFrame", QStringLiteral("后一帧"));
    MiPreviousSomeFrames = addItem(playCtrl, "MiPreviousSomeFrames", QStringLiteral("快退"));
    MiNextSomeFrames = addItem(playCtrl, "MiNextSomeFrames", QStringLiteral("快进"));
    playCtrl->addSeparator();
    MiGotoFrame = addItem(playCtrl, "MiGotoFrame", QStringLiteral("跳转到帧..."));
    control->addAction(m_listCtl->action(ListAction::MiPreviousFile));
    control->addAction(m_listCtl->action(ListAction::MiNextFile));
    control->addSeparator();
    MiForcePlay = addItem(control, "MiForcePlay", QStringLiteral("强制播放"), true);
    control->addAction(m_listCtl->action(ListAction::MiRandomPlay));

    // 列表(&L)
    QMenu* lists = bar->addMenu(QStringLiteral("列表(&L)"));
    lists->setObjectName(QStringLiteral("MiList"));
    m_listCtl->populateListMenu(lists);

    // 工具(&T)
    QMenu* tools = bar->addMenu(QStringLiteral("工具(&T)"));
    tools->setObjectName(QStringLiteral("MiTools"));
    addItem(tools, "MiBatchConvert", QStringLiteral("批量转换"));
    tools->addAction(m_listCtl->action(ListAction::MiGetIECacheSwf));
    addItem(tools, "MiSetAsScr", QStringLiteral("设为屏保"));
    tools->addSeparator();
    QMenu* skins = addSubMenu(tools, "MiSkin", QStringLiteral("皮肤"));
    auto* skinGroup = new QActionGroup(skins);
    MiSkinVista = addItem(skins, "MiSkinVista", QStringLiteral("Vista RTM"), true);
    MiSkinOffice2007 = addItem(skins, "MiSkinOffice2007", QStringLiteral("Office 2007"), true);
    MiSkinQQ = addItem(skins, "MiSkinQQ", QStringLiteral("QQ 2006"), true);
    for (QAction* a : {MiSkinVista, MiSkinOffice2007, MiSkinQQ})
        skinGroup->addAction(a);
    MiSkinVista->setChecked(true);
    tools->addSeparator();
    addItem(tools, "MiOption", QStringLiteral("选项..."));
    addItem(tools, "MiReset", QStringLiteral("复位"));

    // The hidden entries that carry the local hotkeys (N1..N16) and Esc (N17). They belong to
    // the window, not to a visible menu, so their shortcuts work while no menu shows them.
    static const char* const hiddenCaptions[] = {"", "播放/暂停", "停止", "上一首", "下一首", "上一帧", "下一帧",
        "快退", "快进", "截图", "切换列表", "全屏/窗口", "增大音量", "减小音量", "显示/隐藏列表", "显示/隐藏资源浏览器",
        "锁定/解锁工具栏", "EscCancleFullScr"};
    for (int i = 1; i <= 17; ++i) {
        const QByteArray name = "N" + QByteArray::number(i);
        N[i] = addItem(nullptr, name.constData(), QString::fromUtf8(hiddenCaptions[i]));
        N[i]->setShortcutContext(Qt::WindowShortcut);
        addAction(N[i]);
    }

    // 帮助(&H)
    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("MiHelp"));
    addItem(help, "MiHelpTxt", QStringLiteral("帮助主题"));
    addItem(help, "MiUpdateTxt", QStringLiteral("更新日志"));
    help->addSeparator();
    addItem(help, "MiTellBug", QStringLiteral("报告错误"));
    addItem(help, "MiGiveAdvise", QStringLiteral("提出建议"));
    addItem(help, "MiGetNewVersion", QStringLiteral("下载新版"));
    help->addSeparator();
    addItem(help, "MiAbout", QStringLiteral("关于..."));

    // The items a movie enables start disabled.
    for (QAction* a : {MiSaveAs, MiFileInfo, MiFileAttr, MiDelFile, MiFileClose, MiPlayCtrl})
        a->setEnabled(false);
}

void TFrmMain::buildPopupMenus()
{
    SwfPopMenu = new QMenu(this);
    SwfPopMenu->setObjectName(QStringLiteral("SwfPopMenu"));
    MiBackPopPlayPause = addItem(SwfPopMenu, "MiBackPopPlayPause", QStringLiteral("播放/暂停"), true);
    QMenu* single = addSubMenu(SwfPopMenu, "MiBackPopSingleFrame", QStringLiteral("单帧"));
    MiBackPopSingleFrame = single->menuAction();
    MiBackPopPreFrame = addItem(single, "MiBackPopPreFrame", QStringLiteral("前进"));
    MiBackPopNextFrame = addItem(single, "MiBackPopNextFrame", QStringLiteral("后退"));
    MiBackPopPreSomeFrames = addItem(single, "MiBackPopPreSomeFrames", QStringLiteral("快进"));
    MiBackPopNextSomeFrames = addItem(single, "MiBackPopNextSomeFrames", QStringLiteral("快退"));
    MiBackPopGotoFrame = addItem(SwfPopMenu, "MiBackPopGotoFrame", QStringLiteral("跳转到帧..."));
    SwfPopMenu->addSeparator();
    SwfPopMenu->addAction(m_listCtl->action(ListAction::MiBackPopPreFile));
    SwfPopMenu->addAction(m_listCtl->action(ListAction::MiBackPopNextFile));
    SwfPopMenu->addSeparator();
    QMenu* quality = addSubMenu(SwfPopMenu, "MiBackPopQualify", QStringLiteral("画面质量"));
    auto* qualityGroup = new QActionGroup(quality);
    MiBackPopQualifyHigh = addItem(quality, "MiBackPopQualifyHigh", QStringLiteral("高"), true);
    MiBackPopQualifyMedium = addItem(quality, "MiBackPopQualifyMedium", QStringLiteral("中"), true);
    MiBackPopQualifyLow = addItem(quality, "MiBackPopQualifyLow", QStringLiteral("低"), true);
    for (QAction* a : {MiBackPopQualifyHigh, MiBackPopQualifyMedium, MiBackPopQualifyLow})
        qualityGroup->addAction(a);
    MiBackPopQualifyHigh->setChecked(true);
    QMenu* zoom = addSubMenu(SwfPopMenu, "MiBackPopZoom", QStringLiteral("画面缩放"));
    MiBackPopZoomOut = addItem(zoom, "MiBackPopZoomOut", QStringLiteral("放大"));
    MiBackPopZoomIn = addItem(zoom, "MiBackPopZoomIn", QStringLiteral("缩小"));
    MiBackPopZoomOriginal = addItem(zoom, "MiBackPopZoomOriginal", QStringLiteral("原始"));
    MiBackPopFullScr = addItem(SwfPopMenu, "MiBackPopFullScr", QStringLiteral("全屏"), true);
    SwfPopMenu->addSeparator();
    SwfPopMenu->addAction(m_listCtl->action(ListAction::MiBackPopAddToFav));
    MiBackPopOpenFile = addItem(SwfPopMenu, "MiBackPopOpenFile", QStringLiteral("打开文件..."));
    MiBackPopSingleFrame->setEnabled(false);
    MiBackPopGotoFrame->setEnabled(false);

    NullPopMenu = new QMenu(this);
    NullPopMenu->setObjectName(QStringLiteral("NullPopMenu"));
    NullPlay = addItem(NullPopMenu, "NullPlay", QStringLiteral("打开文件..."));
    NullFullScr = addItem(NullPopMenu, "NullFullScr", QStringLiteral("全屏"), true);

    // The capture button's drop-down (screenshots come with a later change).
    CaptureDownMenu = new QMenu(this);
    CaptureDownMenu->setObjectName(QStringLiteral("CaptureDownMenu"));
    addItem(CaptureDownMenu, "MiPicSaveAs", QStringLiteral("保存为..."));
    QMenu* wall = addSubMenu(CaptureDownMenu, "MiSetWallPic", QStringLiteral("设为壁纸"));
    addItem(wall, "MiWallPicCenter", QStringLiteral("居中"));
    addItem(wall, "MiWallPicSpread", QStringLiteral("平铺"));
    addItem(wall, "MiWallPicStretch", QStringLiteral("拉伸"));

    m_bars->setDropdownMenus(m_listCtl->swapListDownMenu(), CaptureDownMenu);
}

void TFrmMain::connectCommands()
{
    auto on
        = [this](QAction* action, void (TFrmMain::*handler)()) { connect(action, &QAction::triggered, this, handler); };

    // Opening and files
    for (QAction* a : {MiOpen, MiBackPopOpenFile, NullPlay})
        on(a, &TFrmMain::ShowOpenDialog);
    on(MiOpenURL, &TFrmMain::MiOpenURLClick);
    on(MiFileClose, &TFrmMain::MiStopClick);
    on(MiFileAttr, &TFrmMain::MiFileAttrClick);
    on(MiDelFile, &TFrmMain::MiDelFileClick);
    connect(m_listCtl, &ListController::closeListPanelRequested, this, &TFrmMain::PLstBtn_CloseClick);
    connect(MiExit, &QAction::triggered, this, &QWidget::close);

    // Transport
    for (QAction* a : {N[1], MiBackPopPlayPause})
        on(a, &TFrmMain::MiPlayPauseClick);
    on(MiPlay, &TFrmMain::MiPlayClick);
    on(MiPause, &TFrmMain::MiPauseClick);
    for (QAction* a : {MiStop, N[2]})
        on(a, &TFrmMain::MiStopClick);
    for (QAction* a : {MiNextSomeFrames, N[8], MiBackPopPreSomeFrames})
        on(a, &TFrmMain::FastForward);
    for (QAction* a : {MiPreviousSomeFrames, N[7], MiBackPopNextSomeFrames})
        on(a, &TFrmMain::Rewind);
    for (QAction* a : {MiNextFrame, N[6], MiBackPopPreFrame})
        on(a, &TFrmMain::MiNextFrameClick);
    for (QAction* a : {MiPreviousFrame, N[5], MiBackPopNextFrame})
        on(a, &TFrmMain::MiPreviousFrameClick);
    on(N[12], &TFrmMain::MiIncVolumeClick);
    on(N[13], &TFrmMain::MiDecVolumeClick);
    for (QAction* a : {MiGotoFrame, MiBackPopGotoFrame})
        on(a, &TFrmMain::MiGotoFrameClick);
    // Next and previous file, and the list items, are the list controller's own actions.
    on(N[4], &TFrmMain::NextFile);
    on(N[3], &TFrmMain::PrevFile);
    connect(N[10], &QAction::triggered, m_listCtl, &ListController::SwapList);
    on(MiForcePlay, &TFrmMain::MiForcePlayClick);

    // Quality, zoom, background, pop-up choice
    connect(MiMovieQualityHigh, &QAction::triggered, this, [this] { SetMovieQuality(3); });
    connect(MiMovieQualityMedium, &QAction::triggered, this, [this] { SetMovieQuality(2); });
    connect(MiMovieQualityLow, &QAction::triggered, this, [this] { SetMovieQuality(1); });
    connect(MiBackPopQualifyHigh, &QAction::triggered, this, [this] { SetMovieQuality(3); });
    connect(MiBackPopQualifyMedium, &QAction::triggered, this, [this] { SetMovieQuality(2); });
    connect(MiBackPopQualifyLow, &QAction::triggered, this, [this] { SetMovieQuality(1); });
    for (QAction* a : {MiPicZoomOut, MiBackPopZoomOut})
        connect(a, &QAction::triggered, this, [this] { MiZoomClick(50); });
    for (QAction* a : {MiPicZoomIn, MiBackPopZoomIn})
        connect(a, &QAction::triggered, this, [this] { MiZoomClick(200); });
    for (QAction* a : {MiPicZoomOriginal, MiBackPopZoomOriginal})
        connect(a, &QAction::triggered, this, [this] { MiZoomClick(0); });
    on(MiBkColorDefault, &TFrmMain::MiBkColorDefaultClick);
    on(MiBkColorSelect, &TFrmMain::MiBkColorSelectClick);
    connect(MiActiveXMenu, &QAction::triggered, this, [this] { m_settings.BackMenu = 0; });
    connect(MiOwnPopMenu, &QAction::triggered, this, [this] { m_settings.BackMenu = 1; });
    connect(MiView, &QMenu::aboutToShow, this, &TFrmMain::MiViewClick);
    connect(SwfPopMenu, &QMenu::aboutToShow, this, &TFrmMain::MiViewClick);
    connect(NullPopMenu, &QMenu::aboutToShow, this, [this] { NullFullScr->setChecked(m_fullScreen); });

    // View
    for (QAction* a : {MiFullScr, N[11], MiBackPopFullScr})
        on(a, &TFrmMain::ToggleFullScreen);
    on(NullFullScr, &TFrmMain::NullFullScrClick);
    on(N[17], &TFrmMain::N17Click);
    for (QAction* a : {MiLockTb, N[16]})
        on(a, &TFrmMain::MiLockTbClick);
    for (QAction* a : {MiShowList, N[14]})
        on(a, &TFrmMain::MiShowListClick);
    for (QAction* a : {MiShowExplorer, N[15]})
        on(a, &TFrmMain::MiShowExplorerClick);
    on(MiOnTop, &TFrmMain::MiOnTopClick);
    on(MiAutoSize, &TFrmMain::MiAutoSizeClick);
    connect(MiSkinVista, &QAction::triggered, this, [this] { setSkin(0); });
    connect(MiSkinOffice2007, &QAction::triggered, this, [this] { setSkin(1); });
    connect(MiSkinQQ, &QAction::triggered, this, [this] { setSkin(2); });

    // Help
    auto helpItem = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    connect(helpItem("MiHelpTxt"), &QAction::triggered, this, [this] {
        const Status opened = Help::openHelpText(m_paths.tempFolder);
        if (!opened.ok())
            showError(QString::fromStdString(opened.error().message));
    });
    connect(helpItem("MiUpdateTxt"), &QAction::triggered, this, [this] {
        const Status opened = Help::openUpdateLog(m_paths.tempFolder);
        if (!opened.ok())
            showError(QString::fromStdString(opened.error().message));
    });
    connect(helpItem("MiTellBug"), &QAction::triggered, this, [] { Help::tellBug(); });
    connect(helpItem("MiGiveAdvise"), &QAction::triggered, this, [] { Help::giveAdvice(); });
    connect(helpItem("MiGetNewVersion"), &QAction::triggered, this, [] { Help::getNewVersion(); });
    // A build without a mail address or download page has nothing to start.
    helpItem("MiTellBug")->setEnabled(Help::hasMailAddress());
    helpItem("MiGiveAdvise")->setEnabled(Help::hasMailAddress());
    helpItem("MiGetNewVersion")->setEnabled(Help::hasDownloadPage());
    on(helpItem("MiAbout"), &TFrmMain::MiAboutClick);

    // Bars, timers, control
    connect(m_bars, &MainFrmBars::buttonClicked, this, &TFrmMain::onButtonClicked);
    m_bars->setKeepPointerOnFileButtons([this] { return m_settings.AutoSize; });
    connect(m_bars, &MainFrmBars::progressTrackPressed, this, &TFrmMain::onProgressTrackPressed);
    connect(m_bars, &MainFrmBars::progressKnobPressed, this, &TFrmMain::onProgressKnobPressed);
    connect(m_bars, &MainFrmBars::progressKnobMoved, this, &TFrmMain::onProgressKnobMoved);
    connect(m_bars, &MainFrmBars::progressKnobReleased, this, &TFrmMain::onProgressKnobReleased);
    connect(m_bars, &MainFrmBars::volumeChangedByUser, this, &TFrmMain::SetVolume);
    connect(m_bars, &MainFrmBars::timeLabelClicked, this, &TFrmMain::onTimeLabelClicked);
    connect(ProgressTimer, &QTimer::timeout, this, &TFrmMain::ProgressTimerTimer);
    connect(BtnStateTimer, &QTimer::timeout, this, &TFrmMain::BtnStateTimerTimer);
    connect(ShowTimeTimer, &QTimer::timeout, this, &TFrmMain::ShowTimeTimerTimer);
    connect(FullScrTimer, &QTimer::timeout, this, &TFrmMain::FullScrTimerTimer);
    connect(SetFormOnTopTimer, &QTimer::timeout, this, &TFrmMain::SetFormOnTopTimerTimer);
    connect(FreeMemTimer, &QTimer::timeout, this, &TFrmMain::FreeMemTimerTimer);
    connect(Flash, &TShockwaveFlash::OnFSCommand, this, &TFrmMain::FlashFSCommand);
}

} // namespace velumo
