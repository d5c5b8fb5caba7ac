#include "ui/SliderPanel.h"

#include "ui/PictureBox.h"
#include "ui/SImage.h"
#include "ui/SliderGeometry.h"

#include <algorithm>

namespace velumo {

namespace {

constexpr int TrackLeft = 8;
// ProPicR's left edge stands this far from the panel's right edge.
constexpr int TrackRightOffset = 13;

} // namespace

SliderPanel::SliderPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SliderPnl"));
    setFixedHeight(PanelHeight);
    setMinimumWidth(60);

    m_left = new PictureBox(this);
    m_left->setObjectName(QStringLiteral("SlPnlLeft"));
    m_mid = new PictureBox(this);
    m_mid->setObjectName(QStringLiteral("SlPnlMid"));
    m_mid->setStretch(true);
    m_proPicL = new PictureBox(this);
    m_proPicL->setObjectName(QStringLiteral("ProPicL"));
    m_proPicM = new PictureBox(this);
    m_proPicM->setObjectName(QStringLiteral("ProPicM"));
    m_proPicM->setStretch(true);
    m_proPicR = new PictureBox(this);
    m_proPicR->setObjectName(QStringLiteral("ProPicR"));
    m_proSlider = new TSuperImage(this);
    m_proSlider->setObjectName(QStringLiteral("ProSlider"));

    for (PictureBox* part : {m_proPicL, m_proPicM, m_proPicR}) {
        connect(part, &PictureBox::mousePressed, this, [this, part](Qt::MouseButton button, QPoint pos) {
            emit trackPressed(button, mapFromGlobal(part->mapToGlobal(pos)).x());
        });
    }
    connect(m_proSlider, &TSuperImage::OnMouseDown, this, [this](Qt::MouseButton button, QPoint pos) {
        emit sliderPressed(button, mapFromGlobal(m_proSlider->mapToGlobal(pos)).x());
    });
    connect(m_proSlider, &TSuperImage::OnMouseMove, this, [this](Qt::MouseButtons buttons, QPoint pos) {
        if (buttons != Qt::NoButton && m_proSlider->mDown())
            emit sliderDragged(mapFromGlobal(m_proSlider->mapToGlobal(pos)).x());
    });
    connect(m_proSlider, &TSuperImage::OnMouseUp, this,
        [this](Qt::MouseButton button, QPoint) { emit sliderReleased(button); });

    resize(550, PanelHeight);
    layoutChildren();
}

void SliderPanel::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void SliderPanel::layoutChildren()
{
    m_left->move(0, 0);
    m_mid->setGeometry(m_left->width(), 0, std::max(width() - m_left->width(), 0), PanelHeight);

    const int trackHeight = std::max(m_proPicL->height(), 1);
    const int top = (PanelHeight - trackHeight) / 2;
    const int endWidth = m_proPicL->width();
    m_proPicL->move(TrackLeft, top);
    const int rightLeft = std::max(width() - TrackRightOffset, TrackLeft + 2 * endWidth);
    m_proPicR->move(rightLeft, top);
    m_proPicM->setGeometry(TrackLeft + endWidth, top, rightLeft - TrackLeft - endWidth, trackHeight);
    m_proSlider->move(std::clamp(m_proSlider->x(), TrackLeft, std::max(TrackLeft, TrackLeft + trackLength())),
        top + (trackHeight - m_proSlider->height()) / 2);
}

int SliderPanel::trackLength() const
{
    return progressTrackLength(m_proPicL->width(), m_proPicM->width(), m_proSlider->width());
}

void SliderPanel::setProgressPos(int value, int total)
{
    if (const auto left = progressKnobLeft(value, total, m_proPicL->x(), trackLength()))
        m_proSlider->move(*left, m_proSlider->y());
}

int SliderPanel::progressPosFromSlider(int total) const
{
    return progressFromKnob(m_proSlider->x(), m_proPicL->x(), total, trackLength());
}

void SliderPanel::centreSliderAt(int panelX)
{
    const int left = centredKnobLeft(panelX, m_proSlider->width(), m_proPicL->x(), m_proPicR->x() + m_proPicR->width());
    m_proSlider->move(left, m_proSlider->y());
}

void SliderPanel::setProgressEnabled(bool enabled)
{
    for (QWidget* part : {static_cast<QWidget*>(m_proPicL), static_cast<QWidget*>(m_proPicM),
             static_cast<QWidget*>(m_proPicR), static_cast<QWidget*>(m_proSlider)})
        part->setEnabled(enabled);
}

void SliderPanel::setBackground(const QPixmap& left, const QPixmap& middle)
{
    m_left->setPicture(left);
    m_mid->setPicture(middle);
    layoutChildren();
}

void SliderPanel::setTrackPictures(const QPixmap& left, const QPixmap& middle, const QPixmap& right)
{
    m_proPicL->setPicture(left);
    m_proPicM->setPicture(middle);
    m_proPicR->setPicture(right);
    // The stretched middle keeps its width from the layout, only its height follows the picture.
    m_proPicM->resize(m_proPicM->width(), middle.height());
    layoutChildren();
}

void SliderPanel::setKnobPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& down)
{
    m_proSlider->setPicNormal(normal);
    m_proSlider->setPicHover(hover);
    m_proSlider->setPicDown(down);
    m_proSlider->ShowNormal();
    layoutChildren();
}

} // namespace velumo
