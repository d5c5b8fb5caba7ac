// Bitmaps scripts make: their pixels in the movie's budget, shown on clips (attachBitmap,
// beginBitmapFill), painted into (BitmapData.draw), and lines painted with gradients.
#include "engine/bitmap/ScriptBitmap.h"
#include "engine/core/StageRenderer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velumo;
using namespace velumo::test;
using sw::Op;

namespace {

using Lines = std::vector<std::string>;

// name = new flash.<package>.<type>(args...)
void construct(sw::ActionAssembler& a, const std::string& name, const std::string& package, const std::string& type,
    const std::vector<sw::PushItem>& args)
{
    a.push({name});
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        a.push({*it});
    a.push({double(args.size()), "flash." + package}).op(Op::GetVariable);
    a.push({type}).op(Op::NewMethod).op(Op::SetVariable);
}

// trace(target.getPixel32(x, y) >>> 0) for each point, as unsigned ARGB.
void tracePixels(sw::ActionAssembler& a, const std::string& target, const std::vector<std::pair<int, int>>& points)
{
    for (const auto& [x, y] : points) {
        callMethod(a, target, "getPixel32", {double(x), double(y)});
        a.push({0.0}).op(Op::BitURShift).op(Op::Trace);
    }
}

std::string argb(std::uint32_t value)
{
    return std::to_string(value);
}

} // namespace

TEST(ScriptBitmap, PixelsAreHeldInTheBudgetAndRefusedBeyondIt)
{
    engine::MemoryBudget budget(1000);
    auto first = engine::ScriptBitmap::create(10, 10, true, 0, &budget);
    ASSERT_TRUE(first);
    EXPECT_EQ(budget.used(), 400u);
    // 2 x 2 more rows than fit: refused whole, nothing held for it.
    EXPECT_FALSE(engine::ScriptBitmap::create(10, 16, true, 0, &budget));
    EXPECT_EQ(budget.used(), 400u);
    EXPECT_FALSE(engine::ScriptBitmap::create(0, 5, true, 0, &budget));
    first->dispose();
    EXPECT_EQ(budget.used(), 0u);
    EXPECT_EQ(first->image(), nullptr);
    auto second = engine::ScriptBitmap::create(10, 16, true, 0xff00ff00u, &budget);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->raw(9, 15), 0xff00ff00u);
    second.reset();
    EXPECT_EQ(budget.used(), 0u);
}

