#include "flashfile/MovieCompression.h"
#include "swftool/CommandSupport.h"

namespace velumo::swftool {

int runCompressCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("compress");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    if (args.size() != 2)
        return usageError(io, self, "needs IN and OUT");
    const std::string& in = args[0];
    const std::string& out = args[1];
    const std::optional<SwfHeader> header = checkMovieFile(io, in);
    if (!header)
        return ExitBadFile;
    // A movie that is compressed already is copied as it is.
    const Status done = header->compression == SwfCompression::Zlib ? copyFileWhole(in, out) : CompressMovie(in, out);
    if (!done.ok()) {
        reportFileError(io, done.error().message.starts_with(out) ? out : in, done.error());
        return ExitBadFile;
    }
    return ExitOk;
}

} // namespace velumo::swftool
