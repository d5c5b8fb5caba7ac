#include "tests/swftool/ToolFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>

using namespace velumo::test;

namespace {

std::string tempPath(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

} // namespace

TEST(SwfTool, InfoAgreesWithTheMediaReadme)
{
    const std::vector<MediaFacts> movies = mediaReadmeMovies();
    ASSERT_GE(movies.size(), 25u);
    for (const MediaFacts& movie : movies) {
        const std::string path = mediaPath(movie.file);
        const ToolRun json = runTool({"info", "--json", path});
        ASSERT_EQ(json.exitCode, 0) << movie.file << json.err;
        const std::regex fields(R"re(^\{"file":"[^"]*","signature":"([A-Z]{3})","version":(\d+),"length":\d+,)re"
                                R"re("width":(\d+),"height":(\d+),"frameRate":([\d.]+),"frameCount":(\d+),)re"
                                R"re("projector":false\}\n$)re");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(json.out, match, fields)) << json.out;
        EXPECT_EQ(match[1], movie.signature) << movie.file;
        EXPECT_EQ(std::stoi(match[2]), movie.version) << movie.file;
        EXPECT_EQ(std::stoi(match[3]), movie.width) << movie.file;
        EXPECT_EQ(std::stoi(match[4]), movie.height) << movie.file;
        // The README gives fps rounded to 2 decimals (29.97 for F8 1D).
        EXPECT_NEAR(std::stod(match[5]), movie.frameRate, 0.005) << movie.file;
        EXPECT_EQ(std::stoi(match[6]), movie.headerFrames) << movie.file;

        const ToolRun plain = runTool({"info", path});
        ASSERT_EQ(plain.exitCode, 0);
        EXPECT_TRUE(plain.out.starts_with(path + ": signature " + movie.signature + ", version ")) << plain.out;
    }
}

TEST(SwfTool, InfoLineFormatAndProjector)
{
    const ToolRun image = runTool({"info", mediaPath("freehep/freehep_image.swf")});
    EXPECT_EQ(image.out,
        mediaPath("freehep/freehep_image.swf")
            + ": signature CWS, version 8, length 10746, 400x300, 20 fps, 1 frames\n");
    const std::string exe = mediaPath("derived/derived_projector_true-elf_plus_haxe_drawing.bin");
    const ToolRun projector = runTool({"info", exe});
    EXPECT_EQ(projector.exitCode, 0);
    EXPECT_EQ(
        projector.out, exe + ": signature CWS, version 10, length 7675, 400x300, 29.97 fps, 1 frames, projector\n");
    const ToolRun json = runTool({"info", "--json", exe, mediaPath("ffmpeg/ffmpeg_swf_mjpeg_12.5fps.swf")});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.out.find("\"frameRate\":29.97,\"frameCount\":1,\"projector\":true}\n"), std::string::npos);
    EXPECT_NE(json.out.find("\"frameRate\":12.5,\"frameCount\":0,\"projector\":false}\n"), std::string::npos);
}

