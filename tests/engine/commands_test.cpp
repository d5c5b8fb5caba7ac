// velumo-swf render, frames and bench, run in-process.
#include "swftool/Command.h"
#include "tests/engine/EngineFixture.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace velumo::test {
namespace {

// Three frames: red, green, blue over the whole 40 x 20 stage.
std::string writeMovie(const QTemporaryDir& dir)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 20), 12);
    const sw::Rgba colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (std::uint16_t i = 0; i < 3; ++i)
        defineBox(swf, std::uint16_t(i + 1), colours[i], 0, 0, 40, 20);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.placeObject2({.depth = 1, .move = true, .characterId = 2});
    swf.showFrame();
    swf.placeObject2({.depth = 1, .move = true, .characterId = 3});
    swf.showFrame();
    swf.setFrameCount(9);
    const std::string path = dir.filePath(QStringLiteral("m.swf")).toStdString();
    EXPECT_TRUE(swf.save(path));
    return path;
}

struct ToolRun {
    int code = 0;
    std::string out;
};

ToolRun run(std::vector<std::string> args)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    swftool::CommandIo io{out, err};
    ToolRun result;
    result.code = swftool::runSwfTool(args, io);
    std::rewind(out);
    char buffer[4096];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, out);
    result.out.assign(buffer, n);
    std::fclose(out);
    std::fclose(err);
    return result;
}

TEST(RenderCommand, FramesCountFromOneAndListsWriteOneFileEach)
{
    QTemporaryDir dir;
    const std::string movie = writeMovie(dir);
    const std::string single = dir.filePath(QStringLiteral("one.png")).toStdString();
    ASSERT_EQ(run({"render", movie, single, "--frame", "2"}).code, 0);
    QImage image(QString::fromStdString(single));
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixel(20, 10) & 0xffffff, 0x00ff00u);

    const std::string list = dir.filePath(QStringLiteral("many.png")).toStdString();
    ASSERT_EQ(run({"render", movie, list, "--frame", "1,3,4", "--size", "80x80", "--quality", "Low"}).code, 0);
    const std::pair<const char*, QRgb> expected[]
        = {{"many-f0001.png", 0xff0000}, {"many-f0003.png", 0x0000ff}, {"many-f0004.png", 0xff0000}}; // 4 loops
    for (const auto& [name, colour] : expected) {
        QImage frame(dir.filePath(QString::fromLatin1(name)));
        ASSERT_EQ(frame.size(), QSize(80, 80)) << name;
        EXPECT_EQ(frame.pixel(40, 40) & 0xffffff, colour) << name;
        EXPECT_EQ(frame.pixel(40, 5) & 0xffffff, 0xffffffu) << name; // show all: letterboxed
    }
}

TEST(RenderCommand, BadArgumentsAndBadFiles)
{
    QTemporaryDir dir;
    const std::string movie = writeMovie(dir);
    const std::string out = dir.filePath(QStringLiteral("x.png")).toStdString();
    EXPECT_EQ(run({"render", movie}).code, swftool::ExitUsage);
    EXPECT_EQ(run({"render", movie, out, "--frame", "0"}).code, swftool::ExitUsage);
    EXPECT_EQ(run({"render", movie, out, "--size", "10"}).code, swftool::ExitUsage);
    EXPECT_EQ(run({"render", movie, out, "--quality", "Ultra"}).code, swftool::ExitUsage);
    EXPECT_EQ(run({"render", dir.filePath(QStringLiteral("none.swf")).toStdString(), out}).code, swftool::ExitBadFile);
    QFile junk(dir.filePath(QStringLiteral("junk.swf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("FWS");
    junk.close();
    EXPECT_EQ(run({"render", junk.fileName().toStdString(), out}).code, swftool::ExitBadFile);
}

TEST(FramesAndBenchCommands, ReportTheRealTimeline)
{
    QTemporaryDir dir;
    const std::string movie = writeMovie(dir);
    const ToolRun frames = run({"frames", movie});
    EXPECT_EQ(frames.code, 0);
    EXPECT_EQ(frames.out, "3 frames (header: 9)\n");

    const ToolRun bench = run({"bench", movie, "--frames", "5", "--size", "20x10"});
    EXPECT_EQ(bench.code, 0);
    EXPECT_NE(bench.out.find("5 frames in"), std::string::npos) << bench.out;
    EXPECT_NE(bench.out.find("fps, peak RSS"), std::string::npos) << bench.out;
}

} // namespace
} // namespace velumo::test
