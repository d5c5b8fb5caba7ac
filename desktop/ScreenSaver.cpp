#include "desktop/ScreenSaver.h"

#include "desktop/ScreenSaverPrefs.h"
#include "flashfile/MovieCompression.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/LocalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velumo {

namespace {

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

ScreenSaverPaths ScreenSaverPaths::forUser(const QString& applicationFolder)
{
    ScreenSaverPaths paths;
    paths.applicationFolder = platform::withTrailingSlash(applicationFolder);
    paths.programFolder = QDir::homePath() + QStringLiteral("/.local/libexec/velumo/");
    paths.settingsFile = platform::ScreenSaverSettings::defaultPath();
    paths.prefsFile = QDir::homePath() + QStringLiteral("/.xscreensaver");
    return paths;
}

ScreenSaver::ScreenSaver(ScreenSaverPaths paths, std::uint64_t programLength)
    : m_paths(std::move(paths))
    , m_programLength(programLength)
    , m_settings(m_paths.settingsFile)
{
}

Status ScreenSaver::InstallScreenSaver()
{
    const QString packed = m_paths.packedProgram();
    if (!QFileInfo(packed).isFile())
        return makeError(ErrorKind::NotFound, "missing " + native(packed));
    if (!QDir().mkpath(m_paths.programFolder))
        return makeError(ErrorKind::Io, "cannot create the folder " + native(m_paths.programFolder));
    const QString target = m_paths.installedProgram();
    VELUMO_TRY(InflateFile(toPath(packed), toPath(target)));
    const QFileDevice::Permissions runnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (!QFile::setPermissions(target, runnable))
        return makeError(ErrorKind::Io, "cannot make " + native(target) + " runnable");
    return {};
}

bool ScreenSaver::IsScreenSaverInstalled() const
{
    const QFileInfo installed(m_paths.installedProgram());
    return installed.isFile() && std::uint64_t(installed.size()) == m_programLength;
}

Status ScreenSaver::UninstallScreenSaver()
{
    QFile installed(m_paths.installedProgram());
    if (!installed.exists() || installed.remove())
        return {};
    return makeError(
        ErrorKind::Io, "cannot delete " + native(installed.fileName()) + ": " + installed.errorString().toStdString());
}

Status ScreenSaver::SetCurrentScreenSaver(const QString& moviePath)
{
    QString text;
    QFile prefs(m_paths.prefsFile);
    if (prefs.exists()) {
        if (!prefs.open(QIODevice::ReadOnly))
            return makeError(ErrorKind::Io, "cannot read " + native(m_paths.prefsFile));
        text = platform::decodeLocalText(prefs.readAll());
    }
    const QString updated = ScreenSaverPrefs::selectProgram(text, m_paths.installedProgram());
    // A preferences file kept elsewhere behind a link is replaced where it lies.
    const QFileInfo info(m_paths.prefsFile);
    const QString target
        = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : m_paths.prefsFile;
    VELUMO_TRY(platform::writeFileAtomically(target, updated.toUtf8()));
    return m_settings.writeMovie(moviePath);
}

} // namespace velumo
