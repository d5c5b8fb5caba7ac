#pragma once

#include <QString>

#include <optional>

namespace velumo {

class TShockwaveFlash;

// The FLV bridge: the host side of the FLV player movie. The window loads the player movie
// into the Flash control and names the video in "flv_url"; the movie reports position ("1"),
// duration ("2") and stream state ("5") by FSCommand and takes pause and seek requests through
// CallFunction. One video at a time; the state lives as long as the window.
class Flv {
public:
    explicit Flv(TShockwaveFlash& flash)
        : m_flash(flash)
    {
    }

    // False when the file is missing; else the control loads it on layer 0.
    bool LoadFlvPlayer(const QString& path);
    // False when the video is missing; else "flv_url" names it and the buffer-empty flag clears.
    bool PlayFlv(const QString& videoPath);
    // The movie toggles between pause and play.
    void PauseFlv();
    // Seconds from the start; no bounds are applied.
    void SeekFlv(int seconds);
    void SeekFlvBy(int deltaSeconds);

    // One FSCommand of the player movie.
    void FlvCommand(const QString& command, const QString& args);
    // The video has ended: the stream ran dry and then a position report reached the duration
    // (or, as real files whose last position stops short of a fractional duration need, came
    // within a second of it or followed the stream's stop).
    bool FlvEnded() const;

    int FlvPosition() const { return m_position; }
    int FlvDuration() const { return m_duration; }
    QString FlvPositionText() const;
    QString FlvDurationText() const;
    QString FlvTimeText() const;
    QString statusText() const { return m_status; }

    // The requests, exactly as the player movie takes them.
    static QString pauseRequest();
    static QString seekRequest(int seconds);
    // A report's number as whole seconds: 0.001 or less (negative too) is 0, others round to
    // the nearest, halves to even; empty when the text is no number.
    static std::optional<int> reportedSeconds(const QString& text);
    // Whether the demuxer can open the file as an FLV video (a damaged file cannot).
    static bool isReadableFlv(const QString& path);
    // "00:59", "1:02:05".
    static QString timeText(int seconds);

private:
    TShockwaveFlash& m_flash;
    int m_position = 0;
    int m_duration = 0;
    QString m_status;
    bool m_bufferEmpty = false;
    bool m_stopped = false;
};

} // namespace velumo
