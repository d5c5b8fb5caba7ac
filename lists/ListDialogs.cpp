#include "lists/ListDialogs.h"

#include <QFileDialog>
#include <QToolButton>

namespace velumo {

namespace {

// The filter names already show their patterns; Qt would add them a second time.
constexpr QFileDialog::Options kFilterOptions = QFileDialog::HideNameFilterDetails;

} // namespace

QStringList ListDialogs::openFiles(QWidget* parent, const QString& filter, bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter, nullptr, kFilterOptions);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr, kFilterOptions);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString ListDialogs::saveFile(QWidget* parent, const QString& filter)
{
    return QFileDialog::getSaveFileName(
        parent, QString(), QString(), filter, nullptr, QFileDialog::DontConfirmOverwrite | kFilterOptions);
}

QString ListDialogs::folder(QWidget* parent, const QString& prompt)
{
    // Qt's own dialog, so the new-folder button can go: the folder is to be chosen, not made.
    QFileDialog dialog(parent, prompt);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString listFileFilter()
{
    // Names are case-sensitive here; lists saved as "A.PLT" are lists too.
    return QStringLiteral("列表文件(*.plt) (*.plt *.PLT)");
}

QString playableFilesFilter()
{
    // Qt matches the patterns without regard to case on its own dialog only; list both spellings.
    return QStringLiteral("支持的格式(*.SWF;*.EXE;*.FLV) (*.SWF *.EXE *.FLV *.swf *.exe *.flv);;"
                          "Flash影片(*.SWF) (*.swf *.SWF);;"
                          "可执行程序(*.EXE) (*.exe *.EXE);;"
                          "FlashVideo(*.FLV) (*.flv *.FLV)");
}

} // namespace velumo
