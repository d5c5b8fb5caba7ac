#include "playback/TShockwaveFlash.h"

#include "engine/audio/Mixer.h"
#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/PlayerInput.h"
#include "engine/avm1/StageEvents.h"
#include "engine/core/FrameRenderer.h"
#include "engine/core/Player.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/text/TextEditor.h"
#include "engine/video/CodecVideoDecoder.h"
#include "playback/DesktopClipboard.h"
#include "playback/FlashKeyCodes.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <chrono>

namespace velumo {

using engine::Player;
using engine::Quality;

namespace {

Error noMovie()
{
    return makeError(ErrorKind::NotFound, "no movie");
}

} // namespace

namespace {
// How often a playing video stream is looked at between the movie's frames (60 a second).
constexpr int MediaIntervalMs = 16;
} // namespace

struct TShockwaveFlash::Private {
    QString moviePath;
    Result<MovieInfo> loaded = noMovie();
    // The movie's sound and embedded video; before the player, which hands them its frames.
    engine::Mixer mixer;
    engine::CodecVideoDecoder video;
    std::unique_ptr<engine::avm1::Avm1ScriptHost> scripts; // made for each movie, for its version
    std::unique_ptr<Player> player;
    engine::Viewport viewport;
    Quality quality = Quality::High;
    int background = -1;
    int volume = 255;
    bool loop = true;
    QTimer timer;
    // Between frames, a script's video stream shows its pictures at their own rate.
    QTimer mediaTimer;
    // Counts the movies loaded; an FSCommand of an earlier one is not handed on.
    std::uint64_t generation = 0;

    // The picture shown and what it was drawn from; painting reuses it until one changes. The
    // renderer keeps the movie's picture and redraws only what changed; `blank` is shown while
    // no movie is loaded.
    engine::FrameRenderer renderer;
    QImage blank;
    QSize frameSize;
    std::uint64_t frameVersion = 0;
    bool frameStale = true;
    const QImage& shown() const { return player ? renderer.image() : blank; }

    QString sharedObjectFolder;
    DesktopClipboard clipboard;
    // What the movie was last told of the window: full screen or not.
    bool fullScreen = false;
};

namespace {

QString qualityName(Quality quality)
{
    switch (quality) {
    case Quality::Low:
        return QStringLiteral("Low");
    case Quality::Medium:
        return QStringLiteral("Medium");
    case Quality::High:
        break;
    }
    return QStringLiteral("High");
}

} // namespace

TShockwaveFlash::TShockwaveFlash(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("Flash"));
    setMouseTracking(true);
    // Keys and the input method reach the movie once the play area has the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Every paint covers its area with the picture: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty())
        d->sharedObjectFolder = QDir(data).filePath(QStringLiteral("SharedObjects"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->timer.setSingleShot(true);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, &TShockwaveFlash::runDueFrames);
    d->mediaTimer.setInterval(MediaIntervalMs);
    connect(&d->mediaTimer, &QTimer::timeout, this, [this] {
        if (d->scripts && d->player && d->scripts->advanceMedia())
            update();
    });
}

TShockwaveFlash::~TShockwaveFlash() = default;

QString TShockwaveFlash::Movie() const
{
    return d->moviePath;
}

void TShockwaveFlash::setMovie(const QString& path)
{
    if (path.trimmed().isEmpty())
        setMovie(path, noMovie());
    else
        setMovie(path, engine::Movie::loadFile(path));
}

void TShockwaveFlash::setMovie(const QString& path, Result<std::shared_ptr<const engine::Movie>> movie)
{
    d->timer.stop();
    d->mediaTimer.stop();
    ++d->generation;
    d->player.reset();
    d->scripts.reset();
    d->viewport = engine::Viewport();
    d->frameStale = true;
    d->loaded = noMovie();
    if (path.trimmed().isEmpty()) {
        // " " drops the movie.
        d->moviePath.clear();
        unsetCursor();
        update();
        return;
    }
    d->moviePath = path;
    if (!movie.ok()) {
        d->loaded = movie.takeError();
    } else {
        d->loaded = movieInfoOf((*movie)->header());
        d->scripts = std::make_unique<engine::avm1::Avm1ScriptHost>((*movie)->header().version);
        d->scripts->setMovieUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString().toStdString());
        d->scripts->setStartTime(double(QDateTime::currentMSecsSinceEpoch()));
        d->scripts->setSharedObjectFolder(d->sharedObjectFolder.toStdString());
        d->player = std::make_unique<Player>(
            std::move(*movie), engine::PlayerBackends{d->scripts.get(), &d->mixer, &d->video});
        d->player->setLoop(d->loop);
        // The host hears the command after the movie's scripts have run, never inside them: it
        // may load another movie, which would pull the running interpreter away under them.
        const std::uint64_t generation = ++d->generation;
        d->player->hostBridge().setFsCommandHandler([this, generation](const QString& command, const QString& args) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, command, args] {
                    if (generation == d->generation)
                        emit OnFSCommand(command, args);
                },
                Qt::QueuedConnection);
        });
        d->viewport = engine::Viewport(d->player->movie().frameSize(), (QSizeF(size()) * devicePixelRatioF()).toSize());
        startClock();
    }
    update();
}

