#include "engine/audio/Mixer.h"
#include "engine/core/FrameRenderer.h"
#include "engine/core/Player.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Headless.h"
#include "engine/render/Viewport.h"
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

namespace {

// One frame as the widget draws it; the pixels drawn.
qint64 drawFrame(engine::FrameRenderer& renderer, const engine::Player& player, const engine::Viewport& viewport,
    const engine::RenderOptions& options, bool whole)
{
    if (whole)
        renderer.invalidate();
    qint64 pixels = 0;
    for (const QRect& area : renderer.update(player, viewport.output(), viewport.stageToOutput(), options))
        pixels += qint64(area.width()) * area.height();
    return pixels;
}

} // namespace

int runBenchCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("bench");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    std::string moviePath;
    int frames = 300;
    std::optional<QSize> size;
    engine::Quality quality = engine::Quality::High;
    int threads = 0;
    bool whole = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--whole") {
            whole = true;
        } else if (arg == "--frames" || arg == "--size" || arg == "--quality" || arg == "--threads") {
            if (i + 1 >= args.size())
                return usageError(io, self, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--frames") {
                auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
                if (error != std::errc() || end != value.data() + value.size() || frames < 1)
                    return usageError(io, self, "bad frame count '" + value + "'");
            } else if (arg == "--threads") {
                auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
                if (error != std::errc() || end != value.data() + value.size() || threads < 1)
                    return usageError(io, self, "bad thread count '" + value + "'");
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
    // As the widget draws: only what changed since the last frame, or every frame whole.
    engine::FrameRenderer renderer;
    renderer.setThreads(whole ? 1 : threads);
    renderer.setRegions(!whole);
    int changed = 1;
    qint64 drawnPixels = 0;
    QSize outputSize;
    auto loaded = std::chrono::steady_clock::now();
    double cpuAtLoad = 0;
    auto markLoaded = [&] {
        loaded = std::chrono::steady_clock::now();
        rusage at{};
        getrusage(RUSAGE_SELF, &at);
        cpuAtLoad = double(at.ru_utime.tv_sec) + double(at.ru_utime.tv_usec) / 1e6 + double(at.ru_stime.tv_sec)
            + double(at.ru_stime.tv_usec) / 1e6;
    };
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
        markLoaded();
        const engine::Viewport viewport(player.movie().frameSize(), outputSize);
        drawnPixels += drawFrame(renderer, player, viewport, options, whole);
        for (int i = 1; i < frames; ++i) {
            const std::uint64_t before = player.pictureVersion();
            run.next();
            if (player.pictureVersion() != before)
                ++changed;
            drawnPixels += drawFrame(renderer, player, viewport, options, whole);
        }
    } else {
        engine::Player player(std::move(*movie), engine::PlayerBackends{nullptr, nullptr, &video});
        const std::optional<QSize> bounded
            = chooseOutputSize(io, moviePath, QSize(player.movie().width(), player.movie().height()), size);
        if (!bounded)
            return ExitBadFile;
        outputSize = *bounded;
        markLoaded();
        const engine::Viewport viewport(player.movie().frameSize(), outputSize);
        drawnPixels += drawFrame(renderer, player, viewport, options, whole);
        for (int i = 1; i < frames; ++i) {
            if (player.tick())
                ++changed;
            drawnPixels += drawFrame(renderer, player, viewport, options, whole);
        }
    }
    const auto finished = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(finished - loaded).count();
    const double loadSeconds = std::chrono::duration<double>(loaded - started).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6
        + double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6 - cpuAtLoad;
    std::fprintf(io.out, "load %.3f s, %dx%d, %d of %d frames changed the picture\n", loadSeconds, outputSize.width(),
        outputSize.height(), changed, frames);
    std::fprintf(io.out, "%d frames in %.3f s: %.1f fps, peak RSS %.1f MiB\n", frames, seconds,
        seconds > 0 ? frames / seconds : 0.0, double(usage.ru_maxrss) / 1024.0);
    const double pixels = double(outputSize.width()) * outputSize.height() * frames;
    std::fprintf(io.out, "%s on %d threads: %.2f ms of processor time a frame, %.1f%% of the pixels drawn\n",
        whole ? "whole frames" : "changed areas", renderer.threads(), frames > 0 ? cpuSeconds * 1000 / frames : 0.0,
        pixels > 0 ? 100.0 * double(drawnPixels) / pixels : 0.0);
    return ExitOk;
}

} // namespace velumo::swftool
