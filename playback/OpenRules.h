#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace velumo {

// What OpenFile does with a path, decided by its upper-cased extension alone.
enum class OpenKind { Swf, Flv, Projector, Unsupported };

// Blanks and control characters (codes up to 32) cut from both ends; paths pasted or handed
// over from other programs often carry a trailing newline.
QString trimOpenPath(const QString& path);

// The text from the last "." to the end, upper-cased; the whole text when there is no ".".
QString upperExtension(const QString& path);

OpenKind openKindOf(const QString& path);

// Window caption after a file opens.
QString movieWindowTitle(const QString& path, bool showFileName, bool showFilePath);

struct WindowBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBox&) const = default;
};

// The window grows by the difference between the movie's size and the play area's, keeping its
// centre where it was but never leaving the top or left edge of the screen.
WindowBox autoSizedWindow(const WindowBox& window, QSize movie, QSize playArea);

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int roundHalfEven(double value);

// "/" and the total time of frameCount frames at frameRate frames per second; "/00:00" for a
// rate of zero or below, which some damaged headers carry.
QString totalTimeText(int frameCount, float frameRate);

// The open dialog's filters, from the filter text "label|patterns|label|patterns...". The
// patterns are matched in both letter cases, since Linux file names are case-sensitive.
QStringList dialogNameFilters(const QString& windowsFilter);
QStringList openDialogNameFilters();

} // namespace velumo
