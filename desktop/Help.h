#pragma once

#include "common/Result.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace velumo {

// The help menu's commands.
namespace Help {

inline const QString kBugSubject = QStringLiteral("报告VLM错误");
inline const QString kAdviceSubject = QStringLiteral("提出建议(VLM)");

// Writes the help text ("帮助") or the update log ("更新") anew into the temp folder, in UTF-8
// with the version filled in, and answers its path.
Result<QString> writeHelpText(const QString& tempFolder);
Result<QString> writeUpdateLog(const QString& tempFolder);

// Hands a written file to the desktop; false when nothing could be started.
using FileOpener = std::function<bool(const QString& path)>;

// MiHelpTxtClick / MiUpdateTxtClick: write the text, then open it in the desktop's text viewer.
// An error when the text cannot be written or no program could be started for it (a desktop
// without xdg-open), so the window can say so instead of doing nothing.
Status openHelpText(const QString& tempFolder, const FileOpener& open = {});
Status openUpdateLog(const QString& tempFolder, const FileOpener& open = {});

// "mailto:" + address + "?subject=" + subject + "&body=(VLM" + version + ")"; invalid when the
// build has no mail address.
QUrl mailTarget(const QString& subject);

// Whether the build gives what the mail and download commands need; the window hides or
// disables them otherwise.
bool hasMailAddress();
bool hasDownloadPage();

// MiTellBugClick, MiGiveAdviseClick, MiGetNewVersionClick: false when nothing was started.
bool tellBug();
bool giveAdvice();
bool getNewVersion();

} // namespace Help

} // namespace velumo
