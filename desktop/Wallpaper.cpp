#include "desktop/Wallpaper.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

namespace velumo {

namespace {

enum class DesktopKind { Gnome, Cinnamon, Mate, Xfce, Kde, Lxde, Lxqt, Other };

DesktopKind desktopKind(const QProcessEnvironment& environment)
{
    // A list such as "Budgie:GNOME" or "ubuntu:GNOME"; the first name we know decides.
    const QStringList names = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                                  .toUpper()
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == QLatin1String("GNOME") || name.startsWith(QLatin1String("GNOME-")) || name == QLatin1String("UNITY")
            || name == QLatin1String("UBUNTU") || name == QLatin1String("BUDGIE") || name == QLatin1String("PANTHEON"))
            return DesktopKind::Gnome;
        if (name == QLatin1String("X-CINNAMON") || name == QLatin1String("CINNAMON"))
            return DesktopKind::Cinnamon;
        if (name == QLatin1String("MATE"))
            return DesktopKind::Mate;
        if (name == QLatin1String("XFCE"))
            return DesktopKind::Xfce;
        if (name == QLatin1String("KDE"))
            return DesktopKind::Kde;
        if (name == QLatin1String("LXDE"))
            return DesktopKind::Lxde;
        if (name == QLatin1String("LXQT"))
            return DesktopKind::Lxqt;
    }
    return DesktopKind::Other;
}

Error failure(const QString& why)
{
    return makeError(ErrorKind::Unsupported, QStringLiteral("无法设置桌面壁纸：%1").arg(why).toStdString());
}

// GVariant text of a string value.
QString variantString(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The string that gsettings printed for a string or enum value ('…' or "…").
QString printedString(const QByteArray& output)
{
    const QString text = QString::fromUtf8(output).trimmed();
    if (text.size() < 2 || (text.front() != QLatin1Char('\'') && text.front() != QLatin1Char('"'))
        || text.back() != text.front())
        return text;
    QString value;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 2 < text.size())
            ++i;
        value += text[i];
    }
    return value;
}

// A tool's step that worked: it ended with 0 and had nothing to complain about. gsettings
// without a session bus warns on its error output, ends with 0 and keeps nothing.
bool cleanRun(const ToolRun& run)
{
    return run.succeeded() && run.errors.trimmed().isEmpty();
}

struct GSettingsTarget {
    const char* schema;
    const char* pictureKey;
    bool pictureIsUri;
};

std::optional<Error> setThroughGSettings(
    const ToolRunner& tools, const GSettingsTarget& target, const QString& fileName, WallpaperStyle style)
{
    if (tools.find(QStringLiteral("gsettings")).isEmpty())
        return failure(QStringLiteral("没有找到 gsettings 程序"));
    const QString schema = QString::fromLatin1(target.schema);
    const ToolRun keys = tools.run(QStringLiteral("gsettings"), {QStringLiteral("list-keys"), schema});
    if (!keys.succeeded())
        return failure(QStringLiteral("桌面设置中没有 %1").arg(schema));
    const QStringList keyList = QString::fromUtf8(keys.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    static constexpr std::array<const char*, 3> kOptions = {"centered", "wallpaper", "stretched"};
    const QString picture = target.pictureIsUri ? QUrl::fromLocalFile(fileName).toString(QUrl::FullyEncoded) : fileName;
    std::vector<std::pair<QString, QString>> values = {{QString::fromLatin1(target.pictureKey), picture}};
    // GNOME shows a picture of its own in the dark style unless that key names ours too.
    if (keyList.contains(QStringLiteral("picture-uri-dark")))
        values.emplace_back(QStringLiteral("picture-uri-dark"), picture);
    values.emplace_back(QStringLiteral("picture-options"), QString::fromLatin1(kOptions[int(style)]));

    for (const auto& [key, value] : values) {
        const ToolRun set
            = tools.run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, variantString(value)});
        const ToolRun get = tools.run(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
        if (!cleanRun(set) || !get.succeeded() || printedString(get.output) != value)
            return failure(QStringLiteral("gsettings 未能保存 %1 %2（%3）")
                               .arg(schema, key, QString::fromUtf8(set.errors).trimmed()));
    }
    return std::nullopt;
}

