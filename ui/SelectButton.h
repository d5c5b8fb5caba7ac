#pragma once

#include "ui/ImageControl.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

namespace velumo {

// A page selector: white when idle; hover and selected looks come from a 2-frame strip whose
// 10-pixel frames are a 4-pixel left cap, a 2-pixel middle stretched over the width and a
// 4-pixel right cap. The caption is drawn centred over it.
class TSelectBtn : public TImageControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap BkPic READ bkPic WRITE setBkPic)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit TSelectBtn(QWidget* parent = nullptr);

    QPixmap bkPic() const { return m_bkPic; }
    // The height becomes the strip's height.
    void setBkPic(const QPixmap& strip);
    bool checked() const { return m_checked; }
    // State 3 when checked, else 1.
    void setChecked(bool checked);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // State: 1 normal, 2 hover, 3 selected.

signals:
    // A left-button release over the selector; raised before OnMouseUp and the state rule.
    void OnClick();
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
    QString m_caption;
    bool m_checked = false;
    bool m_held = false;
};

} // namespace velumo
