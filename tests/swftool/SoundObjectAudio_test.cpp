// Sound objects as a listener hears them: movies made with the SWF writer, run as
// `velumo-swf audio` runs them (each frame, then one frame's time of the mix), and the samples
// checked where the scripts' starts, offsets, loops, volumes, pans, stops and handlers show.
#include "engine/audio/Mixer.h"
#include "engine/core/Movie.h"
#include "swftool/ScriptedRun.h"
#include "tests/swftool/ToolFixture.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velumo::test {
namespace {

namespace sw = velumo::swfwriter;
using sw::Op;

constexpr int Rate = 44100;
constexpr int PerFrame = Rate / 10; // the movies run at 10 fps
constexpr int ToneFrames = 8820; // 0.2 s

// The stereo tone every movie exports as "tone": two saw waves of different periods, so a
// channel swap or a channel's loss shows.
std::int16_t toneLeft(int i)
{
    return std::int16_t((i % 40) * 500 - 10000);
}
std::int16_t toneRight(int i)
{
    return std::int16_t(4000 - (i % 25) * 300);
}

using Script = std::function<void(sw::ActionAssembler&)>;

// A 10 fps movie of `frames` frames: the tone as DefineSound 1 exported as "tone", a one-frame
// sprite 2 exported as "player" whose frame starts the tone, and a root frame script for each
// of `scripts` (frame 1 first). `placeClip` puts the sprite on stage as "c" in frame 1.
sw::ByteVector soundMovie(const std::vector<Script>& scripts, int frames, bool placeClip = false)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 10);
    std::vector<std::uint8_t> tone;
    for (int i = 0; i < ToneFrames; ++i) {
        for (const std::int16_t v : {toneLeft(i), toneRight(i)}) {
            tone.push_back(std::uint8_t(v & 0xff));
            tone.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
    }
    swf.defineSound(1, sw::SoundBits{3, 3, true, true}, ToneFrames, tone);
    sw::SpriteWriter sprite;
    sprite.startSound(1);
    sprite.showFrame();
    swf.defineSprite(2, sprite);
    swf.exportAssets({{1, "tone"}, {2, "player"}});
    if (placeClip)
        swf.placeObject2({.depth = 1, .characterId = 2, .name = "c"});
    for (int f = 0; f < frames; ++f) {
        if (std::size_t(f) < scripts.size() && scripts[std::size_t(f)]) {
            sw::ActionAssembler a;
            scripts[std::size_t(f)](a);
            swf.doAction(a.bytes());
        }
        swf.showFrame();
    }
    return swf.finish();
}

// name = new Sound(owner variable, or none)
void newSound(sw::ActionAssembler& a, const char* name, const char* owner = nullptr)
{
    a.push({name});
    if (owner)
        a.push({owner}).op(Op::GetVariable).push({1.0});
    else
        a.push({0.0});
    a.push({"Sound"}).op(Op::NewObject).op(Op::SetVariable);
}

// object.method(args...), its result dropped or traced.
void callOn(sw::ActionAssembler& a, const char* object, const char* method, std::vector<sw::PushItem> args = {},
    bool trace = false)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())}).push({object}).op(Op::GetVariable).push({method}).op(Op::CallMethod);
    a.op(trace ? Op::Trace : Op::Pop);
}

void attachTone(sw::ActionAssembler& a, const char* name = "s")
{
    newSound(a, name);
    callOn(a, name, "attachSound", {"tone"});
}

struct Played {
    std::vector<std::int16_t> samples; // 44.1 kHz stereo, interleaved
    std::vector<std::string> traces;
};

// Runs the movie as the audio command does for `frames` frames, at `url` when given.
Played play(const sw::ByteVector& bytes, int frames, const std::string& url = {})
{
    auto movie = engine::Movie::load(bytes);
    EXPECT_TRUE(movie.ok());
    Played played;
    if (!movie.ok())
        return played;
    engine::Mixer mixer;
    swftool::ScriptedRun::Options options;
    options.audio = &mixer;
    options.url = url;
    options.trace = [&](std::string_view line) { played.traces.emplace_back(line); };
    swftool::ScriptedRun run(std::move(movie).value(), std::move(options));
    for (int f = 0; f < frames; ++f) {
        std::vector<std::int16_t> chunk(std::size_t(PerFrame) * 2);
        mixer.mix(chunk);
        played.samples.insert(played.samples.end(), chunk.begin(), chunk.end());
        run.next();
    }
    return played;
}