TEST(ScriptBitmap, ABitmapTheBudgetRefusesFailsItsConstruction)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::ActionAssembler a;
    construct(a, "small", "display", "BitmapData", {20.0, 20.0});
    a.push({"small"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    // 2880 x 2880 pixels a bitmap, 33 MB each: the 20th passes the movie's 640 MB.
    a.push({"i", 0.0}).op(Op::SetVariable);
    a.label("loop");
    construct(a, "big", "display", "BitmapData", {2880.0, 2880.0});
    a.push({"keep", "i"}).op(Op::GetVariable).op(Op::StringAdd).push({"big"}).op(Op::GetVariable).op(Op::SetVariable);
    a.push({"i", "i"}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    a.push({"i"}).op(Op::GetVariable).push({24.0}).op(Op::Less2).ifTrue("loop");
    a.push({"keep0"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    a.push({"keep23"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"object", "object", "undefined"}));
}

TEST(ScriptBitmap, AnAttachedBitmapShowsItsPixelsAsTheyChange)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(40, 40), 12);
    sw::ActionAssembler a;
    construct(a, "bmp", "display", "BitmapData", {10.0, 10.0, false, double(0xff0000)});
    a.push({1.0, "bmp"}).op(Op::GetVariable).push({2.0, "this"}).op(Op::GetVariable);
    a.push({"attachBitmap"}).op(Op::CallMethod).op(Op::Pop);
    writer.doAction(a.bytes());
    writer.showFrame();
    sw::ActionAssembler b;
    construct(b, "area", "geom", "Rectangle", {5.0, 0.0, 5.0, 10.0});
    b.push({double(0x0000ff), "area"}).op(Op::GetVariable).push({2.0, "bmp"}).op(Op::GetVariable);
    b.push({"fillRect"}).op(Op::CallMethod).op(Op::Pop);
    writer.doAction(b.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    EXPECT_EQ(pixel(movie.player(), 0, 0), 0xff0000u);
    EXPECT_EQ(pixel(movie.player(), 9, 9), 0xff0000u);
    EXPECT_EQ(pixel(movie.player(), 10, 5), 0xffffffu);
    EXPECT_EQ(pixel(movie.player(), 5, 10), 0xffffffu);
    movie.run(1);
    EXPECT_EQ(pixel(movie.player(), 4, 5), 0xff0000u);
    EXPECT_EQ(pixel(movie.player(), 5, 5), 0x0000ffu);
    EXPECT_EQ(pixel(movie.player(), 9, 9), 0x0000ffu);
}

TEST(ScriptBitmap, DrawPaintsAClipThroughItsMatrixAndClipRectangle)
{
    // A clip holding a 10 x 10 green box at (0, 0), placed at (30, 30) (its own placement is
    // not drawn), painted into a blue 40 x 40 bitmap.
    struct Case {
        const char* name;
        std::vector<sw::PushItem> matrix; // a, b, c, d, tx, ty; empty: none
        std::vector<sw::PushItem> clip; // x, y, width, height; empty: none
        std::vector<std::pair<int, int>> points;
        Lines expected;
    };
    const std::string green = argb(0xff00ff00u), blue = argb(0xff0000ffu);
    const std::vector<Case> cases = {
        {"no matrix", {}, {}, {{0, 0}, {9, 9}, {10, 10}, {30, 30}}, {green, green, blue, blue}},
        {"moved", {1.0, 0.0, 0.0, 1.0, 20.0, 5.0}, {}, {{19, 5}, {20, 5}, {29, 14}, {30, 14}},
            {blue, green, green, blue}},
        {"scaled", {2.0, 0.0, 0.0, 3.0, 0.0, 0.0}, {}, {{19, 29}, {20, 29}, {19, 30}}, {green, blue, blue}},
        {"cut", {}, {5.0, 5.0, 20.0, 20.0}, {{4, 4}, {5, 5}, {9, 9}}, {blue, green, green}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        defineBox(writer, 1, sw::Rgba{0, 255, 0, 255}, 0, 0, 10, 10);
        sw::SpriteWriter sprite;
        sw::PlaceObject box;
        box.characterId = 1;
        box.depth = 1;
        sprite.placeObject2(box);
        sprite.showFrame();
        writer.defineSprite(2, sprite);
        sw::PlaceObject place;
        place.characterId = 2;
        place.depth = 1;
        place.name = "clip";
        place.matrix = sw::Matrix::translate(600, 600);
        writer.placeObject2(place);
        sw::ActionAssembler a;
        construct(a, "bmp", "display", "BitmapData", {40.0, 40.0, false, double(0x0000ff)});
        // The arguments: variables by name, "" for null.
        std::vector<std::string> args{"clip", c.matrix.empty() ? "" : "m", "", ""};
        if (!c.matrix.empty())
            construct(a, "m", "geom", "Matrix", c.matrix);
        if (!c.clip.empty()) {
            construct(a, "r", "geom", "Rectangle", c.clip);
            args.push_back("r");
        }
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->empty())
                a.push({sw::Null{}});
            else
                a.push({*it}).op(Op::GetVariable);
        }
        a.push({double(args.size()), "bmp"}).op(Op::GetVariable).push({"draw"}).op(Op::CallMethod).op(Op::Pop);
        tracePixels(a, "bmp", c.points);
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), c.expected);
    }
}

