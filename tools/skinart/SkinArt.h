#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace velumo::skinart {

// One toolbar bitmap: the skin's folder and the file name (prefix + element, upper case).
struct SkinArtFile {
    QString folder;
    QString fileName;
    QImage image;
};

// Draws every toolbar bitmap of the three skins, in a fixed order, and the options dialog's
// page selector strip (folder "Common").
std::vector<SkinArtFile> drawAllSkins();

// Writes them as 24-bit BMP files into outputDir/<folder>/; false with a message on failure.
bool writeAllSkins(const QString& outputDir, QString* error);

} // namespace velumo::skinart
