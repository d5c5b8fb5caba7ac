#include "playback/OpenRules.h"

#include "playback/TimeDisplay.h"

#include "common/FileNames.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace velumo {

QString trimOpenPath(const QString& path)
{
    qsizetype begin = 0;
    qsizetype end = path.size();
    while (begin < end && path.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && path.at(end - 1).unicode() <= 32)
        --end;
    return path.mid(begin, end - begin);
}

QString upperExtension(const QString& path)
{
    return QString::fromStdString(AsciiUpper(GetFileExt(std::string_view(path.toStdString()))));
}

OpenKind openKindOf(const QString& path)
{
    const QString ext = upperExtension(path);
    if (ext == QLatin1String(".SWF"))
        return OpenKind::Swf;
    if (ext == QLatin1String(".FLV"))
        return OpenKind::Flv;
    if (ext == QLatin1String(".EXE"))
        return OpenKind::Projector;
    return OpenKind::Unsupported;
}

QString movieWindowTitle(const QString& path, bool showFileName, bool showFilePath)
{
    static const QString product = QStringLiteral("Velumo");
    if (!showFileName)
        return product;
    if (showFilePath)
        return path + QStringLiteral(" - ") + product;
    // Both separators: lists made on Windows keep their backslashes.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1) + QStringLiteral(" - ") + product;
}

WindowBox autoSizedWindow(const WindowBox& window, QSize movie, QSize playArea)
{
    const int dw = movie.width() - playArea.width();
    const int dh = movie.height() - playArea.height();
    WindowBox result = window;
    // C++ division truncates toward zero, as the rule wants.
    result.left = std::max(0, window.left - dw / 2);
    result.top = std::max(0, window.top - dh / 2);
    result.width = window.width + dw;
    result.height = window.height + dh;
    return result;
}

int roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

QString totalTimeText(int frameCount, float frameRate)
{
    const int seconds = frameRate > 0.0f ? roundHalfEven(double(frameCount) / double(frameRate)) : 0;
    return QStringLiteral("/") + secondsAsTime(seconds);
}

QStringList dialogNameFilters(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString& variant : {pattern.toUpper(), pattern.toLower()})
                if (!patterns.contains(variant))
                    patterns.append(variant);
        }
        filters.append(parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QStringList openDialogNameFilters()
{
    return dialogNameFilters(QStringLiteral("支持的格式(*.SWF;*.EXE;*.FLV)|*.SWF;*.EXE;*.FLV|Flash影片(*.SWF)|*.swf|"
                                            "可执行程序(*.EXE)|*.exe|FlashVideo(*.FLV)|*.flv"));
}

} // namespace velumo
