// The embedded FLV player movie in the Flash control, offscreen: it plays the file the host
// names in flv_url and reports its state by FSCommand, and takes pause and seek requests.
#include "engine/audio/AudioOutput.h"
#include "playback/TShockwaveFlash.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velumo::test {
namespace {

bool ffmpegAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(
        QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Command {
    QString name;
    QString args;
};

class FlvPlayerMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QByteArray movie = embeddedResource(QStringLiteral(":/flv/flv.swf"));
        ASSERT_FALSE(movie.isEmpty()) << "the build embeds no FLV player movie";
        m_player = m_dir.filePath(QStringLiteral("flv.swf"));
        QFile file(m_player);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(movie);
        file.close();
        QObject::connect(&m_flash, &TShockwaveFlash::OnFSCommand, [this](const QString& name, const QString& args) {
            m_commands.push_back({name, args});
        });
    }

    QString makeVideo(const QString& name, const QStringList& options)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(runFfmpeg(options + QStringList{path}));
        return path;
    }

    // Runs the event loop until `done` holds or `ms` pass.
    void runUntil(int ms, const std::function<bool()>& done = {})
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms && !(done && done()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::vector<QString> states() const
    {
        std::vector<QString> out;
        for (const Command& command : m_commands) {
            if (command.name == QLatin1String("5"))
                out.push_back(command.args);
        }
        return out;
    }

    bool sawState(const QString& state) const
    {
        const auto all = states();
        return std::find(all.begin(), all.end(), state) != all.end();
    }

    double lastPosition() const
    {
        for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
            if (it->name == QLatin1String("1"))
                return it->args.toDouble();
        }
        return -1;
    }

    QTemporaryDir m_dir;
    QString m_player;
    TShockwaveFlash m_flash;
    std::vector<Command> m_commands;
};

const QStringList kTwoSeconds{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15:duration=2", "-f", "lavfi", "-i",
    "sine=frequency=440:sample_rate=22050:duration=2", "-c:v", "flv", "-g", "5", "-c:a", "libmp3lame", "-b:a", "32k"};

TEST_F(FlvPlayerMovie, PlaysToTheEndReportingInTheHostsOrder)
{
    const QString video = makeVideo(QStringLiteral("two.flv"), kTwoSeconds);
    m_flash.resize(320, 240);
    m_flash.LoadMovie(0, m_player);
    runUntil(200);
    // The start: the three settings, then the volume.
    ASSERT_GE(m_commands.size(), 4u);
    EXPECT_EQ(m_commands[0].name, QStringLiteral("fullscreen"));
    EXPECT_EQ(m_commands[0].args, QStringLiteral("false"));
    EXPECT_EQ(m_commands[1].name, QStringLiteral("showmenu"));
    EXPECT_EQ(m_commands[2].name, QStringLiteral("allowscale"));
    EXPECT_EQ(m_commands[3].name, QStringLiteral("6"));

    m_flash.SetVariable(QStringLiteral("flv_url"), video);
    runUntil(6000, [this] { return sawState(QStringLiteral("bufferEmpty")) && lastPosition() >= 1.9; });
    const auto seen = states();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), QStringLiteral("start"));
    EXPECT_TRUE(sawState(QStringLiteral("bufferFull")));
    // Play.Stop comes before the buffer runs dry, so the host's end test sees both.
    EXPECT_EQ(seen[seen.size() - 2], QStringLiteral("stop"));
    EXPECT_EQ(seen.back(), QStringLiteral("bufferEmpty"));

    bool durationSent = false;
    double previous = -1;
    bool positionsRise = true;
    for (const Command& command : m_commands) {
        if (command.name == QLatin1String("2")) {
            durationSent = true;
            EXPECT_NEAR(command.args.toDouble(), 2.0, 0.1);
        }
        if (command.name == QLatin1String("1")) {
            positionsRise = positionsRise && command.args.toDouble() >= previous;
            previous = command.args.toDouble();
        }
        if (command.name == QLatin1String("3")) {
            EXPECT_TRUE(command.args == QLatin1String("0") || command.args == QLatin1String("100"))
                << command.args.toStdString();
        }
    }
    EXPECT_TRUE(durationSent);
    EXPECT_TRUE(positionsRise);
    // The last position the host rounds is the duration, so the end test fires.
    EXPECT_EQ(std::lround(lastPosition()), 2);
    // The picture is the test pattern, not the black stage.
    const QImage shown = m_flash.currentFrameImage();
    int lit = 0;
    for (int y = 0; y < shown.height(); y += 8) {
        for (int x = 0; x < shown.width(); x += 8)
            lit += qGray(shown.pixel(x, y)) > 40 ? 1 : 0;
    }
    EXPECT_GT(lit, 100);
}

