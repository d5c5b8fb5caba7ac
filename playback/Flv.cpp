#include "playback/Flv.h"

#include "engine/codec/FlvDemuxer.h"
#include "playback/TShockwaveFlash.h"
#include "playback/TimeDisplay.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace velumo {

bool Flv::LoadFlvPlayer(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    m_flash.LoadMovie(0, path);
    return true;
}

bool Flv::PlayFlv(const QString& videoPath)
{
    if (!QFileInfo::exists(videoPath))
        return false;
    m_flash.SetVariable(QStringLiteral("flv_url"), videoPath);
    m_bufferEmpty = false;
    m_stopped = false;
    return true;
}

QString Flv::pauseRequest()
{
    return QStringLiteral("<invoke name=\"pauseVideo\" returntype=\"xml\"><arguments></arguments></invoke>");
}

QString Flv::seekRequest(int seconds)
{
    return QStringLiteral("<invoke name=\"seekVideo\" returntype=\"xml\"><arguments><number>%1</number></arguments>"
                          "</invoke>")
        .arg(seconds);
}

void Flv::PauseFlv()
{
    m_flash.CallFunction(pauseRequest());
}

void Flv::SeekFlv(int seconds)
{
    m_flash.CallFunction(seekRequest(seconds));
}

void Flv::SeekFlvBy(int deltaSeconds)
{
    SeekFlv(m_position + deltaSeconds);
}

std::optional<int> Flv::reportedSeconds(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (value <= 0.001f)
        return 0;
    // std::nearbyint rounds halves to even in the default rounding mode.
    const float rounded = std::nearbyint(value);
    if (rounded > 2147483647.0f)
        return std::nullopt;
    return static_cast<int>(rounded);
}

void Flv::FlvCommand(const QString& command, const QString& args)
{
    if (command.size() != 1)
        return;
    // A report that is no number keeps the value before.
    if (command == QLatin1String("1")) {
        if (const auto seconds = reportedSeconds(args))
            m_position = *seconds;
    } else if (command == QLatin1String("2")) {
        if (const auto seconds = reportedSeconds(args))
            m_duration = *seconds;
    } else if (command == QLatin1String("5")) {
        m_status = args;
        if (args == QLatin1String("bufferEmpty"))
            m_bufferEmpty = true;
        if (args == QLatin1String("stop"))
            m_stopped = true;
    }
}

bool Flv::FlvEnded() const
{
    if (!m_bufferEmpty)
        return false;
    return m_duration == m_position || m_stopped || std::abs(m_duration - m_position) <= 1;
}

bool Flv::isReadableFlv(const QString& path)
{
    return engine::FlvDemuxer::openFile(QFile::encodeName(path).toStdString()).ok();
}

QString Flv::timeText(int seconds)
{
    const int hours = seconds / 3600;
    const int rest = seconds - hours * 3600;
    const QString minutes = minutesSecondsText(rest / 60, rest % 60);
    return hours != 0 ? QString::number(hours) + QLatin1Char(':') + minutes : minutes;
}

QString Flv::FlvPositionText() const
{
    return timeText(m_position);
}

QString Flv::FlvDurationText() const
{
    return timeText(m_duration);
}

QString Flv::FlvTimeText() const
{
    return FlvPositionText() + QLatin1Char('/') + FlvDurationText();
}

} // namespace velumo
