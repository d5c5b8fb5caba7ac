#pragma once

#include "common/Result.h"
#include "flashfile/SwfHeader.h"
#include "swftool/Command.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velumo::swftool {

// Prints "velumo-swf: FILE: REASON" on the error stream.
void reportFileProblem(CommandIo& io, const std::string& file, std::string_view reason);
// The same for an error from the routines; the file's name is not repeated in the reason.
void reportFileError(CommandIo& io, const std::string& file, const Error& error);
// Prints "velumo-swf: usage: velumo-swf USAGE" and returns ExitUsage.
int usageError(CommandIo& io, const Command& command, std::string_view problem = {});

// Whether the arguments ask for the command's own help ("--help" or "-h").
bool wantsHelp(std::span<const std::string> args);
// Prints the command's usage and summary on the output stream.
int printCommandHelp(CommandIo& io, const Command& command);

// The command's row in the table, by name (every command file asks for its own).
const Command& commandNamed(std::string_view name);

// The header of the SWF movie at `path`; nothing after reporting why it is none (missing, a
// folder, unreadable, no SWF signature).
std::optional<SwfHeader> checkMovieFile(CommandIo& io, const std::string& path);
// Reports a missing input file or a folder given as one; false then. Nothing is opened.
bool checkInputPath(CommandIo& io, const std::string& path);
// The same, and reports a file that cannot be opened for reading.
bool checkInputFile(CommandIo& io, const std::string& path);
// Copies a file byte for byte; the target appears only when complete.
Status copyFileWhole(const std::string& from, const std::string& to, unsigned permissions = 0666);

// The body of compress and decompress: checks IN, copies a movie that already has the
// `alreadyDone` form as it is, and converts any other with `convert` into OUT.
int runRecodeCommand(std::span<const std::string> args, CommandIo& io, std::string_view name,
    SwfCompression alreadyDone, Status (*convert)(const std::filesystem::path&, const std::filesystem::path&));

// A JSON string literal, with the quotes. Bytes that are not valid UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

} // namespace velumo::swftool
