#pragma once

#include "engine/text/TextFormat.h"

#include <QFont>

namespace velumo::engine {

// Fonts of this machine standing in for fonts a movie names but does not embed. The movie's
// generic names map to the usual faces, and CJK faces follow every name so Chinese shows.
class DeviceFont {
public:
    // A font sized in twips (the painter scales it to device pixels).
    static QFont font(const TextFormat& format);
    static QString family(const QString& face);
    static const QStringList& fallbackFamilies();
};

} // namespace velumo::engine
