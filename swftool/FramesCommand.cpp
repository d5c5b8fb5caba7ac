#include "engine/core/Movie.h"
#include "swftool/CommandSupport.h"
#include "swftool/FlvInput.h"

#include <QString>

namespace velumo::swftool {

int runFramesCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("frames");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    if (args.size() != 1)
        return usageError(io, self);
    if (!checkInputFile(io, args[0]))
        return ExitBadFile;
    auto movie = loadMovieFor(args[0]);
    if (!movie) {
        reportFileError(io, args[0], movie.error());
        return ExitBadFile;
    }
    std::fprintf(io.out, "%d frames (header: %d)\n", (*movie)->frameCount(), (*movie)->header().frameCount);
    return ExitOk;
}

} // namespace velumo::swftool
