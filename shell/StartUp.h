#pragma once

#include "shell/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace velumo {

class TFrmGetMsg;

// What the program entry hands the main window.
struct StartUpContext {
    QStringList argv; // the whole command line, the program path first
    QStringList arguments; // the arguments after the program path
    SettingsLocation location;
    QString tempFolder; // the private temp folder, ending in "/"
    TFrmGetMsg* handOff = nullptr; // connect its handOffPath signal to TFrmMain::HandOffPath
};

// The command-line text: one argument unchanged; several joined with single spaces (a path with
// spaces that arrived unquoted); none gives the program's own path. `argv` includes argument 0.
QString GetParamStr(const QStringList& argv);

// The text a second start hands over: GetParamStr, with a path relative to this process's
// working folder made absolute when it names an existing file (the first instance runs
// elsewhere, so "velumo movie.swf" typed in a terminal still finds the movie).
QString handOffText(const QStringList& argv);

// "FrmCfg" / "UseCurrent" of the settings file, before any window exists.
bool ReadUseCurrent();

enum class CommandLineAction { Run, PrintHelp, PrintVersion };
// "--help" and "--version" as the only argument print and exit; a file of that name is still
// reachable as ./--help.
CommandLineAction commandLineAction(const QStringList& argv);
QString commandLineHelpText();
QString commandLineVersionText();

// Qt's own texts (file and colour dialogs, standard buttons) and the desktop's file-type names
// in Chinese, to match the rest of the window whatever the desktop's locale. Sets the default
// locale and installs Qt's translation on the application; false when the translation file is
// missing, in which case Qt's English stays.
bool useChineseLocale();

using MainWindowFactory = std::function<std::unique_ptr<QWidget>(StartUpContext&)>;

// The program entry: hands the command line to a running instance when UseCurrent is on and
// one runs (exit code 0, no window); otherwise creates the main window and the hand-off
// channel and runs the event loop.
int runVelumo(int argc, char** argv, const MainWindowFactory& createMainWindow);

} // namespace velumo
