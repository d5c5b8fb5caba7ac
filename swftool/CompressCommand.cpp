#include "flashfile/MovieCompression.h"
#include "swftool/CommandSupport.h"

namespace velumo::swftool {

int runCompressCommand(std::span<const std::string> args, CommandIo& io)
{
    // A movie that is compressed already is copied as it is.
    return runRecodeCommand(args, io, "compress", SwfCompression::Zlib, &CompressMovie);
}

} // namespace velumo::swftool
