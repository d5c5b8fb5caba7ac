#include "engine/core/FrameRenderer.h"

#include "engine/core/Player.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace velumo::engine {

namespace {

qint64 areaOf(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

bool sameOptions(const RenderOptions& a, const RenderOptions& b)
{
    return a.quality == b.quality && a.background == b.background && a.supersampling == b.supersampling
        && a.keepGradients == b.keepGradients;
}

// Below this many pixels an area is drawn on one thread: starting threads would cost more.
constexpr qint64 MinBandedPixels = 256 * 1024;
// Bands are at least this many rows high.
constexpr int MinBandRows = 32;

} // namespace

int FrameRenderer::threads() const
{
    if (m_threads > 0)
        return m_threads;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
}

std::vector<QRect> FrameRenderer::joinAreas(std::vector<QRect> areas, const QRect& whole)
{
    std::erase_if(areas, [&](QRect& r) {
        r &= whole;
        return r.isEmpty();
    });
    if (areas.empty())
        return areas;
    constexpr std::size_t MaxPairwise = 64;
    if (areas.size() > MaxPairwise) {
        QRect box;
        for (const QRect& r : areas)
            box |= r;
        areas = {box};
    }
    // Areas end up apart, since threads draw them at once: two areas that overlap are joined,
    // and so are two whose box is not larger than the two together. Past MaxAreas, the two whose
    // box grows least are joined, which may make it overlap others.
    for (;;) {
        bool joined = false;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size();) {
                const QRect box = areas[i] | areas[j];
                if (areas[i].intersects(areas[j]) || areaOf(box) <= areaOf(areas[i]) + areaOf(areas[j])) {
                    areas[i] = box;
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    joined = true;
                    j = i + 1;
                } else {
                    ++j;
                }
            }
        if (joined)
            continue;
        if (areas.size() <= MaxAreas)
            break;
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        qint64 bestGrowth = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const qint64 growth = areaOf(areas[i] | areas[j]) - areaOf(areas[i]) - areaOf(areas[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        areas[bestI] |= areas[bestJ];
        areas.erase(areas.begin() + std::ptrdiff_t(bestJ));
    }
    qint64 covered = 0;
    for (const QRect& r : areas)
        covered += areaOf(r);
    // Drawing through a clip costs more a pixel than drawing whole: past a third of the
    // device, the whole is cheaper.
    if (covered * 3 >= areaOf(whole))
        return {whole};
    return areas;
}

std::vector<QRect> FrameRenderer::update(
    const Player& player, QSize size, const QTransform& stageToDevice, const RenderOptions& options)
{
    const QRect whole(QPoint(0, 0), size);
    if (size.isEmpty())
        return {};
    const bool sameSource = m_valid && m_player == &player && m_movie == player.sharedMovie().get()
        && m_image.size() == size && m_transform == stageToDevice && sameOptions(m_options, options);
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull()) {
            m_valid = false;
            return {};
        }
    }
    DisplaySnapshot snapshot = DisplaySnapshot::take(player, stageToDevice, size);
    std::vector<QRect> areas;
    // The reference's sampling grid draws the whole picture at a finer size: no regions there.
    const bool sampled = StageRenderer::supersampling(options, size) > 1;
    if (sameSource && m_regions && !sampled)
        areas = joinAreas(snapshot.changedSince(m_snapshot), whole);
    else
        areas = {whole};
    if (!sameSource)
        m_layers.clear();
    m_snapshot = std::move(snapshot);
    m_player = &player;
    m_movie = player.sharedMovie().get();
    m_transform = stageToDevice;
    m_options = options;
    m_valid = true;
    if (areas.empty())
        return areas;
    if (sampled)
        StageRenderer::renderInto(player, m_image, stageToDevice, options);
    else
        draw(player, areas, options);
    return areas;
}

void FrameRenderer::draw(const Player& player, const std::vector<QRect>& areas, const RenderOptions& given)
{
    RenderOptions options = given;
    options.layers = &m_layers;
    qint64 pixels = 0;
    for (const QRect& area : areas)
        pixels += areaOf(area);
    int threadCount = threads();
    if (m_budget > 0)
        threadCount = std::clamp(int(std::ceil(m_secondsPerPixel * double(pixels) / m_budget)), 1, threadCount);
    // Large areas split into bands of whole rows, one task each.
    std::vector<QRect> tasks;
    for (const QRect& area : areas) {
        const int bands = areaOf(area) < MinBandedPixels
            ? 1
            : std::clamp(std::min(threadCount, area.height() / MinBandRows), 1, threadCount);
        for (int band = 0; band < bands; ++band) {
            const int top = area.top() + int(qint64(area.height()) * band / bands);
            const int bottom = area.top() + int(qint64(area.height()) * (band + 1) / bands);
            tasks.emplace_back(area.left(), top, area.width(), bottom - top);
        }
    }
    uchar* bits = m_image.bits();
    const QSize size = m_image.size();
    const qsizetype stride = m_image.bytesPerLine();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // An image of its own over the same pixels: painters of one image cannot share it.
        QImage view(bits, size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied);
        for (std::size_t task = next++; task < tasks.size(); task = next++)
            StageRenderer::renderArea(player, view, m_transform, options, tasks[task]);
    };
    // The work runs on threads of Qt's global pool: QPainter splits a large fill over that
    // pool unless it runs on one of them, which would put threads to sleep and wake them for
    // every shape; the bands are the only split then.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int workers = int(std::min<std::size_t>(std::size_t(threadCount), tasks.size()));
    const auto started = std::chrono::steady_clock::now();
    if (pool->contains(QThread::currentThread())) {
        work();
    } else {
        QSemaphore done;
        for (int i = 0; i < workers; ++i)
            pool->start([&] {
                work();
                done.release();
            });
        done.acquire(workers);
    }
    if (pixels > 0) {
        // What one thread would have taken, a little more than the time times the threads.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double perPixel = seconds * (pool->contains(QThread::currentThread()) ? 1 : workers) / double(pixels);
        m_secondsPerPixel = m_secondsPerPixel > 0 ? 0.75 * m_secondsPerPixel + 0.25 * perPixel : perPixel;
    }
    if (options.keepGradients)
        player.gradientCache().endFrame();
    m_layers.endFrame();
}

} // namespace velumo::engine