TEST_F(FlvPlayerMovie, PauseHoldsThePositionAndSeekReports)
{
    const QString video = makeVideo(QStringLiteral("pause.flv"), kTwoSeconds);
    m_flash.LoadMovie(0, m_player);
    runUntil(100);
    m_flash.SetVariable(QStringLiteral("flv_url"), video);
    runUntil(3000, [this] { return lastPosition() >= 0.5; });
    m_flash.CallFunction(
        QStringLiteral("<invoke name=\"pauseVideo\" returntype=\"xml\"><arguments></arguments></invoke>"));
    runUntil(200);
    const double held = lastPosition();
    runUntil(600);
    EXPECT_NEAR(lastPosition(), held, 0.01);
    m_flash.CallFunction(QStringLiteral(
        "<invoke name=\"seekVideo\" returntype=\"xml\"><arguments><number>1</number></arguments></invoke>"));
    runUntil(500);
    EXPECT_TRUE(sawState(QStringLiteral("seek")));
    // A keyframe every third of a second: the seek lands within one of it; still paused.
    EXPECT_NEAR(lastPosition(), 1.0, 0.34);
    const double afterSeek = lastPosition();
    m_flash.CallFunction(
        QStringLiteral("<invoke name=\"pauseVideo\" returntype=\"xml\"><arguments></arguments></invoke>"));
    runUntil(3000, [&] { return lastPosition() > afterSeek + 0.3; });
    EXPECT_GT(lastPosition(), afterSeek + 0.3);
}

// With its sound played, a 25 fps video shows its pictures at its own rate, not at the 12
// frames a second of the player movie. The test pulls the mix as a sound device would.
TEST_F(FlvPlayerMovie, PicturesComeAtTheVideosOwnRateWhileItsSoundPlays)
{
    const QString video = makeVideo(QStringLiteral("fast.flv"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=44100:duration=3", "-c:v", "flv", "-c:a", "libmp3lame", "-b:a", "64k"});
    m_flash.resize(320, 240);
    m_flash.LoadMovie(0, m_player);
    runUntil(100);
    m_flash.SetVariable(QStringLiteral("flv_url"), video);
    std::vector<std::int16_t> mix(2 * 441); // 10 ms
    QElapsedTimer clock;
    clock.start();
    qint64 pulled = 0;
    QImage last;
    int pictures = 0;
    while (clock.elapsed() < 2000) {
        // The mix is pulled in step with the wall clock.
        while (pulled + 10 <= clock.elapsed()) {
            m_flash.audioSource().mix(mix);
            pulled += 10;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (clock.elapsed() < 500)
            continue; // the start, buffering
        const QImage shown = m_flash.currentFrameImage();
        if (shown != last) {
            ++pictures;
            last = shown;
        }
    }
    // 1.5 s at 25 pictures a second, of which the movie's frames alone would show 18.
    EXPECT_GT(pictures, 26);
}

TEST_F(FlvPlayerMovie, AMissingOrDamagedFileReportsNoStart)
{
    m_flash.LoadMovie(0, m_player);
    runUntil(100);
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.flv"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("FLV\x01\x05garbage that is no tag", 28));
    file.close();
    for (const QString& path : {m_dir.filePath(QStringLiteral("missing.flv")), damaged}) {
        m_commands.clear();
        m_flash.SetVariable(QStringLiteral("flv_url"), path);
        runUntil(400);
        EXPECT_FALSE(sawState(QStringLiteral("start"))) << path.toStdString();
        EXPECT_EQ(lastPosition(), 0);
    }
}

} // namespace
} // namespace velumo::test