TEST(ScriptBitmap, DrawOfABitmapTintsAndBlends)
{
    struct Case {
        const char* name;
        std::vector<sw::PushItem> colorTransform; // empty: none
        sw::PushItem blendMode;
        std::string expected;
    };
    // A (0x80, 0x40, 0x20) source over a (0x40, 0x40, 0x40) target.
    const std::vector<Case> cases = {
        {"plain", {}, sw::Null{}, argb(0xff804020u)},
        {"tinted", {0.5, 1.0, 2.0, 1.0, 0.0, 16.0, 0.0, 0.0}, sw::Null{}, argb(0xff405040u)},
        {"add by name", {}, "add", argb(0xffc08060u)},
        {"subtract by number", {}, 9.0, argb(0xff000020u)},
        {"darken", {}, "darken", argb(0xff404020u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        sw::ActionAssembler a;
        construct(a, "src", "display", "BitmapData", {4.0, 4.0, false, double(0x804020)});
        construct(a, "dst", "display", "BitmapData", {4.0, 4.0, false, double(0x404040)});
        a.push({c.blendMode});
        if (!c.colorTransform.empty()) {
            construct(a, "ct", "geom", "ColorTransform", c.colorTransform);
            a.push({"ct"}).op(Op::GetVariable);
        } else {
            a.push({sw::Null{}});
        }
        a.push({sw::Null{}, "src"}).op(Op::GetVariable);
        a.push({4.0, "dst"}).op(Op::GetVariable).push({"draw"}).op(Op::CallMethod).op(Op::Pop);
        tracePixels(a, "dst", {{2, 2}});
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), Lines{c.expected});
    }
}

TEST(ScriptBitmap, FiltersSetByAScriptDrawOnTheClipAndReadBackAsCopies)
{
    // A 20 x 20 red box in a clip at (40, 40); a script gives it a blue glow, then reads the
    // filters back: copies, so a change to one read does not reach the clip.
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineBox(writer, 1, sw::Rgba{255, 0, 0, 255}, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    sw::PlaceObject box;
    box.characterId = 1;
    sprite.placeObject2(box);
    sprite.showFrame();
    writer.defineSprite(2, sprite);
    sw::PlaceObject place;
    place.characterId = 2;
    place.name = "clip";
    place.matrix = sw::Matrix::translate(800, 800);
    writer.placeObject2(place);
    sw::ActionAssembler a;
    // glow = new flash.filters.GlowFilter(0x0000ff, 1, 8, 8, 4); clip.filters = [glow, 5];
    construct(a, "glow", "filters", "GlowFilter", {double(0x0000ff), 1.0, 8.0, 8.0, 4.0});
    a.push({"clip"}).op(Op::GetVariable).push({"filters", 5.0, "glow"}).op(Op::GetVariable);
    a.push({2.0}).op(Op::InitArray).op(Op::SetMember);
    a.push({"clip.filters"}).op(Op::GetVariable).push({"length"}).op(Op::GetMember).op(Op::Trace);
    a.push({"read", "clip.filters"}).op(Op::GetVariable).push({0.0}).op(Op::GetMember).op(Op::SetVariable);
    a.push({"read"}).op(Op::GetVariable).push({"blurX", 1.0}).op(Op::SetMember);
    a.push({"clip.filters"}).op(Op::GetVariable).push({0.0}).op(Op::GetMember).push({"blurX"}).op(Op::GetMember);
    a.op(Op::Trace);
    a.push({"read"}).op(Op::GetVariable).push({"glow"}).op(Op::GetVariable).op(Op::Equals2).op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"1", "8", "false"}));
    // The glow reaches past the box's edge; the box itself stays red.
    const QRgb outside = pixel(movie.player(), 37, 50);
    EXPECT_GT(qBlue(outside), 100);
    EXPECT_LT(qRed(outside), 100);
    EXPECT_EQ(pixel(movie.player(), 50, 50), 0xff0000u);
    EXPECT_EQ(pixel(movie.player(), 10, 50), 0xffffffu);
}

