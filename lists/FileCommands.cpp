#include "lists/FileCommands.h"

#include "platform/MessageBox.h"

#include "lists/FilePropertiesFrm.h"
#include "platform/Trash.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace velumo::FileCommands {

bool DeleteToRecycle(const QString& fileName)
{
    return platform::moveToTrash(fileName);
}

TFrmFileProperties* ShowFileProperties(const QString& fileName, QWidget* parent)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return nullptr;
    auto* window = new TFrmFileProperties(fileName, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

DeletePrompts DeletePrompts::messageBoxes(QWidget* parent)
{
    DeletePrompts prompts;
    prompts.confirm = [parent](const QString& text, const QString& caption) {
        return platform::askOkCancel(parent, QMessageBox::Question, caption, text);
    };
    prompts.error = [parent](const QString& text, const QString& caption) {
        platform::showMessageBox(parent, QMessageBox::Critical, caption, text);
    };
    return prompts;
}

DeleteOutcome deleteCurrentFile(const QString& currentFile, const DeletePrompts& prompts)
{
    const QFileInfo info(currentFile);
    if (currentFile.isEmpty() || !info.exists() || info.isDir())
        return DeleteOutcome::NoFile;
    if (!prompts.confirm(kDeleteQuestion, kDeleteQuestionCaption))
        return DeleteOutcome::Cancelled;
    if (!DeleteToRecycle(currentFile)) {
        prompts.error(kDeleteFailed, kDeleteFailedCaption);
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

} // namespace velumo::FileCommands