const Result<MovieInfo>& TShockwaveFlash::loadResult() const
{
    return d->loaded;
}

int TShockwaveFlash::FrameNum() const
{
    return d->player ? d->player->currentFrame() : -1;
}

void TShockwaveFlash::setFrameNum(int frame)
{
    GotoFrame(frame);
}

int TShockwaveFlash::TotalFrames() const
{
    return d->player ? d->player->totalFrames() : 0;
}

bool TShockwaveFlash::Playing() const
{
    return d->player && d->player->playing();
}

void TShockwaveFlash::setPlaying(bool playing)
{
    if (!d->player)
        return;
    const bool wasRunning = d->player->running();
    d->player->setPlaying(playing);
    if (!playing)
        d->timer.stop();
    else if (!wasRunning || !d->timer.isActive())
        startClock();
}

int TShockwaveFlash::BackgroundColor() const
{
    return d->background;
}

void TShockwaveFlash::setBackgroundColor(int color)
{
    const int value = color < 0 ? -1 : (color & 0xffffff);
    if (value == d->background)
        return;
    d->background = value;
    d->frameStale = true;
    update();
}

QString TShockwaveFlash::Quality2() const
{
    return qualityName(d->quality);
}

void TShockwaveFlash::setQuality2(const QString& quality)
{
    Quality value = d->quality;
    const QString name = quality.trimmed().toLower();
    if (name == QLatin1String("low") || name == QLatin1String("autolow"))
        value = Quality::Low;
    else if (name == QLatin1String("medium"))
        value = Quality::Medium;
    else if (name == QLatin1String("high") || name == QLatin1String("autohigh") || name == QLatin1String("best"))
        value = Quality::High;
    if (value == d->quality)
        return;
    d->quality = value;
    d->frameStale = true;
    update();
}

void TShockwaveFlash::Zoom(int factor)
{
    if (!d->player)
        return;
    d->viewport.zoom(factor);
    d->frameStale = true;
    update();
}

void TShockwaveFlash::Back()
{
    if (!d->player)
        return;
    d->timer.stop();
    d->player->prevFrame();
    update();
}

void TShockwaveFlash::Forward()
{
    if (!d->player)
        return;
    d->timer.stop();
    d->player->nextFrame();
    update();
}

void TShockwaveFlash::GotoFrame(int frame)
{
    if (!d->player)
        return;
    d->player->gotoFrame(frame);
    if (d->player->running())
        startClock();
    update();
}

int TShockwaveFlash::CurrentFrame() const
{
    return FrameNum();
}

void TShockwaveFlash::LoadMovie(int layer, const QString& path)
{
    // FIXME: levels above 0 need the script engine's level list.
    if (layer == 0)
        setMovie(path);
}

std::optional<QString> TShockwaveFlash::GetVariable(const QString& name) const
{
    if (!d->player)
        return std::nullopt;
    return d->player->hostBridge().getVariable(name);
}

void TShockwaveFlash::SetVariable(const QString& name, const QString& value)
{
    if (!d->player)
        return;
    d->player->hostBridge().setVariable(name, value);
    update();
}

QString TShockwaveFlash::CallFunction(const QString& request)
{
    if (!d->player)
        return {};
    return d->player->hostBridge().callFunction(request);
}

int TShockwaveFlash::Volume() const
{
    return d->volume;
}

engine::AudioSource& TShockwaveFlash::audioSource()
{
    return d->mixer;
}

void TShockwaveFlash::setVolume(int volume)
{
    d->volume = std::clamp(volume, 0, 255);
    d->mixer.setVolume(d->volume, d->volume);
}

bool TShockwaveFlash::Loop() const
{
    return d->loop;
}

void TShockwaveFlash::setLoop(bool loop)
{
    d->loop = loop;
    if (d->player)
        d->player->setLoop(loop);
}