TEST(ScriptBitmap, CacheAsBitmapReadsAsSetAndDrawsOnWholePixels)
{
    // A 10 x 10 box in a clip at x = 10.6: cached, its edge lands on pixel 11.
    sw::SwfWriter writer(8, sw::Rect::pixels(40, 20), 12);
    defineBox(writer, 1, sw::Rgba{255, 0, 0, 255}, 0, 0, 10, 10);
    sw::SpriteWriter sprite;
    sw::PlaceObject box;
    box.characterId = 1;
    sprite.placeObject2(box);
    sprite.showFrame();
    writer.defineSprite(2, sprite);
    sw::PlaceObject place;
    place.characterId = 2;
    place.name = "clip";
    place.matrix = sw::Matrix::translate(212, 0);
    writer.placeObject2(place);
    sw::ActionAssembler a;
    a.traceVariable("clip.cacheAsBitmap").setVariable("clip.cacheAsBitmap", 1.0).traceVariable("clip.cacheAsBitmap");
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"false", "true"}));
    engine::RenderOptions options;
    options.quality = engine::Quality::High;
    const QImage cached = engine::StageRenderer::renderImage(movie.player(), QSize(40, 20), options);
    EXPECT_EQ(cached.pixel(10, 5) & 0xffffff, 0xffffffu);
    EXPECT_EQ(cached.pixel(11, 5) & 0xffffff, 0xff0000u);
    EXPECT_EQ(cached.pixel(20, 5) & 0xffffff, 0xff0000u);
    EXPECT_EQ(cached.pixel(21, 5) & 0xffffff, 0xffffffu);
}

TEST(ScriptBitmap, PaletteMapAndApplyFilterRewriteARectangle)
{
    // A 3 x 1 bitmap of 0xff102030; the middle pixel is rewritten in place.
    struct Case {
        const char* name;
        std::function<void(sw::ActionAssembler&)> call; // leaves the call's result on the stack
        Lines expected; // the three pixels
    };
    const std::string same = argb(0xff102030u);
    auto sourceArgs = [](sw::ActionAssembler& a) {
        a.push({"pt"}).op(Op::GetVariable).push({"rect"}).op(Op::GetVariable).push({"bmp"}).op(Op::GetVariable);
    };
    const std::vector<Case> cases = {
        {"red moved to green, others kept",
            [&](sw::ActionAssembler& a) {
                // reds = []; for (i = 0; i < 256; i++) reds[i] = i * 256;
                a.push({"reds", 0.0}).op(Op::InitArray).op(Op::SetVariable).push({"i", 0.0}).op(Op::SetVariable);
                a.label("fill").push({"reds"}).op(Op::GetVariable).push({"i"}).op(Op::GetVariable);
                a.push({"i"}).op(Op::GetVariable).push({256.0}).op(Op::Multiply).op(Op::SetMember);
                a.push({"i", "i"}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
                a.push({"i"}).op(Op::GetVariable).push({256.0}).op(Op::Less2).ifTrue("fill");
                a.push({sw::Null{}, sw::Null{}, sw::Null{}, "reds"}).op(Op::GetVariable);
                sourceArgs(a);
                a.push({7.0, "bmp"}).op(Op::GetVariable).push({"paletteMap"}).op(Op::CallMethod);
            },
            {same, argb(0xff003030u), same}},
        {"red and blue swapped by a colour matrix",
            [&](sw::ActionAssembler& a) {
                a.push({"f"});
                // Rows: red from blue, green kept, blue from red, alpha kept; pushed last first.
                const std::vector<double> matrix{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
                for (auto it = matrix.rbegin(); it != matrix.rend(); ++it)
                    a.push({*it});
                a.push({20.0}).op(Op::InitArray).push({1.0, "flash.filters"}).op(Op::GetVariable);
                a.push({"ColorMatrixFilter"}).op(Op::NewMethod).op(Op::SetVariable);
                a.push({"f"}).op(Op::GetVariable);
                sourceArgs(a);
                a.push({4.0, "bmp"}).op(Op::GetVariable).push({"applyFilter"}).op(Op::CallMethod);
            },
            {same, argb(0xff302010u), same}},
        {"a filter argument that is not one",
            [&](sw::ActionAssembler& a) {
                a.push({5.0});
                sourceArgs(a);
                a.push({4.0, "bmp"}).op(Op::GetVariable).push({"applyFilter"}).op(Op::CallMethod);
            },
            {same, same, same}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        sw::ActionAssembler a;
        construct(a, "bmp", "display", "BitmapData", {3.0, 1.0, false, double(0x102030)});
        construct(a, "rect", "geom", "Rectangle", {1.0, 0.0, 1.0, 1.0});
        construct(a, "pt", "geom", "Point", {1.0, 0.0});
        c.call(a);
        a.op(Op::Pop);
        tracePixels(a, "bmp", {{0, 0}, {1, 0}, {2, 0}});
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), c.expected);
    }
}

TEST(ScriptBitmap, LoadBitmapCopiesAnExportedBitmap)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    writer.defineBitsLossless(1, 2, 1, {{255, 0, 0}, {0, 0, 255}}, 2);
    writer.exportAssets({{1, "pic"}});
    sw::ActionAssembler a;
    a.push({"loaded", "PIC", 1.0, "flash.display.BitmapData"}).op(Op::GetVariable);
    a.push({"loadBitmap"}).op(Op::CallMethod).op(Op::SetVariable);
    a.traceVariable("loaded.width");
    tracePixels(a, "loaded", {{0, 0}, {1, 0}});
    a.push({"missing", 1.0, "flash.display.BitmapData"}).op(Op::GetVariable);
    a.push({"loadBitmap"}).op(Op::CallMethod).op(Op::TypeOf).op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"2", argb(0xffff0000u), argb(0xff0000ffu), "undefined"}));
}

