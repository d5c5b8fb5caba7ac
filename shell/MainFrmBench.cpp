// The start-up bench: "velumo --bench-startup [seconds]" starts as a user would, prints the time
// from process start to the first painted frame of the logo, lets the logo play for a while
// (3 seconds unless told) and prints the peak resident memory before it quits.
#include "shell/MainFrm.h"

#include "playback/TShockwaveFlash.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <time.h>
#include <unistd.h>

namespace velumo {

namespace {

// Seconds since this process started, from the kernel's own start stamp.
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22 (start time in clock ticks since boot) comes after the command name in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double started = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

long statusKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

bool TFrmMain::startBench(const QStringList& args)
{
    if (args.isEmpty() || args.first() != QLatin1String("--bench-startup"))
        return false;
    m_benchStartup = true;
    m_benchSeconds = args.size() > 1 ? std::max(0, args.at(1).toInt()) : 3;
    return true;
}

void TFrmMain::benchFirstPaint()
{
    if (!m_benchStartup)
        return;
    m_benchStartup = false;
    std::printf("first logo frame painted after %.3f s\n", secondsSinceProcessStart());
    std::fflush(stdout);
    QTimer::singleShot(m_benchSeconds * 1000, this, [this] {
        std::printf("after %d s of the logo: resident %ld kB, peak resident %ld kB\n", m_benchSeconds,
            statusKilobytes("VmRSS:"), statusKilobytes("VmHWM:"));
        std::fflush(stdout);
        close();
    });
}

} // namespace velumo
