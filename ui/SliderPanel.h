#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace velumo {

class PictureBox;
class TSuperImage;

// The progress panel "SliderPnl" (23 pixels high): the progress track made of ProPicL,
// ProPicM (stretched) and ProPicR, with the knob ProSlider on top. It lays itself out on
// resize (track across the panel, ProPicR 13 pixels from the right edge). It runs no
// commands: the window reacts to the signals and moves the knob through the methods below.
//
// Children by objectName: SlPnlLeft, SlPnlMid, ProPicL, ProPicM, ProPicR, ProSlider.
class SliderPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelHeight = 23;

    explicit SliderPanel(QWidget* parent = nullptr);

    PictureBox* proPicL() const { return m_proPicL; }
    PictureBox* proPicM() const { return m_proPicM; }
    PictureBox* proPicR() const { return m_proPicR; }
    TSuperImage* proSlider() const { return m_proSlider; }

    // Track length T = 2 x width of ProPicL + width of ProPicM - width of ProSlider.
    int trackLength() const;
    // Moves the knob to value of total (frames or seconds); with total <= 0 it stays.
    void setProgressPos(int value, int total);
    // The value of total the knob's position stands for.
    int progressPosFromSlider(int total) const;
    // Centres the knob under x (in this panel's coordinates), kept between the left of ProPicL
    // and the right of ProPicR.
    void centreSliderAt(int panelX);
    // The four track controls take mouse input only while a file is open.
    void setProgressEnabled(bool enabled);

    // Skin pictures, applied by the skin in its order.
    void setBackground(const QPixmap& left, const QPixmap& middle);
    void setTrackPictures(const QPixmap& left, const QPixmap& middle, const QPixmap& right);
    // The knob then shows its normal picture.
    void setKnobPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& down);

signals:
    // A press on ProPicL, ProPicM or ProPicR, with x in this panel's coordinates.
    void trackPressed(Qt::MouseButton button, int panelX);
    // A press on the knob, its moves while held and its release; x in this panel.
    void sliderPressed(Qt::MouseButton button, int panelX);
    void sliderDragged(int panelX);
    void sliderReleased(Qt::MouseButton button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    PictureBox* m_left = nullptr;
    PictureBox* m_mid = nullptr;
    PictureBox* m_proPicL = nullptr;
    PictureBox* m_proPicM = nullptr;
    PictureBox* m_proPicR = nullptr;
    TSuperImage* m_proSlider = nullptr;
};

} // namespace velumo