// What the output holds at frame `at`: the tone's frame `tone` (none: silence) with a matrix.
struct Probe {
    int at = 0;
    std::optional<int> tone;
    double ll = 1, lr = 0, rl = 0, rr = 1; // as SoundTransform: lr is the right input on the left
};

struct SoundCase {
    const char* name;
    std::vector<Script> scripts;
    std::vector<Probe> probes;
    bool placeClip = false;
};

TEST(SoundObjectAudio, ScriptsStartShapeAndStopTheSoundTheyHear)
{
    const Script start = [](sw::ActionAssembler& a) {
        attachTone(a);
        callOn(a, "s", "start");
    };
    const int offset = 2205; // start(0.05)
    const std::vector<SoundCase> cases = {
        {"start plays the attached sound once", {start}, {{0, 0}, {7, 7}, {8819, 8819}, {8820, {}}, {9000, {}}}},
        {"an offset starts every loop there", {[](sw::ActionAssembler& a) {
             attachTone(a);
             callOn(a, "s", "start", {0.05, 2.0});
         }},
            {{0, offset}, {7, offset + 7}, {ToneFrames - offset, offset},
                {2 * (ToneFrames - offset) - 1, ToneFrames - 1}, {2 * (ToneFrames - offset), {}}}},
        {"a volume scales both channels", {[](sw::ActionAssembler& a) {
             attachTone(a);
             callOn(a, "s", "setVolume", {50.0});
             callOn(a, "s", "start");
         }},
            {{7, 7, 0.5, 0, 0, 0.5}, {3001, 3001, 0.5, 0, 0, 0.5}}},
        {"a pan to the right silences the left", {[](sw::ActionAssembler& a) {
             attachTone(a);
             callOn(a, "s", "setPan", {100.0});
             callOn(a, "s", "start");
         }},
            {{7, 7, 0, 0, 0, 1}}},
        {"a transform can swap the channels", {[](sw::ActionAssembler& a) {
             attachTone(a);
             a.push({"t", "ll", 0.0, "lr", 100.0, "rl", 100.0, "rr", 0.0, 4.0}).op(Op::InitObject);
             a.op(Op::SetVariable);
             a.push({"t"}).op(Op::GetVariable).push({1.0, "s"}).op(Op::GetVariable);
             a.push({"setTransform"}).op(Op::CallMethod).op(Op::Pop);
             callOn(a, "s", "start");
         }},
            {{7, 7, 0, 1, 1, 0}, {1234, 1234, 0, 1, 1, 0}}},
        {"the volume changes what plays already",
            {start, [](sw::ActionAssembler& a) { callOn(a, "s", "setVolume", {0.0}); }},
            {{7, 7}, {PerFrame - 1, PerFrame - 1}, {PerFrame, {}}, {PerFrame + 500, {}}}},
        {"stop ends the owner's sounds", {start, [](sw::ActionAssembler& a) { callOn(a, "s", "stop"); }},
            {{7, 7}, {PerFrame, {}}}},
        {"stop with another name leaves the sound",
            {start, [](sw::ActionAssembler& a) { callOn(a, "s", "stop", {"player"}); }},
            {{PerFrame + 3, PerFrame + 3}}},
        {"stop with its name ends it", {start, [](sw::ActionAssembler& a) { callOn(a, "s", "stop", {"tone"}); }},
            {{PerFrame + 3, {}}}},
        {"stopAllSounds ends every sound",
            {start,
                [](sw::ActionAssembler& a) {
                    const std::uint8_t stopSounds[] = {0x09}; // ActionStopSounds
                    a.raw(stopSounds);
                }},
            {{7, 7}, {PerFrame, {}}}},
        {"onSoundComplete comes when the sound ended", {[](sw::ActionAssembler& a) {
             attachTone(a);
             sw::ActionAssembler again;
             callOn(again, "s", "start");
             a.push({"s"}).op(Op::GetVariable).push({"onSoundComplete"});
             a.defineFunction("", {}, again);
             a.op(Op::SetMember);
             callOn(a, "s", "start");
         }},
            // The sound ends with frame 2's time; the handler runs after frame 3 and starts it
            // again, so frame 3's time is silent.
            {{8819, 8819}, {8820, {}}, {3 * PerFrame + 7, 7}}},
        {"a clip's Sound controls the clip's own sounds", {[](sw::ActionAssembler& a) {
             newSound(a, "k", "c");
             callOn(a, "k", "setVolume", {0.0});
         }},
            {{7, {}}, {4000, {}}}, true},
        {"the movie's Sound controls the clips' sounds", {[](sw::ActionAssembler& a) {
             newSound(a, "g");
             callOn(a, "g", "setPan", {-100.0});
         }},
            {{7, 7, 1, 0, 0, 0}}, true},
        {"a clip's Sound leaves the movie's other sounds alone", {[](sw::ActionAssembler& a) {
             newSound(a, "k", "c");
             callOn(a, "k", "setVolume", {0.0});
             attachTone(a, "g");
             callOn(a, "g", "start");
         }},
            {{7, 7}, {4000, 4000}}, true},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(soundMovie(c.scripts, 6, c.placeClip), 6);
        ASSERT_EQ(played.samples.size(), std::size_t(6 * PerFrame * 2));
        for (const Probe& p : c.probes) {
            const int left = p.tone ? toneLeft(*p.tone) : 0;
            const int right = p.tone ? toneRight(*p.tone) : 0;
            EXPECT_NEAR(played.samples[std::size_t(p.at) * 2], p.ll * left + p.lr * right, 1) << "left at " << p.at;
            EXPECT_NEAR(played.samples[std::size_t(p.at) * 2 + 1], p.rl * left + p.rr * right, 1)
                << "right at " << p.at;
        }
    }
}

