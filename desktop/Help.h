#pragma once

#include "common/Result.h"

#include <QString>
#include <QUrl>

namespace velumo {

// The help menu's commands.
namespace Help {

inline const QString kBugSubject = QStringLiteral("报告VLM错误");
inline const QString kAdviceSubject = QStringLiteral("提出建议(VLM)");

// Writes the help text ("帮助") or the update log ("更新") anew into the temp folder, in UTF-8
// with the version filled in, and answers its path.
Result<QString> writeHelpText(const QString& tempFolder);
Result<QString> writeUpdateLog(const QString& tempFolder);

// MiHelpTxtClick / MiUpdateTxtClick: write the text, then open it in the desktop's text viewer.
Status openHelpText(const QString& tempFolder);
Status openUpdateLog(const QString& tempFolder);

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
