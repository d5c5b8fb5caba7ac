// The screen saver command of the tools menu and what the options dialog reaches of it.
#include "desktop/ScreenSaver.h"
#include "desktop/ScreenSaverBuild.h"
#include "shell/MainFrm.h"
#include "shell/ScreenSaverOptions.h"

namespace velumo {

ScreenSaver& TFrmMain::screenSaverInstall()
{
    if (!m_screenSaver) {
        m_screenSaver = std::make_unique<ScreenSaver>(
            ScreenSaverPaths::forUser(m_paths.location.appFolder), screenSaverProgramLength());
        m_screenSaverOptions = std::make_unique<ScreenSaverOptions>(*m_screenSaver);
    }
    return *m_screenSaver;
}

ScreenSaverService* TFrmMain::screenSaver()
{
    screenSaverInstall();
    return m_screenSaverOptions.get();
}

void TFrmMain::MiSetAsScrClick()
{
    if (!IsMovieLoaded())
        return;
    ScreenSaver& scr = screenSaverInstall();
    if (!scr.IsScreenSaverInstalled()) {
        if (!askOkCancel(QStringLiteral("Flash 屏保尚未安装。确定安装吗？"), QStringLiteral("提示")))
            return;
        const Status installed = scr.InstallScreenSaver();
        if (!installed.ok()) {
            if (installed.error().kind == ErrorKind::NotFound)
                showMessage(QStringLiteral("安装屏幕保护组件失败！"), QStringLiteral("失败"), QMessageBox::Critical);
            else
                showMessage(QString::fromStdString(installed.error().describe()), QStringLiteral("错误"),
                    QMessageBox::Critical);
            return;
        }
    }
    if (!askOkCancel(QStringLiteral("要将Flash 屏保设为系统当前屏保吗？"), QStringLiteral("提示")))
        return;
    const Status set = scr.SetCurrentScreenSaver(m_currentFile);
    if (!set.ok())
        showMessage(QString::fromStdString(set.error().describe()), QStringLiteral("错误"), QMessageBox::Critical);
}

} // namespace velumo
