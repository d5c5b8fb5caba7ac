#include "desktop/ScreenSaverPrefs.h"

#include <QRegularExpression>

#include <array>

namespace velumo::ScreenSaverPrefs {

namespace {

const QString kProgramsKey = QStringLiteral("programs");
const QString kEntryName = QStringLiteral("VLM ScreenSaver");
// What XScreenSaver's own settings program puts between a key and a long value, and before a mode.
const QString kKeyGap = QStringLiteral("\t\t");
const QString kModeIndent = QStringLiteral("\t\t\t\t");

bool continues(const QString& line)
{
    return line.endsWith(QLatin1Char('\\'));
}

bool isComment(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char('!'));
}

struct KeyLine {
    int line = -1;
    int valueColumn = 0; // where the text after the colon starts
};

// The line that starts `key:`, skipping comments and the lines a continued value takes.
std::optional<KeyLine> findKey(const QStringList& lines, const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([A-Za-z0-9_.-]+)\\s*:"));
    bool inValue = false;
    for (int i = 0; i < lines.size(); ++i) {
        const bool starts = !inValue;
        inValue = continues(lines[i]);
        if (!starts || isComment(lines[i]))
            continue;
        const QRegularExpressionMatch match = pattern.match(lines[i]);
        if (match.hasMatch() && match.captured(1) == key)
            return KeyLine{i, int(match.capturedEnd(0))};
    }
    return std::nullopt;
}

// The last line of the value that starts at `first`.
int lastLineOf(const QStringList& lines, int first)
{
    int last = first;
    while (last + 1 < lines.size() && continues(lines[last]))
        ++last;
    return last;
}

// The "programs:" value with, for each of its characters, the line and column it came from.
struct LocatedValue {
    QString text;
    QList<std::pair<int, int>> where;
};

LocatedValue programsValue(const QStringList& lines, const KeyLine& key)
{
    LocatedValue value;
    const int last = lastLineOf(lines, key.line);
    for (int i = key.line; i <= last; ++i) {
        const QString& line = lines[i];
        const int from = i == key.line ? key.valueColumn : 0;
        const int to = continues(line) ? int(line.size()) - 1 : int(line.size());
        for (int c = from; c < to; ++c) {
            value.text.append(line[c]);
            value.where.append({i, c});
        }
    }
    return value;
}

struct LocatedProgram {
    Program program;
    int start = -1; // index into the value of the program's first character
};

Program parseProgram(QString text)
{
    Program program;
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('-'))) {
        program.enabled = false;
        text = text.mid(1).trimmed();
    }
    static const QRegularExpression visual(QStringLiteral("^([A-Za-z0-9_-]+):\\s*"));
    if (const QRegularExpressionMatch match = visual.match(text); match.hasMatch()) {
        program.visual = match.captured(1);
        text = text.mid(match.capturedEnd(0));
    }
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        if (close > 0) {
            program.name = text.mid(1, close - 1);
            text = text.mid(close + 1).trimmed();
        }
    }
    program.command = text;
    return program;
}

QList<LocatedProgram> locatedPrograms(const LocatedValue& value)
{
    QList<LocatedProgram> result;
    qsizetype start = 0;
    while (start <= value.text.size()) {
        qsizetype end = value.text.indexOf(QLatin1String("\\n"), start);
        if (end < 0)
            end = value.text.size();
        const QString piece = value.text.mid(start, end - start);
        if (!piece.trimmed().isEmpty()) {
            qsizetype first = start;
            while (value.text[first].isSpace())
                ++first;
            result.append({parseProgram(piece), int(first)});
        }
        start = end + 2;
    }
    return result;
}

// The first word of a command, a quoted one without its quotes.
QString firstWord(const QString& command)
{
    if (command.startsWith(QLatin1Char('"'))) {
        const qsizetype close = command.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? command.mid(1) : command.mid(1, close - 1);
    }
    const qsizetype space = command.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return space < 0 ? command : command.left(space);
}

std::optional<int> indexIn(const QList<LocatedProgram>& list, const QString& programPath)
{
    for (int i = 0; i < list.size(); ++i)
        if (firstWord(list[i].program.command) == programPath)
            return i;
    return std::nullopt;
}

// Appends our mode after the last mode of the value at `key`.
void appendProgram(QStringList& lines, const KeyLine& key, const QString& entry)
{
    const int last = lastLineOf(lines, key.line);
    int content = key.line;
    for (int i = last; i > key.line; --i) {
        const QString body = continues(lines[i]) ? lines[i].chopped(1) : lines[i];
        if (!body.trimmed().isEmpty()) {
            content = i;
            break;
        }
    }
    QString& line = lines[content];
    const bool wasContinued = continues(line);
    QString body = wasContinued ? line.chopped(1) : line;
    const QString valuePart = content == key.line ? body.mid(key.valueColumn) : body;
    // The mode before ours must end with "\n".
    if (!valuePart.trimmed().isEmpty() && !valuePart.trimmed().endsWith(QLatin1String("\\n")))
        body += QStringLiteral(" \\n");
    line = body + QLatin1Char('\\');
    // Ours goes on into what followed only when the value went on there.
    lines.insert(
        content + 1, kModeIndent + entry + QStringLiteral(" \\n") + (wasContinued ? QStringLiteral("\\") : QString()));
}