namespace {

// this.createEmptyMovieClip("mc", 1) and a method call on it with `args` pushed as given.
void callOnClip(sw::ActionAssembler& a, const std::string& method, const std::function<void()>& pushArgs, int count)
{
    pushArgs();
    a.push({double(count), "mc"}).op(Op::GetVariable).push({method}).op(Op::CallMethod).op(Op::Pop);
}

} // namespace

TEST(ScriptBitmap, LineGradientStylePaintsTheLineOrIsRefusedWhole)
{
    // A 6-pixel black line across y = 10; a red-to-red gradient paints it red unless refused.
    struct Case {
        const char* name;
        std::function<void(sw::ActionAssembler&)> pushArgs; // everything from the last argument
        int count;
        QRgb expected;
    };
    auto arrays = [](sw::ActionAssembler& a, double lastRatio) {
        a.push({lastRatio, 0.0, 2.0}).op(Op::InitArray); // ratios
        a.push({100.0, 100.0, 2.0}).op(Op::InitArray); // alphas
        a.push({double(0xff0000), double(0xff0000), 2.0}).op(Op::InitArray); // colours
    };
    auto box = [](sw::ActionAssembler& a) {
        a.push({"matrixType", "box", "x", 0.0, "y", 0.0, "w", 100.0, "h", 20.0, "r", 0.0, 6.0}).op(Op::InitObject);
    };
    const std::vector<Case> cases = {
        {"with a matrix",
            [&](sw::ActionAssembler& a) {
                box(a);
                arrays(a, 255.0);
                a.push({"linear"});
            },
            5, 0xff0000u},
        {"no matrix",
            [&](sw::ActionAssembler& a) {
                arrays(a, 255.0);
                a.push({"linear"});
            },
            4, 0x000000u},
        {"a ratio past 255",
            [&](sw::ActionAssembler& a) {
                box(a);
                arrays(a, 256.0);
                a.push({"linear"});
            },
            5, 0x000000u},
        {"a type in capitals",
            [&](sw::ActionAssembler& a) {
                box(a);
                arrays(a, 255.0);
                a.push({"LINEAR"});
            },
            5, 0x000000u},
        {"one argument too many",
            [&](sw::ActionAssembler& a) {
                a.push({"extra", 0.0, "RGB", "pad"});
                box(a);
                arrays(a, 255.0);
                a.push({"linear"});
            },
            9, 0x000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 20), 12);
        sw::ActionAssembler a;
        callMethodAndPop(a, "this", "createEmptyMovieClip", {"mc", 1.0});
        callMethodAndPop(a, "mc", "lineStyle", {6.0, 0.0, 100.0});
        callOnClip(
            a, "lineGradientStyle", [&] { c.pushArgs(a); }, c.count);
        callMethodAndPop(a, "mc", "moveTo", {10.0, 10.0});
        callMethodAndPop(a, "mc", "lineTo", {90.0, 10.0});
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(pixel(movie.player(), 50, 10), c.expected);
    }
}

