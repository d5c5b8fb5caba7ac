#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velumo::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs velumo-swf in this process with its output captured.
ToolRun runTool(const std::vector<std::string>& args);

// A file under ../shared/media.
std::string mediaPath(const std::string& relative);

// One row of the media README: what a movie's header says.
struct MediaFacts {
    std::string file;
    std::string signature;
    int version = 0;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int headerFrames = 0;
};

// Every row of the README table that describes an SWF movie.
std::vector<MediaFacts> mediaReadmeMovies();

std::string readText(const std::filesystem::path& path);

} // namespace velumo::test
