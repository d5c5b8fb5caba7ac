#include "lists/FileChecks.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace velumo;

namespace {

void runEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

template <typename Done> bool waitUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        runEventsFor(5);
    return done();
}

} // namespace

TEST(FileChecks, AnswersComeInTheOrderOfTheQuestions)
{
    FileChecks checks;
    auto release = std::make_shared<std::atomic<bool>>(false);
    QStringList answers;
    // The first check is held (a slow mount); the second is done at once but waits its turn.
    checks.check(
        {"slow/a.swf", "slow/b.txt", "slow/c.swf"},
        [release](const QString& path) {
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return path.endsWith(".swf");
        },
        [&answers](const QStringList& accepted) { answers.append(accepted.join(',')); });
    checks.check(
        {"fast/d.swf"}, [](const QString&) { return true; },
        [&answers](const QStringList& accepted) { answers.append(accepted.join(',')); });
    runEventsFor(100);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(checks.busy());

    *release = true;
    ASSERT_TRUE(waitUntil([&] { return !checks.busy(); }));
    EXPECT_EQ(answers, QStringList({"slow/a.swf,slow/c.swf", "fast/d.swf"}));
}

TEST(FileChecks, NoAnswerReachesChecksThatAreGone)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    bool answered = false;
    {
        FileChecks checks;
        checks.check(
            {"x.swf"},
            [release, finished](const QString&) {
                while (!*release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                *finished = true;
                return true;
            },
            [&answered](const QStringList&) { answered = true; });
    }
    *release = true;
    ASSERT_TRUE(waitUntil([&] { return finished->load(); }));
    runEventsFor(50);
    EXPECT_FALSE(answered);
}
