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

    // The extension (".SWF", ".EXE", ".FLV", any case) is tested before the file's existence.
    static Check checkInput(const QString& text);
    static QString messageFor(Check check);

    using MessageHook = std::function<void(const QString& text, const QString& caption)>;
    void setMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }

signals:
    // A good input, trimmed: the window's OpenFile. The dialog closes itself afterwards.
    void openFile(const QString& path);

private:
    void OKBtnClick();

    QLineEdit* UrlEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancleBtn = nullptr;
    MessageHook m_messageHook;
};

} // namespace velumo
