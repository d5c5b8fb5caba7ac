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
    std::vector<QueueEntry>& list
        = lane == Lane::Unload ? m_unload : (lane == Lane::Initialize ? m_initialize : m_construct);
    const std::size_t next
        = lane == Lane::Unload ? m_unloadNext : (lane == Lane::Initialize ? m_initNext : m_constructNext);
    at = std::clamp(at, next, list.size());
    list.insert(list.begin() + std::ptrdiff_t(at), std::move(entry));
}

void ActionQueue::pushToLane(Lane lane, QueueEntry entry)
{
    insertInLane(lane, SIZE_MAX, std::move(entry));
}

QueueEntry ActionQueue::take()
{
    if (m_unloadNext < m_unload.size())
        return std::move(m_unload[m_unloadNext++]);
    if (m_initNext < m_initialize.size())
        return std::move(m_initialize[m_initNext++]);
    if (m_constructNext < m_construct.size())
        return std::move(m_construct[m_constructNext++]);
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
