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
// links, so the folder is created with mode 0700 and refused when it is not ours. When another
// user holds the fixed name, the folder is <system temp>/velumo-<uid>-XXXXXX/ with an
// unpredictable end: the first such folder of ours that exists, else a new one.
class PrivateTempFolder {
public:
    // Creates (or checks) the folder; the path ends in "/". The process keeps the folder the
    // first successful call found, so every part of it uses the same one.
    static Result<QString> ensure();

    // The folder that ensure() tries first, without touching the disk.
    static QString candidatePath();

    // The fallback in `systemTemp`: an existing private folder of ours named
    // velumo-<uid>-XXXXXX (the same one for every instance, so a second start finds the
    // first), else a new one made under an unpredictable name.
    static Result<QString> ensureUnpredictable(const QString& systemTemp);

    // Creates `path` with mode 0700 when missing; refuses a symlink, a non-folder or a folder
    // owned by someone else, and takes group and other access away from an existing one of ours.
    static Status ensurePrivateFolder(const QString& path);
};

} // namespace velumo::platform
