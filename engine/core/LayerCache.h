#pragma once

#include "engine/swf/SwfTypes.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace velumo::engine {

// Filtered layers kept between frames: an instance with filters whose state, placement and
// colour transform did not change gives the same filtered picture, which is then composited
// again without drawing or filtering anything. Threads that ask for a layer another thread is
// making wait for it, so the bands of a frame filter each layer once. What a frame does not use
// is dropped at the end of the next one, and the whole stays within a byte budget.
class LayerCache {
public:
    static constexpr std::size_t DefaultBudget = std::size_t(256) << 20;

    struct Key {
        const void* object = nullptr;
        std::uint64_t state = 0; // the instance's digest, its device placement included
        ColorTransform colorTransform;
        QRect area;
        QSize device;
        int quality = 0;
        double stageScale = 1;
        friend bool operator==(const Key&, const Key&) = default;
    };

    explicit LayerCache(std::size_t byteBudget = DefaultBudget)
        : m_budget(byteBudget)
    {
    }

    // The layer for `key`, made by `make` when none is kept; `keep` holds what the digest names
    // by address while the layer is kept.
    QImage layer(const Key& key, std::vector<std::shared_ptr<const void>> keep, const std::function<QImage()>& make);
    // A frame has been drawn: layers not used in it or the one before are dropped.
    void endFrame();
    // Drops every layer not being made (another movie, whose definitions may take the addresses
    // this one's had).
    void clear();
    std::size_t size() const;
    // Layers made so far (not found kept).
    std::uint64_t made() const;

private:
    struct Entry {
        Key key;
        QImage image;
        std::vector<std::shared_ptr<const void>> keep;
        std::uint64_t lastFrame = 0;
        bool ready = false;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_ready; // a layer being made is done
    std::list<Entry> m_entries; // guarded by m_mutex, most recently used first
    std::size_t m_bytes = 0;
    std::size_t m_budget;
    std::uint64_t m_frame = 1;
    std::uint64_t m_made = 0; // layers made, for tests
};

} // namespace velumo::engine