std::optional<Error> setThroughXfconf(const ToolRunner& tools, const QString& fileName, WallpaperStyle style)
{
    const QString tool = QStringLiteral("xfconf-query");
    if (tools.find(tool).isEmpty())
        return failure(QStringLiteral("没有找到 xfconf-query 程序"));
    const QString channel = QStringLiteral("xfce4-desktop");
    const ToolRun listed = tools.run(tool, {QStringLiteral("-c"), channel, QStringLiteral("-l")});
    if (!listed.succeeded())
        return failure(QStringLiteral("xfconf-query 无法读取 xfce4-desktop 设置"));
    const QStringList properties = QString::fromUtf8(listed.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList images;
    for (const QString& property : properties)
        if (property.trimmed().startsWith(QLatin1String("/backdrop/"))
            && property.trimmed().endsWith(QLatin1String("/last-image")))
            images << property.trimmed();
    if (images.isEmpty())
        images << QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image");

    // Xfce's image-style: 1 centred, 2 tiled, 3 stretched.
    const QString styleValue = QString::number(int(style) + 1);
    auto setProperty = [&](const QString& property, const char* type, const QString& value) -> bool {
        QStringList arguments = {QStringLiteral("-c"), channel, QStringLiteral("-p"), property};
        if (!properties.contains(property))
            arguments << QStringLiteral("-n") << QStringLiteral("-t") << QString::fromLatin1(type);
        arguments << QStringLiteral("-s") << value;
        if (!tools.run(tool, arguments).succeeded())
            return false;
        const ToolRun read = tools.run(tool, {QStringLiteral("-c"), channel, QStringLiteral("-p"), property});
        return read.succeeded() && QString::fromUtf8(read.output).trimmed() == value;
    };
    for (const QString& image : images) {
        const QString styleProperty = image.chopped(QLatin1String("last-image").size()) + QStringLiteral("image-style");
        if (!setProperty(image, "string", fileName) || !setProperty(styleProperty, "int", styleValue))
            return failure(QStringLiteral("xfconf-query 未能保存 %1").arg(image));
    }
    return std::nullopt;
}

// The desktops that draw their own picture over the root window, where feh would succeed and
// show nothing: their own program sets the wallpaper, or nothing does.
std::optional<Error> setThroughDesktopProgram(
    const ToolRunner& tools, const QString& program, const QStringList& arguments)
{
    if (tools.find(program).isEmpty())
        return failure(QStringLiteral("没有找到 %1 程序").arg(program));
    if (!tools.run(program, arguments).succeeded())
        return failure(QStringLiteral("%1 未能设置壁纸").arg(program));
    return std::nullopt;
}

} // namespace

Result<WallpaperMethod> ApplyWallpaper(const QString& fileName, int style, const ToolRunner& tools)
{
    if (style < 0 || style > 2)
        return makeError(ErrorKind::Unsupported, "wallpaper style " + std::to_string(style));
    if (!QFileInfo(fileName).isFile())
        return makeError(ErrorKind::NotFound, QFile::encodeName(fileName).toStdString() + ": no such file");
    const auto wallpaperStyle = WallpaperStyle(style);
    const QString absolute = QFileInfo(fileName).absoluteFilePath();

    switch (desktopKind(tools.environment())) {
    case DesktopKind::Gnome:
        if (auto error = setThroughGSettings(
                tools, {"org.gnome.desktop.background", "picture-uri", true}, absolute, wallpaperStyle))
            return *error;
        return WallpaperMethod::GnomeSettings;
    case DesktopKind::Cinnamon:
        if (auto error = setThroughGSettings(
                tools, {"org.cinnamon.desktop.background", "picture-uri", true}, absolute, wallpaperStyle))
            return *error;
        return WallpaperMethod::CinnamonSettings;
    case DesktopKind::Mate:
        if (auto error
            = setThroughGSettings(tools, {"org.mate.background", "picture-filename", false}, absolute, wallpaperStyle))
            return *error;
        return WallpaperMethod::MateSettings;
    case DesktopKind::Xfce:
        if (auto error = setThroughXfconf(tools, absolute, wallpaperStyle))
            return *error;
        return WallpaperMethod::Xfconf;
    case DesktopKind::Kde:
        // Plasma's tool takes the picture only; the style stays as the desktop has it.
        if (auto error = setThroughDesktopProgram(tools, QStringLiteral("plasma-apply-wallpaperimage"), {absolute}))
            return *error;
        return WallpaperMethod::Plasma;
    case DesktopKind::Lxde:
    case DesktopKind::Lxqt: {
        static constexpr std::array<const char*, 3> kModes = {"center", "tile", "stretch"};
        const QString program = desktopKind(tools.environment()) == DesktopKind::Lxde ? QStringLiteral("pcmanfm")
                                                                                      : QStringLiteral("pcmanfm-qt");
        if (auto error = setThroughDesktopProgram(tools, program,
                {QStringLiteral("--set-wallpaper=") + absolute,
                    QStringLiteral("--wallpaper-mode=") + QString::fromLatin1(kModes[style])}))
            return *error;
        return WallpaperMethod::Pcmanfm;
    }
    case DesktopKind::Other:
        break;
    }

    // Any other desktop: the picture goes onto the X root window.
    static constexpr std::array<const char*, 3> kFeh = {"--bg-center", "--bg-tile", "--bg-scale"};
    static constexpr std::array<const char*, 3> kXwallpaper = {"--center", "--tile", "--stretch"};
    QStringList tried;
    if (!tools.find(QStringLiteral("feh")).isEmpty()) {
        if (tools.run(QStringLiteral("feh"), {QStringLiteral("--no-fehbg"), QString::fromLatin1(kFeh[style]), absolute})
                .succeeded())
            return WallpaperMethod::Feh;
        tried << QStringLiteral("feh");
    }
    if (!tools.find(QStringLiteral("xwallpaper")).isEmpty()) {
        if (tools.run(QStringLiteral("xwallpaper"), {QString::fromLatin1(kXwallpaper[style]), absolute}).succeeded())
            return WallpaperMethod::Xwallpaper;
        tried << QStringLiteral("xwallpaper");
    }
    if (tried.isEmpty())
        return failure(QStringLiteral("不认识当前桌面，也没有找到 feh 或 xwallpaper 程序"));
    return failure(QStringLiteral("%1 未能设置壁纸").arg(tried.join(QStringLiteral("、"))));
}

} // namespace velumo
