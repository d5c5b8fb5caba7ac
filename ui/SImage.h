#pragma once

#include "ui/ImageControl.h"

#include <QPixmap>
#include <QPoint>

namespace velumo {

// A knob picture with three looks (normal, hover, down), shown transparently: the colour of
// the picture's bottom-left pixel is see-through, as 24-bit bitmaps carry no alpha.
class TSuperImage : public TImageControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap PicNormal READ picNormal WRITE setPicNormal)
    Q_PROPERTY(QPixmap PicHover READ picHover WRITE setPicHover)
    Q_PROPERTY(QPixmap PicDown READ picDown WRITE setPicDown)
    Q_PROPERTY(bool MDown READ mDown)

public:
    enum class Shown { Normal, Hover, Down };

    explicit TSuperImage(QWidget* parent = nullptr);

    QPixmap picNormal() const { return m_picNormal; }
    // The control takes the picture's size (automatic size).
    void setPicNormal(const QPixmap& picture);
    QPixmap picHover() const { return m_picHover; }
    void setPicHover(const QPixmap& picture);
    QPixmap picDown() const { return m_picDown; }
    void setPicDown(const QPixmap& picture);
    // Shows PicNormal; called after a skin change.
    void ShowNormal();

    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    bool mDown() const { return m_mDown; }
    // Which of the three pictures is on screen.
    Shown shown() const { return m_shown; }

signals:
    // Raised before the control's own rules run.
    void OnMouseDown(Qt::MouseButton button, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, QPoint pos);
    void OnMouseMove(Qt::MouseButtons buttons, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void pointerEntered() override;
    void pointerLeft() override;

private:
    void showPicture(Shown which);
    QPixmap keyed(const QPixmap& picture) const;

    QPixmap m_picNormal;
    QPixmap m_picHover;
    QPixmap m_picDown;
    QPixmap m_onScreen;
    bool m_transparent = true;
    bool m_mDown = false;
    Shown m_shown = Shown::Normal;
};

} // namespace velumo
