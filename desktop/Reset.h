#pragma once

#include <QString>

namespace velumo {

class FileAssociations;

// The screen-saver side of reset. The screen-saver routines can stand behind it; SaverResetFiles
// does it by the files' names.
class SaverReset {
public:
    virtual ~SaverReset() = default;
    // Removes the screen saver's settings (QNVLM/QNSCR.ini of the user's config folder).
    virtual void removeSaverSettings() = 0;
    // Takes the player's program out of ~/.xscreensaver when it is there; another selected
    // program stays selected.
    virtual void deselectSaver() = 0;
    // Deletes the installed screen-saver program.
    virtual void removeInstalledSaver() = 0;
};

// The fixed names that reset deletes from the temp folder: the logo, the two texts, the
// temporary movie file and the unpacked player shells. "flv.swf" stays: an FLV opened later in
// this run still needs it.
QStringList resetTempFileNames();

// Removes what the program left on the desktop and in the temp folder (`tempFolder` ends in
// "/"): the three file associations, the screen saver's settings, selection and program, and
// the temporary files. Every step that finds nothing or fails is passed over; nothing is
// reported, and the settings file is not touched.
void ResetDesktop(FileAssociations& associations, SaverReset& saver, const QString& tempFolder);

} // namespace velumo
