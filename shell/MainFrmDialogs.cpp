// The window's modal dialogs and the file commands on the playing file.
#include "shell/MainFrm.h"

#include "lists/FileCommands.h"
#include "playback/GotoFrameFrm.h"
#include "playback/OpenUrlFrm.h"
#include "playback/TShockwaveFlash.h"
#include "ui/AboutFrm.h"

#include <QFileInfo>

namespace velumo {

namespace {

// Sets a modal dialog flag for as long as the dialog is shown.
class ModalFlag {
public:
    ModalFlag(TFrmMain& window, ModalDialog dialog)
        : m_window(window)
        , m_dialog(dialog)
    {
        m_window.setModalDialogOpen(m_dialog, true);
    }
    ~ModalFlag() { m_window.setModalDialogOpen(m_dialog, false); }
    ModalFlag(const ModalFlag&) = delete;
    ModalFlag& operator=(const ModalFlag&) = delete;

private:
    TFrmMain& m_window;
    ModalDialog m_dialog;
};

} // namespace

void TFrmMain::MiGotoFrameClick()
{
    TFrmGotoFrame dialog(this);
    ModalFlag flag(*this, ModalDialog::GotoFrame);
    dialog.setTotalFrames(Flash->TotalFrames());
    if (m_messageHook)
        dialog.setMessageHook(m_messageHook);
    connect(&dialog, &TFrmGotoFrame::gotoFrame, Flash, &TShockwaveFlash::GotoFrame);
    dialog.exec();
}

void TFrmMain::MiOpenURLClick()
{
    TFrmOpenURL dialog(this);
    ModalFlag flag(*this, ModalDialog::OpenUrl);
    if (m_messageHook)
        dialog.setMessageHook(m_messageHook);
    QString chosen;
    connect(&dialog, &TFrmOpenURL::openFile, this, [&chosen](const QString& path) { chosen = path; });
    dialog.exec();
    // Opened after the dialog has gone, so an error message of OpenFile sits over the window.
    if (!chosen.isEmpty())
        OpenFile(chosen);
}

void TFrmMain::MiAboutClick()
{
    TFrmAbout dialog(this);
    ModalFlag flag(*this, ModalDialog::About);
    dialog.exec();
}

void TFrmMain::MiFileAttrClick()
{
    if (!m_currentFile.isEmpty() && QFileInfo::exists(m_currentFile))
        FileCommands::ShowFileProperties(m_currentFile, this);
}

void TFrmMain::MiDelFileClick()
{
    FileCommands::DeletePrompts prompts = FileCommands::DeletePrompts::messageBoxes(this);
    if (m_questionHook)
        prompts.confirm = m_questionHook;
    if (m_messageHook)
        prompts.error = m_messageHook;
    FileCommands::deleteCurrentFile(m_currentFile, prompts);
}

} // namespace velumo
