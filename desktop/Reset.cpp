#include "desktop/Reset.h"

#include "desktop/FileAssociations.h"
#include "platform/PrivateTempFolder.h"

#include <QFile>
#include <QStringList>

namespace velumo {

QStringList resetTempFileNames()
{
    return {QString::fromUtf16(platform::kLogoMovieName), QString::fromUtf16(platform::kHelpTextName),
        QString::fromUtf16(platform::kUpdateLogName), QString::fromUtf16(platform::kTempMovieName),
        QStringLiteral("vlmem7"), QStringLiteral("vlmem8"), QStringLiteral("vlmem9"), QStringLiteral("vlmem10")};
}

void ResetDesktop(FileAssociations& associations, SaverReset& saver, const QString& tempFolder)
{
    associations.UnregisterSwf();
    associations.UnregisterFlv();
    associations.UnregisterPlt();
    saver.removeSaverSettings();
    saver.deselectSaver();
    saver.removeInstalledSaver();
    for (const QString& name : resetTempFileNames())
        QFile::remove(tempFolder + name);
}

} // namespace velumo
