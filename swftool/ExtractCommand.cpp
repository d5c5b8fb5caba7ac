#include "flashfile/Projector.h"
#include "swftool/CommandSupport.h"

namespace velumo::swftool {

int runExtractCommand(std::span<const std::string> args, CommandIo& io)
{
    const Command& self = commandNamed("extract");
    if (wantsHelp(args))
        return printCommandHelp(io, self);
    if (args.size() != 2)
        return usageError(io, self, "needs PROJECTOR and OUT");
    const std::string& in = args[0];
    const std::string& out = args[1];
    if (!checkInputFile(io, in))
        return ExitBadFile;
    const Result<bool> extracted = ExtractProjectorMovie(in, out);
    if (!extracted.ok()) {
        reportFileError(io, extracted.error().message.starts_with(out) ? out : in, extracted.error());
        return ExitBadFile;
    }
    if (!*extracted) {
        reportFileProblem(io, in,
            IsProjectorFile(in) ? "projector trailer with an impossible movie length"
                                : "not a projector (no projector trailer at the end)");
        return ExitBadFile;
    }
    return ExitOk;
}

} // namespace velumo::swftool
