// Advancing and drawing the sample movies at 550 x 400, as the Flash control does: one frame
// run, then the picture drawn when it changed. Also the cost of loading and of a backward jump,
// and the logo and the heaviest samples at full-screen sizes on one thread and on all, drawn
// as the control draws them (only what changed) and whole at every frame.
// The movies are the tests' ffmpeg media in the build tree and the third-party samples of
// ../shared/media, each when it is there.
#include "engine/core/FrameRenderer.h"
#include "engine/core/Player.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Headless.h"
#include "engine/render/Viewport.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using namespace velumo::engine;

const QSize BenchSize(550, 400);

void runAndDraw(benchmark::State& state, std::shared_ptr<const Movie> movie, Quality quality)
{
    Player player(movie);
    RenderOptions options;
    options.quality = quality;
    QImage image = StageRenderer::renderImage(player, BenchSize, options);
    for (auto _ : state) {
        if (player.tick() || player.totalFrames() == 1)
            image = StageRenderer::renderImage(player, BenchSize, options);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["movie_fps"] = movie->frameRate();
}

// One frame run and drawn at `size` by the control's renderer on `threads` threads; `whole`
// draws every frame whole.
void drawAtSize(benchmark::State& state, std::shared_ptr<const Movie> movie, QSize size, int threads, bool whole)
{
    Player player(movie);
    FrameRenderer renderer;
    renderer.setThreads(threads);
    renderer.setRegions(!whole);
    const Viewport viewport(movie->frameSize(), size);
    const RenderOptions options;
    qint64 pixels = 0;
    for (auto _ : state) {
        player.tick();
        if (whole)
            renderer.invalidate();
        for (const QRect& area : renderer.update(player, size, viewport.stageToOutput(), options))
            pixels += qint64(area.width()) * area.height();
        benchmark::DoNotOptimize(renderer.image().constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["movie_fps"] = movie->frameRate();
    state.counters["drawn"] = double(pixels) / (double(state.iterations()) * size.width() * size.height());
}

// The bound no drawing of a whole frame can beat: one solid fill of every pixel, as the
// background is laid down.
void fillFrame(benchmark::State& state, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    unsigned colour = 0;
    for (auto _ : state) {
        image.fill(QColor::fromRgb(0xff000000u | (++colour & 0xffffff)));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * image.sizeInBytes());
}

void registerFullScreen(const QString& path)
{
    auto movie = Movie::loadFile(path);
    if (!movie) {
        std::fprintf(stderr, "%s: not there, left out\n", qPrintable(path));
        return;
    }
    const std::string name = QFileInfo(path).completeBaseName().toStdString();
    const int cores = FrameRenderer().threads();
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)})
        for (const int threads : {1, cores})
            for (const bool whole : {false, true}) {
                const std::string label = "screen/" + name + "/" + std::to_string(size.width()) + "x"
                    + std::to_string(size.height()) + "/threads:" + std::to_string(threads) + (whole ? "/whole" : "");
                benchmark::RegisterBenchmark(label.c_str(), drawAtSize, *movie, size, threads, whole)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
}

void load(benchmark::State& state, QString path)
{
    for (auto _ : state) {
        auto movie = Movie::loadFile(path);
        benchmark::DoNotOptimize(movie.ok());
    }
}

void jumpBack(benchmark::State& state, std::shared_ptr<const Movie> movie)
{
    Player player(movie);
    const int last = player.totalFrames() - 1;
    for (auto _ : state) {
        player.gotoFrame(last);
        player.gotoFrame(last / 2);
        benchmark::DoNotOptimize(player.currentFrame());
    }
}

// A movie of the kind a fuzzer found drawing at a fifth of its rate: shapes under two nested
// masks, each mask a stack of pixel rows of changing width, as a clip built from a region.
std::shared_ptr<const Movie> regionClipMovie()
{
    namespace sw = velumo::swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(550, 400), 24);
    for (std::uint16_t mask = 1; mask <= 2; ++mask) {
        sw::ShapeBuilder rows;
        const std::uint32_t fill = rows.addFill(sw::FillStyle::solid({0, 0, 0}));
        for (int row = 0; row < 100; ++row) {
            const int inset = std::abs(row - 50) * 4 + mask * 10;
            rows.rect(inset * 20, (row * 4 + mask * 3) * 20, (550 - 2 * inset) * 20, 4 * 20, fill);
        }
        swf.defineShape(mask, rows);
    }
    for (std::uint16_t id = 3; id < 203; ++id) {
        sw::ShapeBuilder box;
        box.rect((id * 37 % 500) * 20, (id * 23 % 360) * 20, 40 * 20, 30 * 20,
            box.addFill(sw::FillStyle::solid({std::uint8_t(id), std::uint8_t(255 - id), 128})));
        swf.defineShape(id, box);
    }
    swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 300});
    swf.placeObject2({.depth = 2, .characterId = 2, .clipDepth = 300});
    for (std::uint16_t id = 3; id < 203; ++id)
        swf.placeObject2({.depth = id, .characterId = id});
    swf.showFrame();
    const sw::ByteVector bytes = swf.finish();
    auto movie = Movie::load(velumo::Bytes(bytes.data(), bytes.size()));
    return movie ? *movie : nullptr;
}

