#include "playback/OpenUrlFrm.h"

#include "platform/MessageBox.h"

#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace velumo {

namespace {

void showDialogError(QWidget* parent, const QString& text, const QString& caption)
{
    platform::showMessageBox(parent, QMessageBox::Critical, caption, text);
}

} // namespace

TFrmOpenURL::TFrmOpenURL(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmOpenURL"));
    setWindowTitle(QStringLiteral("打开URL"));
    setFixedSize(341, 99);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(8, 8, 325, 49);
    UrlEdit = new QLineEdit(frame);
    UrlEdit->setObjectName(QStringLiteral("UrlEdit"));
    UrlEdit->setGeometry(12, 13, 301, 22);

    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(176, 66, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancleBtn = new QPushButton(QStringLiteral("取消"), this);
    CancleBtn->setObjectName(QStringLiteral("CancleBtn"));
    CancleBtn->setGeometry(258, 66, 75, 25);
    CancleBtn->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &TFrmOpenURL::OKBtnClick);
    connect(CancleBtn, &QPushButton::clicked, this, &QDialog::reject);
    UrlEdit->setFocus();
}

QString TFrmOpenURL::pathOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return trimmed;
    const QUrl url(trimmed);
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : trimmed;
}

TFrmOpenURL::Check TFrmOpenURL::checkInput(const QString& text)
{
    const QString trimmed = pathOf(text);
    if (trimmed.isEmpty())
        return Check::Empty;
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? trimmed : trimmed.mid(dot)).toUpper();
    if (extension != QLatin1String(".SWF") && extension != QLatin1String(".EXE") && extension != QLatin1String(".FLV"))
        return Check::Unsupported;
    const QFileInfo info(trimmed);
    if (!info.exists() || info.isDir())
        return Check::Missing;
    return Check::Ok;
}

QString TFrmOpenURL::messageFor(Check check)
{
    switch (check) {
    case Check::Empty:
        return QStringLiteral("URL不能为空！");
    case Check::Unsupported:
        return QStringLiteral("不支持的文件格式！");
    case Check::Missing:
        return QStringLiteral("文件不存在！");
    case Check::Ok:
        break;
    }
    return {};
}

void TFrmOpenURL::OKBtnClick()
{
    const Check check = checkInput(UrlEdit->text());
    if (check != Check::Ok) {
        const QString text = messageFor(check);
        if (m_messageHook)
            m_messageHook(text, QStringLiteral("错误"));
        else
            showDialogError(this, text, QStringLiteral("错误"));
        return;
    }
    emit openFile(pathOf(UrlEdit->text()));
    accept();
}

} // namespace velumo
