#include "engine/text/DeviceFont.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velumo::engine {

const QStringList& DeviceFont::fallbackFamilies()
{
    static const QStringList families{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans")};
    return families;
}

QString DeviceFont::family(const QString& face)
{
    if (face.isEmpty() || face == u"_sans")
        return QStringLiteral("DejaVu Sans");
    if (face == u"_serif")
        return QStringLiteral("DejaVu Serif");
    if (face == u"_typewriter")
        return QStringLiteral("DejaVu Sans Mono");
    return face;
}

QFont DeviceFont::font(const TextFormat& format)
{
    QFont font;
    QStringList families{family(format.face)};
    families += fallbackFamilies();
    font.setFamilies(families);
    font.setPixelSize(std::max(1, int(std::lround(std::min(format.size, 65535.0)))));
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    // Twips-sized fonts are scaled down by the painter; hinting at the large size would not fit.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace velumo::engine
