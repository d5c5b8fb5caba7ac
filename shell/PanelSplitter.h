#pragma once

#include <QWidget>

namespace velumo {

// A thin bar beside a docked panel; dragging it resizes the panel. A panel never becomes
// smaller than 80 pixels, nor the play area before the splitter: such a drag is refused and
// the panel keeps its size.
class PanelSplitter : public QWidget {
    Q_OBJECT

public:
    // Side the panel lies on, seen from the splitter.
    enum class PanelSide { Right, Below };

    PanelSplitter(QWidget* panel, PanelSide side, QWidget* parent = nullptr);

    static constexpr int kMinimumPanelSize = 80;

    // The panel size a drag by delta pixels asks for, or -1 when it is refused.
    int requestedSize(int delta) const;
    // Moves the splitter by delta pixels (what a drag does); answers whether it was accepted.
    bool dragBy(int delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_panel;
    PanelSide m_side;
    bool m_dragging = false;
    int m_lastPos = 0;
};

} // namespace velumo
