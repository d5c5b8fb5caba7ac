#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace velumo {

// "打开URL": the user types the path of a Flash file (local or on a mounted share) and it opens.
// Nothing is downloaded.
class TFrmOpenURL : public QDialog {
    Q_OBJECT

public:
    enum class Check { Ok, Empty, Unsupported, Missing };

    explicit TFrmOpenURL(QWidget* parent = nullptr);

    // The typed text trimmed; a local file URL ("file:///home/a.swf", as file managers copy
    // them) becomes its path. Any other text stays as typed.
    static QString pathOf(const QString& text);
    // The extension (".SWF", ".EXE", ".FLV", any case) is tested before the file's existence.
    static Check checkInput(const QString& text);
    static QString messageFor(Check check);

    using MessageHook = std::function<void(const QString& text, const QString& caption)>;
    void setMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }

signals:
    // A good input as a path (pathOf): the window's OpenFile. The dialog closes itself afterwards.
    void openFile(const QString& path);

private:
    void OKBtnClick();

    QLineEdit* UrlEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancleBtn = nullptr;
    MessageHook m_messageHook;
};

} // namespace velumo
