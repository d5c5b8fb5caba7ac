#include "swftool/Command.h"

#include <array>

namespace velumo::swftool {

// Each command lives in a file of its own (InfoCommand.cpp, RenderCommand.cpp, ...) and is listed here.
std::span<const Command> commands()
{
    static const std::array<Command, 0> table{};
    return table;
}

} // namespace velumo::swftool
