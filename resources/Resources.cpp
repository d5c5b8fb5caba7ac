#include "resources/Resources.h"

#include <QFile>

namespace velumo {

QByteArray embeddedResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace velumo
