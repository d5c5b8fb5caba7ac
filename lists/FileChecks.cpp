#include "lists/FileChecks.h"

#include <QMetaObject>

#include <mutex>
#include <thread>

namespace velumo {

// What a worker shares with the checks: it posts its answer only while they live.
struct FileChecks::Shared {
    std::mutex mutex;
    FileChecks* owner = nullptr;
};

FileChecks::FileChecks(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

FileChecks::~FileChecks()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

void FileChecks::check(const QStringList& paths, Test test, Done done)
{
    const std::uint64_t id = m_nextId++;
    m_waiting.emplace(id, Waiting{std::move(done), false, {}});
    // A detached thread: a test that never returns (a hung mount) holds no pool and no exit.
    std::thread([shared = m_shared, paths, test = std::move(test), id] {
        QStringList accepted;
        for (const QString& path : paths) {
            if (test(path))
                accepted.append(path);
        }
        const std::lock_guard lock(shared->mutex);
        if (FileChecks* owner = shared->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, id, accepted] { owner->answer(id, accepted); }, Qt::QueuedConnection);
        }
    }).detach();
}

void FileChecks::answer(std::uint64_t id, const QStringList& accepted)
{
    const auto found = m_waiting.find(id);
    if (found == m_waiting.end())
        return;
    found->second.answered = true;
    found->second.accepted = accepted;
    // Answers go out in the order of the questions; a later one waits for the earlier ones.
    while (!m_waiting.empty() && m_waiting.begin()->first == m_nextAnswer && m_waiting.begin()->second.answered) {
        Waiting ready = std::move(m_waiting.begin()->second);
        m_waiting.erase(m_waiting.begin());
        ++m_nextAnswer;
        ready.done(ready.accepted);
    }
}

} // namespace velumo
