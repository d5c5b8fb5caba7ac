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
        "  --version                                    the version\n"
        "\n"
        "info prints one line per file (the length is the header's length field, the movie's\n"
        "size when uncompressed as its maker wrote it; frames is the header's frame count):\n"
        "  FILE: signature CWS, version 8, length 10746, 400x300, 20 fps, 1 frames\n"
        "A projector shows its embedded movie and ends in \", projector\". With --json each file is\n"
        "one JSON object on a line of its own:\n"
        "  {\"file\":\"FILE\",\"signature\":\"CWS\",\"version\":8,\"length\":10746,\"width\":400,\n"
        "   \"height\":300,\"frameRate\":20,\"frameCount\":1,\"projector\":false}\n"
        "\n"
        "compress and decompress copy a movie that is already in the asked form; ZWS (LZMA) movies\n"
        "are read too. OUT is written under a temporary name and appears only when complete.\n"
        "\n"
        "Exit status: 0 success, 1 a file is not what it must be or cannot be read or written\n"
        "(one line on stderr names the file and the reason), 2 bad usage.\n");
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
