#pragma once

// A private home for the desktop tests: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into a
// temporary folder while the fixture lives, and files in it are written and read in one line.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace velumo::test {

class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // A path below the home folder.
    QString path(const QString& relative) const;
    QString home() const { return m_dir.path(); }
    QString dataHome() const { return path(QStringLiteral(".local/share")); }
    QString configHome() const { return path(QStringLiteral(".config")); }

    // Writes the file (creating its folder); `mode` for programs.
    QString write(const QString& relative, const QByteArray& bytes, int mode = 0644) const;
    // The whole file, or nothing when it cannot be read.
    std::optional<QByteArray> read(const QString& relative) const;
    bool exists(const QString& relative) const;

    // The system environment with the private folders, for tools the tests run.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
    std::optional<QByteArray> m_saved[3];
};

} // namespace velumo::test