TEST(SoundObjectAudio, SoundSettingsApplyToStreamSound)
{
    // The tone as the root's stream (one block a frame), and as a one-frame sprite's stream in
    // clip "c"; the frame script sets the volume of the movie or of the clip.
    const auto movie = [](bool inClip, const Script& script) {
        sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 10);
        const auto block = [](int frame) {
            std::vector<std::uint8_t> bytes;
            for (int i = frame * PerFrame; i < (frame + 1) * PerFrame; ++i) {
                for (const std::int16_t v : {toneLeft(i), toneRight(i)}) {
                    bytes.push_back(std::uint8_t(v & 0xff));
                    bytes.push_back(std::uint8_t(std::uint16_t(v) >> 8));
                }
            }
            return bytes;
        };
        if (inClip) {
            sw::SpriteWriter sprite;
            sprite.soundStreamHead(sw::SoundBits{3, 3, true, true}, PerFrame);
            for (int f = 0; f < 4; ++f) {
                sprite.soundStreamBlock(block(f));
                sprite.showFrame();
            }
            swf.defineSprite(2, sprite);
            swf.placeObject2({.depth = 1, .characterId = 2, .name = "c"});
        } else {
            swf.soundStreamHead(sw::SoundBits{3, 3, true, true}, PerFrame);
        }
        for (int f = 0; f < 4; ++f) {
            if (!inClip)
                swf.soundStreamBlock(block(f));
            if (f == 0) {
                sw::ActionAssembler a;
                script(a);
                swf.doAction(a.bytes());
            }
            swf.showFrame();
        }
        return swf.finish();
    };
    struct Case {
        const char* name;
        bool inClip;
        Script script;
        double gain;
    };
    const std::vector<Case> cases = {
        {"the movie's volume", false,
            [](sw::ActionAssembler& a) {
                newSound(a, "g");
                callOn(a, "g", "setVolume", {50.0});
            },
            0.5},
        {"the clip's volume on the clip's stream", true,
            [](sw::ActionAssembler& a) {
                newSound(a, "k", "c");
                callOn(a, "k", "setVolume", {0.0});
            },
            0},
        {"the movie's volume on a clip's stream", true,
            [](sw::ActionAssembler& a) {
                newSound(a, "g");
                callOn(a, "g", "setVolume", {25.0});
            },
            0.25},
        {"nothing set", true, [](sw::ActionAssembler&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(movie(c.inClip, c.script), 3);
        for (const int at : {7, 1001, PerFrame + 13}) {
            EXPECT_NEAR(played.samples[std::size_t(at) * 2], c.gain * toneLeft(at), 1) << at;
            EXPECT_NEAR(played.samples[std::size_t(at) * 2 + 1], c.gain * toneRight(at), 1) << at;
        }
    }
}

TEST(SoundObjectAudio, PositionAndDurationFollowTheSound)
{
    const Script report = [](sw::ActionAssembler& a) {
        for (const char* name : {"position", "duration"})
            a.push({"s"}).op(Op::GetVariable).push({name}).op(Op::GetMember).op(Op::Trace);
    };
    const Played played = play(soundMovie({[&](sw::ActionAssembler& a) {
                                               attachTone(a);
                                               report(a);
                                               callOn(a, "s", "start", {0.02});
                                               report(a);
                                           },
                                              report, report, report},
                                   6),
        5);
    // Frames 2 and 3 run after one and two frames' time of the mix; the sound then ended and
    // stays at its length.
    EXPECT_EQ(
        played.traces, (std::vector<std::string>{"0", "200", "20", "200", "120", "200", "200", "200", "200", "200"}));
}

TEST(SoundObjectAudio, LoadSoundReadsTheTagsAndPlaysTheFileAsFfmpegDecodesIt)
{
    // this.id3.<name> for each name, joined by "|".
    sw::ActionAssembler onId3;
    onId3.push({"id3"});
    for (const char* name : {"songname", "artist", "album", "year", "track", "genre", "comment", "TIT2"}) {
        onId3.push({"this"}).op(Op::GetVariable).push({"id3"}).op(Op::GetMember).push({name}).op(Op::GetMember);
        onId3.op(Op::StringAdd).push({"|"}).op(Op::StringAdd);
    }
    onId3.op(Op::Trace);
    sw::ActionAssembler onLoad;
    onLoad.push({"load "}).push({"ok"}).op(Op::GetVariable).op(Op::StringAdd).op(Op::Trace);
    onLoad.push({"this"}).op(Op::GetVariable).push({"duration"}).op(Op::GetMember).op(Op::Trace);
    callOn(onLoad, "this", "start");
    const auto script = [&](const char* file) {
        return [&, file](sw::ActionAssembler& a) {
            newSound(a, "s");
            a.push({"s"}).op(Op::GetVariable).push({"onID3"});
            a.defineFunction("", {}, onId3);
            a.op(Op::SetMember);
            a.push({"s"}).op(Op::GetVariable).push({"onLoad"});
            a.defineFunction("", {"ok"}, onLoad);
            a.op(Op::SetMember);
            callOn(a, "s", "loadSound", {file, false});
        };
    };
    const std::string url = "file://" + fixturePath("loader.swf");
    const Played played = play(soundMovie({script("tone_id3_1s.mp3")}, 20), 15, url);
    ASSERT_EQ(played.traces.size(), 3u);
    // Text and comment frames of the ID3v2 tag (Latin-1 and UTF-16); the comment from ID3v1.
    EXPECT_EQ(played.traces[0], "id3Test Tone|Ärzte Band|Samples|2006|7|Test|A4 for a second|Test Tone|");
    EXPECT_EQ(played.traces[1], "load true");
    // The length of what decodes: the second, the encoder's delay and padding.
    const double duration = std::stod(played.traces[2]);
    EXPECT_GE(duration, 1000);
    EXPECT_LT(duration, 1100);

    // onLoad came after frame 1: the sound starts with frame 2's time. It is ffmpeg's decoding
    // of the file, behind the encoder delay ffmpeg leaves out.
    std::FILE* file = std::fopen(fixturePath("tone_id3_1s.s16").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::int16_t> reference(44100 * 2);
    ASSERT_EQ(std::fread(reference.data(), 2, reference.size(), file), reference.size());
    std::fclose(file);
    const auto mismatch = [&](std::size_t delay) {
        long worst = 0;
        for (std::size_t i = 0; i < reference.size(); i += 7)
            worst = std::max<long>(worst, std::abs(played.samples[PerFrame * 2 + delay * 2 + i] - reference[i]));
        return worst;
    };
    std::size_t best = 0;
    for (std::size_t delay = 0; delay < 4000; ++delay) {
        if (mismatch(delay) < mismatch(best))
            best = delay;
    }
    EXPECT_LE(mismatch(best), 2) << "delay " << best;
    EXPECT_GT(best, 0u);
    for (int i = 0; i < PerFrame; i += 97)
        EXPECT_EQ(played.samples[std::size_t(i) * 2], 0) << "nothing before onLoad, at " << i;

    // A file that is no MP3, or none at all, loads nothing.
    for (const char* bad : {"flv1_320x240_10fps_25frames.f000.png", "missing.mp3"}) {
        SCOPED_TRACE(bad);
        const Played failed = play(soundMovie({script(bad)}, 4), 3, url);
        EXPECT_EQ(failed.traces, (std::vector<std::string>{"load false", "undefined"}));
    }
}

TEST(SoundObjectAudio, ReceiveAudioSilencesAVideoStreamsSound)
{
    // ns plays the FLV's sound; `mute` calls receiveAudio(false) at once and receiveAudio(true)
    // in frame 12.
    const std::string flv = fixturePath("mp3_only_2s.flv");
    const auto movie = [&](bool mute) {
        std::vector<Script> scripts(12);
        scripts[0] = [mute, &flv](sw::ActionAssembler& a) {
            a.push({"nc", 0.0, "NetConnection"}).op(Op::NewObject).op(Op::SetVariable);
            callOn(a, "nc", "connect", {sw::Null{}});
            a.push({"ns", "nc"}).op(Op::GetVariable).push({1.0, "NetStream"}).op(Op::NewObject).op(Op::SetVariable);
            if (mute)
                callOn(a, "ns", "receiveAudio", {false});
            callOn(a, "ns", "play", {flv});
        };
        scripts[11] = [](sw::ActionAssembler& a) { callOn(a, "ns", "receiveAudio", {true}); };
        return soundMovie(scripts, 30);
    };
    const std::string url = "file://" + fixturePath("stream.swf");
    const auto loudness = [](const Played& played, int fromFrame, int toFrame) {
        long sum = 0;
        for (std::size_t i = std::size_t(fromFrame) * PerFrame * 2; i < std::size_t(toFrame) * PerFrame * 2; ++i)
            sum += std::abs(played.samples[i]);
        return sum;
    };
    const Played heard = play(movie(false), 25, url);
    const Played muted = play(movie(true), 25, url);
    EXPECT_GT(loudness(heard, 2, 10), 0);
    EXPECT_EQ(loudness(muted, 0, 12), 0);
    // The sound comes back where the stream is, not where it was muted.
    EXPECT_GT(loudness(muted, 13, 18), 0);
    const std::size_t at = std::size_t(15) * PerFrame * 2;
    EXPECT_EQ(std::vector<std::int16_t>(heard.samples.begin() + long(at), heard.samples.begin() + long(at) + 200),
        std::vector<std::int16_t>(muted.samples.begin() + long(at), muted.samples.begin() + long(at) + 200));
}

TEST(SoundObjectAudio, TheAudioCommandWritesAScriptsSound)
{
    QTemporaryDir dir;
    const std::string movie = dir.filePath("script.swf").toStdString();
    const std::string out = dir.filePath("script.wav").toStdString();
    const sw::ByteVector bytes = soundMovie({[](sw::ActionAssembler& a) {
        attachTone(a);
        callOn(a, "s", "start");
    }},
        3);
    {
        std::FILE* file = std::fopen(movie.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const ToolRun run = runTool({"audio", movie, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::FILE* file = std::fopen(out.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> wav(44 + 8 * 1000);
    const std::size_t read = std::fread(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    ASSERT_EQ(read, wav.size());
    for (const int i : {0, 7, 999}) {
        const auto at = std::size_t(44 + i * 4);
        EXPECT_EQ(std::int16_t(wav[at] | wav[at + 1] << 8), toneLeft(i)) << i;
        EXPECT_EQ(std::int16_t(wav[at + 2] | wav[at + 3] << 8), toneRight(i)) << i;
    }
}

} // namespace
} // namespace velumo::test
