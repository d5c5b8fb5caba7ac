#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velumo {

// Edits of XScreenSaver's preferences file (~/.xscreensaver), a list of "key: value" lines where
// a line ending in "\" goes on in the next. The value of "programs:" holds the display modes,
// each ended by the two characters "\n"; a mode may start with "-" (disabled), a visual name
// with a colon and a quoted name, then its command. "selected:" counts every mode from 0, the
// disabled ones too. Every line that an edit does not need to change stays as it was.
namespace ScreenSaverPrefs {

struct Program {
    bool enabled = true;
    QString visual; // "GL", or empty
    QString name; // the quoted name, without quotes; empty when there is none
    QString command;
};

// The modes of the "programs:" value in their order; none when the file has no such value.
QList<Program> programs(const QString& text);

// The text of "key:" outside continued values, trimmed; absent when there is no such line.
std::optional<QString> value(const QString& text, const QString& key);

// Our mode's text in "programs:": the name "VLM ScreenSaver", then the program path in
// double quotes (it holds a space) and "-root".
QString programEntry(const QString& programPath);

// Where our mode (the one running `programPath`) stands in "programs:"; absent when missing.
std::optional<int> programIndex(const QString& text, const QString& programPath);

// A time value ("H:MM:SS", "MM:SS" or minutes) in seconds; absent when it is not one.
std::optional<int> timeSeconds(const QString& value);

// Makes our mode the one XScreenSaver runs: the mode is added at the end of "programs:" when
// missing (a "programs:" value is started when the file has none) and enabled when disabled;
// "mode:" becomes "one", "selected:" its index, and "timeout:" becomes "0:10:00" when it is
// missing, not a time, or 0 or less. Answers the new text of the file.
QString selectProgram(const QString& text, const QString& programPath);

} // namespace ScreenSaverPrefs

} // namespace velumo
