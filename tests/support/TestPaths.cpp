#include "tests/support/TestPaths.h"

#include <QDir>

namespace velumo::test {

QString sharedDir()
{
    const QByteArray fromEnv = qgetenv("VELUMO_SHARED_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VELUMO_SHARED_DIR) : QString::fromLocal8Bit(fromEnv);
}

QString mediaFile(const QString& relative)
{
    return QDir(sharedDir()).filePath(QStringLiteral("media/") + relative);
}

QString sourceDir()
{
    return QStringLiteral(VELUMO_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(VELUMO_BINARY_DIR);
}

} // namespace velumo::test