QImage TShockwaveFlash::currentFrameImage() const
{
    const_cast<TShockwaveFlash*>(this)->ensureFrame();
    QImage image = d->shown();
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QString TShockwaveFlash::sharedObjectFolder() const
{
    return d->sharedObjectFolder;
}

void TShockwaveFlash::setSharedObjectFolder(const QString& folder)
{
    d->sharedObjectFolder = folder;
}

void TShockwaveFlash::startClock()
{
    // A still movie (one frame, nothing animated inside) needs no timer at all.
    if (!d->player || !d->player->running() || !d->player->animating())
        return;
    d->player->clock().start(engine::FrameClock::Clock::now(), d->player->movie().frameRate());
    scheduleNext();
}

void TShockwaveFlash::scheduleNext()
{
    using namespace std::chrono;
    const auto wait = d->player->clock().nextDue() - engine::FrameClock::Clock::now();
    const auto ms = std::max<long long>(0, duration_cast<milliseconds>(wait + microseconds(999)).count());
    d->timer.start(int(std::min<long long>(ms, 1 << 30)));
}

void TShockwaveFlash::runDueFrames()
{
    if (!d->player || !d->player->running())
        return;
    const int due = d->player->framesDue(engine::FrameClock::Clock::now());
    const std::uint64_t before = d->player->pictureVersion();
    // The movie's clock (its timers and getTimer) moves on by one frame interval before each
    // frame, so scripts see the same time whether frames come on time or catch up.
    const double interval = 1000.0 / std::max(d->player->movie().frameRate(), 0.01);
    for (int i = 0; i < due && d->player->running(); ++i) {
        d->scripts->advanceClock(*d->player, interval);
        d->player->tick();
    }
    if (d->player->pictureVersion() != before)
        showChanges();
    // A script's video stream shows its pictures between frames too, while one plays.
    if (d->scripts->hasMediaStreams() != d->mediaTimer.isActive()) {
        if (d->scripts->hasMediaStreams())
            d->mediaTimer.start();
        else
            d->mediaTimer.stop();
    }
    if (d->player->running() && d->player->animating())
        scheduleNext();
    // A script may have hidden or shown the mouse.
    updateCursor();
}

std::vector<QRect> TShockwaveFlash::ensureFrame()
{
    // Drawn at the screen's own pixels, so a scaled desktop gets a sharp picture.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    const std::uint64_t version = d->player ? d->player->pictureVersion() : 0;
    if (!d->frameStale && d->frameSize == target && d->frameVersion == version)
        return {};
    const bool stale = d->frameStale;
    d->frameStale = false;
    d->frameVersion = version;
    d->frameSize = target;
    if (!d->player) {
        d->blank = QImage(target, QImage::Format_ARGB32_Premultiplied);
        d->blank.fill(d->background < 0 ? QColor(Qt::white) : QColor(QRgb(0xff000000u | unsigned(d->background))));
        return {QRect(QPoint(0, 0), target)};
    }
    d->blank = QImage();
    d->viewport.setOutput(target);
    // A new movie, background, quality or zoom: its first picture is drawn whole.
    if (stale)
        d->renderer.invalidate();
    // More threads only when one cannot draw a frame in half its time: splitting costs processor
    // time of its own.
    d->renderer.setTimeBudget(0.5 / std::max(d->player->movie().frameRate(), 1.0));
    engine::RenderOptions options;
    options.quality = d->quality;
    if (d->background >= 0)
        options.background = QColor(QRgb(0xff000000u | unsigned(d->background)));
    return d->renderer.update(*d->player, target, d->viewport.stageToOutput(), options);
}

void TShockwaveFlash::showChanges()
{
    // Only what changed is drawn anew and handed to the window system.
    const qreal ratio = devicePixelRatioF();
    for (const QRect& area : ensureFrame())
        update(QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio).toAlignedRect());
}

QPointF TShockwaveFlash::toStage(QPointF widgetPoint) const
{
    return d->viewport.outputToStage(widgetPoint * devicePixelRatioF());
}

