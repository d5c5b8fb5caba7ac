#include "engine/audio/Mixer.h"
#include "engine/audio/WavFileOutput.h"
#include "engine/core/Player.h"
#include "engine/render/Headless.h"
#include "swftool/CommandSupport.h"
#include "swftool/FlvInput.h"
#include "swftool/ScriptedRun.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <charconv>
#include <cmath>

namespace velumo::swftool {

namespace {

// The movie runs frame by frame on a virtual clock, and after each frame the mix of one frame's
// time goes to the file: what a listener hears, in step with the pictures, without a device.
Status writeMovieSound(ScriptedRun& run, engine::Mixer& mixer, const QString& path, double seconds)
{
    engine::WavFileOutput wav;
    VELUMO_TRY(wav.open(path));
    VELUMO_TRY(wav.start(mixer));
    const double perFrame = engine::AudioOutput::SampleRate / run.player().movie().frameRate();
    const auto total = static_cast<std::uint64_t>(std::llround(seconds * engine::AudioOutput::SampleRate));
    double due = 0;
    while (wav.framesWritten() < total) {
        due += perFrame;
        const auto upTo = std::min<std::uint64_t>(total, static_cast<std::uint64_t>(std::llround(due)));
        if (upTo > wav.framesWritten())
            VELUMO_TRY(wav.render(std::size_t(upTo - wav.framesWritten())));
        // A movie that quits is silent from there on.
        if (!run.quit())
            run.next();
    }
    return wav.finish();
}

} // namespace

int runAudioCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("audio");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    std::vector<std::string> positional;
    std::optional<double> seconds;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seconds") {
            if (i + 1 >= args.size())
                return usageError(io, self, "--seconds needs a value");
            const std::string& value = args[++i];
            double parsed = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            // An hour of sound is 600 MB of samples: anything longer is a typing error.
            if (error != std::errc() || end != value.data() + value.size() || !(parsed > 0) || parsed > 3600)
                return usageError(io, self, "bad length '" + value + "' (seconds, up to 3600)");
            seconds = parsed;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(io, self, "unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2)
        return usageError(io, self);
    if (!checkInputFile(io, positional[0]))
        return ExitBadFile;

    auto app = engine::ensureGuiApplication();
    auto movie = loadMovieFor(positional[0]);
    if (!movie) {
        reportFileError(io, positional[0], movie.error());
        return ExitBadFile;
    }
    engine::Mixer mixer;
    ScriptedRun::Options runOptions = ScriptedRun::optionsFor(positional[0]);
    runOptions.audio = &mixer;
    ScriptedRun run(std::move(*movie), std::move(runOptions));
    startVideo(run, positional[0]);
    // One pass of the timeline (an FLV video: its length and the half second the player movie
    // takes to start and end it) unless told otherwise.
    double length = std::max(1, run.player().totalFrames()) / run.player().movie().frameRate();
    if (const auto video = videoSeconds(positional[0]))
        length = *video + 0.5;
    if (seconds)
        length = *seconds;

    // Written beside the target and renamed, so a failed run leaves no half-written file.
    const QString target = QString::fromStdString(positional[1]);
    const QString part = target + QStringLiteral(".part");
    Status written = writeMovieSound(run, mixer, part, length);
    if (written.ok() && QFile::exists(target) && !QFile::remove(target))
        written = makeError(ErrorKind::Io, "cannot replace the existing file");
    if (written.ok() && !QFile::rename(part, target))
        written = makeError(ErrorKind::Io, "cannot rename the written file into place");
    if (!written.ok()) {
        QFile::remove(part);
        reportFileError(io, positional[1], written.error());
        return ExitBadFile;
    }
    return ExitOk;
}

} // namespace velumo::swftool
