#include "desktop/SnapNames.h"

#include <QDir>
#include <QSet>

namespace velumo {

QString nextSnapBase(const QString& picSavePath)
{
    // One listing of the folder, upper-cased: the file system itself compares with regard to case.
    QSet<QString> taken;
    const QStringList entries
        = QDir(picSavePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        taken.insert(entry.toUpper());

    constexpr int kLast = 2147483646;
    int number = 1;
    for (; number < kLast; ++number) {
        const QString stem = QString::number(number);
        if (!taken.contains(stem + QStringLiteral(".BMP")) && !taken.contains(stem + QStringLiteral(".JPG"))
            && !taken.contains(stem + QStringLiteral(".PNG")))
            break;
    }
    // A path that ends in "/" gives a doubled separator, which the file system accepts.
    return picSavePath + QLatin1Char('/') + QString::number(number);
}

} // namespace velumo
