// Shape paths are built when a definition is first used, shared by all its users and threads,
// and given back under the movie's memory budget to be built again when drawn.
#include "engine/core/Player.h"
#include "engine/shape/ShapeDef.h"
#include "engine/shape/ShapeTags.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/shape/ShapeFixture.h"
#include "tools/swfwriter/SpriteWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace velumo;
using namespace velumo::engine;
using namespace velumo::test;

namespace {

const Rgba Red{255, 0, 0, 255};
const Rgba Blue{0, 0, 255, 255};

// A DefineShape3 body: a red ring of `sides` edges (a square when 4) with a blue outline.
ByteList ringBody(int sides)
{
    RecordWriter records;
    records.change(0, 1, 1).moveTo(2000, 400);
    for (int k = 1; k <= sides; ++k) {
        const double angle = k * 2 * 3.14159265358979 / sides - 3.14159265358979 / 2;
        records.lineTo(2000 + int(1600 * std::cos(angle)), 2000 + int(1600 * std::sin(angle)));
    }
    BodyWriter w;
    w.u16(1).rect(0, 4000, 0, 4000);
    w.bytes(styleArrays({solidFill(Red, true)}, {lineStyle(60, Blue, true)})).bytes(records.finish());
    return w.data();
}

std::shared_ptr<const ShapeDef> parse(const ByteList& body, MemoryBudget& budget)
{
    TestLookup lookup;
    const Limits limits;
    const DefineContext context{lookup, {}, 10, limits, budget};
    auto result = parseDefineShape(makeTag(32, body), context);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().describe());
    return result.ok() ? std::dynamic_pointer_cast<const ShapeDef>(result->def) : nullptr;
}

// The bytes one ring's built paths hold, measured on a definition of its own.
std::size_t builtBytes(const ByteList& body)
{
    MemoryBudget budget{1u << 30};
    const auto shape = parse(body, budget);
    return shape && shape->built() ? shape->built()->heldBytes() : 0;
}

} // namespace

TEST(ShapeBuilding, PathsAreBuiltOnFirstUseAndDrawAsBefore)
{
    struct Case {
        const char* name;
        std::function<void(const ShapeDef&)> use;
    };
    const ByteList body = ringBody(24);
    const std::vector<Case> cases{
        {"draw", [](const ShapeDef& s) { renderDrawable(s, 200, 200); }},
        {"hit", [](const ShapeDef& s) { EXPECT_TRUE(s.hitTest(QPointF(2000, 2000), {})); }},
        {"clip", [](const ShapeDef& s) { EXPECT_TRUE(s.clipPath({}).contains(QPointF(2000, 2000))); }},
    };
    MemoryBudget reference{1u << 30};
    const auto fresh = parse(body, reference);
    ASSERT_TRUE(fresh);
    const QImage expected = renderDrawable(*fresh, 200, 200);
    EXPECT_EQ(expected.pixel(100, 100), qRgb(255, 0, 0));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBudget budget{1u << 30};
        const auto shape = parse(body, budget);
        ASSERT_TRUE(shape);
        EXPECT_FALSE(shape->isBuilt());
        EXPECT_EQ(shape->bounds(), QRectF(0, 0, 4000, 4000)); // the header's, without building
        EXPECT_FALSE(shape->isBuilt());
        const std::size_t loaded = budget.used();
        c.use(*shape);
        ASSERT_TRUE(shape->isBuilt());
        const auto built = shape->built();
        EXPECT_EQ(budget.used(), loaded + built->heldBytes());
        // Later users share the paths built first; the picture is the one of a fresh definition.
        EXPECT_EQ(renderDrawable(*shape, 200, 200), expected);
        EXPECT_EQ(shape->built(), built);
        EXPECT_EQ(budget.used(), loaded + built->heldBytes());
    }
    // A definition that goes gives its records and paths back with it.
    MemoryBudget budget{1u << 30};
    {
        const auto shape = parse(body, budget);
        ASSERT_TRUE(shape);
        renderDrawable(*shape, 200, 200);
        ASSERT_TRUE(shape->isBuilt());
    }
    EXPECT_EQ(budget.used(), 0u);
}

TEST(ShapeBuilding, ThreadsDrawingAFreshShapeBuildItOnce)
{
    const ByteList body = ringBody(200);
    MemoryBudget referenceBudget{1u << 30};
    const auto reference = parse(body, referenceBudget);
    ASSERT_TRUE(reference);
    const QImage expected = renderDrawable(*reference, 200, 200);

    for (int round = 0; round < 4; ++round) {
        MemoryBudget budget{1u << 30};
        const auto shape = parse(body, budget);
        ASSERT_TRUE(shape);
        const std::size_t loaded = budget.used();
        constexpr int Threads = 8;
        std::vector<QImage> images(Threads);
        std::vector<std::shared_ptr<const BuiltShape>> seen(Threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                images[t] = renderDrawable(*shape, 200, 200);
                seen[t] = shape->built();
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < Threads; ++t) {
            EXPECT_EQ(images[t], expected) << t;
            EXPECT_EQ(seen[t], seen[0]) << t;
        }
        EXPECT_EQ(budget.used(), loaded + seen[0]->heldBytes());
    }
}

