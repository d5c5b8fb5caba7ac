#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velumo {

class TFrmFileProperties;

// The file menu's commands on the file that is playing.
namespace FileCommands {

// Moves one file to the freedesktop trash; true on success.
bool DeleteToRecycle(const QString& fileName);

// Opens Velumo's own properties window for the file and returns at once (the window frees
// itself when closed). Nothing happens for a missing file. Returns the window, or null.
TFrmFileProperties* ShowFileProperties(const QString& fileName, QWidget* parent);

// The answers the delete command needs from the user; the real ones are message boxes.
struct DeletePrompts {
    // "确定删除文件吗？" with the caption "注意！"; true for OK.
    std::function<bool(const QString& text, const QString& caption)> confirm;
    // "删除文件失败！" with the caption "错误".
    std::function<void(const QString& text, const QString& caption)> error;

    static DeletePrompts messageBoxes(QWidget* parent);
};

enum class DeleteOutcome { NoFile, Cancelled, Deleted, Failed };

// MiDelFileClick: a missing file ends silently; otherwise ask, then trash the file and report a
// failure. The movie, the current file and list entries stay as they are.
DeleteOutcome deleteCurrentFile(const QString& currentFile, const DeletePrompts& prompts);

inline const QString kDeleteQuestion = QStringLiteral("确定删除文件吗？");
inline const QString kDeleteQuestionCaption = QStringLiteral("注意！");
inline const QString kDeleteFailed = QStringLiteral("删除文件失败！");
inline const QString kDeleteFailedCaption = QStringLiteral("错误");

} // namespace FileCommands

} // namespace velumo
