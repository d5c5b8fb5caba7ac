#include "playback/GotoFrameFrm.h"

#include "platform/MessageBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace velumo {

namespace {

void showDialogError(QWidget* parent, const QString& text, const QString& caption)
{
    platform::showMessageBox(parent, QMessageBox::Critical, caption, text);
}

template <typename T> T* placed(T* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

TFrmGotoFrame::TFrmGotoFrame(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmGotoFrame"));
    setWindowTitle(QStringLiteral("跳转到帧"));
    setFixedSize(257, 126);

    auto* frame = placed(new QFrame(this), "Bevel1", 8, 8, 241, 73);
    frame->setFrameShape(QFrame::StyledPanel);
    placed(new QLabel(QStringLiteral("当前文件的帧数范围： 1 ~"), frame), "Label1", 12, 12, 150, 16);
    TotalFrameLbl = placed(new QLabel(frame), "TotalFrameLbl", 162, 12, 70, 16);
    placed(new QLabel(QStringLiteral("跳转到第"), frame), "Label2", 12, 42, 52, 16);
    FrameEdit = placed(new QLineEdit(frame), "FrameEdit", 66, 38, 120, 22);
    placed(new QLabel(QStringLiteral("帧"), frame), "Label3", 192, 42, 20, 16);

    OKBtn = placed(new QPushButton(QStringLiteral("确定"), this), "OKBtn", 92, 91, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancleBtn = placed(new QPushButton(QStringLiteral("取消"), this), "CancleBtn", 174, 91, 75, 25);
    CancleBtn->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &TFrmGotoFrame::OKBtnClick);
    connect(CancleBtn, &QPushButton::clicked, this, &QDialog::reject);
    FrameEdit->setFocus();
}

void TFrmGotoFrame::setTotalFrames(int totalFrames)
{
    m_totalFrames = totalFrames;
    TotalFrameLbl->setText(QString::number(totalFrames));
}

TFrmGotoFrame::Outcome TFrmGotoFrame::checkInput(const QString& text, int totalFrames)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {Check::Empty};
    bool ok = false;
    const int number = trimmed.toInt(&ok, 10);
    if (!ok)
        return {Check::NotNumber};
    if (number < 1 || number > totalFrames)
        return {Check::OutOfRange};
    return {Check::Ok, number - 1};
}

QString TFrmGotoFrame::messageFor(Check check)
{
    switch (check) {
    case Check::Empty:
        return QStringLiteral("输入框不能为空！");
    case Check::NotNumber:
        return QStringLiteral("输入框内填入的必须是数字！");
    case Check::OutOfRange:
        return QStringLiteral("填入的数字不在正确的范围之内！");
    case Check::Ok:
        break;
    }
    return {};
}

void TFrmGotoFrame::OKBtnClick()
{
    const Outcome outcome = checkInput(FrameEdit->text(), m_totalFrames);
    if (outcome.check != Check::Ok) {
        const QString text = messageFor(outcome.check);
        if (m_messageHook)
            m_messageHook(text, QStringLiteral("错误"));
        else
            showDialogError(this, text, QStringLiteral("错误"));
        return;
    }
    emit gotoFrame(outcome.frame);
    accept();
}

} // namespace velumo