void TShockwaveFlash::paintEvent(QPaintEvent* event)
{
    ensureFrame();
    const QImage& image = d->shown();
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    // The picture is opaque: copied, not blended, and only where the window needs it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region())
        painter.drawImage(QRectF(rect), image,
            QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
}

void TShockwaveFlash::resizeEvent(QResizeEvent* event)
{
    d->frameStale = true;
    d->viewport.setOutput((QSizeF(size()) * devicePixelRatioF()).toSize());
    QWidget::resizeEvent(event);
    if (!d->scripts || !d->player)
        return;
    // The window's full-screen state changes with a resize of the play area.
    const bool fullScreen = window()->isFullScreen();
    engine::avm1::Interpreter& vm = d->scripts->interpreter();
    if (fullScreen != d->fullScreen) {
        d->fullScreen = fullScreen;
        engine::avm1::displayStateChanged(vm, fullScreen);
    }
    engine::avm1::stageResized(vm);
    update();
}

void TShockwaveFlash::contextMenuEvent(QContextMenuEvent* event)
{
    const bool loaded = d->player != nullptr;
    QMenu menu(this);
    QAction* zoomIn = menu.addAction(QStringLiteral("放大"));
    QAction* zoomOut = menu.addAction(QStringLiteral("缩小"));
    QAction* showAll = menu.addAction(QStringLiteral("显示全部"));
    showAll->setEnabled(loaded && d->viewport.zoomed());
    zoomIn->setEnabled(loaded);
    zoomOut->setEnabled(loaded);
    menu.addSeparator();
    QMenu* qualityMenu = menu.addMenu(QStringLiteral("画面质量"));
    auto* qualities = new QActionGroup(qualityMenu);
    const std::pair<const char*, Quality> levels[]
        = {{"低", Quality::Low}, {"中", Quality::Medium}, {"高", Quality::High}};
    for (const auto& [label, level] : levels) {
        QAction* action = qualityMenu->addAction(QString::fromUtf8(label));
        action->setCheckable(true);
        action->setChecked(d->quality == level);
        action->setActionGroup(qualities);
        const Quality chosen = level;
        connect(action, &QAction::triggered, this, [this, chosen] { setQuality2(qualityName(chosen)); });
    }
    menu.addSeparator();
    QAction* play = menu.addAction(QStringLiteral("播放"));
    play->setCheckable(true);
    play->setChecked(Playing());
    play->setEnabled(loaded);
    QAction* loop = menu.addAction(QStringLiteral("循环"));
    loop->setCheckable(true);
    loop->setChecked(d->loop);
    menu.addSeparator();
    QAction* rewind = menu.addAction(QStringLiteral("倒带"));
    QAction* forward = menu.addAction(QStringLiteral("前进"));
    QAction* back = menu.addAction(QStringLiteral("后退"));
    rewind->setEnabled(loaded);
    forward->setEnabled(loaded);
    back->setEnabled(loaded);

    connect(zoomIn, &QAction::triggered, this, [this] { Zoom(50); });
    connect(zoomOut, &QAction::triggered, this, [this] { Zoom(200); });
    connect(showAll, &QAction::triggered, this, [this] { Zoom(0); });
    connect(play, &QAction::triggered, this, [this](bool on) { setPlaying(on); });
    connect(loop, &QAction::triggered, this, [this](bool on) { setLoop(on); });
    connect(rewind, &QAction::triggered, this, [this] { Rewind(); });
    connect(forward, &QAction::triggered, this, [this] { Forward(); });
    connect(back, &QAction::triggered, this, [this] { Back(); });
    menu.exec(event->globalPos());
}

void TShockwaveFlash::Rewind()
{
    if (!d->player)
        return;
    d->timer.stop();
    d->player->gotoFrame(0);
    d->player->setPlaying(false);
    update();
}

void TShockwaveFlash::afterInput(bool changed)
{
    if (changed)
        update();
    // A new button state may hold an animation.
    if (d->player && !d->timer.isActive())
        startClock();
    updateCursor();
}

void TShockwaveFlash::updateCursor()
{
    if (d->scripts && engine::avm1::mouseHidden(d->scripts->interpreter()))
        setCursor(Qt::BlankCursor);
    else if (d->player && d->player->overButton())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TShockwaveFlash::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->player)
        return;
    const std::uint64_t before = d->player->pictureVersion();
    d->player->mouseMove(toStage(event->position()));
    if (d->scripts)
        engine::avm1::mouseInput(d->scripts->interpreter(), engine::avm1::MouseInput::Move);
    afterInput(d->player && d->player->pictureVersion() != before);
}

