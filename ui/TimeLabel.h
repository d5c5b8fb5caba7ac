#pragma once

#include <QColor>
#include <QLabel>

namespace velumo {

// The time label of the toolbar; a click switches what it shows (the window decides). Its text
// stands right-aligned and is drawn only where it starts at or right of the clear left edge, so
// in a narrow toolbar it shows nothing rather than digits mixed into the buttons.
class TimeLabel : public QLabel {
    Q_OBJECT

public:
    explicit TimeLabel(QWidget* parent = nullptr);

    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    // In this label's coordinates; 0 lets the text use the whole width.
    void setClearLeft(int x);
    int clearLeft() const { return m_clearLeft; }
    // The whole text fits right of the clear left edge, so it is drawn.
    bool textFits() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{Qt::black};
    int m_clearLeft = 0;
};

} // namespace velumo
