#pragma once

#include "engine/core/DisplaySnapshot.h"
#include "engine/core/LayerCache.h"
#include "engine/core/StageRenderer.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace velumo::engine {

// Keeps the picture of a player between frames and redraws only the areas whose pixels can
// have changed (see DisplaySnapshot); a frame where nothing changed costs one walk of the
// display list. Large areas are split into bands drawn on several threads. The picture is
// the one StageRenderer::renderImage gives for the same state.
class FrameRenderer {
public:
    // Threads that draw one frame; 0 (the default) gives one a core.
    void setThreads(int threads) { m_threads = threads; }
    int threads() const;
    // With a budget (seconds a frame), a frame is split over only as many threads as it needs
    // to be drawn within it, judged by the frames before: bands cost more processor time than
    // one thread drawing it all. None (0, the default): every large area is split over all the
    // threads.
    void setTimeBudget(double seconds) { m_budget = seconds; }
    // Off: every frame that changed is drawn whole (to compare with).
    void setRegions(bool regions) { m_regions = regions; }

    // Brings image() up to `player` drawn through `stageToDevice` on `size` pixels. Returns the
    // device areas drawn anew (none when nothing changed).
    std::vector<QRect> update(
        const Player& player, QSize size, const QTransform& stageToDevice, const RenderOptions& options);
    // The picture, premultiplied ARGB32.
    const QImage& image() const { return m_image; }
    // The filtered layers kept between frames.
    const LayerCache& layers() const { return m_layers; }
    // The next update draws the whole picture (a new player, a change the display list does not
    // show).
    void invalidate() { m_valid = false; }

    // Areas at most this many to a frame: more are joined into the boxes around them.
    static constexpr std::size_t MaxAreas = 8;
    // Joins overlapping and nearby areas into areas apart from each other, at most MaxAreas;
    // `whole` itself when they cover a third of it or more.
    static std::vector<QRect> joinAreas(std::vector<QRect> areas, const QRect& whole);

private:
    void draw(const Player& player, const std::vector<QRect>& areas, const RenderOptions& options);

    QImage m_image;
    DisplaySnapshot m_snapshot;
    LayerCache m_layers;
    bool m_valid = false;
    bool m_regions = true;
    int m_threads = 0;
    double m_budget = 0;
    double m_secondsPerPixel = 0; // of one thread, measured on the frames drawn so far
    // What the picture was drawn from.
    const Player* m_player = nullptr;
    const void* m_movie = nullptr;
    QTransform m_transform;
    RenderOptions m_options;
};

} // namespace velumo::engine
