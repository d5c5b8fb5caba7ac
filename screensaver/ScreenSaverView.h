#pragma once

#include "common/Result.h"
#include "platform/ScreenSaverSettings.h"

#include <QTimer>
#include <QWidget>

namespace velumo {

class TShockwaveFlash;

// The screen saver's picture: the movie filling the view (shown whole, centred), on the movie's
// background or the configured colour, without cursor, menu or sound. With autoplay on, a movie
// that stops (its own stop(), or the end of a movie that does not loop) is started again.
class ScreenSaverView : public QWidget {
    Q_OBJECT

public:
    explicit ScreenSaverView(const platform::ScreenSaverConfig& config, QWidget* parent = nullptr);

    // Loads a movie file or the movie inside a projector; `tempFolder` (ending in "/") takes the
    // projector's movie while it loads.
    Status loadMovie(const QString& path, const QString& tempFolder);
    TShockwaveFlash* flash() const { return m_flash; }

private:
    void keepPlaying();

    TShockwaveFlash* m_flash = nullptr;
    QTimer m_keepPlaying;
    bool m_autoPlay = true;
};

} // namespace velumo
