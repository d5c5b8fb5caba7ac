#include "engine/core/Player.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Headless.h"
#include "engine/video/CodecVideoDecoder.h"
#include "swftool/CommandSupport.h"
#include "swftool/FlvInput.h"
#include "swftool/OutputPicture.h"
#include "swftool/ScriptedRun.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <set>

namespace velumo::swftool {

namespace {

// "--frame 3" or "--frame 1,5,10": frames counted from 1.
bool parseFrames(const std::string& text, std::set<int>& frames)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        int value = 0;
        auto [end, error] = std::from_chars(text.data() + start, text.data() + comma, value);
        if (error != std::errc() || end != text.data() + comma || value < 1 || value > 10000000)
            return false;
        frames.insert(value);
        start = comma + 1;
    }
    return !frames.empty();
}

// OUT.png -> OUT-f0007.png
QString framePath(const std::string& out, int frame)
{
    const QString path = QString::fromStdString(out);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    const QString suffix = QStringLiteral("-f%1").arg(frame, 4, 10, QLatin1Char('0'));
    if (dot > slash + 1)
        return path.left(dot) + suffix + path.mid(dot);
    return path + suffix;
}

} // namespace

int runRenderCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("render");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    std::vector<std::string> positional;
    std::set<int> frames;
    bool frameList = false;
    std::optional<QSize> size;
    engine::Quality quality = engine::Quality::High;
    int samples = 0;
    std::optional<std::string> url;
    std::optional<double> startTime;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--frame" || arg == "--size" || arg == "--quality" || arg == "--samples" || arg == "--url"
            || arg == "--time") {
            if (i + 1 >= args.size())
                return usageError(io, self, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--url") {
                url = value;
            } else if (arg == "--time") {
                double number = 0;
                auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
                if (error != std::errc() || end != value.data() + value.size() || number < 0)
                    return usageError(io, self, "bad time '" + value + "'");
                startTime = number;
            } else if (arg == "--frame") {
                frames.clear();
                if (!parseFrames(value, frames))
                    return usageError(io, self, "bad frame list '" + value + "'");
                frameList = value.find(',') != std::string::npos;
            } else if (arg == "--samples") {
                if (value != "1" && value != "2" && value != "4")
                    return usageError(io, self, "bad sample grid '" + value + "' (1, 2 or 4)");
                samples = value[0] - '0';
            } else if (arg == "--size") {
                size = engine::parseSize(value);
                if (!size)
                    return usageError(io, self, "bad size '" + value + "' (WxH)");
            } else {
                auto q = engine::parseQuality(value);
                if (!q)
                    return usageError(io, self, "bad quality '" + value + "' (Low, Medium or High)");
                quality = *q;
            }
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError(io, self, "unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2)
        return usageError(io, self);
    if (frames.empty())
        frames.insert(1);
    if (!checkInputFile(io, positional[0]))
        return ExitBadFile;

    auto app = engine::ensureGuiApplication();
    auto movie = loadMovieFor(positional[0]);
    if (!movie) {
        reportFileError(io, positional[0], movie.error());
        return ExitBadFile;
    }
    // The movie's scripts run as it plays; their trace lines go nowhere here.
    ScriptedRun::Options runOptions = ScriptedRun::optionsFor(positional[0], url, startTime);
    engine::CodecVideoDecoder video; // embedded video, as the widget decodes it
    runOptions.video = &video;
    ScriptedRun run(std::move(*movie), std::move(runOptions));
    startVideo(run, positional[0]);
    engine::Player& player = run.player();
    const std::optional<QSize> outputSize
        = chooseOutputSize(io, positional[0], QSize(player.movie().width(), player.movie().height()), size);
    if (!outputSize)
        return ExitBadFile;
    engine::RenderOptions options;
    options.quality = quality;
    options.supersampling = samples;

    int ran = 1; // the player has run the first frame
    for (int frame : frames) {
        // A movie that quits keeps its last picture.
        while (ran < frame && run.next())
            ++ran;
        const QImage image = engine::StageRenderer::renderImage(player, *outputSize, options);
        const std::string out = frameList ? framePath(positional[1], frame).toStdString() : positional[1];
        if (image.isNull()) {
            reportFileProblem(io, out, "no memory for the picture");
            return ExitBadFile;
        }
        const Status written = writePngFile(image.convertToFormat(QImage::Format_ARGB32), out);
        if (!written.ok()) {
            reportFileError(io, out, written.error());
            return ExitBadFile;
        }
    }
    return ExitOk;
}

} // namespace velumo::swftool
