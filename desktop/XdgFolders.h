#pragma once

#include <QString>

namespace velumo {

// The user's base folders of the freedesktop base directory rules, read from the environment
// each time so that tests can point them into a private home. None ends in "/".
namespace XdgFolders {
// $XDG_DATA_HOME, else ~/.local/share.
QString dataHome();
// $XDG_CONFIG_HOME, else ~/.config.
QString configHome();
// The user's folder for programs: ~/.local/libexec/velumo.
QString programFolder();
} // namespace XdgFolders

} // namespace velumo
