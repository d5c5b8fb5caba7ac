#pragma once

#include <QColor>
#include <QLabel>

namespace velumo {

// The time label of the toolbar; a click switches what it shows (the window decides). When the
// toolbar leaves it too little room for its text it shows nothing rather than cut digits.
class TimeLabel : public QLabel {
    Q_OBJECT

public:
    explicit TimeLabel(QWidget* parent = nullptr);

    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    // The whole text fits the label's width, so it is drawn and takes clicks.
    bool textFits() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{Qt::black};
};

} // namespace velumo
