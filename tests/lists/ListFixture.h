#pragma once

#include "lists/ListDialogs.h"
#include "lists/ListHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velumo::test {

// Writes bytes to a file, creating its folders.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// A small projector: a few bytes of "shell", an SWF header and the 8-byte trailer.
void writeProjector(const QString& path);

// The window as the lists see it: records what was opened and what was shown.
class FakeHost : public ListHost {
public:
    explicit FakeHost(QString appFolder)
        : appFolder(std::move(appFolder))
    {
    }

    void openFile(const QString& path) override { opened.append(path); }
    bool isMovieLoaded() const override { return !current.isEmpty(); }
    QString currentFile() const override { return current; }
    QString applicationFolder() const override { return appFolder; }
    bool forcePlay() const override { return force; }
    bool autoSize() const override { return false; }
    bool searchSubFolder() const override { return subFolders; }
    bool randomPlay() const override { return random; }
    void setRandomPlay(bool on) override { random = on; }
    QString listFile() const override { return listFileSetting; }
    void setListFile(const QString& path) override { listFileSetting = path; }
    QWidget* hostWidget() override { return nullptr; }
    void showError(const QString& text) override { errors.append(text); }
    bool askOkCancel(const QString& text, const QString& caption) override
    {
        questions.append(caption + QLatin1Char('|') + text);
        return answer;
    }

    QString appFolder;
    QString current;
    QString listFileSetting;
    bool force = false;
    bool subFolders = true;
    bool random = false;
    bool answer = true;
    QStringList opened;
    QStringList errors;
    QStringList questions;
};

// Dialogs that answer from prepared values and remember the filters they were shown with.
class FakeDialogs : public ListDialogs {
public:
    QStringList openFiles(QWidget*, const QString& filter, bool multiple) override
    {
        filters.append(filter);
        lastMultiple = multiple;
        return nextFiles;
    }
    QString saveFile(QWidget*, const QString& filter) override
    {
        filters.append(filter);
        return nextSave;
    }
    QString folder(QWidget*, const QString& prompt) override
    {
        prompts.append(prompt);
        return nextFolder;
    }

    QStringList nextFiles;
    QString nextSave;
    QString nextFolder;
    QStringList filters;
    QStringList prompts;
    bool lastMultiple = false;
};

} // namespace velumo::test
