#pragma once

// A player window over a private folder (application and data folder, temp folder, home), for
// QtTest cases that drive the real window.
#include "shell/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace velumo::test {

struct Message {
    QString text;
    QString caption;
};

class WindowEnv {
public:
    WindowEnv()
    {
        root = std::make_unique<QTemporaryDir>();
        for (const char* sub : {"app", "config", "temp", "home", "runtime"})
            QDir(root->path()).mkpath(QString::fromLatin1(sub));
        qputenv("HOME", path("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", path("home/.config").toUtf8());
        qputenv("XDG_DATA_HOME", path("home/.local/share").toUtf8());
        paths.location = SettingsLocation::forFolders(path("app"), path("config"));
        paths.tempFolder = path("temp") + QLatin1Char('/');
    }

    QString path(const char* sub) const { return root->path() + QLatin1Char('/') + QString::fromLatin1(sub); }
    QString iniPath() const { return paths.location.iniPath; }
    // A file of the application and data folder.
    QString app(const QString& name) const { return paths.location.dataFolder + name; }

    // A movie the build made with ffmpeg (tests/fixtures/make-media.sh).
    static QString media(const char* name)
    {
        return QStringLiteral(VELUMO_FIXTURE_DIR "/") + QString::fromLatin1(name);
    }

    // A copy of a sample in home under a name of the test's choosing.
    QString copy(const char* sample, const QString& name) const
    {
        const QString target = path("home") + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(media(sample), target))
            qFatal("cannot copy %s", sample);
        return target;
    }
    // A file in home with these bytes.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString target = path("home") + QLatin1Char('/') + name;
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(target));
        file.write(bytes);
        return target;
    }

    void writeIni(const QByteArray& bytes) const
    {
        QFile file(iniPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write VLM.ini");
        file.write(bytes);
    }

    std::unique_ptr<TFrmMain> makeWindow(const QStringList& args = {})
    {
        auto window = std::make_unique<TFrmMain>(paths, args);
        window->setMessageHook([this](const QString& text, const QString& caption) {
            messages.push_back({text, caption});
        });
        window->setQuestionHook([this](const QString& text, const QString& caption) {
            messages.push_back({text, caption});
            return answer;
        });
        return window;
    }

    std::unique_ptr<QTemporaryDir> root;
    MainFrmPaths paths;
    std::vector<Message> messages;
    bool answer = true;
};

template <typename T> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

inline QAction* item(QObject* window, const char* name)
{
    return child<QAction>(window, name);
}

// Answers the next modal dialog once it is up; the dialog is closed afterwards whatever the
// answer did, so a failed check never leaves the test waiting in the dialog's loop.
// Waits until the window's open has read its movie and run its steps (the movie plays or the
// failure was shown); false when it is still reading after 10 seconds.
inline bool waitOpened(const TFrmMain& window)
{
    return QTest::qWaitFor([&window] { return !window.openPending(); }, 10000);
}

inline void whenModal(QObject* owner, std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> guard(dialog);
        answer(dialog);
        if (auto* open = qobject_cast<QDialog*>(guard.data()); open && open->isVisible())
            open->reject();
    });
    poll->start();
}

} // namespace velumo::test
