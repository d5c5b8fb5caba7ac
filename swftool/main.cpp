#include "swftool/Command.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    velumo::swftool::CommandIo io;
    return velumo::swftool::runSwfTool(args, io);
}
