#include "lists/FilePropertiesFrm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace velumo {

namespace {

QString dateText(const QDateTime& time)
{
    if (!time.isValid())
        return QStringLiteral("未知");
    return time.toLocalTime().toString(QStringLiteral("yyyy年M月d日 HH:mm:ss"));
}

} // namespace

QString TFrmFileProperties::sizeText(qint64 bytes)
{
    const QString exact = QLocale(QLocale::English).toString(bytes);
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(exact);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2 (%3 字节)").arg(QString::number(value, 'f', 1), QLatin1String(units[unit]), exact);
}

QString TFrmFileProperties::permissionText(QFileDevice::Permissions p)
{
    struct Bit {
        QFileDevice::Permission flag;
        char letter;
        int octal;
    };
    static const Bit bits[] = {
        {QFileDevice::ReadOwner, 'r', 0400},
        {QFileDevice::WriteOwner, 'w', 0200},
        {QFileDevice::ExeOwner, 'x', 0100},
        {QFileDevice::ReadGroup, 'r', 040},
        {QFileDevice::WriteGroup, 'w', 020},
        {QFileDevice::ExeGroup, 'x', 010},
        {QFileDevice::ReadOther, 'r', 04},
        {QFileDevice::WriteOther, 'w', 02},
        {QFileDevice::ExeOther, 'x', 01},
    };
    QString letters;
    int octal = 0;
    for (const Bit& bit : bits) {
        const bool set = p.testFlag(bit.flag);
        letters += set ? QLatin1Char(bit.letter) : QLatin1Char('-');
        if (set)
            octal |= bit.octal;
    }
    return QStringLiteral("%1 (%2)").arg(letters, QStringLiteral("%1").arg(octal, 4, 8, QLatin1Char('0')));
}

QList<TFrmFileProperties::Row> TFrmFileProperties::describe(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QString typeText = type.comment();
    if (typeText.isEmpty() || type.isDefault())
        typeText = info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix().toUpper() + QStringLiteral(" 文件");
    typeText += QStringLiteral(" (%1)").arg(type.name());

    QString owner = info.owner();
    if (owner.isEmpty())
        owner = QString::number(info.ownerId());
    QString group = info.group();
    if (group.isEmpty())
        group = QString::number(info.groupId());

    return {
        {QStringLiteral("名称："), info.fileName()},
        {QStringLiteral("位置："), QDir::toNativeSeparators(info.absolutePath())},
        {QStringLiteral("大小："), sizeText(info.size())},
        {QStringLiteral("类型："), typeText},
        {QStringLiteral("创建时间："), dateText(info.birthTime())},
        {QStringLiteral("修改时间："), dateText(info.lastModified())},
        {QStringLiteral("访问时间："), dateText(info.lastRead())},
        {QStringLiteral("权限："), permissionText(info.permissions())},
        {QStringLiteral("所有者："), QStringLiteral("%1 / %2").arg(owner, group)},
    };
}

TFrmFileProperties::TFrmFileProperties(const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFileProperties"));
    const QFileInfo info(fileName);
    setWindowTitle(info.fileName() + QStringLiteral(" 属性"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    int index = 0;
    for (const Row& row : describe(fileName)) {
        auto* value = new QLabel(row.value, this);
        value->setObjectName(QStringLiteral("Value%1").arg(index++));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(row.caption, value);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseBtn"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

} // namespace velumo
