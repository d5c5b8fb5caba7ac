#include "engine/core/ActionQueue.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <cstdint>

namespace velumo::engine {

void ActionQueue::moveBefore(std::size_t mark, std::size_t from)
{
    mark = std::clamp(mark, m_next, m_entries.size());
    from = std::clamp(from, mark, m_entries.size());
    std::rotate(m_entries.begin() + std::ptrdiff_t(mark), m_entries.begin() + std::ptrdiff_t(from), m_entries.end());
}

void ActionQueue::insertInLane(Lane lane, std::size_t at, QueueEntry entry)
{
    std::vector<QueueEntry>& list = m_lanes[std::size_t(lane)];
    at = std::clamp(at, m_laneNext[std::size_t(lane)], list.size());
    list.insert(list.begin() + std::ptrdiff_t(at), std::move(entry));
}

void ActionQueue::pushToLane(Lane lane, QueueEntry entry)
{
    insertInLane(lane, SIZE_MAX, std::move(entry));
}

bool ActionQueue::pending() const
{
    for (std::size_t i = 0; i < LaneCount; ++i) {
        if (m_laneNext[i] < m_lanes[i].size())
            return true;
    }
    return m_next < m_entries.size();
}

QueueEntry ActionQueue::take()
{
    for (std::size_t i = 0; i < LaneCount; ++i) {
        if (m_laneNext[i] < m_lanes[i].size())
            return std::move(m_lanes[i][m_laneNext[i]++]);
    }
    return std::move(m_entries[m_next++]);
}

std::uint32_t clipEventFlags(Bytes clipActions, int swfVersion)
{
    // CLIPACTIONS: reserved u16, then the flags of all its records.
    ByteReader reader(clipActions);
    if (!reader.skip(2).ok())
        return 0;
    if (swfVersion >= 6) {
        auto flags = reader.u32();
        return flags.ok() ? *flags : 0;
    }
    auto flags = reader.u16();
    return flags.ok() ? *flags : 0;
}

void ActionQueue::pushFront(std::vector<QueueEntry> entries)
{
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(m_next), std::make_move_iterator(entries.begin()),
        std::make_move_iterator(entries.end()));
}

} // namespace velumo::engine
