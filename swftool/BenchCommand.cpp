#include "engine/audio/Mixer.h"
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

#include <sys/resource.h>

#include <charconv>
#include <chrono>

namespace velumo::swftool {

int runBenchCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("bench");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    std::string moviePath;
    int frames = 300;
    std::optional<QSize> size;
    engine::Quality quality = engine::Quality::High;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--frames" || arg == "--size" || arg == "--quality") {
            if (i + 1 >= args.size())
                return usageError(io, self, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--frames") {
                auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
                if (error != std::errc() || end != value.data() + value.size() || frames < 1)
                    return usageError(io, self, "bad frame count '" + value + "'");
            } else if (arg == "--size") {
                size = engine::parseSize(value);
                if (!size)
                    return usageError(io, self, "bad size '" + value + "' (WxH)");
            } else {
                const auto q = engine::parseQuality(value);
                if (!q)
                    return usageError(io, self, "bad quality '" + value + "' (Low, Medium or High)");
                quality = *q;
            }
        } else if (moviePath.empty() && !(arg.size() > 1 && arg[0] == '-')) {
            moviePath = arg;
        } else {
            return usageError(io, self);
        }
    }
    if (moviePath.empty())
        return usageError(io, self);
    if (!checkInputFile(io, moviePath))
        return ExitBadFile;

    auto app = engine::ensureGuiApplication();
    const auto started = std::chrono::steady_clock::now();
    auto movie = loadMovieFor(moviePath);
    if (!movie) {
        reportFileError(io, moviePath, movie.error());
        return ExitBadFile;
    }
    engine::CodecVideoDecoder video; // embedded video, as the widget decodes it
    engine::RenderOptions options;
    options.quality = quality;
    QImage image;
    int changed = 1;
    QSize outputSize;
    auto loaded = std::chrono::steady_clock::now();
    if (isFlvPath(moviePath)) {
        // An FLV video plays through the FLV player movie with its scripts, the stream decoding
        // its sound into a mixer (which nothing pulls) and its pictures as the clock goes.
        engine::Mixer mixer;
        ScriptedRun::Options runOptions = ScriptedRun::optionsFor(moviePath);
        runOptions.audio = &mixer;
        runOptions.video = &video;
        ScriptedRun run(std::move(*movie), std::move(runOptions));
        startVideo(run, moviePath);
        engine::Player& player = run.player();
        const std::optional<QSize> bounded
            = chooseOutputSize(io, moviePath, QSize(player.movie().width(), player.movie().height()), size);
        if (!bounded)
            return ExitBadFile;
        outputSize = *bounded;
        loaded = std::chrono::steady_clock::now();
        image = engine::StageRenderer::renderImage(player, outputSize, options);
        for (int i = 1; i < frames; ++i) {
            const std::uint64_t before = player.pictureVersion();
            run.next();
            if (player.pictureVersion() != before)
                ++changed;
            image = engine::StageRenderer::renderImage(player, outputSize, options);
        }
    } else {
        engine::Player player(std::move(*movie), engine::PlayerBackends{nullptr, nullptr, &video});
        const std::optional<QSize> bounded
            = chooseOutputSize(io, moviePath, QSize(player.movie().width(), player.movie().height()), size);
        if (!bounded)
            return ExitBadFile;
        outputSize = *bounded;
        loaded = std::chrono::steady_clock::now();
        // Every frame is run and drawn, so a still movie measures its drawing too; the widget
        // itself skips drawing when nothing changed.
        image = engine::StageRenderer::renderImage(player, outputSize, options);
        for (int i = 1; i < frames; ++i) {
            if (player.tick())
                ++changed;
            image = engine::StageRenderer::renderImage(player, outputSize, options);
        }
    }
    const auto finished = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(finished - loaded).count();
    const double loadSeconds = std::chrono::duration<double>(loaded - started).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(io.out, "load %.3f s, %dx%d, %d of %d frames changed the picture\n", loadSeconds, outputSize.width(),
        outputSize.height(), changed, frames);
    std::fprintf(io.out, "%d frames in %.3f s: %.1f fps, peak RSS %.1f MiB\n", frames, seconds,
        seconds > 0 ? frames / seconds : 0.0, double(usage.ru_maxrss) / 1024.0);
    return ExitOk;
}

} // namespace velumo::swftool
