#include "lists/ScanWorker.h"

#include "lists/FolderScan.h"
#include "lists/IECache.h"

#include <QMetaObject>

#include <algorithm>

namespace velumo {

ScanWorker::ScanWorker(QObject* parent)
    : QObject(parent)
{
}

ScanWorker::~ScanWorker()
{
    stop();
}

void ScanWorker::enqueue(Job job)
{
    std::lock_guard lock(m_mutex);
    if (m_quit)
        return;
    m_jobs.push_back(std::move(job));
    ++m_pendingJobs;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.notify_one();
}

std::vector<ScanWorker::Item> ScanWorker::takeItems()
{
    std::lock_guard lock(m_mutex);
    std::vector<Item> items;
    items.swap(m_items);
    for (const Item& item : items) {
        if (item.jobDone)
            --m_pendingJobs;
    }
    return items;
}

bool ScanWorker::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingJobs > 0;
}

void ScanWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_pendingJobs -= static_cast<int>(m_jobs.size());
        m_jobs.clear();
    }
    m_cancel = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ScanWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        execute(job);
        push({true, job.kind, QString()});
    }
}

void ScanWorker::execute(const Job& job)
{
    if (job.kind == Job::Kind::CopySwf) {
        copyCacheSwf(job.folder, job.destination, &m_cancel);
        return;
    }
    // One pass over the tree; the result is the same as one walk per kind, in the kinds' order:
    // the first kind goes out as it is found, the others wait for the end of the walk.
    std::vector<QStringList> later(static_cast<std::size_t>(std::max<qsizetype>(job.upperExts.size(), 1)));
    walkFolderKinds(
        job.folder, job.upperExts, job.subFolders,
        [&](int kind, const QString& path) {
            // EXE files still have to be projectors; the test reads the file, so it runs here.
            if (!acceptsListFile(path, job.isProjector))
                return;
            if (kind == 0)
                push({false, job.kind, path});
            else
                later[static_cast<std::size_t>(kind)].append(path);
        },
        &m_cancel);
    for (std::size_t kind = 1; kind < later.size(); ++kind) {
        for (const QString& path : later[kind])
            push({false, job.kind, path});
    }
}

void ScanWorker::push(Item item)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_items.empty();
        m_items.push_back(std::move(item));
    }
    // One wake-up per batch: the user-interface thread takes everything queued by then.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &ScanWorker::foundMore, Qt::QueuedConnection);
}

} // namespace velumo