TEST(ShapeBuilding, BudgetShortOfRoomTakesBackTheLeastRecentlyUsed)
{
    const ByteList body = ringBody(60);
    const std::size_t paths = builtBytes(body);
    ASSERT_GT(paths, 0u);

    // Room for two shapes' records and one and a half shapes' paths.
    MemoryBudget probe{1u << 30};
    std::vector<std::shared_ptr<const ShapeDef>> probes{parse(body, probe), parse(body, probe)};
    MemoryBudget budget{probe.used() + paths + paths / 2};
    const auto first = parse(body, budget);
    const auto second = parse(body, budget);
    ASSERT_TRUE(first && second);
    const QImage expected = renderDrawable(*first, 200, 200);
    EXPECT_TRUE(first->isBuilt());

    EXPECT_EQ(renderDrawable(*second, 200, 200), expected);
    EXPECT_TRUE(second->isBuilt());
    EXPECT_FALSE(first->isBuilt()); // given back to make room
    EXPECT_LE(budget.used(), budget.limit());

    EXPECT_EQ(renderDrawable(*first, 200, 200), expected); // built again, the same
    EXPECT_TRUE(first->isBuilt());
    EXPECT_FALSE(second->isBuilt());
}

TEST(ShapeBuilding, PathsBeyondTheWholeBudgetAreNotDrawn)
{
    const ByteList body = ringBody(60);
    MemoryBudget probe{1u << 30};
    const auto measured = parse(body, probe);
    ASSERT_TRUE(measured);
    MemoryBudget budget{probe.used() + 16};
    const auto shape = parse(body, budget);
    ASSERT_TRUE(shape); // the records fit
    const std::size_t loaded = budget.used();
    const QImage image = renderDrawable(*shape, 200, 200);
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
    EXPECT_FALSE(shape->isBuilt());
    EXPECT_FALSE(shape->hitTest(QPointF(2000, 2000), {}));
    EXPECT_EQ(budget.used(), loaded);
}

TEST(ShapeBuilding, PathsNotDrawnForAWhileGoFirstPastTheCap)
{
    const ByteList body = ringBody(60);
    const std::size_t paths = builtBytes(body);
    ASSERT_GT(paths, 0u);
    // Held paths past two and a half shapes' worth are given back.
    MemoryBudget budget{1u << 30, paths * 2 + paths / 2};
    const auto a = parse(body, budget);
    const auto b = parse(body, budget);
    const auto c = parse(body, budget);
    ASSERT_TRUE(a && b && c);
    const QImage expected = renderDrawable(*a, 200, 200);
    renderDrawable(*b, 200, 200);
    EXPECT_EQ(renderDrawable(*a, 200, 200), expected); // a drawn again after b was built
    renderDrawable(*c, 200, 200);
    EXPECT_TRUE(a->isBuilt());
    EXPECT_FALSE(b->isBuilt());
    EXPECT_TRUE(c->isBuilt());
}

// Every instance of a definition draws with the one set of paths: a stage of many placements of
// one shape and of a sprite holding it builds it once, and a shape never drawn builds nothing.
TEST(ShapeBuilding, InstancesShareTheDefinitionsPaths)
{
    namespace sw = velumo::swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 200), 12);
    velumo::test::defineBox(swf, 1, {255, 0, 0}, 0, 0, 10, 10);
    velumo::test::defineBox(swf, 2, {0, 0, 255}, 0, 0, 10, 10); // defined, never placed
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 1});
    sprite.showFrame();
    swf.defineSprite(3, sprite);
    for (int k = 0; k < 20; ++k) {
        swf.placeObject2({.depth = std::uint16_t(k + 1),
            .characterId = std::uint16_t(k % 2 == 0 ? 1 : 3),
            .matrix = sw::Matrix::translate((k % 5) * 800, (k / 5) * 800)});
    }
    swf.showFrame();
    const auto movie = velumo::test::loadMovie(swf);
    ASSERT_TRUE(movie);
    const auto* placed = dynamic_cast<const ShapeDef*>(movie->dictionary().character(1));
    const auto* unplaced = dynamic_cast<const ShapeDef*>(movie->dictionary().character(2));
    ASSERT_TRUE(placed && unplaced);
    EXPECT_FALSE(placed->isBuilt());

    velumo::engine::Player player(movie);
    const std::size_t before = movie->budget().used();
    const QImage image = velumo::test::renderStage(player);
    ASSERT_TRUE(placed->isBuilt());
    EXPECT_FALSE(unplaced->isBuilt());
    EXPECT_EQ(movie->budget().used() - before, placed->built()->heldBytes());
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(image.pixel((k % 5) * 40 + 5, (k / 5) * 40 + 5), qRgb(255, 0, 0)) << k;
}
