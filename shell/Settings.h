#pragma once

#include "common/Result.h"
#include "platform/IniFile.h"

#include <QString>

#include <cstdint>

namespace velumo {

class SettingsTarget;

// Where the settings file and the program's own data files live. The application folder is
// the normal place; a program installed read-only (under /usr) keeps them in the user's
// configuration folder instead, reading an installed VLM.ini as the starting point.
struct SettingsLocation {
    QString appFolder; // folder of the executable, ending in "/"
    QString dataFolder; // where VLM.ini, the list files and "Snap" go; ending in "/"
    QString iniPath; // dataFolder + "VLM.ini"
    QString iniReadFallback; // appFolder + "VLM.ini" when dataFolder differs, else empty

    // From the application folder (VELUMO_APP_DIR overrides it) and, when that is not
    // writable, $XDG_CONFIG_HOME/velumo/ (created on demand).
    static SettingsLocation resolve();
    static SettingsLocation forFolders(const QString& appFolder, const QString& configFolder);

    IniFile iniFile() const { return IniFile(iniPath, iniReadFallback); }
};

// The main window's settings fields, one per key, named after the keys. Defaults are the
// values of a new installation.
struct Settings {
    // "FrmCfg"
    bool AutoSize = true;
    bool LockToolBar = false;
    bool ShowFileName = true;
    bool ShowFilePath = false;
    bool OnTop = false;
    bool UseCurrent = false;
    bool LoadLastSize = false;
    // "LastFrm", read and written only with LoadLastSize
    int Left = 237;
    int Top = 159;
    int Height = 450;
    int Width = 550;
    // "CtrlCfg"
    int PlayStep = 100;
    int FLVSeekSec = 10;
    bool NoScr = true;
    bool DefaultBkColor = true;
    int BkColor = 0; // Windows colour value 0x00BBGGRR
    bool SearchSubFolder = true;
    bool DbClickFullScreen = true;
    bool EscCancelFullScreen = true;
    // "CaptureCfg"
    QString PicSavePath; // default: data folder + "Snap"
    std::uint8_t Format = 1; // 0 BMP, 1 JPG, 2 PNG
    std::uint8_t JpgCompressLevel = 85;
    // "OtherCfg"
    std::uint8_t Skin = 0;
    std::uint8_t BackMenu = 1;
    std::uint8_t ExeShell = 7; // 1 automatic, else 7..10
    bool ShowList = false;
    bool ShowExplorer = false;
    bool ForcePlay = false;
    bool RandomPlay = false;
    std::uint8_t MovieQuality = 3; // 1 Low, 2 Medium, 3 High
    QString OpenFilePath;
    QString ListFile;

    static Settings defaults(const QString& dataFolder);
};

// The window's bounds as stored under "LastFrm": the corner of its frame and its client size.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
};

// Reads every key into the fields and applies the limits, in table order. `dataFolder` gives
// the default screenshot folder.
Settings LoadSettings(const IniFile& ini, const QString& dataFolder);

// Brings the window into line with the fields, in the fixed order of its steps.
void ApplySettings(SettingsTarget& window, const Settings& settings);

// The keys written at close, in their fixed order, in one atomic replacement of the file;
// "LastFrm" only with LoadLastSize, from `bounds`.
Status SaveSettings(IniFile& ini, const Settings& settings, const WindowBounds& bounds);

// The keys the options dialog writes when it is confirmed, all of them or one page's.
enum class OptionPage { Window, Control, Capture, Convert };
Status SaveOptionSettings(IniFile& ini, const Settings& settings);
Status SaveOptionPage(IniFile& ini, const Settings& settings, OptionPage page);

// The output volume 0..255 kept between runs, in a section of Velumo's own ("VelumoCfg" /
// "Volume", default 255): the system kept it on the original platform, Velumo's own output
// does not.
int ReadVolume(const IniFile& ini);
Status SaveVolume(IniFile& ini, int volume);

// "FrmCfg" / "UseCurrent", default false; read before any window exists.
bool ReadUseCurrent(const IniFile& ini);

// The message the window shows (caption "错误") when SaveSettings failed.
QString settingsSaveErrorText(const QString& iniPath, const Error& error);

// 0x00BBGGRR to 0xRRGGBB (red and blue swapped) for the Flash control.
int windowsColorToRgb(int color);

} // namespace velumo
