#pragma once

#include <QString>

namespace velumo::platform {

// The folder of the executable, always ending in "/". VELUMO_APP_DIR overrides it so tests and
// portable installs can point the program at another folder. Works before any QCoreApplication.
QString applicationFolder();

// $XDG_CONFIG_HOME/velumo/ (default ~/.config/velumo/), ending in "/"; not created here.
QString userConfigFolder();

// Whether new files can be created in the folder (and the folder exists).
bool isFolderWritable(const QString& folder);

// A path with a trailing "/" appended when missing.
QString withTrailingSlash(const QString& folder);

} // namespace velumo::platform
