#include "tests/desktop/DesktopFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace velumo::test {

namespace {

constexpr const char* kVariables[3] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

} // namespace

PrivateHome::PrivateHome()
{
    for (int i = 0; i < 3; ++i)
        if (qEnvironmentVariableIsSet(kVariables[i]))
            m_saved[i] = qgetenv(kVariables[i]);
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
}

PrivateHome::~PrivateHome()
{
    for (int i = 0; i < 3; ++i) {
        if (m_saved[i])
            qputenv(kVariables[i], *m_saved[i]);
        else
            qunsetenv(kVariables[i]);
    }
}

QString PrivateHome::path(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

QString PrivateHome::write(const QString& relative, const QByteArray& bytes, int mode) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(target));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(target).constData(), mode_t(mode));
    return target;
}

std::optional<QByteArray> PrivateHome::read(const QString& relative) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool PrivateHome::exists(const QString& relative) const
{
    return QFileInfo::exists(path(relative));
}

QProcessEnvironment PrivateHome::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    return environment;
}

} // namespace velumo::test
