#include "swftool/Command.h"

#include <array>

namespace velumo::swftool {

// Each command lives in a file of its own (InfoCommand.cpp, RenderCommand.cpp, ...): declare its
// run function here and add its row to the table.
int runInfoCommand(std::span<const std::string> args, CommandIo& io);
int runCompressCommand(std::span<const std::string> args, CommandIo& io);
int runDecompressCommand(std::span<const std::string> args, CommandIo& io);
int runExtractCommand(std::span<const std::string> args, CommandIo& io);
int runPackCommand(std::span<const std::string> args, CommandIo& io);
int runRenderCommand(std::span<const std::string> args, CommandIo& io);
int runFramesCommand(std::span<const std::string> args, CommandIo& io);
int runBenchCommand(std::span<const std::string> args, CommandIo& io);
int runTraceCommand(std::span<const std::string> args, CommandIo& io);
int runConvertCommand(std::span<const std::string> args, CommandIo& io);
int runBatchCommand(std::span<const std::string> args, CommandIo& io);
int runAudioCommand(std::span<const std::string> args, CommandIo& io);

std::span<const Command> commands()
{
    static const Command table[] = {
        {"info", "info [--json] FILE...",
            "show signature, version, length field, stage size, frame rate and frame count of movies and projectors",
            &runInfoCommand},
        {"compress", "compress IN OUT", "write IN as a zlib-compressed movie (CWS)", &runCompressCommand},
        {"decompress", "decompress IN OUT", "write IN as an uncompressed movie (FWS)", &runDecompressCommand},
        {"extract", "extract PROJECTOR OUT", "copy the movie embedded in a projector", &runExtractCommand},
        {"convert", "convert IN OUT [--compress|--uncompress] [--exe [--shell 7|8|9|10|auto]] [--shell-dir DIR]",
            "write the movie or projector IN as a compressed (default) or uncompressed movie, or as a projector "
            "on a player shell (auto: by the movie's version)",
            &runConvertCommand},
        {"batch",
            "batch [--jobs N] --to swf|exe [--compress|--uncompress] [--shell 7|8|9|10|auto] [--out-dir DIR] "
            "[--no-swf] [--no-exe] [--no-subfolders] [--shell-dir DIR] FILE|FOLDER...",
            "convert many movies and projectors on N threads; folders give their SWF files, then their projectors "
            "(sub-folders too unless --no-subfolders); outputs are named NAME_1.exe/.swf beside the source, or "
            "NAME in DIR",
            &runBatchCommand},
        {"pack", "pack SHELL MOVIE OUT", "build a projector: the shell's bytes, the movie and the trailer",
            &runPackCommand},
        {"render",
            "render MOVIE OUT.png [--frame N[,N...]] [--size WxH] [--quality Low|Medium|High] [--samples 1|2|4] "
            "[--url URL] [--time MS]",
            "run the movie from its start and write the picture after frame N (a list writes OUT-fNNNN.png); "
            "--samples antialiases on an N x N grid",
            &runRenderCommand},
        {"trace", "trace MOVIE [--frames N] [--url URL] [--time MS]",
            "run N frames with the movie's scripts and print every trace() line; --url is the movie's _url, "
            "--time the wall clock at the start in ms since 1970",
            &runTraceCommand},
        {"frames", "frames MOVIE", "print the frames the timeline really has beside the header's count",
            &runFramesCommand},
        {"bench", "bench MOVIE [--frames N] [--size WxH] [--quality Low|Medium|High] [--threads N] [--whole]",
            "run and draw N frames as the player window does (only what changed, large areas on N threads, "
            "one a core by default; --whole draws every frame whole on one thread); print frames per second, "
            "processor time and peak memory",
            &runBenchCommand},
        {"audio", "audio MOVIE OUT.wav [--seconds S]",
            "run the movie and write what it plays (44.1 kHz stereo 16-bit) as a WAV file, one pass of its "
            "timeline unless --seconds is given",
            &runAudioCommand},
    };
    return table;
}

} // namespace velumo::swftool
