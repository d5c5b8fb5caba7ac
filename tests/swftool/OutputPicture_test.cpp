#include "common/AtomicFile.h"
#include "tests/swftool/ToolFixture.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace velumo::test;
using velumo::swfwriter::Rect;
using velumo::swfwriter::SwfWriter;

namespace {

// A header, a stage and an End tag: a few dozen bytes that claim any stage.
std::string writeStageMovie(const QTemporaryDir& dir, int width, int height)
{
    const std::string path = dir.filePath(QStringLiteral("stage.swf")).toStdString();
    SwfWriter swf(8, Rect::pixels(width, height), 24);
    swf.showFrame();
    EXPECT_TRUE(swf.save(path));
    return path;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A huge stage is refused with the limit named, before any picture memory is taken; the same
// movie draws at a --size within the limits.
TEST(OutputPicture, StagesBeyondTheLimitAreRefusedByName)
{
    struct Case {
        int width, height;
        std::vector<std::string> extra;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {40000, 40000, {}, 1, "the stage of 40000x40000 pixels is beyond the output limit of 16384 pixels a side"},
        {60000, 300, {}, 1, "the stage of 60000x300 pixels is beyond the output limit"},
        {5000, 5000, {}, 1, "and 16777216 pixels in all"},
        {40000, 40000, {"--size", "16384x16384"}, 1, "a picture of 16384x16384 pixels is beyond"},
        {40000, 40000, {"--size", "64x48"}, 0, ""},
    };
    for (const Case& c : cases) {
        for (const char* command : {"render", "bench"}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
            QTemporaryDir dir;
            const std::string movie = writeStageMovie(dir, c.width, c.height);
            EXPECT_LT(std::filesystem::file_size(movie), 40u);
            const std::string out = dir.filePath(QStringLiteral("out.png")).toStdString();
            std::vector<std::string> args{command, movie};
            if (std::string(command) == "render")
                args.push_back(out);
            else
                args.insert(args.end(), {"--frames", "1"});
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            if (std::string(command) == "render") {
                EXPECT_EQ(std::filesystem::exists(out), c.exitCode == 0);
            }
        }
    }
}

// A link planted at the output name is replaced by the picture; the file it pointed at keeps
// its bytes. A temporary file a killed run left there goes with the next write.
TEST(OutputPicture, RenderReplacesALinkAndClearsLeftovers)
{
    QTemporaryDir dir;
    const std::string movie = writeStageMovie(dir, 64, 48);
    const std::string victim = dir.filePath(QStringLiteral("victim.txt")).toStdString();
    std::ofstream(victim) << "keep me";
    const std::string out = dir.filePath(QStringLiteral("out.png")).toStdString();
    ASSERT_EQ(::symlink(victim.c_str(), out.c_str()), 0);
    const std::string leftover = dir.filePath(QStringLiteral(".out.png.0badf00d.part")).toStdString();
    std::ofstream(leftover) << "half a picture";
    // Left by a run killed a while ago.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), times, 0), 0);

    const ToolRun run = runTool({"render", movie, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(slurp(victim), "keep me");
    struct stat info { };
    ASSERT_EQ(::lstat(out.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(slurp(out).substr(1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(leftover));
}