// A movie of many shape definitions, each a filled outline of a few dozen straight and curved
// edges with a line around it, about 175 bytes apiece (60,000 of them make a file of some
// 10 MB); each frame shows the next hundred. It measures what loading keeps for shapes and
// what drawing them for the first time costs.
velumo::swfwriter::ByteVector manyShapesBytes(int shapeCount = 60000)
{
    namespace sw = velumo::swfwriter;
    constexpr int PerFrame = 100;
    sw::SwfWriter swf(8, sw::Rect::pixels(550, 400), 24);
    for (int id = 1; id <= shapeCount; ++id) {
        sw::ShapeBuilder shape;
        const auto tone = std::uint8_t(id * 7);
        const std::uint32_t fill = id % 4 == 0
            ? shape.addFill(sw::FillStyle::linear(
                sw::Matrix::scale(0.03, 0.03, 600, 600), {{0, {tone, 0, 255}}, {255, {255, tone, 0}}}))
            : shape.addFill(sw::FillStyle::solid({tone, std::uint8_t(255 - tone), 128}));
        const std::uint32_t line = shape.addLine(sw::LineStyle::solid(20, {0, 0, 0}));
        std::vector<sw::ShapeBuilder::Point> points;
        for (int k = 0; k < 14; ++k) {
            const double angle = k * 2 * 3.14159265358979 / 14;
            const int radius = 400 + (id * 31 + k * 97) % 300;
            points.emplace_back(600 + int(radius * std::cos(angle)), 600 + int(radius * std::sin(angle)));
        }
        shape.polygon(points, fill, line);
        shape.circle(600, 600, 150 + id % 100, fill, line);
        swf.defineShape(std::uint16_t(id), shape);
    }
    for (int first = 1; first <= shapeCount; first += PerFrame) {
        for (int k = 0; k < PerFrame && first + k <= shapeCount; ++k) {
            swf.placeObject2({.depth = std::uint16_t(k + 1),
                .move = first > 1,
                .characterId = std::uint16_t(first + k),
                .matrix = sw::Matrix::translate((k % 10) * 1000, (k / 10) * 700)});
        }
        swf.showFrame();
    }
    return swf.finish();
}

void loadBytes(benchmark::State& state, velumo::swfwriter::ByteVector bytes)
{
    for (auto _ : state) {
        auto movie = Movie::load(velumo::Bytes(bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(movie.ok());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The first frame of a movie loaded afresh each time: its shapes are all drawn for the first
// time. Loading and freeing the movie are left out of the time.
void firstDraw(benchmark::State& state, velumo::swfwriter::ByteVector bytes)
{
    std::shared_ptr<const Movie> movie;
    std::unique_ptr<Player> player;
    for (auto _ : state) {
        state.PauseTiming();
        player.reset();
        movie.reset();
        auto loaded = Movie::load(velumo::Bytes(bytes.data(), bytes.size()));
        if (!loaded) {
            state.SkipWithError("the generated movie does not load");
            return;
        }
        movie = *loaded;
        player = std::make_unique<Player>(movie);
        state.ResumeTiming();
        const QImage image = StageRenderer::renderImage(*player, BenchSize, RenderOptions());
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    auto app = ensureGuiApplication();
    // "--write-many-shapes FILE" saves the generated movie of many shapes, for measuring the
    // command line tool on it, and runs nothing else.
    if (argc == 3 && std::string_view(argv[1]) == "--write-many-shapes") {
        const auto bytes = manyShapesBytes();
        QFile file(QString::fromLocal8Bit(argv[2]));
        const bool saved = file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
        std::fprintf(stderr, "%s: %s\n", argv[2], saved ? "written" : "not written");
        return saved ? 0 : 1;
    }
    QStringList files;
    for (const QString& media : {QStringLiteral(VELUMO_FIXTURE_DIR), QStringLiteral(VELUMO_SHARED_DIR "/media")}) {
        if (!QDir(media).exists()) {
            std::fprintf(stderr, "%s: not there, its movies are left out\n", qPrintable(media));
            continue;
        }
        QDirIterator it(media, {QStringLiteral("*.swf")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext())
            found << it.next();
        found.sort();
        files << found;
    }
    if (auto movie = regionClipMovie()) {
        for (const Quality quality : {Quality::High, Quality::Low})
            benchmark::RegisterBenchmark(
                quality == Quality::High ? "draw/region-clips" : "draw/region-clips-low", runAndDraw, movie, quality)
                ->Unit(benchmark::kMillisecond);
    }
    {
        const auto manyShapes = manyShapesBytes();
        benchmark::RegisterBenchmark("load/many-shapes", loadBytes, manyShapes)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("first-draw/many-shapes", firstDraw, manyShapes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        // Played: every frame draws a hundred shapes not drawn before.
        if (auto movie = Movie::load(velumo::Bytes(manyShapes.data(), manyShapes.size())))
            benchmark::RegisterBenchmark("draw/many-shapes", runAndDraw, *movie, Quality::High)
                ->Unit(benchmark::kMillisecond);
    }
    for (const QString& path : files) {
        auto movie = Movie::loadFile(path);
        if (!movie)
            continue;
        const std::string name = QFileInfo(path).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(("draw/" + name).c_str(), runAndDraw, *movie, Quality::High)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("load/" + name).c_str(), load, path)->Unit(benchmark::kMillisecond);
        if ((*movie)->frameCount() > 1)
            benchmark::RegisterBenchmark(("jump/" + name).c_str(), jumpBack, *movie)->Unit(benchmark::kMillisecond);
    }
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)})
        benchmark::RegisterBenchmark(
            ("fill/" + std::to_string(size.width()) + "x" + std::to_string(size.height())).c_str(), fillFrame, size)
            ->Unit(benchmark::kMillisecond);
    registerFullScreen(QStringLiteral(VELUMO_SOURCE_DIR "/resources/logo/Logo.swf"));
    for (const char* heavy : {"freehep_TestShapes.swf", "freehep_TestFonts.swf"})
        registerFullScreen(QStringLiteral(VELUMO_SHARED_DIR "/media/freehep/") + QLatin1String(heavy));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