// Gives `key` the value, keeping the gap after its colon; a missing key goes before "programs:"
// (or at the end), so it never lands inside a continued value.
void setKey(QStringList& lines, const QString& key, const QString& value)
{
    if (const auto found = findKey(lines, key)) {
        const QString& line = lines[found->line];
        int column = found->valueColumn;
        while (column < line.size() && (line[column] == QLatin1Char(' ') || line[column] == QLatin1Char('\t')))
            ++column;
        QString gap = line.mid(found->valueColumn, column - found->valueColumn);
        if (gap.isEmpty())
            gap = kKeyGap;
        const int last = lastLineOf(lines, found->line);
        lines[found->line] = line.left(found->valueColumn) + gap + value;
        for (int i = last; i > found->line; --i)
            lines.removeAt(i);
        return;
    }
    const QString newLine = key + QLatin1Char(':') + kKeyGap + value;
    if (const auto programs = findKey(lines, kProgramsKey)) {
        lines.insert(programs->line, newLine);
        return;
    }
    if (!lines.isEmpty() && continues(lines.back()))
        lines.append(QString());
    lines.append(newLine);
}

} // namespace

QList<Program> programs(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto key = findKey(lines, kProgramsKey);
    if (!key)
        return {};
    QList<Program> result;
    for (const LocatedProgram& located : locatedPrograms(programsValue(lines, *key)))
        result.append(located.program);
    return result;
}

std::optional<QString> value(const QString& text, const QString& key)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto found = findKey(lines, key);
    if (!found)
        return std::nullopt;
    QString result;
    for (int i = found->line; i <= lastLineOf(lines, found->line); ++i) {
        const QString& line = lines[i];
        result += (i == found->line ? line.mid(found->valueColumn) : line);
        if (continues(line))
            result.chop(1);
    }
    return result.trimmed();
}

QString programEntry(const QString& programPath)
{
    return QLatin1Char('"') + kEntryName + QStringLiteral("\" \"") + programPath + QStringLiteral("\" -root");
}

std::optional<int> programIndex(const QString& text, const QString& programPath)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto key = findKey(lines, kProgramsKey);
    if (!key)
        return std::nullopt;
    return indexIn(locatedPrograms(programsValue(lines, *key)), programPath);
}

std::optional<int> timeSeconds(const QString& value)
{
    const QStringList parts = value.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[std::size_t(i)] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    switch (parts.size()) {
    case 1:
        return numbers[0] * 60; // minutes
    case 2:
        return numbers[0] * 60 + numbers[1];
    default:
        return numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
    }
}

QString selectProgram(const QString& text, const QString& programPath)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The split leaves one empty piece after the file's last line end.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();

    const QString entry = programEntry(programPath);
    int index = 0;
    if (const auto key = findKey(lines, kProgramsKey)) {
        const LocatedValue value = programsValue(lines, *key);
        const QList<LocatedProgram> list = locatedPrograms(value);
        if (const auto found = indexIn(list, programPath)) {
            index = *found;
            if (!list[index].program.enabled) {
                // The "-" is the mode's first character.
                const auto [line, column] = value.where[list[index].start];
                lines[line].remove(column, 1);
            }
        } else {
            index = int(list.size());
            appendProgram(lines, *key, entry);
        }
    } else {
        if (!lines.isEmpty() && continues(lines.back()))
            lines.append(QString());
        lines.append(kProgramsKey + QStringLiteral(":\t\t\t\t\t\t\t\t      \\"));
        lines.append(kModeIndent + entry + QStringLiteral(" \\n\\"));
        lines.append(QString());
    }

    setKey(lines, QStringLiteral("mode"), QStringLiteral("one"));
    setKey(lines, QStringLiteral("selected"), QString::number(index));
    const QStringList current = lines;
    const auto timeout = findKey(current, QStringLiteral("timeout"));
    const std::optional<int> seconds = timeout
        ? timeSeconds(value(current.join(QLatin1Char('\n')), QStringLiteral("timeout")).value_or(QString()))
        : std::nullopt;
    if (!seconds || *seconds <= 0)
        setKey(lines, QStringLiteral("timeout"), QStringLiteral("0:10:00"));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace velumo::ScreenSaverPrefs
