#include "engine/render/Headless.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdlib>
#include <string>

namespace velumo::engine {

std::unique_ptr<QGuiApplication> ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    // Offscreen even with a display: the tools must behave the same everywhere.
    static int argc = 3;
    static char name[] = "velumo-swf";
    static char platformFlag[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformFlag, platform, nullptr};
    argc = 3;
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::optional<QSize> parseSize(std::string_view text)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    int w = 0;
    int h = 0;
    const std::string_view ws = text.substr(0, x);
    const std::string_view hs = text.substr(x + 1);
    auto [wEnd, wError] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    auto [hEnd, hError] = std::from_chars(hs.data(), hs.data() + hs.size(), h);
    if (wError != std::errc() || hError != std::errc() || wEnd != ws.data() + ws.size()
        || hEnd != hs.data() + hs.size())
        return std::nullopt;
    if (w <= 0 || h <= 0 || w > MaxOutputSide || h > MaxOutputSide)
        return std::nullopt;
    return QSize(w, h);
}

bool isDrawableOutputSize(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxOutputSide && size.height() <= MaxOutputSide
        && static_cast<long long>(size.width()) * size.height() <= MaxOutputPixels;
}

std::optional<Quality> parseQuality(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "low")
        return Quality::Low;
    if (lower == "medium")
        return Quality::Medium;
    if (lower == "high")
        return Quality::High;
    return std::nullopt;
}

} // namespace velumo::engine
