#pragma once

#include "common/Result.h"
#include "flashfile/MovieInfo.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace velumo::engine {
class AudioSource;
class Movie;
class Player;
} // namespace velumo::engine

namespace velumo {

// The Flash control: a thin widget over the engine. It owns the frame timer and the event loop
// side of playback; the engine owns parsing, the timeline and drawing. The operations are the
// ones the player window relies on, under the control's own names.
class TShockwaveFlash : public QWidget {
    Q_OBJECT

public:
    explicit TShockwaveFlash(QWidget* parent = nullptr);
    ~TShockwaveFlash() override;

    // Writing a path loads the movie and starts it; " " (one space) drops the current movie.
    // Reading gives the loaded path.
    QString Movie() const;
    void setMovie(const QString& path);
    // The same with the movie already read from path (elsewhere, e.g. on a worker thread).
    void setMovie(const QString& path, Result<std::shared_ptr<const engine::Movie>> movie);
    // What the last setMovie found: the movie's header information, or why it could not be
    // played (NotFound while no movie is set). The movie is read once, here.
    const Result<MovieInfo>& loadResult() const;

    // Current frame, 0-based; -1 when nothing valid is loaded. Writing jumps there.
    int FrameNum() const;
    void setFrameNum(int frame);
    int TotalFrames() const;

    bool Playing() const;
    void setPlaying(bool playing);

    // -1 gives the movie's own background; else 0xRRGGBB.
    int BackgroundColor() const;
    void setBackgroundColor(int color);

    // "Low", "Medium" or "High".
    QString Quality2() const;
    void setQuality2(const QString& quality);

    // 50 enlarges twofold around the centre of the view, 200 shrinks to half, 0 shows all.
    void Zoom(int factor);

    void Back();
    void Forward();
    void GotoFrame(int frame);
    int CurrentFrame() const;

    // Layer 0 is replaced by the movie at path.
    void LoadMovie(int layer, const QString& path);
    void SetVariable(const QString& name, const QString& value);
    // The variable's value as text; empty when the movie has no such variable.
    std::optional<QString> GetVariable(const QString& name) const;
    // An external-interface XML request; answers the reply (empty until scripting exists).
    QString CallFunction(const QString& request);

    // The audio output volume, 0..255 per channel.
    int Volume() const;
    void setVolume(int volume);
    // The mix of the movie's sound, for the one sound output of the program to pull from; it
    // lives as long as the widget.
    engine::AudioSource& audioSource();

    // The picture now shown, at the widget's size (for screenshots).
    QImage currentFrameImage() const;

    // Whether the movie starts again after its last frame (the context menu's loop item).
    bool Loop() const;
    void setLoop(bool loop);
    // Back to the first frame, stopped.
    void Rewind();

    // Where the movies' shared objects are kept, one folder per movie below it; it takes effect
    // with the next movie. The default is a folder of its own under the user's data folder.
    QString sharedObjectFolder() const;
    void setSharedObjectFolder(const QString& folder);

signals:
    void OnFSCommand(const QString& command, const QString& args);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool next) override;

private:
    void startClock();
    void scheduleNext();
    void runDueFrames();
    // Brings the picture up to the movie; the device pixels drawn anew.
    std::vector<QRect> ensureFrame();
    // Draws what changed and asks the window system to show just that.
    void showChanges();
    QPointF toStage(QPointF widgetPoint) const;
    // After input the movie heard: shows what changed, lets a new button state animate, and
    // sets the cursor (a hand over buttons, none while a script hid the mouse).
    void afterInput(bool changed);
    void updateCursor();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace velumo
