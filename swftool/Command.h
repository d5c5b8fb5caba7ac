#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velumo::swftool {

// Exit codes of velumo-swf.
enum ExitCode : int {
    ExitOk = 0,
    ExitBadFile = 1, // a file is not what it must be, or cannot be read or written
    ExitUsage = 2, // bad usage
};

struct CommandIo {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// One sub-command. `run` gets the arguments after the sub-command's name.
struct Command {
    std::string_view name;
    std::string_view usage; // "info [--json] FILE..."
    std::string_view summary;
    int (*run)(std::span<const std::string> args, CommandIo& io);
};

// Every sub-command, in the order --help lists them.
std::span<const Command> commands();

// The whole program, callable from tests: args excludes the program name.
int runSwfTool(std::span<const std::string> args, CommandIo& io);

} // namespace velumo::swftool
