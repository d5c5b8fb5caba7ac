// What a clip tells scripts about its movie: its size as the header gives it, and its version.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;

TEST(MovieInfo, BytesAreTheHeaderLengthAndTheVersionIsTheMovies)
{
    // trace(this.getBytesLoaded()); trace(this.getBytesTotal()); trace(this.getSWFVersion())
    for (int version : {6, 9}) {
        for (bool compressed : {false, true}) {
            sw::SwfWriter writer(std::uint8_t(version), sw::Rect::pixels(20, 20), 12);
            writer.setCompressed(compressed);
            sw::ActionAssembler script;
            for (const char* method : {"getBytesLoaded", "getBytesTotal", "getSWFVersion"}) {
                callMethod(script, "this", method, {});
                script.op(sw::Op::Trace);
            }
            writer.doAction(script.bytes());
            writer.showFrame();
            sw::SwfWriter plain = writer;
            plain.setCompressed(false);
            const std::string size = std::to_string(plain.finish().size());
            ScriptedPlayer player(writer);
            EXPECT_EQ(player.take(), (std::vector<std::string>{size, size, std::to_string(version)}))
                << version << " " << compressed;
        }
    }
}
