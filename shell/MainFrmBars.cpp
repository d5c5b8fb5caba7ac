#include "shell/MainFrmBars.h"

#include "lists/FileButtonPointer.h"
#include "ui/SliderPanel.h"
#include "ui/TimeLabel.h"
#include "ui/ToolBarPanel.h"
#include "ui/ToolBtnA.h"
#include "ui/ToolBtnB.h"
#include "ui/ToolbarSkin.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>

namespace velumo {

struct MainFrmBars::Private {
    ToolBarPanel* tool = nullptr;
    SliderPanel* slider = nullptr;
    FrameMetrics frame = ToolbarSkin::frameMetrics(0);
    std::function<bool()> keepPointer;
    std::function<void(std::function<void()>)> stepSettled;
    QPoint pressedAt;
    bool progressEnabled = false;
};

namespace {

TToolButtonA* plainButton(ToolBarPanel* tool, MainFrmBars::Button button)
{
    using B = MainFrmBars::Button;
    switch (button) {
    case B::Play:
        return tool->playButton();
    case B::Pause:
        return tool->pauseButton();
    case B::Stop:
        return tool->stopButton();
    case B::PreFile:
        return tool->preFileButton();
    case B::PreFrames:
        return tool->preFramesButton();
    case B::NextFrames:
        return tool->nextFramesButton();
    case B::NextFile:
        return tool->nextFileButton();
    case B::ShowList:
        return tool->showListButton();
    case B::OpenFile:
        return tool->openFileButton();
    case B::LockTb:
        return tool->lockTbButton();
    case B::Explorer:
        return tool->explorerButton();
    case B::SwapList:
    case B::Capture:
        break;
    }
    return nullptr;
}

} // namespace

void MainFrmBars::putPointerBack(QWidget* button, QPoint pressedAt) const
{
    // The frame around the client area is the window manager's, not the skin's: measure it.
    const QWidget* window = button->window();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // The two bars close the client area at its bottom, the progress panel above the toolbar,
    // so the button's top counts from the top of the progress panel.
    const QPoint inToolBar = button->mapTo(d->tool, QPoint(0, 0));
    const QPoint buttonPos(button->mapTo(window, QPoint(0, 0)).x(), d->slider->height() + inToolBar.y());
    QCursor::setPos(fileButtonPointerPos(outer, inner.left() - outer.left(), outer.bottom() - inner.bottom(), buttonPos,
        pressedAt, d->tool->height(), d->slider->height()));
}

MainFrmBars::MainFrmBars(QWidget* parent)
    : QObject(parent)
    , d(new Private)
{
    d->tool = new ToolBarPanel(parent);
    d->slider = new SliderPanel(parent);

    using B = Button;
    for (B b : {B::Play, B::Pause, B::Stop, B::PreFile, B::PreFrames, B::NextFrames, B::NextFile, B::ShowList,
             B::OpenFile, B::LockTb, B::Explorer}) {
        TToolButtonA* widget = plainButton(d->tool, b);
        if (b == B::PreFile || b == B::NextFile) {
            connect(widget, &TToolButtonA::OnMouseDown, this, [this](Qt::MouseButton, QPoint pos) {
                if (d->keepPointer && d->keepPointer())
                    d->pressedAt = pos;
            });
            connect(widget, &TToolButtonA::OnMouseUp, this, [this, widget](Qt::MouseButton, QPoint) {
                if (!d->keepPointer || !d->keepPointer())
                    return;
                // After the step has opened the next file and the window has taken its size.
                const QPointer<QWidget> button(widget);
                auto put = [this, button, at = d->pressedAt] {
                    if (button)
                        putPointerBack(button, at);
                };
                if (d->stepSettled)
                    d->stepSettled(put);
                else
                    QTimer::singleShot(0, widget, put);
            });
        }
        connect(widget, &TToolButtonA::OnMouseUp, this, [this, widget, b](Qt::MouseButton mouse, QPoint pos) {
            if (mouse != Qt::LeftButton)
                return;
            // A button acts only when released over itself; rewinding acts on any release.
            if (b == B::PreFrames || widget->rect().contains(pos))
                emit buttonClicked(b);
        });
    }
    for (const auto& entry :
        {std::pair{d->tool->swapListButton(), B::SwapList}, std::pair{d->tool->captureButton(), B::Capture}}) {
        // Plain variables: lambdas may not capture structured bindings before C++20 as clang 14 reads it.
        TToolButtonB* const widget = entry.first;
        const B b = entry.second;
        connect(widget, &TToolButtonB::OnMouseUp, this, [this, widget, b](Qt::MouseButton mouse, QPoint pos) {
            // The drop-down part opens its own menu; the main part acts like a plain button.
            if (mouse == Qt::LeftButton && widget->mainPartEnabled() && widget->rect().contains(pos) && pos.x() < 24)
                emit buttonClicked(b);
        });
    }

    connect(d->slider, &SliderPanel::trackPressed, this, [this](Qt::MouseButton, int x) {
        if (!d->progressEnabled)
            return;
        d->slider->centreSliderAt(x);
        emit progressTrackPressed();
    });
    connect(d->slider, &SliderPanel::sliderPressed, this, [this](Qt::MouseButton mouse, int x) {
        if (!d->progressEnabled || mouse != Qt::LeftButton)
            return;
        d->slider->centreSliderAt(x);
        emit progressKnobPressed();
    });
    connect(d->slider, &SliderPanel::sliderDragged, this, [this](int x) {
        if (!d->progressEnabled)
            return;
        d->slider->centreSliderAt(x);
        emit progressKnobMoved();
    });
    connect(d->slider, &SliderPanel::sliderReleased, this, [this](Qt::MouseButton) {
        if (d->progressEnabled)
            emit progressKnobReleased();
    });
    connect(d->tool, &ToolBarPanel::volumeTrackPressed, this,
        [this](Qt::MouseButton, int x) { emit volumeChangedByUser(d->tool->centreVolumeSliderAt(x)); });
    connect(d->tool, &ToolBarPanel::volumeSliderDragged, this,
        [this](int x) { emit volumeChangedByUser(d->tool->centreVolumeSliderAt(x)); });
    connect(d->tool, &ToolBarPanel::timeLabelClicked, this, &MainFrmBars::timeLabelClicked);
    setProgressEnabled(false);
}

MainFrmBars::~MainFrmBars()
{
    delete d;
}

QWidget* MainFrmBars::toolPanel() const
{
    return d->tool;
}

QWidget* MainFrmBars::sliderPanel() const
{
    return d->slider;
}

bool MainFrmBars::isChecked(Button button) const
{
    TToolButtonA* widget = plainButton(d->tool, button);
    return widget && widget->checked();
}

void MainFrmBars::setChecked(Button button, bool checked)
{
    if (TToolButtonA* widget = plainButton(d->tool, button))
        widget->setChecked(checked);
}

void MainFrmBars::setHint(Button button, const QString& hint)
{
    if (TToolButtonB* split = splitButton(button))
        split->setHint(hint);
    else if (TToolButtonA* widget = plainButton(d->tool, button))
        widget->setHint(hint);
}

TToolButtonB* MainFrmBars::splitButton(Button button) const
{
    if (button == Button::SwapList)
        return d->tool->swapListButton();
    if (button == Button::Capture)
        return d->tool->captureButton();
    return nullptr;
}

void MainFrmBars::setEnabled(Button button, bool enabled)
{
    if (TToolButtonB* split = splitButton(button))
        split->setMainPartEnabled(enabled);
    else if (TToolButtonA* plain = plainButton(d->tool, button))
        plain->setEnabled(enabled);
}

bool MainFrmBars::isEnabled(Button button) const
{
    if (TToolButtonB* split = splitButton(button))
        return split->mainPartEnabled();
    TToolButtonA* plain = plainButton(d->tool, button);
    return plain && plain->isEnabled();
}

QWidget* MainFrmBars::widget(Button button) const
{
    if (TToolButtonB* split = splitButton(button))
        return split;
    return plainButton(d->tool, button);
}

void MainFrmBars::setDropdownMenus(QMenu* swapList, QMenu* capture)
{
    d->tool->swapListButton()->setDropdownMenu(swapList);
    d->tool->captureButton()->setDropdownMenu(capture);
}

void MainFrmBars::setKeepPointerOnFileButtons(
    std::function<bool()> when, std::function<void(std::function<void()>)> settled)
{
    d->keepPointer = std::move(when);
    d->stepSettled = std::move(settled);
}

void MainFrmBars::setProgressPos(int value, int n)
{
    d->slider->setProgressPos(value, n);
}

int MainFrmBars::progressPosFromSlider(int n) const
{
    return d->slider->progressPosFromSlider(n);
}

void MainFrmBars::setProgressEnabled(bool enabled)
{
    d->progressEnabled = enabled;
    d->slider->setProgressEnabled(enabled);
}

bool MainFrmBars::progressEnabled() const
{
    return d->progressEnabled;
}

void MainFrmBars::setVolumeSlider(int volume)
{
    d->tool->setVolumeSlider(volume);
}

int MainFrmBars::volumeFromSlider() const
{
    return d->tool->volumeFromSlider();
}

void MainFrmBars::setTimeText(const QString& text)
{
    d->tool->timeLabel()->setText(text);
}

QString MainFrmBars::timeText() const
{
    return d->tool->timeLabel()->text();
}

void MainFrmBars::applySkin(int skin)
{
    d->frame = ToolbarSkin::apply(skin, *d->tool, *d->slider, qApp);
}

FrameMetrics MainFrmBars::frameMetrics() const
{
    return d->frame;
}

} // namespace velumo
