#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace velumo {

// A plain toolbar button drawn from a 3-frame background strip (normal, hover, down) with an
// icon centred on it. It only follows the mouse; the owner decides what a click means and uses
// Enter to tell a release over the button from one elsewhere.
class TToolButtonA : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap BkPic READ bkPic WRITE setBkPic)
    Q_PROPERTY(QPixmap IconPic READ iconPic WRITE setIconPic)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
    Q_PROPERTY(bool Enter READ enter)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint)
    Q_PROPERTY(int State READ state)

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

    bool enter() const { return m_enter; }
    bool pressed() const { return m_pressed; }
    // 1 normal, 2 hover, 3 down (pressed or checked).
    int state() const { return m_state; }

    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    bool showHint() const { return m_showHint; }
    void setShowHint(bool show);

signals:
    // Raised before the button's own state rule runs.
    void OnMouseDown(Qt::MouseButton button, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pointerEntered();
    void pointerLeft();
    void updateToolTip();

    QPixmap m_bkPic;
    QPixmap m_iconPic;
    QString m_hint;
    bool m_showHint = false;
    bool m_checked = false;
    bool m_enter = false;
    bool m_pressed = false;
    int m_state = 1;
};

} // namespace velumo
