#include "desktop/ToolRunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace velumo {

ToolRunner::ToolRunner(QProcessEnvironment environment)
    : m_environment(std::move(environment))
{
}

QString ToolRunner::find(const QString& program) const
{
    const QStringList path = m_environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (path.isEmpty())
        return {};
    return QStandardPaths::findExecutable(program, path);
}

ToolRun ToolRunner::run(const QString& program, const QStringList& arguments) const
{
    ToolRun result;
    const QString found = find(program);
    if (found.isEmpty())
        return result;
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(found, arguments);
    if (!process.waitForStarted(5000))
        return result;
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

} // namespace velumo
