#pragma once

#include <QColor>
#include <QLabel>

namespace velumo {

// The time label of the toolbar; a click switches what it shows (the window decides).
class TimeLabel : public QLabel {
    Q_OBJECT

public:
    explicit TimeLabel(QWidget* parent = nullptr);

    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color{Qt::black};
};

} // namespace velumo
