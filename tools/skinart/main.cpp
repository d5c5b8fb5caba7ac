// velumo-skinart OUTPUT_DIR: writes the toolbar bitmaps of every skin below OUTPUT_DIR.
#include "tools/skinart/SkinArt.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velumo-skinart OUTPUT_DIR\n");
        return 2;
    }
    QString error;
    if (!velumo::skinart::writeAllSkins(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "velumo-skinart: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
