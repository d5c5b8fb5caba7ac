// velumo-iconart OUTDIR: writes the program and file icons as OUTDIR/<size>x<size>/<context>/<name>.png.
#include "tools/iconart/IconArt.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The file names carry the type's name, which needs fonts and so a GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velumo-iconart OUTDIR\n");
        return 2;
    }
    QString error;
    if (!velumo::iconart::writeAllIcons(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "velumo-iconart: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
