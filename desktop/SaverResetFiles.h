#pragma once

#include "desktop/Reset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velumo {

// Reset's screen-saver steps by the names of the files: the settings file
// $XDG_CONFIG_HOME/QNVLM/QNSCR.ini (its folder too once empty), the player's program lines in
// ~/.xscreensaver, and the programs in the user's program folder (~/.local/libexec/velumo)
// that those lines start or that carry the installed name "VLM ScreenSaver.scr".
class SaverResetFiles : public SaverReset {
public:
    void removeSaverSettings() override;
    void deselectSaver() override;
    void removeInstalledSaver() override;

    static QString settingsPath();
    static QString xscreensaverPath();

private:
    QStringList m_removedPrograms;
};

// The ~/.xscreensaver text without the program lines that start a program of `programFolder`.
// `selected:` keeps naming the same program; when it named ours, `mode: one` becomes
// `mode: blank` and `selected:` -1. Every other line stays as it was. `removedPrograms` gets
// the programs of the removed lines; the text comes back unchanged when none is ours.
QByteArray withoutOurPrograms(const QByteArray& text, const QString& programFolder, QStringList* removedPrograms);

} // namespace velumo
