// Tag reader, movie loading, timelines and drawing on hostile bytes: load a movie, run a few
// frames (and a backward jump) with backends that touch what they are handed, and draw it
// small. The sound tag readers also get the input as a tag body of their own.
#include "engine/audio/SoundTags.h"
#include "engine/core/Player.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Headless.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace velumo::engine;

// Reads every byte it is handed, so the sanitizers see a bad span.
class TouchingSink : public AudioSink {
public:
    void startSound(std::uint16_t, const SoundData& sound, const SoundInfo& info) override
    {
        touch(sound.data);
        m_sum += info.envelope.size();
    }
    void streamStart(std::uint64_t, const SoundStreamInfo& info, int frame) override
    {
        m_sum += info.samplesPerBlock + unsigned(frame);
    }
    void streamBlock(std::uint64_t, int, velumo::Bytes block) override { touch(block); }
    unsigned m_sum = 0;

private:
    void touch(velumo::Bytes bytes)
    {
        for (std::uint8_t b : bytes)
            m_sum += b;
    }
};

class CountingScripts : public ScriptHost {
public:
    void run(Player&, const ScriptEntry& entry) override
    {
        for (std::uint8_t b : entry.actions)
            m_sum += b;
    }
    unsigned m_sum = 0;
};

void readSoundTags(velumo::Bytes body)
{
    (void)parseDefineSound(velumo::ByteReader(body));
    (void)parseStartSound(velumo::ByteReader(body));
    (void)parseStartSound2(velumo::ByteReader(body));
    (void)parseSoundStreamHead(velumo::ByteReader(body));
    (void)parseSoundStreamBlock(velumo::ByteReader(body));
    (void)parseDefineButtonSound(velumo::ByteReader(body));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static std::unique_ptr<QGuiApplication> app = velumo::engine::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readSoundTags(velumo::Bytes(data, size));
    // The memory budget, movie size and bitmap sizes of the player itself, so that a movie that
    // would take the player past its memory is found here; only the work per step is smaller,
    // to keep each run short.
    Limits limits;
    limits.maxDisplayObjects = 4000;
    limits.maxWorkPerStep = 20000;
    limits.maxWorkPerJump = 200000;
    auto movie = Movie::load(velumo::Bytes(data, size), limits);
    if (!movie)
        return 0;
    TouchingSink sink;
    CountingScripts scripts;
    Player player(*movie, {&scripts, &sink});
    RenderOptions options;
    options.quality = Quality::Low;
    (void)StageRenderer::renderImage(player, QSize(32, 24), options);
    for (int i = 0; i < 3; ++i)
        player.tick();
    player.mouseMove(QPointF(100, 100));
    player.mouseDown();
    player.mouseUp();
    player.gotoFrame(1);
    player.gotoFrame(0);
    (void)StageRenderer::renderImage(player, QSize(32, 24), options);
    return 0;
}
