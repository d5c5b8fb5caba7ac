#pragma once

#include "ui/ImageControl.h"

#include <QPixmap>
#include <QPoint>

namespace velumo {

// A plain toolbar button drawn from a 3-frame background strip (normal, hover, down) with an
// icon centred on it. It only follows the mouse; the owner decides what a click means and uses
// Enter to tell a release over the button from one elsewhere.
class TToolButtonA : public TImageControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap BkPic READ bkPic WRITE setBkPic)
    Q_PROPERTY(QPixmap IconPic READ iconPic WRITE setIconPic)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)

public:
    explicit TToolButtonA(QWidget* parent = nullptr);

    QPixmap bkPic() const { return m_bkPic; }
    // The button becomes (strip width div 3) x strip height.
    void setBkPic(const QPixmap& strip);
    QPixmap iconPic() const { return m_iconPic; }
    void setIconPic(const QPixmap& icon);

    bool checked() const { return m_checked; }
    // State 3 when checked, else 1.
    void setChecked(bool checked);

    bool pressed() const { return m_pressed; }
    // State: 1 normal, 2 hover, 3 down (pressed or checked).

signals:
    // Raised before the button's own state rule runs.
    void OnMouseDown(Qt::MouseButton button, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void pointerEntered() override;
    void pointerLeft() override;

private:
    QPixmap m_bkPic;
    QPixmap m_iconPic;
    bool m_checked = false;
    bool m_pressed = false;
};

} // namespace velumo
