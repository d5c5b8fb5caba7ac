// velumo-flvplayer: writes the FLV player movie to the path given.
#include "common/AtomicFile.h"
#include "tools/flvplayer/FlvPlayerMovie.h"

#include <cstdio>

namespace {

// The file appears only when complete: a failed run keeps the movie that was there.
velumo::Status writeMovie(const char* path, const std::vector<std::uint8_t>& movie)
{
    VELUMO_TRY_ASSIGN(velumo::AtomicFile out, velumo::AtomicFile::create(path));
    VELUMO_TRY(out.stream().write(movie));
    return out.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velumo-flvplayer OUTPUT.swf\n");
        return 2;
    }
    const velumo::Status written = writeMovie(argv[1], velumo::flvplayer::buildFlvPlayerMovie());
    if (!written.ok()) {
        std::fprintf(stderr, "velumo-flvplayer: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}
