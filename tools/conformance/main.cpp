// velumo-conformance [--tool VELUMO_SWF] [--cases DIR] [--filter TEXT] [--keep DIR] [--samples 1|2|4]
// Prints one line a case and the total on the last line.
#include "tools/conformance/ConformanceCase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using velumo::conformance::ConformanceCase;

namespace {

struct Outcome {
    bool passed = false;
    QString detail;
};

Outcome runCase(const ConformanceCase& c, const QString& tool, const QDir& cases, const QString& workDir,
    const QString& samples, bool scripted)
{
    const QString movie = cases.filePath(c.dir + QStringLiteral("/test.swf"));
    // A scripted case's log is the trace runner's to judge; here only its pictures count.
    if (c.hasTrace && !scripted)
        return {false, QStringLiteral("expects trace output (needs scripting)")};
    QStringList frames;
    for (const auto& image : c.images)
        frames << QString::number(image.frame);
    frames.removeDuplicates();
    const bool list = frames.size() > 1;
    const QString out = QDir(workDir).filePath(
        QString(c.id).replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('#'), QLatin1Char('_'))
        + QStringLiteral(".png"));
    QStringList arguments{QStringLiteral("render"), movie, out, QStringLiteral("--frame"),
        frames.join(QLatin1Char(',')), QStringLiteral("--size"), QStringLiteral("%1x%2").arg(c.width).arg(c.height),
        QStringLiteral("--quality"), c.quality};
    if (!samples.isEmpty())
        arguments << QStringLiteral("--samples") << samples;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(tool, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {false, QStringLiteral("timed out")};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {false, QStringLiteral("render failed with %1").arg(process.exitCode())};

    QStringList notes;
    bool passed = true;
    for (const auto& image : c.images) {
        QString rendered = out;
        if (list)
            rendered = out.left(out.size() - 4) + QStringLiteral("-f%1.png").arg(image.frame, 4, 10, QLatin1Char('0'));
        const QImage actual(rendered);
        const QImage expected(cases.filePath(c.dir + QLatin1Char('/') + image.file));
        if (expected.isNull())
            return {false, QStringLiteral("cannot read %1").arg(image.file)};
        for (const auto& [tolerance, maxOutliers] : image.checks) {
            const auto outliers = velumo::conformance::countOutliers(actual, expected, tolerance);
            if (!outliers) {
                passed = false;
                notes << QStringLiteral("size %1x%2, expected %3x%4")
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(expected.width())
                             .arg(expected.height());
                break;
            }
            if (*outliers > maxOutliers) {
                passed = false;
                notes << QStringLiteral("frame %1: %2 outliers over %3 (max %4)")
                             .arg(image.frame)
                             .arg(*outliers)
                             .arg(tolerance)
                             .arg(maxOutliers);
            }
        }
    }
    return {passed, notes.join(QStringLiteral("; "))};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString tool = QStringLiteral(VELUMO_SWF_TOOL);
    QString casesDir = QStringLiteral(VELUMO_SHARED_DIR "/conformance");
    QString filter;
    QString keep;
    QString samples;
    bool scripted = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "velumo-conformance: %s needs a value\n", qPrintable(arg));
                std::exit(2);
            }
            return args[++i];
        };
        if (arg == QLatin1String("--tool"))
            tool = value();
        else if (arg == QLatin1String("--cases"))
            casesDir = value();
        else if (arg == QLatin1String("--filter"))
            filter = value();
        else if (arg == QLatin1String("--keep"))
            keep = value();
        else if (arg == QLatin1String("--samples"))
            samples = value();
        else if (arg == QLatin1String("--scripted"))
            scripted = true;
        else {
            std::fprintf(stderr,
                "usage: velumo-conformance [--tool VELUMO_SWF] [--cases DIR] [--filter TEXT] [--keep DIR] "
                "[--scripted]\n");
            return 2;
        }
    }

    QFile index(QDir(casesDir).filePath(QStringLiteral("index.jsonl")));
    if (!index.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velumo-conformance: cannot read %s\n", qPrintable(index.fileName()));
        return 1;
    }
    QTemporaryDir temporary;
    const QString workDir = keep.isEmpty() ? temporary.path() : keep;
    QDir().mkpath(workDir);

    int total = 0;
    int passed = 0;
    while (!index.atEnd()) {
        const QByteArray line = index.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const auto c = ConformanceCase::fromJson(QJsonDocument::fromJson(line).object());
        // The script-free cases, or with --scripted the ActionScript 1/2 ones.
        const bool chosen = c && (scripted ? c->script == QLatin1String("avm1") : c->scriptFree());
        if (!chosen || (!filter.isEmpty() && !c->id.contains(filter)))
            continue;
        ++total;
        const Outcome outcome = runCase(*c, tool, QDir(casesDir), workDir, samples, scripted);
        if (outcome.passed)
            ++passed;
        std::printf("%s %s%s%s\n", outcome.passed ? "PASS" : "FAIL", qPrintable(c->id),
            outcome.detail.isEmpty() ? "" : ": ", qPrintable(outcome.detail));
        std::fflush(stdout);
    }
    std::printf("conformance: %d of %d %s image cases pass\n", passed, total, scripted ? "scripted" : "script-free");
    return 0;
}
