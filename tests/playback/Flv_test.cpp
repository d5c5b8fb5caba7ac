// The FLV bridge's reading of the player movie's reports, its end test, its requests and its
// time texts.
#include "playback/Flv.h"
#include "playback/TShockwaveFlash.h"

#include <gtest/gtest.h>

namespace velumo::test {
namespace {

TEST(Flv, ReportsBecomeWholeSeconds)
{
    struct Row {
        const char* text;
        std::optional<int> seconds;
    };
    const Row rows[] = {{"0.0005", 0}, {"0.001", 0}, {"-3", 0}, {"12.5", 12}, {"13.5", 14}, {"59.4", 59}, {"2.05", 2},
        {"3600", 3600}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const Row& row : rows)
        EXPECT_EQ(Flv::reportedSeconds(QString::fromLatin1(row.text)), row.seconds) << row.text;
}

TEST(Flv, CommandsOfOneCharacterOnly)
{
    TShockwaveFlash flash;
    Flv flv(flash);
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("7.4"));
    flv.FlvCommand(QStringLiteral("12"), QStringLiteral("30"));
    flv.FlvCommand(QStringLiteral("2"), QStringLiteral("60"));
    flv.FlvCommand(QStringLiteral("3"), QStringLiteral("100"));
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("not a number"));
    EXPECT_EQ(flv.FlvPosition(), 7);
    EXPECT_EQ(flv.FlvDuration(), 60);
    flv.FlvCommand(QStringLiteral("5"), QStringLiteral("bufferFull"));
    EXPECT_EQ(flv.statusText(), QStringLiteral("bufferFull"));
}

TEST(Flv, EndsAfterTheStreamRanDryAndThePositionReachedTheDuration)
{
    TShockwaveFlash flash;
    Flv flv(flash);
    flv.FlvCommand(QStringLiteral("2"), QStringLiteral("60"));
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("10"));
    flv.FlvCommand(QStringLiteral("5"), QStringLiteral("bufferEmpty"));
    EXPECT_FALSE(flv.FlvEnded());
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("45"));
    EXPECT_FALSE(flv.FlvEnded());
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("60"));
    EXPECT_TRUE(flv.FlvEnded());
    // Position equal to the duration without the stream running dry is no end.
    Flv other(flash);
    other.FlvCommand(QStringLiteral("2"), QStringLiteral("60"));
    other.FlvCommand(QStringLiteral("1"), QStringLiteral("60"));
    EXPECT_FALSE(other.FlvEnded());
}

// A last position that stops short of a fractional duration: 10.6 s gives 11, the last
// report 10.45 gives 10. The end comes through the stop report or the second's margin.
TEST(Flv, EndsWhenTheLastPositionStopsShortOfAFractionalDuration)
{
    TShockwaveFlash flash;
    for (const bool stopReported : {true, false}) {
        Flv flv(flash);
        flv.FlvCommand(QStringLiteral("2"), QStringLiteral("10.6"));
        flv.FlvCommand(QStringLiteral("1"), QStringLiteral("10.45"));
        if (stopReported)
            flv.FlvCommand(QStringLiteral("5"), QStringLiteral("stop"));
        flv.FlvCommand(QStringLiteral("5"), QStringLiteral("bufferEmpty"));
        flv.FlvCommand(QStringLiteral("1"), QStringLiteral("10.45"));
        EXPECT_TRUE(flv.FlvEnded()) << stopReported;
    }
}

TEST(Flv, RequestsAndTimeTexts)
{
    EXPECT_EQ(Flv::pauseRequest(),
        QStringLiteral("<invoke name=\"pauseVideo\" returntype=\"xml\"><arguments></arguments></invoke>"));
    EXPECT_EQ(Flv::seekRequest(-6),
        QStringLiteral(
            "<invoke name=\"seekVideo\" returntype=\"xml\"><arguments><number>-6</number></arguments></invoke>"));
    const std::pair<int, const char*> texts[]
        = {{59, "00:59"}, {3725, "1:02:05"}, {3600, "1:00:00"}, {0, "00:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : texts)
        EXPECT_EQ(Flv::timeText(seconds), QString::fromLatin1(text)) << seconds;
    TShockwaveFlash flash;
    Flv flv(flash);
    flv.FlvCommand(QStringLiteral("1"), QStringLiteral("4"));
    flv.FlvCommand(QStringLiteral("2"), QStringLiteral("3600"));
    EXPECT_EQ(flv.FlvTimeText(), QStringLiteral("00:04/1:00:00"));
}

TEST(Flv, MissingFilesAreRefused)
{
    TShockwaveFlash flash;
    Flv flv(flash);
    EXPECT_FALSE(flv.LoadFlvPlayer(QStringLiteral("/nonexistent/flv.swf")));
    EXPECT_FALSE(flv.PlayFlv(QStringLiteral("/nonexistent/video.flv")));
}

} // namespace
} // namespace velumo::test
