#include "desktop/SaverResetFiles.h"

#include "desktop/XdgFolders.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velumo {

namespace {

// The program a ~/.xscreensaver program entry starts: after an optional "-" (disabled), an
// optional visual ("GL:") and an optional "shown name", the first word of the command.
QString entryProgram(QString entry)
{
    entry = entry.trimmed();
    if (entry.startsWith(QLatin1Char('-')))
        entry = entry.mid(1).trimmed();
    static const QRegularExpression visual(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*:\\s*"));
    entry.remove(visual);
    if (entry.startsWith(QLatin1Char('"'))) {
        const qsizetype close = entry.indexOf(QLatin1Char('"'), 1);
        entry = close < 0 ? QString() : entry.mid(close + 1).trimmed();
    }
    if (entry.startsWith(QLatin1Char('"')) || entry.startsWith(QLatin1Char('\''))) {
        const QChar quote = entry.front();
        const qsizetype close = entry.indexOf(quote, 1);
        return close < 0 ? entry.mid(1) : entry.mid(1, close - 1);
    }
    return entry.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
}

// The program's path with a leading "~/" or "$HOME/" (the shell runs the line) spelled out.
QString expandedPath(const QString& program)
{
    for (const char* home : {"~/", "$HOME/", "${HOME}/"})
        if (program.startsWith(QLatin1String(home)))
            return QDir::homePath() + QLatin1Char('/') + program.mid(qsizetype(std::strlen(home)));
    return program;
}

bool isOurs(const QString& program, const QString& programFolder)
{
    return QDir::cleanPath(expandedPath(program)).startsWith(QDir::cleanPath(programFolder) + QLatin1Char('/'));
}

// "name:" at the start of a line, blanks allowed before it.
bool startsResource(const QString& line, const char* name)
{
    const QString trimmed = line.trimmed();
    const QString key = QString::fromLatin1(name) + QLatin1Char(':');
    return trimmed.startsWith(key);
}

QString resourceValue(const QString& line)
{
    return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
}

} // namespace

QByteArray withoutOurPrograms(const QByteArray& text, const QString& programFolder, QStringList* removedPrograms)
{
    removedPrograms->clear();
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    int programsFirst = -1;
    int programsLast = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (!startsResource(lines[i], "programs"))
            continue;
        programsFirst = i;
        programsLast = i;
        // The resource goes on while a line ends in a backslash.
        while (programsLast + 1 < lines.size() && lines[programsLast].trimmed().endsWith(QLatin1Char('\\')))
            ++programsLast;
        break;
    }
    if (programsFirst < 0)
        return text;

    QString value;
    for (int i = programsFirst; i <= programsLast; ++i) {
        QString part = i == programsFirst ? lines[i].mid(lines[i].indexOf(QLatin1Char(':')) + 1) : lines[i];
        part = part.trimmed();
        if (part.endsWith(QLatin1Char('\\')))
            part.chop(1);
        value += part + QLatin1Char(' ');
    }
    // Entries are separated by the two characters "\n".
    QStringList entries;
    for (const QString& entry : value.split(QStringLiteral("\\n")))
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();

    std::vector<int> ours;
    for (int i = 0; i < entries.size(); ++i) {
        const QString program = entryProgram(entries[i]);
        if (!isOurs(program, programFolder))
            continue;
        ours.push_back(i);
        if (!removedPrograms->contains(program))
            *removedPrograms << program;
    }
    if (ours.empty())
        return text;

    QStringList kept;
    for (int i = 0; i < entries.size(); ++i)
        if (std::find(ours.begin(), ours.end(), i) == ours.end())
            kept << entries[i];
    QStringList block = {QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\")};
    for (const QString& entry : kept)
        block << QStringLiteral("\t\t\t\t%1\t\t\t\t    \\n\\").arg(entry);
    // The last continuation joins an empty line, which ends the resource.
    block << QString();

    for (int i = 0; i < lines.size(); ++i) {
        if (startsResource(lines[i], "selected")) {
            bool ok = false;
            const int selected = resourceValue(lines[i]).toInt(&ok);
            if (!ok)
                continue;
            int shifted = selected;
            bool ourSelected = false;
            for (const int index : ours) {
                if (index == selected)
                    ourSelected = true;
                else if (index < selected)
                    --shifted;
            }
            if (ourSelected) {
                shifted = -1;
                for (QString& mode : lines)
                    if (startsResource(mode, "mode") && resourceValue(mode) == QLatin1String("one"))
                        mode = QStringLiteral("mode:\t\tblank");
            }
            lines[i] = QStringLiteral("selected:\t%1").arg(shifted);
        }
    }
    QStringList out = lines.mid(0, programsFirst);
    out += block;
    // A blank line right after the old resource would now follow the empty line that ends it.
    int rest = programsLast + 1;
    if (rest < lines.size() && lines[rest].trimmed().isEmpty() && rest + 1 < lines.size())
        ++rest;
    out += lines.mid(rest);
    return out.join(QLatin1Char('\n')).toUtf8();
}

QString SaverResetFiles::settingsPath()
{
    return XdgFolders::configHome() + QStringLiteral("/QNVLM/QNSCR.ini");
}

QString SaverResetFiles::xscreensaverPath()
{
    return QDir::homePath() + QStringLiteral("/.xscreensaver");
}

void SaverResetFiles::removeSaverSettings()
{
    QFile::remove(settingsPath());
    // The folder goes with its last file, like the settings key with its subkeys.
    QDir().rmdir(QFileInfo(settingsPath()).absolutePath());
}

void SaverResetFiles::deselectSaver()
{
    QFile file(xscreensaverPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    file.close();
    QStringList programs;
    const QByteArray edited = withoutOurPrograms(text, XdgFolders::programFolder(), &programs);
    if (programs.isEmpty())
        return;
    (void)platform::writeFileAtomically(xscreensaverPath(), edited);
    m_removedPrograms += programs;
}

void SaverResetFiles::removeInstalledSaver()
{
    const QString folder = XdgFolders::programFolder();
    QFile::remove(folder + QStringLiteral("/VLM ScreenSaver.scr"));
    // The programs the removed lines started, all inside the program folder.
    for (const QString& program : std::as_const(m_removedPrograms))
        QFile::remove(expandedPath(program));
    m_removedPrograms.clear();
    QDir().rmdir(folder);
}

} // namespace velumo
