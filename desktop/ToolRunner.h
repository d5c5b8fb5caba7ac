#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace velumo {

// What a finished desktop tool left.
struct ToolRun {
    bool finished = false; // started and ended normally within the time limit
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return finished && exitCode == 0; }
};

// Runs the desktop's command-line tools (gsettings, xfconf-query, feh, …) with an environment
// of the caller's choosing; programs are looked up on that environment's PATH.
class ToolRunner {
public:
    explicit ToolRunner(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    const QProcessEnvironment& environment() const { return m_environment; }
    // The full path of the program on PATH, or empty.
    QString find(const QString& program) const;
    // Runs the program found on PATH; a program that is missing, hangs past 15 seconds or
    // crashes gives finished = false.
    ToolRun run(const QString& program, const QStringList& arguments) const;

private:
    QProcessEnvironment m_environment;
};

} // namespace velumo
