#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace velumo {

// Tests files off the window's thread, so that a slow mount, a stuck network share or a
// projector's trailer never holds up the event loop, and hands the answers back on the
// object's thread in the order the checks were asked for.
class FileChecks : public QObject {
    Q_OBJECT

public:
    using Test = std::function<bool(const QString& path)>;
    using Done = std::function<void(const QStringList& accepted)>;

    explicit FileChecks(QObject* parent = nullptr);
    ~FileChecks() override;

    // Runs `test` over `paths` on a worker thread; `done` gets those it accepted, in their
    // order, once every earlier check has had its answer.
    void check(const QStringList& paths, Test test, Done done);
    // Whether a check has not had its answer yet.
    bool busy() const { return !m_waiting.empty(); }

private:
    struct Shared;
    void answer(std::uint64_t id, const QStringList& accepted);

    std::shared_ptr<Shared> m_shared;
    std::uint64_t m_nextId = 0;
    std::uint64_t m_nextAnswer = 0;
    struct Waiting {
        Done done;
        bool answered = false;
        QStringList accepted;
    };
    std::map<std::uint64_t, Waiting> m_waiting;
};

} // namespace velumo
