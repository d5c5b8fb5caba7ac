#pragma once

#include "common/Result.h"

#include <QString>

#include <optional>

namespace velumo::platform {

// What the screen saver plays and how, as the values of section [QNSCR] hold them. The player
// writes them; the screen-saver program reads them.
struct ScreenSaverConfig {
    std::optional<QString> movie; // full path of the movie
    std::optional<QString> always; // "1" or "0": keep the movie playing
    std::optional<QString> backColor; // "0" the movie's background, "1" the colour in tColor
    std::optional<int> tColor; // 0x00BBGGRR; absent when missing or not a number

    // Missing counts as on.
    bool autoPlay() const { return always.value_or(QString()) != QLatin1String("0"); }
    // Missing counts as the movie's own background.
    bool customBackground() const { return backColor.value_or(QString()) == QLatin1String("1"); }
};

// The file QNVLM/QNSCR.ini in the user's config folder ($XDG_CONFIG_HOME, else ~/.config).
class ScreenSaverSettings {
public:
    static QString defaultPath();

    explicit ScreenSaverSettings(QString path = defaultPath());
    const QString& path() const { return m_path; }

    // Reads without creating anything; a missing file gives no values.
    ScreenSaverConfig read() const;

    // "Movie" only; the other values keep what they hold. Creates the folder and file as needed.
    Status writeMovie(const QString& movie);
    // "Movie", "Always" and "BackColor" ("0" for the default background), and "TColor" when
    // given, in one replacement of the file.
    Status writeValues(const QString& movie, bool always, bool defaultBackground, std::optional<int> tColor);

private:
    Status ensureFolder() const;

    QString m_path;
};

} // namespace velumo::platform
