#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace velumo::iconart {

// The icons Velumo installs into the hicolor theme: the program ("velumo", context "apps") and
// one per file type it opens ("velumo-swf", "velumo-flv", "velumo-plt", context "mimetypes").
enum class Icon { Program, Movie, Video, PlayList };

struct IconFile {
    QString context; // "apps" or "mimetypes"
    QString name; // without ".png"
    int size;
    QImage image;
};

// The sizes a desktop asks the theme for.
inline constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// One icon, square, with transparency.
QImage drawIcon(Icon icon, int size);

// Every icon at every size.
std::vector<IconFile> drawAllIcons();

// Writes them as outputDir/<size>x<size>/<context>/<name>.png; false with a message on failure.
bool writeAllIcons(const QString& outputDir, QString* error);

} // namespace velumo::iconart
