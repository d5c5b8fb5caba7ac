#include "platform/ScreenSaverSettings.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velumo::platform {

namespace {

const QString kSection = QStringLiteral("QNSCR");

} // namespace

QString ScreenSaverSettings::defaultPath()
{
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    // The base directory spec says relative values are to be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return withTrailingSlash(base) + QStringLiteral("QNVLM/QNSCR.ini");
}

ScreenSaverSettings::ScreenSaverSettings(QString path)
    : m_path(std::move(path))
{
}

ScreenSaverConfig ScreenSaverSettings::read() const
{
    const IniFile ini(m_path);
    ScreenSaverConfig config;
    config.movie = ini.readValue(kSection, QStringLiteral("Movie"));
    config.always = ini.readValue(kSection, QStringLiteral("Always"));
    config.backColor = ini.readValue(kSection, QStringLiteral("BackColor"));
    if (const auto text = ini.readValue(kSection, QStringLiteral("TColor"))) {
        // Two different defaults tell a number from anything else.
        const int value = IniFile::parseInteger(*text, 0);
        if (value == IniFile::parseInteger(*text, 1))
            config.tColor = value;
    }
    return config;
}

Status ScreenSaverSettings::ensureFolder() const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return makeError(ErrorKind::Io, "cannot create the folder " + QFile::encodeName(folder).toStdString());
    return {};
}

Status ScreenSaverSettings::writeMovie(const QString& movie)
{
    VELUMO_TRY(ensureFolder());
    IniFile ini(m_path);
    return ini.writeString(kSection, QStringLiteral("Movie"), movie);
}

Status ScreenSaverSettings::writeValues(
    const QString& movie, bool always, bool defaultBackground, std::optional<int> tColor)
{
    VELUMO_TRY(ensureFolder());
    QList<IniValue> values{
        {kSection, QStringLiteral("Movie"), movie},
        {kSection, QStringLiteral("Always"), always ? QStringLiteral("1") : QStringLiteral("0")},
        {kSection, QStringLiteral("BackColor"), defaultBackground ? QStringLiteral("0") : QStringLiteral("1")},
    };
    if (tColor)
        values.append({kSection, QStringLiteral("TColor"), QString::number(*tColor)});
    IniFile ini(m_path);
    return ini.writeValues(values);
}

} // namespace velumo::platform
