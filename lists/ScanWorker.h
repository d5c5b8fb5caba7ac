#pragma once

#include "lists/ListNames.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace velumo {

// Runs the long folder walks (list folder scans, the browser-cache walks) on a thread of its
// own, one job after the other, so the window never freezes. Found paths queue up in order and
// the user-interface thread takes them when foundMore() arrives; each job ends with a marker.
class ScanWorker : public QObject {
    Q_OBJECT

public:
    struct Job {
        enum class Kind { AddToList, CopySwf };
        Kind kind = Kind::AddToList;
        QString folder;
        QStringList upperExts; // AddToList: one walk per extension, in this order
        bool subFolders = true;
        QString destination; // CopySwf
        ProjectorTest isProjector; // called on the worker thread
    };

    struct Item {
        bool jobDone = false; // the marker after the last path of a job
        Job::Kind kind = Job::Kind::AddToList;
        QString path;
    };

    explicit ScanWorker(QObject* parent = nullptr);
    ~ScanWorker() override;

    void enqueue(Job job);
    // Everything found since the last call, in order.
    std::vector<Item> takeItems();
    // Whether a job is queued or running (or its results not yet taken).
    bool busy() const;
    // Ends the running walk early, drops queued jobs and waits for the thread. Results found so
    // far stay available to takeItems().
    void stop();

signals:
    void foundMore();

private:
    void run();
    void execute(const Job& job);
    void push(Item item);

    mutable std::mutex m_mutex; // guards everything below it up to m_thread
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<Item> m_items;
    bool m_running = false;
    bool m_quit = false;
    int m_pendingJobs = 0; // queued or running, until the marker is taken
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

} // namespace velumo
