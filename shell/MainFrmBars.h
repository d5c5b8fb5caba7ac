#pragma once

#include "ui/FrameMetrics.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace velumo {

class TToolButtonB;

// The player window's view of its two control bars: which buttons are checked, where the
// progress and volume knobs sit, what the time label says, and what the user did to them.
// TFrmMain talks only to this, so the bars' drawing and skins stay in their own module.
class MainFrmBars : public QObject {
    Q_OBJECT

public:
    enum class Button {
        Play,
        Pause,
        Stop,
        PreFile,
        PreFrames,
        NextFrames,
        NextFile,
        ShowList,
        SwapList,
        OpenFile,
        Capture,
        LockTb,
        Explorer,
    };

    explicit MainFrmBars(QWidget* parent);
    ~MainFrmBars() override;

    QWidget* toolPanel() const; // ToolBtnPnl, 25 pixels
    QWidget* sliderPanel() const; // SliderPnl, 23 pixels

    bool isChecked(Button button) const;
    void setChecked(Button button, bool checked);
    void setHint(Button button, const QString& hint);
    // A disabled button is drawn greyed and reports no clicks; a split button keeps its
    // drop-down part.
    void setEnabled(Button button, bool enabled);
    bool isEnabled(Button button) const;
    // The button's widget, named as the toolbar names it (TBtnPlay, ...).
    QWidget* widget(Button button) const;

    // Progress: value of N (frames or seconds); N <= 0 leaves the knob where it is.
    void setProgressPos(int value, int n);
    int progressPosFromSlider(int n) const;
    void setProgressEnabled(bool enabled);
    bool progressEnabled() const;

    // Volume 0..255.
    void setVolumeSlider(int volume);
    int volumeFromSlider() const;

    void setDropdownMenus(QMenu* swapList, QMenu* capture);
    // While this answers true, the pointer goes back over the point of TBtnPreFile or
    // TBtnNextFile where it was pressed after a click (the window may have resized under it).
    // `settled` runs its argument once the step's open is done (by default on the next turn of
    // the event loop).
    void setKeepPointerOnFileButtons(
        std::function<bool()> when, std::function<void(std::function<void()>)> settled = {});

    void setTimeText(const QString& text);
    QString timeText() const;

    // The toolbar pictures, the time label colour and the window style of skin 0..2.
    void applySkin(int skin);
    FrameMetrics frameMetrics() const;

signals:
    // A button was released with the cursor still over it (the press-and-release rule).
    void buttonClicked(MainFrmBars::Button button);
    // Press on the progress track (not on the knob): the knob already moved there.
    void progressTrackPressed();
    // The knob: pressed, dragged (every move), released.
    void progressKnobPressed();
    void progressKnobMoved();
    void progressKnobReleased();
    // The user moved the volume knob or pressed its track.
    void volumeChangedByUser(int volume);
    void timeLabelClicked();

private:
    TToolButtonB* splitButton(Button button) const;
    void putPointerBack(QWidget* button, QPoint pressedAt) const;

    struct Private;
    Private* d;
};

} // namespace velumo
