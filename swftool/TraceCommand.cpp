#include "engine/core/Movie.h"
#include "engine/render/Headless.h"
#include "swftool/CommandSupport.h"
#include "swftool/ScriptedRun.h"

#include <QGuiApplication>

#include <charconv>

namespace velumo::swftool {

namespace {

bool parseNumber(const std::string& text, double& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int runTraceCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("trace");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    std::vector<std::string> positional;
    int frames = 1;
    std::optional<std::string> url;
    std::optional<double> startTime;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--frames" || arg == "--url" || arg == "--time") {
            if (i + 1 >= args.size())
                return usageError(io, self, arg + " needs a value");
            const std::string& value = args[++i];
            double number = 0;
            if (arg == "--url") {
                url = value;
            } else if (!parseNumber(value, number) || number < 0 || (arg == "--frames" && number > 10000000)) {
                return usageError(io, self, "bad " + arg.substr(2) + " '" + value + "'");
            } else if (arg == "--frames") {
                frames = std::max(1, int(number));
            } else {
                startTime = number;
            }
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError(io, self, "unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1)
        return usageError(io, self);
    if (!checkInputFile(io, positional[0]))
        return ExitBadFile;

    // Text fields measure device fonts, which need the GUI side of Qt.
    auto app = engine::ensureGuiApplication();
    auto movie = engine::Movie::loadFile(QString::fromStdString(positional[0]));
    if (!movie) {
        reportFileError(io, positional[0], movie.error());
        return ExitBadFile;
    }
    ScriptedRun::Options options = ScriptedRun::optionsFor(positional[0], url, startTime);
    std::FILE* out = io.out;
    options.trace = [out](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    };
    ScriptedRun run(std::move(*movie), std::move(options));
    while (run.framesRun() < frames && run.next()) { }
    run.finish();
    std::fflush(out);
    return ExitOk;
}

} // namespace velumo::swftool
