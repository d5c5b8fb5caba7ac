#pragma once

#include "engine/avm1/MediaStream.h"
#include "engine/avm1/Object.h"
#include "engine/video/VideoSurface.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velumo::engine {
class AudioCodecDecoder;
class AudioSink;
class FlvDemuxer;
class VideoCodecDecoder;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class DisplayHost;
class Interpreter;

// A NetStream playing a local FLV file: it reads ahead of its clock, decodes the pictures that
// are due into the picture a Video object shows, hands decoded sound to the movie's mixer and
// reports its state through onStatus, onMetaData and onCuePoint. While it plays, an interval
// of the interpreter (one call a frame) moves it on and keeps it alive.
//
// Its clock is its sound when it has some and the mixer plays it (the sound leads: pictures
// that are late are skipped, never the sound stretched); else the movie's clock.
class NetStreamObject final : public Object, public MediaStream {
public:
    explicit NetStreamObject(Object* proto);
    ~NetStreamObject() override;

    // play(path): a local path or a file:// URL.
    void play(Interpreter& vm, const std::string& url);
    // pause(): toggles; pause(true/false) pauses or resumes.
    void pause(Interpreter& vm, std::optional<bool> paused);
    void seek(Interpreter& vm, double seconds);
    void close(Interpreter& vm);
    // receiveAudio(false): the stream's sound goes silent (its clock runs on); receiveVideo(false):
    // the picture stays as it is, and after receiveVideo(true) the next keyframe shows.
    void setReceiveAudio(bool receive) { m_receiveAudio = receive; }
    void setReceiveVideo(bool receive);
    // One step, from the interval: status reports, reading, decoding, sound.
    void tick(Interpreter& vm);
    // Between frames: the pictures due by the sound that has played.
    bool advanceMedia() override;

    const std::shared_ptr<VideoPicture>& picture() const { return m_picture; }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;

private:
    struct VideoPacket {
        double time = 0;
        bool keyframe = false;
        std::vector<std::uint8_t> data;
    };
    struct ScriptPacket {
        double time = 0;
        std::vector<std::uint8_t> data;
    };
    struct Report {
        enum class Kind { Status, MetaData, Script } kind = Kind::Status;
        std::string code; // Status: the code; Script: the body
        std::string level;
        std::vector<std::uint8_t> body; // Script: the tag body
    };

    void stopStream(Interpreter& vm);
    void report(std::string code, std::string level = "status");
    void dispatchReports(Interpreter& vm);
    void readAhead();
    // True when a new picture came.
    bool decodeDuePictures();
    void feedSound(Interpreter& vm);
    void restartSound();
    double bufferLength() const;
    double soundSeconds() const;
    void dropSoundBefore(double time);
    void startInterval(Interpreter& vm);
    void stopInterval(Interpreter& vm);

    std::unique_ptr<FlvDemuxer> m_demuxer;
    std::unique_ptr<AudioCodecDecoder> m_audioDecoder;
    std::unique_ptr<VideoCodecDecoder> m_videoDecoder;
    std::shared_ptr<VideoPicture> m_picture = std::make_shared<VideoPicture>();
    std::deque<VideoPacket> m_videoQueue;
    std::deque<ScriptPacket> m_scriptQueue;
    std::deque<Report> m_reports;

    // Decoded sound, 44.1 kHz stereo, from `m_soundTime` on; what the mixer was handed of it
    // stays until it has played, so a pause loses nothing.
    std::vector<std::int16_t> m_sound;
    double m_soundTime = 0;
    std::size_t m_soundPushed = 0; // samples of m_sound handed to the current mixer stream
    std::uint64_t m_mixerStream = 0; // 0: none
    double m_mixerPlayedBefore = 0; // seconds of the mixer stream trimmed from m_sound
    AudioSink* m_sink = nullptr;

    double m_time = 0; // seconds from the file's first timestamp
    double m_lastClockMs = -1;
    double m_clockTime = 0; // the stream time by the movie's clock alone
    double m_lastSoundClock = -1; // the sound clock at its last move
    double m_readTime = 0; // time of the last packet read
    double m_bufferTime = 0.1;
    double m_duration = 0;
    double m_lastVideoTime = 0;
    bool m_endOfFile = false;
    bool m_playing = false; // started and not at its end or closed
    bool m_paused = false;
    bool m_bufferFull = false;
    bool m_metaDataSent = false;
    bool m_receiveAudio = true;
    bool m_receiveVideo = true;
    bool m_videoNeedsKeyframe = false; // pictures were skipped: the next shown is a keyframe
    int m_intervalId = 0;
    DisplayHost* m_host = nullptr; // told while the stream plays
    std::uint64_t m_bytesTotal = 0;
};

} // namespace velumo::engine::avm1
