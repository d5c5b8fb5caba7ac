// NetConnection and NetStream through small movies on the fake display side: the order of the
// status reports of a local FLV file from start to end, metadata, pause, seek, a missing file.
// The FLV files are made by ffmpeg at test time.
#include "engine/avm1/NetStreamObject.h"
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

using namespace velumo::test;
using sw::Op;

namespace {

bool makeFlv(const QString& path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return false;
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
            "testsrc=size=64x48:rate=10:duration=1", "-f", "lavfi", "-i", "sine=sample_rate=22050:duration=1", "-c:v",
            "flv", "-g", "3", "-c:a", "libmp3lame", "-b:a", "32k", path});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

sw::ActionAssembler& get(sw::ActionAssembler& a, const char* name)
{
    return a.push({name}).op(Op::GetVariable);
}

// ns = new NetStream(nc) after nc.connect(null); onStatus traces the code, onMetaData the
// duration; then ns.play(path).
sw::ActionAssembler playScript(const std::string& path)
{
    sw::ActionAssembler a;
    a.push({"nc", 0.0, "NetConnection"}).op(Op::NewObject).op(Op::SetVariable);
    sw::ActionAssembler connectionStatus;
    connectionStatus.push({"connection "});
    get(connectionStatus, "info");
    connectionStatus.push({"code"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    get(a, "nc");
    a.push({"onStatus"});
    a.defineFunction("", {"info"}, connectionStatus);
    a.op(Op::SetMember);
    a.push({sw::Null{}, 1.0});
    get(a, "nc");
    a.push({"connect"}).op(Op::CallMethod).op(Op::Trace);
    a.push({"ns"});
    get(a, "nc");
    a.push({1.0, "NetStream"}).op(Op::NewObject).op(Op::SetVariable);
    sw::ActionAssembler status;
    get(status, "info");
    status.push({"code"}).op(Op::GetMember).push({" "}).op(Op::Add2);
    get(status, "info");
    status.push({"level"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    get(a, "ns");
    a.push({"onStatus"});
    a.defineFunction("", {"info"}, status);
    a.op(Op::SetMember);
    sw::ActionAssembler meta;
    meta.push({"meta "});
    get(meta, "info");
    meta.push({"duration"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    get(a, "ns");
    a.push({"onMetaData"});
    a.defineFunction("", {"info"}, meta);
    a.op(Op::SetMember);
    a.push({path, 1.0});
    get(a, "ns");
    a.push({"play"}).op(Op::CallMethod).op(Op::Pop);
    return a;
}

// Runs the movie's clock on in steps of a frame at 12 fps until `until` is traced or `ms` pass.
void runClock(ScriptMovie& movie, double& now, double ms, const std::string& until = {})
{
    for (const double end = now + ms; now < end;) {
        now += 1000.0 / 12;
        movie.host.elapsed = now;
        movie.vm().runTimers(now);
        const auto& lines = movie.host.traces;
        if (!until.empty() && std::find(lines.begin(), lines.end(), until) != lines.end())
            return;
    }
}

TEST(NetStream, ReportsAPlayedFileFromStartToEndInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.flv"));
    if (!makeFlv(path))
        GTEST_SKIP() << "ffmpeg could not make the FLV file";
    ScriptMovie movie;
    movie.run(playScript(path.toStdString()));
    double now = 0;
    runClock(movie, now, 4000, "NetStream.Buffer.Empty status");
    // Reports come a step after the calls that cause them, as the stream reads; the end comes
    // when the last picture has shown.
    const std::vector<std::string> expected{"connection NetConnection.Connect.Success", "true",
        "NetStream.Play.Start status", "meta", "NetStream.Buffer.Full status", "NetStream.Buffer.Flush status",
        "NetStream.Play.Stop status", "NetStream.Buffer.Empty status"};
    auto seen = movie.host.traces;
    ASSERT_EQ(seen.size(), expected.size());
    // ffmpeg writes the duration as the last timestamp and one frame: a second and a bit.
    ASSERT_EQ(seen[3].rfind("meta 1", 0), 0u) << seen[3];
    seen[3] = "meta";
    EXPECT_EQ(seen, expected);
    EXPECT_GE(now, 800);
    EXPECT_LE(now, 2000);
}

TEST(NetStream, PauseHoldsTheTimeAndSeekGoesToAKeyframe)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.flv"));
    if (!makeFlv(path))
        GTEST_SKIP() << "ffmpeg could not make the FLV file";
    ScriptMovie movie;
    movie.run(playScript(path.toStdString()));
    double now = 0;
    runClock(movie, now, 400);
    movie.host.traces.clear();
    sw::ActionAssembler pause;
    pause.push({0.0});
    get(pause, "ns");
    pause.push({"pause"}).op(Op::CallMethod).op(Op::Pop);
    get(pause, "ns");
    pause.push({"time"}).op(Op::GetMember).op(Op::Trace);
    const auto paused = movie.runMore(pause);
    ASSERT_EQ(paused.size(), 1u);
    const double heldAt = std::stod(paused[0]);
    EXPECT_GT(heldAt, 0.1);
    runClock(movie, now, 500);
    sw::ActionAssembler timeNow;
    get(timeNow, "ns");
    timeNow.push({"time"}).op(Op::GetMember).op(Op::Trace);
    const auto later = movie.runMore(timeNow);
    EXPECT_EQ(later.back(), paused[0]);
    EXPECT_NE(std::find(movie.host.traces.begin(), movie.host.traces.end(), "NetStream.Pause.Notify status"),
        movie.host.traces.end());

    // Keyframes every 0.3 s: a seek to 0.5 lands on one of them, still paused.
    sw::ActionAssembler seek;
    seek.push({0.5, 1.0});
    get(seek, "ns");
    seek.push({"seek"}).op(Op::CallMethod).op(Op::Pop);
    get(seek, "ns");
    seek.push({"time"}).op(Op::GetMember).op(Op::Trace);
    const double landed = std::stod(movie.runMore(seek).back());
    EXPECT_NEAR(landed, 0.5, 0.31);
    runClock(movie, now, 300);
    EXPECT_NE(std::find(movie.host.traces.begin(), movie.host.traces.end(), "NetStream.Seek.Notify status"),
        movie.host.traces.end());
    EXPECT_EQ(std::stod(movie.runMore(timeNow).back()), landed);
}

// An FLV of one script tag after the metadata: onCuePoint(info) at its time, with the tag's
// object. Written by hand: the header, the tags and their PreviousTagSize.
QByteArray cuePointFlv()
{
    QByteArray out("FLV\x01\x00\x00\x00\x00\x09\x00\x00\x00\x00", 13);
    const auto string = [](QByteArray& to, const QByteArray& text) {
        to.append(char(text.size() >> 8)).append(char(text.size())).append(text);
    };
    const auto number = [](QByteArray& to, double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        to.append('\0');
        for (int shift = 56; shift >= 0; shift -= 8)
            to.append(char(bits >> shift));
    };
    const auto tag = [&out](std::uint32_t time, const QByteArray& body) {
        const auto size = std::uint32_t(body.size());
        const char header[11] = {18, char(size >> 16), char(size >> 8), char(size), char(time >> 16), char(time >> 8),
            char(time), char(time >> 24), 0, 0, 0};
        out.append(header, 11).append(body);
        const std::uint32_t previous = size + 11;
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char(previous >> shift));
    };
    QByteArray meta("\x02");
    string(meta, "onMetaData");
    meta.append("\x03");
    string(meta, "duration");
    number(meta, 1.0);
    string(meta, "");
    meta.append("\x09");
    tag(0, meta);
    QByteArray cue("\x02");
    string(cue, "onCuePoint");
    cue.append("\x03");
    string(cue, "name");
    cue.append("\x02");
    string(cue, "half");
    string(cue, "time");
    number(cue, 0.5);
    string(cue, "");
    cue.append("\x09");
    tag(500, cue);
    tag(1000, meta);
    return out;
}

TEST(NetStream, CuePointsArriveWhenTheClockReachesThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cue.flv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cuePointFlv());
    file.close();
    ScriptMovie movie;
    sw::ActionAssembler script = playScript(path.toStdString());
    sw::ActionAssembler cue;
    cue.push({"cue "});
    get(cue, "info");
    cue.push({"name"}).op(Op::GetMember).op(Op::Add2).push({" "}).op(Op::Add2);
    get(cue, "info");
    cue.push({"time"}).op(Op::GetMember).op(Op::Add2).push({" at "}).op(Op::Add2);
    get(cue, "ns");
    cue.push({"time"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    get(script, "ns");
    script.push({"onCuePoint"});
    script.defineFunction("", {"info"}, cue);
    script.op(Op::SetMember);
    movie.run(script);
    double now = 0;
    runClock(movie, now, 3000, "NetStream.Buffer.Empty status");
    const auto& lines = movie.host.traces;
    const auto found = std::find_if(
        lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("cue half 0.5 at ", 0) == 0; });
    ASSERT_NE(found, lines.end());
    const double at = std::stod(found->substr(std::string("cue half 0.5 at ").size()));
    EXPECT_GE(at, 0.5);
    EXPECT_LT(at, 0.5 + 0.09);
}

TEST(NetStream, ReceiveVideoHoldsThePictureUntilTheNextKeyframe)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.flv"));
    if (!makeFlv(path))
        GTEST_SKIP() << "ffmpeg could not make the FLV file";
    ScriptMovie movie;
    sw::ActionAssembler script = playScript(path.toStdString());
    const auto receive = [](sw::ActionAssembler& a, bool on) {
        a.push({on, 1.0});
        get(a, "ns");
        a.push({"receiveVideo"}).op(Op::CallMethod).op(Op::Pop);
    };
    receive(script, false);
    // _global.stream = ns, for the test to look at.
    get(script, "_global").push({"stream"});
    get(script, "ns").op(Op::SetMember);
    movie.run(script);
    avm::Value held = movie.vm().getMember(avm::Value::object(movie.vm().global()), "stream");
    auto* stream = held.isObject() ? dynamic_cast<avm::NetStreamObject*>(held.asObject()) : nullptr;
    ASSERT_NE(stream, nullptr);
    double now = 0;
    runClock(movie, now, 500);
    EXPECT_TRUE(stream->picture()->image.isNull()) << "no picture while video is not received";
    EXPECT_GT(std::stod(movie.vm().toStdString(movie.vm().getMember(held, "time"))), 0.3) << "the clock ran";
    sw::ActionAssembler on;
    receive(on, true);
    movie.runMore(on);
    // Keyframes come every third picture (0.3 s at 10 fps): one shows within that.
    runClock(movie, now, 350);
    EXPECT_FALSE(stream->picture()->image.isNull());
}

TEST(NetStream, AMissingFileIsNotFound)
{
    ScriptMovie movie;
    movie.run(playScript("/nonexistent/none.flv"));
    double now = 0;
    runClock(movie, now, 300);
    EXPECT_EQ(movie.host.traces.back(), "NetStream.Play.StreamNotFound error");
}

} // namespace