TEST(ScriptBitmap, BeginBitmapFillRepeatsOrSpreadsTheEdges)
{
    // A 2 x 1 bitmap (red, blue) scaled 2 fills a 12 x 4 rectangle: repeated, or with its edge
    // pixels spread past it.
    struct Case {
        bool repeat;
        std::vector<QRgb> expected; // at x = 1, 3, 5, 7, 9
    };
    const std::vector<Case> cases = {
        {true, {0xff0000u, 0x0000ffu, 0xff0000u, 0x0000ffu, 0xff0000u}},
        {false, {0xff0000u, 0x0000ffu, 0x0000ffu, 0x0000ffu, 0x0000ffu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        sw::SwfWriter writer(8, sw::Rect::pixels(20, 8), 12);
        sw::ActionAssembler a;
        construct(a, "bmp", "display", "BitmapData", {2.0, 1.0, false, double(0xff0000)});
        callMethodAndPop(a, "bmp", "setPixel", {1.0, 0.0, double(0x0000ff)});
        construct(a, "m", "geom", "Matrix", {2.0, 0.0, 0.0, 2.0, 0.0, 0.0});
        callMethodAndPop(a, "this", "createEmptyMovieClip", {"mc", 1.0});
        callOnClip(
            a, "beginBitmapFill",
            [&] {
                a.push({false, c.repeat, "m"}).op(Op::GetVariable).push({"bmp"}).op(Op::GetVariable);
            },
            4);
        callMethodAndPop(a, "mc", "moveTo", {0.0, 0.0});
        callMethodAndPop(a, "mc", "lineTo", {12.0, 0.0});
        callMethodAndPop(a, "mc", "lineTo", {12.0, 4.0});
        callMethodAndPop(a, "mc", "lineTo", {0.0, 4.0});
        callMethodAndPop(a, "mc", "endFill", {});
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        std::vector<QRgb> got;
        for (int x : {1, 3, 5, 7, 9})
            got.push_back(pixel(movie.player(), x, 1));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(pixel(movie.player(), 14, 1), 0xffffffu);
    }
}

TEST(ScriptBitmap, CopyPixelsThroughAnAlphaBitmapAndIntoAnOpaqueOne)
{
    // One pixel of `src` copied onto one of `dst` (0xaabbccdd, transparent unless said).
    struct Case {
        const char* name;
        bool srcTransparent;
        double srcFill;
        bool dstTransparent;
        bool withAlpha; // through a bitmap of alpha 0x12, with an alphaPoint
        bool merge;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"alpha bitmap, replaced", false, double(0x345678), true, true, false, argb(0x112d5a78u)},
        {"alpha bitmap, merged", false, double(0x345678), true, true, true, argb(0xafadc0d3u)},
        {"translucent into opaque", true, double(0x12345678), false, false, false, argb(0xffb1c3d5u)},
        {"opaque into transparent", false, double(0x345678), true, false, false, argb(0xff345678u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        sw::ActionAssembler a;
        construct(a, "src", "display", "BitmapData", {1.0, 1.0, c.srcTransparent, c.srcFill});
        construct(a, "dst", "display", "BitmapData", {1.0, 1.0, c.dstTransparent, double(0xaabbccddu)});
        construct(a, "mask", "display", "BitmapData", {1.0, 1.0, true, double(0x12000000)});
        construct(a, "rect", "geom", "Rectangle", {0.0, 0.0, 1.0, 1.0});
        construct(a, "pt", "geom", "Point", {0.0, 0.0});
        int count = 3;
        if (c.withAlpha) {
            a.push({c.merge, "pt"}).op(Op::GetVariable).push({"mask"}).op(Op::GetVariable);
            count = 6;
        }
        a.push({"pt"}).op(Op::GetVariable).push({"rect"}).op(Op::GetVariable).push({"src"}).op(Op::GetVariable);
        a.push({double(count), "dst"}).op(Op::GetVariable).push({"copyPixels"}).op(Op::CallMethod).op(Op::Pop);
        tracePixels(a, "dst", {{0, 0}});
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), Lines{c.expected});
    }
}
