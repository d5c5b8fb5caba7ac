#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velumo {

// "跳转到帧": the user types a frame number of the loaded movie. Frames are shown counted from 1
// (the range "1 ~" N); the number typed is lowered by one for the 0-based GotoFrame, so every
// frame from the first to the last can be reached.
class TFrmGotoFrame : public QDialog {
    Q_OBJECT

public:
    enum class Check { Ok, Empty, NotNumber, OutOfRange };
    struct Outcome {
        Check check = Check::Empty;
        int frame = -1; // 0-based, valid with Check::Ok
    };

    explicit TFrmGotoFrame(QWidget* parent = nullptr);

    // N, the movie's total frame count; also written into TotalFrameLbl.
    void setTotalFrames(int totalFrames);
    int totalFrames() const { return m_totalFrames; }

    static Outcome checkInput(const QString& text, int totalFrames);
    static QString messageFor(Check check);

    // Error messages go through here; by default a message box with the caption "错误".
    using MessageHook = std::function<void(const QString& text, const QString& caption)>;
    void setMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }

signals:
    // A good input: jump there (0-based). The dialog closes itself afterwards.
    void gotoFrame(int frame);

private:
    void OKBtnClick();

    QLabel* TotalFrameLbl = nullptr;
    QLineEdit* FrameEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancleBtn = nullptr;
    int m_totalFrames = 0;
    MessageHook m_messageHook;
};

} // namespace velumo
