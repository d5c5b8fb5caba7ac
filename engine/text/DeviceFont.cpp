#include "engine/text/DeviceFont.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velumo::engine {

const QStringList& DeviceFont::fallbackFamilies()
{
    static const QStringList families{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans"),
        QStringLiteral("AR PL UMing CN")};
    return families;
}

// The movie's generic names and the common Windows faces movies name, mapped to faces of this
// machine with the same advances (the Liberation faces are metric twins of Arial, Times New
// Roman and Courier New), so text lays out and wraps as in the reference; names compare
// ignoring case. Song (宋体) faces map to a Ming face, Hei (黑体) and YaHei faces to a Hei face.
QString DeviceFont::family(const QString& face)
{
    struct Alias {
        const char16_t* face;
        const char16_t* family;
    };
    static const Alias aliases[] = {
        {u"_sans", u"Liberation Sans"},
        {u"Arial", u"Liberation Sans"},
        {u"Helvetica", u"Liberation Sans"},
        {u"_serif", u"Liberation Serif"},
        {u"Times New Roman", u"Liberation Serif"},
        {u"Times", u"Liberation Serif"},
        {u"_typewriter", u"Liberation Mono"},
        {u"Courier New", u"Liberation Mono"},
        {u"Courier", u"Liberation Mono"},
        {u"宋体", u"AR PL UMing CN"},
        {u"SimSun", u"AR PL UMing CN"},
        {u"新宋体", u"AR PL UMing CN"},
        {u"NSimSun", u"AR PL UMing CN"},
        {u"黑体", u"WenQuanYi Zen Hei"},
        {u"SimHei", u"WenQuanYi Zen Hei"},
        {u"微软雅黑", u"WenQuanYi Micro Hei"},
        {u"Microsoft YaHei", u"WenQuanYi Micro Hei"},
    };
    if (face.isEmpty())
        return QStringLiteral("Liberation Sans");
    for (const Alias& alias : aliases) {
        if (face.compare(QString::fromUtf16(alias.face), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(alias.family);
    }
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
