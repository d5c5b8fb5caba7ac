#include "engine/avm1/NetStreamObject.h"

#include "engine/audio/AudioSink.h"
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/codec/FlvDemuxer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>

namespace velumo::engine::avm1 {

namespace {

constexpr int OutRate = 44100;
// How far the reader keeps ahead of the clock, beyond the buffer time.
constexpr double ReadAhead = 0.5;
// The mixer is handed at most this much sound ahead of what it has played.
constexpr double MixerLead = 0.25;
// A sound clock this far behind the movie's clock is not being played (no output pulls the
// mix): the movie's clock leads instead.
constexpr double StalledSound = 0.3;
// Packets read in one step at most, so a huge file cannot stall a frame.
constexpr int MaxPacketsPerStep = 4096;

std::uint64_t nextMixerStream()
{
    // Above the ids the timelines' stream sounds use.
    static std::uint64_t counter = 0;
    return (std::uint64_t(1) << 62) + ++counter;
}

// "file:///home/a.flv" and "file://localhost/..." to a path; other text is a path already.
std::string localPath(const std::string& url)
{
    std::string path = url;
    auto startsWith = [&](std::string_view prefix) {
        return path.size() >= prefix.size()
            && std::equal(prefix.begin(), prefix.end(), path.begin(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (startsWith("file://")) {
        path.erase(0, 7);
        if (startsWith("localhost/"))
            path.erase(0, 9);
        // %XX escapes of a URL.
        std::string decoded;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1]))
                && std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
                decoded.push_back(static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                decoded.push_back(path[i]);
            }
        }
        path = decoded;
    }
    return path;
}

Value amfToValue(Interpreter& vm, const AmfValue& amf)
{
    switch (amf.kind) {
    case AmfValue::Kind::Number:
    case AmfValue::Kind::Date:
        return Value::number(amf.number);
    case AmfValue::Kind::Boolean:
        return Value::boolean(amf.boolean);
    case AmfValue::Kind::String:
        return vm.newString(amf.text);
    case AmfValue::Kind::Null:
        return Value::null();
    case AmfValue::Kind::Undefined:
        return Value();
    case AmfValue::Kind::Array: {
        ArrayObject* array = vm.newArray();
        Value arrayValue = Value::object(array);
        vm.pinValue(arrayValue);
        for (std::size_t i = 0; i < amf.members.size(); ++i)
            vm.setMember(arrayValue, std::to_string(i), amfToValue(vm, amf.members[i].second));
        return arrayValue;
    }
    case AmfValue::Kind::Object: {
        Object* object = vm.newObject();
        Value objectValue = Value::object(object);
        vm.pinValue(objectValue);
        for (const auto& [name, member] : amf.members)
            vm.setMember(objectValue, name, amfToValue(vm, member));
        return objectValue;
    }
    }
    return Value();
}

void callHandler(Interpreter& vm, Object* target, std::string_view name, std::span<const Value> args)
{
    Value handler = vm.getMember(Value::object(target), name);
    if (handler.isObject() && handler.asObject()->kind() == ObjectKind::Function)
        vm.call(handler, Value::object(target), args);
}

Value tickNative(NativeCall& call)
{
    Value target = call.arg(0);
    if (target.isObject()) {
        if (auto* stream = dynamic_cast<NetStreamObject*>(target.asObject()))
            stream->tick(call.vm);
    }
    return Value();
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

NetStreamObject::NetStreamObject(Object* proto)
    : Object(proto)
{
}

NetStreamObject::~NetStreamObject()
{
    if (m_host)
        m_host->mediaStreamStopped(this);
}

void NetStreamObject::report(std::string code, std::string level)
{
    Report entry;
    entry.code = std::move(code);
    entry.level = std::move(level);
    m_reports.push_back(std::move(entry));
}

void NetStreamObject::startInterval(Interpreter& vm)
{
    if (m_intervalId)
        return;
    Interpreter::Timer timer;
    timer.function = Value::object(vm.newNative(tickNative));
    timer.args.push_back(Value::object(this));
    timer.intervalMs = 1; // once every frame: timers fire at most once a step
    timer.dueMs = vm.clockMs();
    m_intervalId = vm.addTimer(std::move(timer));
    m_lastClockMs = vm.clockMs();
    m_host = &vm.host();
    m_host->mediaStreamStarted(this);
}

void NetStreamObject::stopInterval(Interpreter& vm)
{
    if (m_intervalId)
        vm.removeTimer(m_intervalId);
    m_intervalId = 0;
    if (m_host)
        m_host->mediaStreamStopped(this);
    m_host = nullptr;
}

void NetStreamObject::stopStream(Interpreter& vm)
{
    (void)vm;
    if (m_sink && m_mixerStream)
        m_sink->streamStop(m_mixerStream);
    m_mixerStream = 0;
    m_demuxer.reset();
    m_audioDecoder.reset();
    m_videoDecoder.reset();
    m_videoQueue.clear();
    m_scriptQueue.clear();
    m_sound.clear();
    m_soundPushed = 0;
    m_playing = false;
}

void NetStreamObject::play(Interpreter& vm, const std::string& url)
{
    stopStream(vm);
    m_reports.clear();
    m_time = 0;
    m_clockTime = 0;
    m_lastSoundClock = -1;
    m_readTime = 0;
    m_endOfFile = false;
    m_paused = false;
    m_bufferFull = false;
    m_metaDataSent = false;
    m_duration = 0;
    m_bytesTotal = 0;
    m_lastVideoTime = 0;
    m_sink = vm.host().audioSink();
    startInterval(vm);

    auto opened = FlvDemuxer::openFile(localPath(url));
    if (!opened.ok()) {
        report("NetStream.Play.StreamNotFound", "error");
        return;
    }
    m_demuxer = std::move(opened).value();
    m_bytesTotal = m_demuxer->bytesTotal();
    m_duration = m_demuxer->metadata().duration;
    if (const auto& audio = m_demuxer->audio()) {
        AudioCodecParams params = *audio;
        params.outRate = OutRate;
        params.outChannels = 2;
        if (auto decoder = AudioCodecDecoder::open(params); decoder.ok())
            m_audioDecoder = std::move(decoder).value();
    }
    if (const auto& video = m_demuxer->video()) {
        if (auto decoder = VideoCodecDecoder::open(*video); decoder.ok())
            m_videoDecoder = std::move(decoder).value();
    }
    m_soundTime = 0;
    m_playing = true;
    report("NetStream.Play.Start");
}

void NetStreamObject::pause(Interpreter& vm, std::optional<bool> paused)
{
    if (!m_demuxer)
        return;
    const bool wanted = paused.value_or(!m_paused);
    if (wanted == m_paused)
        return;
    if (wanted) {
        // The clock stops where the sound is; what the mixer still held is handed again later.
        m_time = std::max(m_time, soundSeconds());
        if (m_sink && m_mixerStream)
            m_sink->streamStop(m_mixerStream);
        m_mixerStream = 0;
        dropSoundBefore(m_time);
    }
    m_paused = wanted;
    m_lastClockMs = vm.clockMs();
    m_clockTime = m_time;
    m_lastSoundClock = -1;
    report(wanted ? "NetStream.Pause.Notify" : "NetStream.Unpause.Notify");
    // A stream paused at its end plays again from where it stopped, as a new step.
    if (!wanted && !m_playing)
        m_playing = true;
    startInterval(vm);
}

void NetStreamObject::seek(Interpreter& vm, double seconds)
{
    if (!m_demuxer || !std::isfinite(seconds))
        return;
    const double target = std::max(0.0, seconds);
    if (!m_demuxer->seek(m_demuxer->startTime() + target).ok()) {
        report("NetStream.Seek.InvalidTime", "error");
        return;
    }
    if (m_sink && m_mixerStream)
        m_sink->streamStop(m_mixerStream);
    m_mixerStream = 0;
    m_videoQueue.clear();
    m_scriptQueue.clear();
    m_sound.clear();
    m_soundPushed = 0;
    m_endOfFile = false;
    if (m_videoDecoder)
        m_videoDecoder->flush();
    if (m_audioDecoder && m_demuxer->audio()) {
        // The sound decoder starts afresh, as its state belongs to the old position.
        AudioCodecParams params = *m_demuxer->audio();
        params.outRate = OutRate;
        params.outChannels = 2;
        if (auto decoder = AudioCodecDecoder::open(params); decoder.ok())
            m_audioDecoder = std::move(decoder).value();
    }
    // The time is the keyframe the demuxer landed on.
    m_time = target;
    m_readTime = target;
    bool timeSet = false;
    readAhead();
    for (const VideoPacket& packet : m_videoQueue) {
        if (packet.keyframe) {
            m_time = packet.time;
            timeSet = true;
            break;
        }
    }
    if (!timeSet && !m_videoDecoder)
        m_time = target;
    m_soundTime = m_time;
    dropSoundBefore(m_time);
    decodeDuePictures();
    m_playing = true;
    m_lastClockMs = vm.clockMs();
    m_clockTime = m_time;
    m_lastSoundClock = -1;
    report("NetStream.Seek.Notify");
    startInterval(vm);
}

void NetStreamObject::close(Interpreter& vm)
{
    stopStream(vm);
    stopInterval(vm);
    m_reports.clear();
    m_time = 0;
}

double NetStreamObject::bufferLength() const
{
    if (!m_demuxer)
        return 0;
    return std::max(0.0, m_readTime - m_time);
}

// Seconds of stream time the mixer has played; the clock when there is nothing to go by.
double NetStreamObject::soundSeconds() const
{
    if (!m_sink || !m_mixerStream)
        return m_time;
    const auto played = m_sink->streamSeconds(m_mixerStream);
    if (!played)
        return m_time;
    return m_soundTime + *played - m_mixerPlayedBefore;
}

void NetStreamObject::dropSoundBefore(double time)
{
    const double skip = time - m_soundTime;
    if (skip <= 0)
        return;
    const std::size_t frames = std::min(m_sound.size() / 2, static_cast<std::size_t>(skip * OutRate));
    m_sound.erase(m_sound.begin(), m_sound.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    m_soundTime += static_cast<double>(frames) / OutRate;
    m_soundPushed = 0;
}

void NetStreamObject::readAhead()
{
    if (!m_demuxer)
        return;
    const double start = m_demuxer->startTime();
    for (int count = 0; count < MaxPacketsPerStep && !m_endOfFile; ++count) {
        if (m_readTime > m_time + m_bufferTime + ReadAhead && m_bufferFull)
            break;
        auto packet = m_demuxer->next();
        if (!packet.ok() || !packet->has_value()) {
            // A damaged tag ends the stream where it is, as the end of a file cut short does.
            m_endOfFile = true;
            break;
        }
        FlvPacket& p = **packet;
        const double time = std::max(0.0, p.time - start);
        m_readTime = std::max(m_readTime, time);
        switch (p.kind) {
        case FlvPacket::Kind::Audio:
            if (m_audioDecoder) {
                if (m_sound.empty())
                    m_soundTime = std::max(m_soundTime, time);
                if (!m_audioDecoder->decode(p.data, m_sound).ok()) {
                    // A packet the codec refuses is dropped; the rest plays.
                }
            }
            break;
        case FlvPacket::Kind::Video:
            if (m_videoDecoder)
                m_videoQueue.push_back({time, p.keyframe, std::move(p.data)});
            m_lastVideoTime = std::max(m_lastVideoTime, time);
            break;
        case FlvPacket::Kind::Script:
            m_scriptQueue.push_back({time, std::move(p.data)});
            break;
        }
    }
    if (m_endOfFile && m_audioDecoder)
        (void)m_audioDecoder->drain(m_sound);
}

bool NetStreamObject::decodeDuePictures()
{
    if (!m_videoDecoder)
        return false;
    // Every packet up to the clock is decoded (later ones depend on it); only the last picture
    // is shown, so a late stream drops pictures and keeps its sound.
    bool changed = false;
    while (!m_videoQueue.empty() && m_videoQueue.front().time <= m_time + 1e-6) {
        VideoPacket packet = std::move(m_videoQueue.front());
        m_videoQueue.pop_front();
        if (!m_receiveVideo || (m_videoNeedsKeyframe && !packet.keyframe)) {
            if (m_videoQueue.empty() || m_videoQueue.front().time > m_time + 1e-6)
                break;
            continue;
        }
        m_videoNeedsKeyframe = false;
        auto pictures = m_videoDecoder->decode(packet.data, packet.keyframe);
        if (pictures.ok() && !pictures->empty()) {
            m_picture->image = pictures->back();
            m_picture->width = m_picture->image.width();
            m_picture->height = m_picture->image.height();
            changed = true;
        }
        if (m_videoQueue.empty() || m_videoQueue.front().time > m_time + 1e-6)
            break;
    }
    return changed;
}

bool NetStreamObject::advanceMedia()
{
    // Only the sound's clock moves between frames; without it the stream waits for the next.
    if (!m_demuxer || !m_playing || m_paused || !m_bufferFull || !m_sink || !m_mixerStream || m_lastSoundClock < 0)
        return false;
    const double bySound = soundSeconds();
    if (!(bySound > m_lastSoundClock + 1e-9))
        return false;
    m_lastSoundClock = bySound;
    m_clockTime = bySound;
    m_time = std::max(m_time, bySound);
    if (m_endOfFile)
        m_time
            = std::min(m_time, std::max(m_readTime, m_soundTime + static_cast<double>(m_sound.size() / 2) / OutRate));
    return decodeDuePictures();
}

void NetStreamObject::feedSound(Interpreter& vm)
{
    (void)vm;
    if (!m_sink || m_sound.empty() || m_paused)
        return;
    if (!m_mixerStream) {
        m_mixerStream = nextMixerStream();
        m_mixerPlayedBefore = 0;
        m_soundPushed = 0;
    }
    // What the mixer has played leaves the queue.
    if (const auto played = m_sink->streamSeconds(m_mixerStream)) {
        const double newly = *played - m_mixerPlayedBefore;
        const std::size_t frames
            = std::min(m_soundPushed / 2, static_cast<std::size_t>(std::max(0.0, newly) * OutRate));
        m_sound.erase(m_sound.begin(), m_sound.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        m_soundPushed -= frames * 2;
        m_soundTime += static_cast<double>(frames) / OutRate;
        m_mixerPlayedBefore += static_cast<double>(frames) / OutRate;
    }
    const std::size_t lead = static_cast<std::size_t>(MixerLead * OutRate) * 2;
    const std::size_t wanted = std::min(m_sound.size(), lead);
    if (wanted > m_soundPushed) {
        std::span<const std::int16_t> samples(m_sound.data() + m_soundPushed, wanted - m_soundPushed);
        // Silence of the same length keeps the stream's clock on its sound.
        std::vector<std::int16_t> silence;
        if (!m_receiveAudio) {
            silence.assign(samples.size(), 0);
            samples = silence;
        }
        m_sink->streamSamples(m_mixerStream, samples);
        m_soundPushed = wanted;
    }
}

void NetStreamObject::setReceiveVideo(bool receive)
{
    if (!m_receiveVideo && receive)
        m_videoNeedsKeyframe = true;
    m_receiveVideo = receive;
}

void NetStreamObject::dispatchReports(Interpreter& vm)
{
    while (!m_reports.empty()) {
        Report entry = std::move(m_reports.front());
        m_reports.pop_front();
        Object* info = vm.newObject();
        Value infoValue = Value::object(info);
        vm.pinValue(infoValue);
        vm.setMember(infoValue, "code", vm.newString(entry.code));
        vm.setMember(infoValue, "level", vm.newString(entry.level));
        Value args[] = {infoValue};
        callHandler(vm, this, "onStatus", args);
        // The metadata follows the start of play.
        if (entry.code == "NetStream.Play.Start" && m_demuxer && !m_metaDataSent) {
            m_metaDataSent = true;
            if (const auto& meta = m_demuxer->metadata().onMetaData) {
                Value metaArgs[] = {amfToValue(vm, *meta)};
                callHandler(vm, this, "onMetaData", metaArgs);
            }
        }
    }
}

void NetStreamObject::tick(Interpreter& vm)
{
    const double now = vm.clockMs();
    const double elapsed = m_lastClockMs < 0 ? 0 : std::max(0.0, now - m_lastClockMs) / 1000;
    m_lastClockMs = now;
    dispatchReports(vm);
    if (!m_demuxer || !m_playing) {
        if (m_reports.empty() && !m_demuxer)
            stopInterval(vm);
        return;
    }
    readAhead();
    if (!m_bufferFull && (bufferLength() >= m_bufferTime || m_endOfFile)) {
        m_bufferFull = true;
        report("NetStream.Buffer.Full");
    }
    const double soundEnd = m_soundTime + static_cast<double>(m_sound.size() / 2) / OutRate;
    const double mediaEnd = std::max(m_readTime, m_sound.empty() ? 0.0 : soundEnd);
    if (m_bufferFull && !m_paused) {
        m_clockTime += elapsed;
        double next = m_clockTime;
        bool soundLeads = false;
        if (m_sink && m_mixerStream) {
            const double bySound = soundSeconds();
            if (m_lastSoundClock < 0) {
                m_lastSoundClock = bySound; // a new mixer stream: where its clock starts
            } else if (bySound > m_lastSoundClock + 1e-9) {
                // The mixer plays the sound: it leads, and the movie's clock follows it.
                next = bySound;
                soundLeads = true;
                m_lastSoundClock = bySound;
                m_clockTime = bySound;
            } else if (m_clockTime - bySound < StalledSound) {
                next = m_time; // the sound is about to go on
                soundLeads = true;
            }
        }
        m_time = std::max(m_time, next);
        if (m_endOfFile)
            m_time = std::min(m_time, mediaEnd);
        if (!soundLeads && m_soundTime < m_time - 2 * StalledSound) {
            // Nobody plays the mix: the sound that went by unheard is dropped, and the mixer
            // starts again where the clock is.
            if (m_sink && m_mixerStream)
                m_sink->streamStop(m_mixerStream);
            m_mixerStream = 0;
            m_lastSoundClock = -1;
            dropSoundBefore(m_time);
        }
        feedSound(vm);
    }
    decodeDuePictures();
    vm.host().pictureChanged();

    // Cue points and other script data whose time has come.
    while (!m_scriptQueue.empty() && m_scriptQueue.front().time <= m_time + 1e-6) {
        ScriptPacket packet = std::move(m_scriptQueue.front());
        m_scriptQueue.pop_front();
        auto script = readAmfScriptData(packet.data);
        if (!script.ok() || script->name.empty())
            continue;
        Value args[] = {amfToValue(vm, script->value)};
        callHandler(vm, this, script->name, args);
    }

    // The end: everything read, shown and played.
    if (m_endOfFile && m_videoQueue.empty() && m_time >= mediaEnd - 1e-3) {
        m_playing = false;
        report("NetStream.Buffer.Flush");
        report("NetStream.Play.Stop");
        report("NetStream.Buffer.Empty");
        dispatchReports(vm);
    }
}

bool NetStreamObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    (void)vm;
    const std::string_view name = key->view();
    if (sameName(name, "time")) {
        out = Value::number(std::round(m_time * 1000) / 1000);
        return true;
    }
    if (sameName(name, "bufferTime")) {
        out = Value::number(m_bufferTime);
        return true;
    }
    if (sameName(name, "bufferLength")) {
        out = Value::number(std::round(bufferLength() * 1000) / 1000);
        return true;
    }
    // A local file is there whole as soon as it opens.
    if (sameName(name, "bytesLoaded") || sameName(name, "bytesTotal")) {
        out = Value::number(static_cast<double>(m_bytesTotal));
        return true;
    }
    if (sameName(name, "currentFps")) {
        out = Value::number(m_demuxer && m_playing && !m_paused ? m_demuxer->metadata().frameRate : 0);
        return true;
    }
    return false;
}

bool NetStreamObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    const std::string_view name = key->view();
    if (sameName(name, "bufferTime")) {
        const double seconds = vm.toNumber(value);
        m_bufferTime = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
        return true;
    }
    // The others are read-only: a store is ignored.
    return sameName(name, "time") || sameName(name, "bufferLength") || sameName(name, "bytesLoaded")
        || sameName(name, "bytesTotal") || sameName(name, "currentFps");
}

} // namespace velumo::engine::avm1
