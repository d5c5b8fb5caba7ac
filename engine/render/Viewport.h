#pragma once

#include "engine/swf/SwfTypes.h"

#include <QRectF>
#include <QSize>
#include <QTransform>

namespace velumo::engine {

// Which part of the stage is shown and how it maps onto the output. Scale mode "show all": the
// viewed rectangle fits the output with its aspect kept, centred. Zooming narrows or widens
// the viewed rectangle around its centre.
class Viewport {
public:
    Viewport() = default;
    Viewport(TwipsRect stage, QSize output)
        : m_stage(stage.toQRectF())
        , m_view(m_stage)
        , m_output(output)
    {
    }

    void setOutput(QSize output) { m_output = output; }
    QSize output() const { return m_output; }
    QRectF stage() const { return m_stage; }
    QRectF view() const { return m_view; }
    bool zoomed() const { return m_view != m_stage; }

    // factor 50 shows half as much (twice as large), 200 twice as much, 0 the whole stage.
    void zoom(int factor);

    // Stage twips -> output pixels.
    QTransform stageToOutput() const;
    QPointF outputToStage(QPointF point) const;

private:
    QRectF m_stage;
    QRectF m_view;
    QSize m_output;
};

} // namespace velumo::engine
