// Drawing only what changed when scripts change the stage: a text field moved, resized and
// given new text, and a clip drawn into with the drawing methods, frame by frame, give the
// pictures drawn whole.
#include "engine/core/FrameRenderer.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Viewport.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace velumo::test {
namespace {

using sw::Op;

void setMember(sw::ActionAssembler& a, const std::string& target, const std::string& name, const sw::PushItem& value)
{
    a.push({target}).op(Op::GetVariable).push({name}).push({value}).op(Op::SetMember);
}

TEST(FrameRendererScripts, TextFieldsAndDrawingsChangedByScriptsDrawAsWholeFrames)
{
    constexpr int Frames = 5;
    sw::SwfWriter writer(8, sw::Rect::pixels(320, 240), 12);
    writer.setBackgroundColor({250, 250, 240});
    for (int f = 0; f < Frames; ++f) {
        sw::ActionAssembler a;
        if (f == 0) {
            callMethodAndPop(a, "this", "createTextField", {"t", 1.0, 20.0, 20.0, 80.0, 24.0});
            setMember(a, "t", "border", true);
            setMember(a, "t", "background", true);
            callMethodAndPop(a, "this", "createEmptyMovieClip", {"d", 2.0});
        }
        // The field moves, grows past its first box and shows new text; the clip gets one
        // more triangle and fades.
        setMember(a, "t", "_x", 20.0 + 37 * f);
        setMember(a, "t", "_width", 80.0 + 30 * f);
        setMember(a, "t", "text", "frame " + std::to_string(f) + std::string(std::size_t(f), 'W'));
        const double x = 40.0 + 45 * f;
        callMethodAndPop(a, "d", "beginFill", {double(0x2040c0 + 0x200000 * f), 80.0});
        callMethodAndPop(a, "d", "moveTo", {x, 120.0});
        callMethodAndPop(a, "d", "lineTo", {x + 60, 140.0});
        callMethodAndPop(a, "d", "lineTo", {x + 10, 200.0});
        callMethodAndPop(a, "d", "endFill", {});
        setMember(a, "d", "_alpha", 100.0 - 12 * f);
        writer.doAction(a.bytes());
        writer.showFrame();
    }
    ScriptedPlayer movie(writer);
    engine::Player& player = movie.player();
    const QSize output(640, 480);
    const engine::Viewport viewport(player.movie().frameSize(), output);
    const engine::RenderOptions options;
    engine::FrameRenderer regions;
    regions.setThreads(1);
    engine::FrameRenderer bands;
    bands.setThreads(3);
    QImage previous;
    bool partly = false; // some frame was drawn by regions, not whole
    for (int frame = 0; frame < Frames; ++frame) {
        SCOPED_TRACE(frame);
        const QImage whole = engine::StageRenderer::renderImage(player, viewport, options);
        if (frame > 0) {
            EXPECT_NE(whole, previous) << "the scripts do not change the picture";
        }
        previous = whole;
        for (engine::FrameRenderer* renderer : {&regions, &bands}) {
            const auto areas = renderer->update(player, output, viewport.stageToOutput(), options);
            if (!areas.empty() && areas.front() != QRect(QPoint(0, 0), output))
                partly = true;
            ASSERT_EQ(renderer->image(), whole) << (renderer == &regions ? "regions" : "bands");
        }
        movie.run(1);
    }
    EXPECT_TRUE(partly) << "every frame was drawn whole";
}

} // namespace
} // namespace velumo::test
