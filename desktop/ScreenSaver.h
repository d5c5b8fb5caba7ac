#pragma once

#include "common/Result.h"
#include "platform/ScreenSaverSettings.h"

#include <QString>

#include <cstdint>

namespace velumo {

// Where the screen saver lives for one user. Tests point every path into a private folder.
struct ScreenSaverPaths {
    QString applicationFolder; // holds "Scr.dll"; ends in "/"
    QString programFolder; // the user's folder for programs; ends in "/"
    QString settingsFile; // QNVLM/QNSCR.ini
    QString prefsFile; // XScreenSaver's preferences

    // ~/.local/libexec/velumo/, the settings in the user's config folder, ~/.xscreensaver.
    static ScreenSaverPaths forUser(const QString& applicationFolder);

    QString packedProgram() const { return applicationFolder + QStringLiteral("Scr.dll"); }
    QString installedProgram() const { return programFolder + QStringLiteral("VLM ScreenSaver.scr"); }
};

// The screen saver's installation: the program unpacked from "Scr.dll" into the user's folder
// for programs, its settings, and XScreenSaver's choice of display mode.
class ScreenSaver {
public:
    explicit ScreenSaver(ScreenSaverPaths paths, std::uint64_t programLength);

    const ScreenSaverPaths& paths() const { return m_paths; }
    platform::ScreenSaverSettings& settings() { return m_settings; }

    // Unpacks "Scr.dll" into the installed program, replacing any older one (also a running
    // one: the new file takes the name). NotFound when "Scr.dll" is missing; a damaged stream or
    // an unwritable folder fails with its error and leaves no partial program.
    Status InstallScreenSaver();
    // The installed program exists with exactly the length of this build's program.
    bool IsScreenSaverInstalled() const;
    // Deletes the installed program; the settings stay. Nothing to delete is no error.
    Status UninstallScreenSaver();
    // Makes the installed program XScreenSaver's one display mode (see ScreenSaverPrefs) and
    // the movie the one it plays: the preferences file is replaced at once, then "Movie" is
    // written; the other settings keep their values.
    Status SetCurrentScreenSaver(const QString& moviePath);

private:
    ScreenSaverPaths m_paths;
    std::uint64_t m_programLength;
    platform::ScreenSaverSettings m_settings;
};

} // namespace velumo
