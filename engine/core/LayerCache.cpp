#include "engine/core/LayerCache.h"

#include <algorithm>

namespace velumo::engine {

QImage LayerCache::layer(
    const Key& key, std::vector<std::shared_ptr<const void>> keep, const std::function<QImage()>& make)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
        if (it == m_entries.end())
            break;
        if (it->ready) {
            it->lastFrame = m_frame;
            m_entries.splice(m_entries.begin(), m_entries, it);
            return m_entries.front().image;
        }
        // Another thread is making it.
        m_ready.wait(lock);
    }
    m_entries.push_front(Entry{key, {}, std::move(keep), m_frame, false});
    ++m_made;
    lock.unlock();
    QImage image = make();
    lock.lock();
    auto it
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key && !e.ready; });
    const std::size_t bytes = std::size_t(image.sizeInBytes());
    if (it != m_entries.end()) {
        if (image.isNull() || bytes > m_budget) {
            m_entries.erase(it);
        } else {
            it->image = image;
            it->ready = true;
            m_bytes += bytes;
            // The oldest ready layers go first; one being made by another thread stays.
            for (auto last = m_entries.end(); m_bytes > m_budget && last != m_entries.begin();) {
                --last;
                if (!last->ready || last == it)
                    continue;
                m_bytes -= std::size_t(last->image.sizeInBytes());
                last = m_entries.erase(last);
            }
        }
    }
    m_ready.notify_all();
    return image;
}

void LayerCache::endFrame()
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t oldest = m_frame > 1 ? m_frame - 1 : m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->ready && it->lastFrame < oldest) {
            m_bytes -= std::size_t(it->image.sizeInBytes());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

void LayerCache::clear()
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->ready) {
            m_bytes -= std::size_t(it->image.sizeInBytes());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

std::uint64_t LayerCache::made() const
{
    std::lock_guard lock(m_mutex);
    return m_made;
}

std::size_t LayerCache::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace velumo::engine
