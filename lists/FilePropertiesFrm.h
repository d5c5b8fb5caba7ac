#pragma once

#include <QDialog>
#include <QFileDevice>
#include <QList>
#include <QString>

namespace velumo {

// Velumo's own file properties window: name, folder, size, type, dates and permissions.
class TFrmFileProperties : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFileProperties(const QString& fileName, QWidget* parent = nullptr);

    // The rows shown, for tests and for the window's layout.
    struct Row {
        QString caption;
        QString value;
    };
    static QList<Row> describe(const QString& fileName);

    // "1.5 MB (1,572,864 字节)"
    static QString sizeText(qint64 bytes);
    // "rw-r--r-- (0644)"
    static QString permissionText(QFileDevice::Permissions permissions);
};

} // namespace velumo