TEST(SwfTool, ExitCodesAndOneLineReasons)
{
    QTemporaryDir dir;
    const std::string readme = mediaPath("README.md");
    const std::string movie = mediaPath("freehep/freehep_image.swf");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string errPart;
    };
    const std::vector<Case> cases = {
        {{}, 2, "Usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"info"}, 2, "usage"},
        {{"info", "--bogus", movie}, 2, "unknown option"},
        {{"compress", movie}, 2, "usage"},
        {{"pack", movie, movie}, 2, "usage"},
        {{"info", movie, readme}, 1, readme + ": not an SWF movie"},
        {{"info", tempPath(dir, "missing.swf")}, 1, "missing.swf: no such file"},
        {{"info", dir.path().toStdString()}, 1, "is a folder"},
        {{"compress", readme, tempPath(dir, "o.swf")}, 1, "not an SWF movie"},
        {{"decompress", tempPath(dir, "missing.swf"), tempPath(dir, "o.swf")}, 1, "no such file"},
        {{"extract", movie, tempPath(dir, "o.swf")}, 1, "not a projector"},
        {{"pack", movie, readme, tempPath(dir, "o.exe")}, 1, "not an SWF movie"},
        {{"compress", movie, tempPath(dir, "no/such/folder.swf")}, 1, "folder.swf: cannot create"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.errPart << " / " << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        if (c.exitCode == 1) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(tempPath(dir, "o.swf")));
    EXPECT_FALSE(std::filesystem::exists(tempPath(dir, "o.exe")));
}

TEST(SwfTool, ConversionsRoundTripAndNeverLeaveHalfFiles)
{
    QTemporaryDir dir;
    const std::string source = mediaPath("derived/derived_zws_lzma_from_haxe_embedded_assets.swf");
    const std::string plain = tempPath(dir, "plain.swf");
    const std::string packed = tempPath(dir, "packed.swf");
    const std::string again = tempPath(dir, "again.swf");
    ASSERT_EQ(runTool({"decompress", source, plain}).exitCode, 0);
    ASSERT_EQ(runTool({"compress", plain, packed}).exitCode, 0);
    ASSERT_EQ(runTool({"decompress", packed, again}).exitCode, 0);
    EXPECT_EQ(readText(plain), readText(again));
    EXPECT_EQ(readText(plain).substr(0, 3), "FWS");
    EXPECT_EQ(readText(packed).substr(0, 3), "CWS");
    // Already in the asked form: copied as it is.
    ASSERT_EQ(runTool({"compress", packed, tempPath(dir, "copy.swf")}).exitCode, 0);
    EXPECT_EQ(readText(tempPath(dir, "copy.swf")), readText(packed));

    // A movie cut short fails and leaves no output.
    const std::string text = readText(packed);
    const std::string cut = tempPath(dir, "cut.swf");
    {
        std::FILE* file = std::fopen(cut.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size() / 2, file);
        std::fclose(file);
    }
    const ToolRun broken = runTool({"decompress", cut, tempPath(dir, "broken.swf")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("cut.swf: truncated"), std::string::npos) << broken.err;
    EXPECT_FALSE(std::filesystem::exists(tempPath(dir, "broken.swf")));
}

TEST(SwfTool, PackAndExtract)
{
    QTemporaryDir dir;
    const std::string shell = tempPath(dir, "shell");
    {
        std::FILE* file = std::fopen(shell.c_str(), "wb");
        std::fputs("#!/bin/sh\nexit 0\n", file);
        std::fclose(file);
        ::chmod(shell.c_str(), 0755);
    }
    const std::string movie = mediaPath("freehep/freehep_shapes.swf");
    const std::string exe = tempPath(dir, "movie.exe");
    const ToolRun packRun = runTool({"pack", shell, movie, exe});
    ASSERT_EQ(packRun.exitCode, 0) << packRun.err;
    EXPECT_EQ(
        std::filesystem::file_size(exe), std::filesystem::file_size(shell) + std::filesystem::file_size(movie) + 8);
    // The projector is a program like its shell.
    EXPECT_NE(
        std::filesystem::status(exe).permissions() & std::filesystem::perms::owner_exec, std::filesystem::perms::none);

    const ToolRun info = runTool({"info", exe});
    EXPECT_NE(info.out.find("400x300, 20 fps, 1 frames, projector"), std::string::npos) << info.out;
    const std::string back = tempPath(dir, "back.swf");
    ASSERT_EQ(runTool({"extract", exe, back}).exitCode, 0);
    EXPECT_EQ(readText(back), readText(movie));
}

TEST(SwfTool, HelpAndVersion)
{
    const ToolRun help = runTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"info [--json] FILE...", "compress IN OUT", "decompress IN OUT",
             "extract PROJECTOR OUT", "pack SHELL MOVIE OUT", "Exit status"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    const ToolRun commandHelp = runTool({"extract", "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_NE(commandHelp.out.find("extract PROJECTOR OUT"), std::string::npos);
    const ToolRun version = runTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("velumo-swf ")) << version.out;
}