void TShockwaveFlash::mousePressEvent(QMouseEvent* event)
{
    if (!d->player || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::uint64_t before = d->player->pictureVersion();
    d->player->mouseMove(toStage(event->position()));
    d->player->mouseDown();
    if (d->scripts)
        engine::avm1::mouseInput(d->scripts->interpreter(), engine::avm1::MouseInput::Down);
    afterInput(d->player && d->player->pictureVersion() != before);
}

void TShockwaveFlash::mouseReleaseEvent(QMouseEvent* event)
{
    if (!d->player || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const std::uint64_t before = d->player->pictureVersion();
    d->player->mouseMove(toStage(event->position()));
    d->player->mouseUp();
    if (d->scripts)
        engine::avm1::mouseInput(d->scripts->interpreter(), engine::avm1::MouseInput::Up);
    afterInput(d->player && d->player->pictureVersion() != before);
}

void TShockwaveFlash::leaveEvent(QEvent* event)
{
    if (d->player && d->player->mouseLeave())
        update();
    unsetCursor();
    QWidget::leaveEvent(event);
}

void TShockwaveFlash::wheelEvent(QWheelEvent* event)
{
    if (!d->scripts || !d->player) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch is 120; the movie hears the lines a notch scrolls (positive away from the user).
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    const std::uint64_t before = d->player->pictureVersion();
    engine::avm1::mouseWheel(d->scripts->interpreter(), notches * QApplication::wheelScrollLines());
    afterInput(d->player && d->player->pictureVersion() != before);
    // The window's own wheel rule (the volume) still sees the turn.
    event->ignore();
}

namespace {

// The editing keys of an input field for a key press; nothing for other keys.
std::optional<engine::EditKey> editKeyOf(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::SelectAll))
        return engine::EditKey::SelectAll;
    if (event.matches(QKeySequence::Copy))
        return engine::EditKey::Copy;
    if (event.matches(QKeySequence::Cut))
        return engine::EditKey::Cut;
    if (event.matches(QKeySequence::Paste))
        return engine::EditKey::Paste;
    switch (event.key()) {
    case Qt::Key_Left:
        return engine::EditKey::Left;
    case Qt::Key_Right:
        return engine::EditKey::Right;
    case Qt::Key_Home:
        return engine::EditKey::Home;
    case Qt::Key_End:
        return engine::EditKey::End;
    case Qt::Key_Backspace:
        return engine::EditKey::Backspace;
    case Qt::Key_Delete:
        return engine::EditKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return engine::EditKey::Enter;
    default:
        return std::nullopt;
    }
}

// Text a key press types into a field: printable characters without Ctrl or Alt.
QString typedText(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    QString text = event.text();
    text.removeIf([](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 127; });
    return text;
}

} // namespace

void TShockwaveFlash::keyPressEvent(QKeyEvent* event)
{
    if (!d->scripts || !d->player) {
        QWidget::keyPressEvent(event);
        return;
    }
    const std::uint64_t before = d->player->pictureVersion();
    engine::avm1::Avm1ScriptHost& scripts = *d->scripts;
    const int code = flashKeyCode(event->key(), event->modifiers());
    // The field with the focus takes the text first; the Key listeners hear the key after.
    if (const auto edit = editKeyOf(*event))
        scripts.textFields().editKey(*edit, event->modifiers() & Qt::ShiftModifier, &d->clipboard);
    else if (const QString text = typedText(*event); !text.isEmpty())
        scripts.textFields().typeText(text);
    // A held key repeats its onKeyDown as the desktop repeats the key.
    if (code != 0) {
        const int ascii = flashAscii(event->key(), event->text());
        engine::avm1::keyPressed(scripts.interpreter(), code, ascii);
        d->player->keyDown(code, ascii);
    }
    afterInput(d->player && d->player->pictureVersion() != before);
}

void TShockwaveFlash::keyReleaseEvent(QKeyEvent* event)
{
    if (!d->scripts || !d->player || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const std::uint64_t before = d->player->pictureVersion();
    const int code = flashKeyCode(event->key(), event->modifiers());
    if (code != 0) {
        engine::avm1::keyReleased(d->scripts->interpreter(), code, flashAscii(event->key(), event->text()));
        d->player->keyUp();
    }
    afterInput(d->player && d->player->pictureVersion() != before);
}

void TShockwaveFlash::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text enters the field; the desktop shows the text being composed.
    if (d->scripts && d->player && !event->commitString().isEmpty()) {
        const std::uint64_t before = d->player->pictureVersion();
        d->scripts->textFields().typeText(event->commitString());
        afterInput(d->player && d->player->pictureVersion() != before);
    }
    event->accept();
}

QVariant TShockwaveFlash::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return d->scripts != nullptr;
    case Qt::ImCursorRectangle:
        // The composing window opens near the mouse, where the user last clicked a field.
        return QRect(mapFromGlobal(QCursor::pos()), QSize(1, 16));
    default:
        return QWidget::inputMethodQuery(query);
    }
}

bool TShockwaveFlash::focusNextPrevChild(bool next)
{
    // While a movie plays, Tab is the movie's key (its own focus order).
    if (d->player)
        return false;
    return QWidget::focusNextPrevChild(next);
}

} // namespace velumo
