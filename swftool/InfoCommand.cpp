#include "flashfile/MovieInfo.h"
#include "flashfile/Projector.h"
#include "swftool/CommandSupport.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace velumo::swftool {

namespace {

// "20", "12.5", "29.97": frame rates are whole hundredths.
std::string frameRateText(float rate)
{
    const long long hundredths = std::llround(double(rate) * 100.0);
    char text[48];
    if (hundredths % 100 == 0)
        std::snprintf(text, sizeof text, "%lld", hundredths / 100);
    else if (hundredths % 10 == 0)
        std::snprintf(text, sizeof text, "%lld.%lld", hundredths / 100, std::llabs(hundredths % 100) / 10);
    else
        std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, std::llabs(hundredths % 100));
    return text;
}

void printPlain(CommandIo& io, const std::string& file, const MovieInfo& info, bool projector)
{
    std::fprintf(io.out, "%s: signature %s, version %d, length %u, %dx%d, %s fps, %d frames%s\n", file.c_str(),
        signatureText(info.Compression), info.Version, info.FileLength, info.Width, info.Height,
        frameRateText(info.FrameRate).c_str(), info.FrameCount, projector ? ", projector" : "");
}

void printJson(CommandIo& io, const std::string& file, const MovieInfo& info, bool projector)
{
    std::fprintf(io.out,
        "{\"file\":%s,\"signature\":\"%s\",\"version\":%d,\"length\":%u,\"width\":%d,\"height\":%d,"
        "\"frameRate\":%s,\"frameCount\":%d,\"projector\":%s}\n",
        jsonString(file).c_str(), signatureText(info.Compression), info.Version, info.FileLength, info.Width,
        info.Height, frameRateText(info.FrameRate).c_str(), info.FrameCount, projector ? "true" : "false");
}

// One file; false when it is not what it must be.
bool showFile(CommandIo& io, const std::string& file, bool json)
{
    if (!checkInputPath(io, file))
        return false;
    const bool projector = IsProjectorFile(file);
    auto info = projector ? ReadProjectorMovieInfo(file) : ReadMovieInfo(file);
    if (!info.ok()) {
        reportFileError(io, file, info.error());
        return false;
    }
    if (!*info) {
        reportFileProblem(io, file,
            projector ? "projector without a usable SWF movie" : "not an SWF movie (no FWS, CWS or ZWS signature)");
        return false;
    }
    if (json)
        printJson(io, file, **info, projector);
    else
        printPlain(io, file, **info, projector);
    return true;
}

} // namespace

int runInfoCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("info");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--json")
            json = true;
        else if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return usageError(io, self, "unknown option '" + arg + "'");
        else
            files.push_back(arg);
    }
    if (files.empty())
        return usageError(io, self, "no file given");
    bool allGood = true;
    for (const std::string& file : files)
        allGood = showFile(io, file, json) && allGood;
    std::fflush(io.out);
    return allGood ? ExitOk : ExitBadFile;
}

} // namespace velumo::swftool
