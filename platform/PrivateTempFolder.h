#pragma once

#include "common/Result.h"

#include <QString>

namespace velumo::platform {

// Fixed file names inside the private temp folder.
inline constexpr char16_t kTempMovieName[] = u"~QNVLMSWFTMP.SWF";
inline constexpr char16_t kLogoMovieName[] = u"Logo.swf";
inline constexpr char16_t kFlvPlayerName[] = u"flv.swf";
inline constexpr char16_t kHelpTextName[] = u"帮助";
inline constexpr char16_t kUpdateLogName[] = u"更新";

// The user's private temp folder: $XDG_RUNTIME_DIR/velumo/ when the runtime folder is usable,
// else <system temp>/velumo-<uid>/. Fixed names in a shared /tmp would let another user plant
// links, so the folder is created with mode 0700 and refused when it is not ours.
class PrivateTempFolder {
public:
    // Creates (or checks) the folder; the path ends in "/".
    static Result<QString> ensure();

    // The folder that ensure() would use, without touching the disk.
    static QString candidatePath();

    // Creates `path` with mode 0700 when missing; refuses a symlink, a non-folder or a folder
    // owned by someone else, and takes group and other access away from an existing one of ours.
    static Status ensurePrivateFolder(const QString& path);
};

} // namespace velumo::platform
