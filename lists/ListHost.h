#pragma once

#include <QString>

class QWidget;

namespace velumo {

// What the play lists need from the main window. TFrmMain implements it; tests use a small fake.
// The settings fields stay the window's: the lists read them anew each time and write back
// only ListFile and RandomPlay.
class ListHost {
public:
    virtual ~ListHost() = default;

    // OpenFile of the window; it reports files that cannot be played itself.
    virtual void openFile(const QString& path) = 0;
    virtual bool isMovieLoaded() const = 0;
    // The path last opened by OpenFile; empty when none.
    virtual QString currentFile() const = 0;
    // The folder of the executable, ending in "/".
    virtual QString applicationFolder() const = 0;

    // Settings fields (VLM.ini).
    virtual bool forcePlay() const = 0;
    virtual bool autoSize() const = 0;
    virtual bool searchSubFolder() const = 0;
    virtual bool randomPlay() const = 0;
    virtual void setRandomPlay(bool on) = 0;
    virtual QString listFile() const = 0;
    virtual void setListFile(const QString& path) = 0;

    // Parent of the list dialogs and message boxes; may be null.
    virtual QWidget* hostWidget() = 0;

    // Message boxes. The defaults show a QMessageBox over hostWidget(); tests override them.
    // An error the user must see, with the system's message text (caption "错误").
    virtual void showError(const QString& text);
    // A question with OK and Cancel; true unless Cancel was chosen.
    virtual bool askOkCancel(const QString& text, const QString& caption);
};

} // namespace velumo
