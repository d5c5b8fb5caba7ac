#include "lists/ScanWorker.h"

#include "lists/FolderScan.h"
#include "lists/IECache.h"

#include <QMetaObject>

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
    for (const QString& ext : job.upperExts) {
        walkFolder(
            job.folder, ext, job.subFolders,
            [&](const QString& path) {
                // EXE files still have to be projectors; the test reads the file, so it runs here.
                if (acceptsListFile(path, job.isProjector))
                    push({false, job.kind, path});
            },
            &m_cancel);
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
