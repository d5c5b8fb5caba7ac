// The window's commands as data: what each command runs, the layout of every menu, and the
// command of every toolbar button. MainFrmMenus.cpp builds the menus from these in one loop.
#include "shell/MainFrmCommands.h"

#include "lists/ListController.h"
#include "shell/MainFrm.h"

namespace velumo {

namespace {

using E = MenuEntry;
using Member = QAction* TFrmMain::*;
constexpr std::uint8_t Checkable = E::Checkable;
constexpr std::uint8_t Radio = E::Radio;
constexpr std::uint8_t RadioChecked = E::Radio | E::Checked;
constexpr std::uint8_t StartsDisabled = E::StartsDisabled;

constexpr E item(
    Command command, const char* name, const char* caption, std::uint8_t flags = 0, Member member = nullptr)
{
    return {E::Kind::Item, name, caption, command, flags, member, nullptr, {}};
}

constexpr E item(Command command, const char* name, const char* caption, Member member)
{
    return item(command, name, caption, 0, member);
}

constexpr E subMenu(const char* name, const char* caption, Member action = nullptr, std::uint8_t flags = 0)
{
    return {E::Kind::SubMenu, name, caption, Command::Count, flags, action, nullptr, {}};
}

constexpr E subMenu(const char* name, const char* caption, QMenu* TFrmMain::*menu)
{
    return {E::Kind::SubMenu, name, caption, Command::Count, 0, nullptr, menu, {}};
}

constexpr E end()
{
    return {E::Kind::EndSubMenu};
}

constexpr E separator()
{
    return {E::Kind::Separator};
}

constexpr E listItem(ListAction action)
{
    return {E::Kind::ListItem, nullptr, nullptr, Command::Count, 0, nullptr, nullptr, action};
}

constexpr E listMenu()
{
    return {E::Kind::ListMenu};
}

} // namespace

std::span<const CommandRow> TFrmMain::commandRows()
{
    using C = Command;
    static constexpr CommandRow rows[] = {
        {C::Open, &TFrmMain::ShowOpenDialog},
        {C::OpenUrl, &TFrmMain::MiOpenURLClick},
        {C::ZipedSwf, &TFrmMain::MiZipedSwfClick},
        {C::UnZipedSwf, &TFrmMain::MiUnZipedSwfClick},
        {C::ZipedExe, &TFrmMain::MiZipedExeClick},
        {C::UnZipedExe, &TFrmMain::MiUnZipedExeClick},
        {C::FileInfo, &TFrmMain::MiFileInfoClick},
        {C::FileAttr, &TFrmMain::MiFileAttrClick},
        {C::DelFile, &TFrmMain::MiDelFileClick},
        {C::Exit, &TFrmMain::MiExitClick},
        {C::FullScreen, &TFrmMain::ToggleFullScreen},
        {C::LockToolBar, &TFrmMain::MiLockTbClick},
        {C::ShowList, &TFrmMain::MiShowListClick},
        {C::ShowExplorer, &TFrmMain::MiShowExplorerClick},
        {C::OnTop, &TFrmMain::MiOnTopClick},
        {C::AutoSize, &TFrmMain::MiAutoSizeClick},
        {C::QualityHigh, &TFrmMain::MiMovieQualityHighClick},
        {C::QualityMedium, &TFrmMain::MiMovieQualityMediumClick},
        {C::QualityLow, &TFrmMain::MiMovieQualityLowClick},
        {C::ZoomOut, &TFrmMain::MiPicZoomOutClick},
        {C::ZoomIn, &TFrmMain::MiPicZoomInClick},
        {C::ZoomOriginal, &TFrmMain::MiPicZoomOriginalClick},
        {C::BkColorDefault, &TFrmMain::MiBkColorDefaultClick},
        {C::BkColorSelect, &TFrmMain::MiBkColorSelectClick},
        {C::ActiveXMenu, &TFrmMain::MiActiveXMenuClick},
        {C::OwnPopMenu, &TFrmMain::MiOwnPopMenuClick},
        {C::PlayPause, &TFrmMain::MiPlayPauseClick},
        {C::Play, &TFrmMain::MiPlayClick},
        {C::Pause, &TFrmMain::MiPauseClick},
        {C::Stop, &TFrmMain::MiStopClick},
        {C::PreviousFrame, &TFrmMain::MiPreviousFrameClick},
        {C::NextFrame, &TFrmMain::MiNextFrameClick},
        {C::Rewind, &TFrmMain::Rewind},
        {C::FastForward, &TFrmMain::FastForward},
        {C::GotoFrame, &TFrmMain::MiGotoFrameClick},
        {C::ForcePlay, &TFrmMain::MiForcePlayClick},
        {C::PreviousFile, &TFrmMain::PrevFile},
        {C::NextFile, &TFrmMain::NextFile},
        {C::SwapList, &TFrmMain::MiSwapListClick},
        {C::IncVolume, &TFrmMain::MiIncVolumeClick},
        {C::DecVolume, &TFrmMain::MiDecVolumeClick},
        {C::PlayButton, &TFrmMain::TBtnPlayClick},
        {C::PauseButton, &TFrmMain::TBtnPauseClick},
        {C::BatchConvert, &TFrmMain::MiBatchConvertClick},
        {C::SetAsScr, &TFrmMain::MiSetAsScrClick},
        {C::SkinVista, &TFrmMain::MiSkinVistaClick},
        {C::SkinOffice2007, &TFrmMain::MiSkinOffice2007Click},
        {C::SkinQQ, &TFrmMain::MiSkinQQClick},
        {C::Option, &TFrmMain::MiOptionClick},
        {C::Reset, &TFrmMain::MiResetClick},
        {C::SnagPic, &TFrmMain::SnapPicture},
        {C::PicSaveAs, &TFrmMain::MiPicSaveAsClick},
        {C::WallPicCenter, &TFrmMain::MiWallPicCenterClick},
        {C::WallPicSpread, &TFrmMain::MiWallPicSpreadClick},
        {C::WallPicStretch, &TFrmMain::MiWallPicStretchClick},
        {C::HelpTxt, &TFrmMain::MiHelpTxtClick},
        {C::UpdateTxt, &TFrmMain::MiUpdateTxtClick},
        {C::TellBug, &TFrmMain::MiTellBugClick},
        {C::GiveAdvise, &TFrmMain::MiGiveAdviseClick},
        {C::GetNewVersion, &TFrmMain::MiGetNewVersionClick},
        {C::About, &TFrmMain::MiAboutClick},
        {C::NullFullScreen, &TFrmMain::NullFullScrClick},
        {C::EscFullScreen, &TFrmMain::N17Click},
    };
    static_assert(std::size(rows) == kCommandCount);
    static_assert(
        [] {
            for (int i = 0; i < kCommandCount; ++i)
                if (static_cast<int>(rows[i].command) != i)
                    return false;
            return true;
        }(),
        "the rows follow the order of Command");
    return rows;
}

std::span<const MenuEntry> TFrmMain::menuLayout(MenuId menu)
{
    using C = Command;
    static constexpr E mainMenu[] = {
        subMenu("MiFile", "文件(&F)"),
        item(C::Open, "MiOpen", "打开..."),
        item(C::OpenUrl, "MiOpenURL", "打开URL..."),
        separator(),
        subMenu("MiSaveAs", "另存为", &TFrmMain::MiSaveAs, StartsDisabled),
        item(C::ZipedSwf, "MiZipedSwf", "压缩型SWF..."),
        item(C::UnZipedSwf, "MiUnZipedSwf", "非压缩SWF..."),
        separator(),
        item(C::ZipedExe, "MiZipedExe", "压缩型EXE..."),
        item(C::UnZipedExe, "MiUnZipedExe", "非压缩EXE..."),
        end(),
        item(C::FileInfo, "MiFileInfo", "文件信息", StartsDisabled, &TFrmMain::MiFileInfo),
        item(C::FileAttr, "MiFileAttr", "文件属性", StartsDisabled, &TFrmMain::MiFileAttr),
        item(C::DelFile, "MiDelFile", "删除文件", StartsDisabled, &TFrmMain::MiDelFile),
        item(C::Stop, "MiFileClose", "关闭文件", StartsDisabled, &TFrmMain::MiFileClose),
        separator(),
        item(C::Exit, "MiExit", "退出"),
        end(),

        subMenu("MiView", "查看(&V)", &TFrmMain::MiView),
        item(C::FullScreen, "MiFullScr", "全屏", Checkable, &TFrmMain::MiFullScr),
        item(C::LockToolBar, "MiLockTb", "全屏锁定控制栏", Checkable, &TFrmMain::MiLockTb),
        separator(),
        item(C::ShowList, "MiShowList", "显示播放列表", Checkable, &TFrmMain::MiShowList),
        item(C::ShowExplorer, "MiShowExplorer", "显示资源浏览器", Checkable, &TFrmMain::MiShowExplorer),
        separator(),
        item(C::OnTop, "MiOnTop", "窗口前端显示", Checkable, &TFrmMain::MiOnTop),
        item(C::AutoSize, "MiAutoSize", "自适应画面大小", Checkable, &TFrmMain::MiAutoSize),
        separator(),
        subMenu("MiMovieQuality", "画面质量"),
        item(C::QualityHigh, "MiMovieQualityHigh", "高", RadioChecked, &TFrmMain::MiMovieQualityHigh),
        item(C::QualityMedium, "MiMovieQualityMedium", "中", Radio, &TFrmMain::MiMovieQualityMedium),
        item(C::QualityLow, "MiMovieQualityLow", "低", Radio, &TFrmMain::MiMovieQualityLow),
        end(),
        subMenu("MiPicZoom", "画面缩放"),
        item(C::ZoomOut, "MiPicZoomOut", "放大"),
        item(C::ZoomIn, "MiPicZoomIn", "缩小"),
        item(C::ZoomOriginal, "MiPicZoomOriginal", "原始"),
        end(),
        subMenu("MiBkColor", "背景颜色"),
        item(C::BkColorDefault, "MiBkColorDefault", "默认", RadioChecked, &TFrmMain::MiBkColorDefault),
        item(C::BkColorSelect, "MiBkColorSelect", "自定义...", Radio, &TFrmMain::MiBkColorSelect),
        end(),
        subMenu("MiPopMenu", "右键菜单"),
        item(C::ActiveXMenu, "MiActiveXMenu", "ActiveX自带", Radio, &TFrmMain::MiActiveXMenu),
        item(C::OwnPopMenu, "MiOwnPopMenu", "播放器自带", RadioChecked, &TFrmMain::MiOwnPopMenu),
        end(),
        end(),

        subMenu("MiControl", "控制(&C)"),
        subMenu("MiPlayCtrl", "播放控制", &TFrmMain::MiPlayCtrl, StartsDisabled),
        item(C::Play, "MiPlay", "播放"),
        item(C::Pause, "MiPause", "暂停"),
        item(C::Stop, "MiStop", "停止"),
        separator(),
        item(C::PreviousFrame, "MiPreviousFrame", "前一帧", &TFrmMain::MiPreviousFrame),
        item(C::NextFrame, "MiNextFrame", "后一帧", &TFrmMain::MiNextFrame),
        item(C::Rewind, "MiPreviousSomeFrames", "快退"),
        item(C::FastForward, "MiNextSomeFrames", "快进"),
        separator(),
        item(C::GotoFrame, "MiGotoFrame", "跳转到帧...", &TFrmMain::MiGotoFrame),
        end(),
        listItem(ListAction::MiPreviousFile),
        listItem(ListAction::MiNextFile),
        separator(),
        item(C::ForcePlay, "MiForcePlay", "强制播放", Checkable, &TFrmMain::MiForcePlay),
        listItem(ListAction::MiRandomPlay),
        end(),

        subMenu("MiList", "列表(&L)"),
        listMenu(),
        end(),

        subMenu("MiTools", "工具(&T)"),
        item(C::BatchConvert, "MiBatchConvert", "批量转换"),
        listItem(ListAction::MiGetIECacheSwf),
        item(C::SetAsScr, "MiSetAsScr", "设为屏保"),
        separator(),
        subMenu("MiSkin", "皮肤"),
        item(C::SkinVista, "MiSkinVista", "Vista RTM", RadioChecked, &TFrmMain::MiSkinVista),
        item(C::SkinOffice2007, "MiSkinOffice2007", "Office 2007", Radio, &TFrmMain::MiSkinOffice2007),
        item(C::SkinQQ, "MiSkinQQ", "QQ 2006", Radio, &TFrmMain::MiSkinQQ),
        end(),
        separator(),
        item(C::Option, "MiOption", "选项..."),
        item(C::Reset, "MiReset", "复位"),
        end(),

        subMenu("MiHelp", "帮助(&H)"),
        item(C::HelpTxt, "MiHelpTxt", "帮助主题"),
        item(C::UpdateTxt, "MiUpdateTxt", "更新日志"),
        separator(),
        item(C::TellBug, "MiTellBug", "报告错误"),
        item(C::GiveAdvise, "MiGiveAdvise", "提出建议"),
        item(C::GetNewVersion, "MiGetNewVersion", "下载新版"),
        separator(),
        item(C::About, "MiAbout", "关于..."),
        end(),
    };

    // The play area's pop-up while a movie is open. The names of its four stepping entries read
    // the other way round from their captions; the captions tell what they do.
    static constexpr E swfPopMenu[] = {
        item(C::PlayPause, "MiBackPopPlayPause", "播放/暂停", Checkable, &TFrmMain::MiBackPopPlayPause),
        subMenu("MiBackPopSingleFrame", "单帧", &TFrmMain::MiBackPopSingleFrame, StartsDisabled),
        item(C::NextFrame, "MiBackPopPreFrame", "前进"),
        item(C::PreviousFrame, "MiBackPopNextFrame", "后退"),
        item(C::FastForward, "MiBackPopPreSomeFrames", "快进"),
        item(C::Rewind, "MiBackPopNextSomeFrames", "快退"),
        end(),
        item(C::GotoFrame, "MiBackPopGotoFrame", "跳转到帧...", StartsDisabled, &TFrmMain::MiBackPopGotoFrame),
        separator(),
        listItem(ListAction::MiBackPopPreFile),
        listItem(ListAction::MiBackPopNextFile),
        separator(),
        subMenu("MiBackPopQualify", "画面质量"),
        item(C::QualityHigh, "MiBackPopQualifyHigh", "高", RadioChecked, &TFrmMain::MiBackPopQualifyHigh),
        item(C::QualityMedium, "MiBackPopQualifyMedium", "中", Radio, &TFrmMain::MiBackPopQualifyMedium),
        item(C::QualityLow, "MiBackPopQualifyLow", "低", Radio, &TFrmMain::MiBackPopQualifyLow),
        end(),
        subMenu("MiBackPopZoom", "画面缩放"),
        item(C::ZoomOut, "MiBackPopZoomOut", "放大"),
        item(C::ZoomIn, "MiBackPopZoomIn", "缩小"),
        item(C::ZoomOriginal, "MiBackPopZoomOriginal", "原始"),
        end(),
        item(C::FullScreen, "MiBackPopFullScr", "全屏", Checkable, &TFrmMain::MiBackPopFullScr),
        separator(),
        listItem(ListAction::MiBackPopAddToFav),
        item(C::Open, "MiBackPopOpenFile", "打开文件..."),
    };

    // The play area's pop-up while only the logo plays.
    static constexpr E nullPopMenu[] = {
        item(C::Open, "NullPlay", "打开文件..."),
        item(C::NullFullScreen, "NullFullScr", "全屏", Checkable, &TFrmMain::NullFullScr),
    };

    // The capture button's drop-down.
    static constexpr E captureDownMenu[] = {
        item(C::PicSaveAs, "MiPicSaveAs", "保存为..."),
        subMenu("MiSetWallPic", "设为壁纸"),
        item(C::WallPicCenter, "MiWallPicCenter", "居中"),
        item(C::WallPicSpread, "MiWallPicSpread", "平铺"),
        item(C::WallPicStretch, "MiWallPicStretch", "拉伸"),
        end(),
    };

    switch (menu) {
    case MenuId::MainMenu:
        return mainMenu;
    case MenuId::SwfPopMenu:
        return swfPopMenu;
    case MenuId::NullPopMenu:
        return nullPopMenu;
    case MenuId::CaptureDownMenu:
        return captureDownMenu;
    }
    return {};
}

std::span<const ToolbarEntry> TFrmMain::toolbarLayout()
{
    using B = MainFrmBars::Button;
    using C = Command;
    static constexpr ToolbarEntry buttons[] = {
        {B::Play, C::PlayButton},
        {B::Pause, C::PauseButton},
        {B::Stop, C::Stop},
        {B::PreFile, C::PreviousFile},
        {B::PreFrames, C::Rewind},
        {B::NextFrames, C::FastForward},
        {B::NextFile, C::NextFile},
        {B::OpenFile, C::Open},
        {B::Capture, C::SnagPic},
        {B::ShowList, C::ShowList},
        {B::SwapList, C::SwapList},
        {B::Explorer, C::ShowExplorer},
        {B::LockTb, C::LockToolBar},
    };
    return buttons;
}

CommandHandler TFrmMain::handlerOf(Command command)
{
    const int index = static_cast<int>(command);
    return index >= 0 && index < kCommandCount ? commandRows()[index].handler : nullptr;
}

bool TFrmMain::hasHandler(Command command)
{
    return handlerOf(command) != nullptr;
}

} // namespace velumo
