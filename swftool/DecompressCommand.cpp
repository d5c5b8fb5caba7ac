#include "flashfile/MovieCompression.h"
#include "swftool/CommandSupport.h"

namespace velumo::swftool {

int runDecompressCommand(std::span<const std::string> args, CommandIo& io)
{
    // A movie that is uncompressed already is copied as it is.
    return runRecodeCommand(args, io, "decompress", SwfCompression::None, &DecompressMovie);
}

} // namespace velumo::swftool
