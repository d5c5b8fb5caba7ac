#include "swftool/Command.h"

#include <vector>

namespace velumo::swftool {

namespace {

void printHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: velumo-swf COMMAND [ARGS...]\n\nCommands:\n");
    for (const Command& command : commands())
        std::fprintf(out, "  %-44.*s %.*s\n", int(command.usage.size()), command.usage.data(),
            int(command.summary.size()), command.summary.data());
    std::fprintf(out,
        "\n  --help                                       this text\n"
        "  --version                                    the version\n");
}

} // namespace

int runSwfTool(std::span<const std::string> args, CommandIo& io)
{
    if (args.empty()) {
        printHelp(io.err);
        return ExitUsage;
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(io.out);
        return ExitOk;
    }
    if (name == "--version") {
        std::fprintf(io.out, "velumo-swf %s\n", VELUMO_VERSION);
        return ExitOk;
    }
    for (const Command& command : commands()) {
        if (command.name == name)
            return command.run(args.subspan(1), io);
    }
    std::fprintf(io.err, "velumo-swf: unknown command '%s' (see velumo-swf --help)\n", name.c_str());
    return ExitUsage;
}

} // namespace velumo::swftool
