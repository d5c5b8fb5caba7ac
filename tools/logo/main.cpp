// velumo-logo: writes the idle logo movie to the path given.
#include "tools/logo/LogoMovie.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velumo-logo OUTPUT.swf\n");
        return 2;
    }
    const std::vector<std::uint8_t> movie = velumo::logo::buildLogoMovie();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "velumo-logo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
