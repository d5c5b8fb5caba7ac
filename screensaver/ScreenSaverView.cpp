#include "screensaver/ScreenSaverView.h"

#include "flashfile/Projector.h"
#include "playback/TShockwaveFlash.h"

#include <QFile>
#include <QVBoxLayout>

#include <unistd.h>

namespace velumo {

namespace {

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// 0x00BBGGRR as the control takes it, 0xRRGGBB.
int toControlColor(int windowsColor)
{
    return ((windowsColor & 0xFF) << 16) | (windowsColor & 0xFF00) | ((windowsColor >> 16) & 0xFF);
}

} // namespace

ScreenSaverView::ScreenSaverView(const platform::ScreenSaverConfig& config, QWidget* parent)
    : QWidget(parent)
    , m_autoPlay(config.autoPlay())
{
    setObjectName(QStringLiteral("ScreenSaverView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_flash = new TShockwaveFlash(this);
    m_flash->setContextMenuPolicy(Qt::NoContextMenu);
    // Shown once a movie plays: without one the control would paint itself white.
    m_flash->hide();
    layout->addWidget(m_flash);
    setCursor(Qt::BlankCursor);
    m_flash->setCursor(Qt::BlankCursor);
    if (config.customBackground())
        m_flash->setBackgroundColor(toControlColor(config.tColor.value_or(0)));
    // Without a movie the view shows the background colour only.
    QPalette shade = palette();
    shade.setColor(QPalette::Window,
        config.customBackground() ? QColor(QRgb(toControlColor(config.tColor.value_or(0)))) : QColor(Qt::black));
    setPalette(shade);
    setAutoFillBackground(true);

    m_keepPlaying.setInterval(250);
    connect(&m_keepPlaying, &QTimer::timeout, this, &ScreenSaverView::keepPlaying);
}

Status ScreenSaverView::loadMovie(const QString& path, const QString& tempFolder)
{
    QString moviePath = path;
    QString copy;
    if (IsProjectorFile(toPath(path))) {
        // A name of this process alone: two screens may run two screen savers.
        copy = tempFolder + QStringLiteral("screensaver-%1.swf").arg(::getpid());
        const Result<bool> extracted = ExtractProjectorMovie(toPath(path), toPath(copy));
        if (!extracted.ok()) {
            QFile::remove(copy);
            return extracted.error();
        }
        if (!*extracted)
            return makeError(ErrorKind::Corrupt, "the projector holds no movie");
        moviePath = copy;
    }
    m_flash->setMovie(moviePath);
    // The engine holds the whole movie once loaded.
    if (!copy.isEmpty())
        QFile::remove(copy);
    const Result<MovieInfo>& loaded = m_flash->loadResult();
    if (!loaded.ok())
        return loaded.error();
    m_flash->show();
    if (m_autoPlay) {
        m_flash->setLoop(true);
        m_keepPlaying.start();
    }
    return {};
}

void ScreenSaverView::keepPlaying()
{
    if (m_flash->TotalFrames() > 1 && !m_flash->Playing())
        m_flash->setPlaying(true);
}

} // namespace velumo
