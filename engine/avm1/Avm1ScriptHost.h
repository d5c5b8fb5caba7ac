#pragma once

#include "engine/avm1/ButtonRegistry.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PlayerSounds.h"
#include "engine/avm1/ScriptTimeline.h"
#include "engine/avm1/SpriteTimeline.h"
#include "engine/avm1/TextFieldRegistry.h"
#include "engine/core/ScriptHost.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace velumo::engine {
class SpriteInstance;
}

namespace velumo::engine::avm1 {

// The interpreter as the player's script host: it runs the queued frame, init, button and clip
// event actions on the player's timelines, and answers the interpreter's questions about the
// display side from the player.
class Avm1ScriptHost final : public ScriptHost, private DisplayHost {
public:
    using TraceSink = std::function<void(std::string_view line)>;

    explicit Avm1ScriptHost(std::uint8_t swfVersion, ScriptLimits limits = {});
    ~Avm1ScriptHost() override;

    void run(Player& player, const ScriptEntry& entry) override;
    QString callFunction(Player& player, const QString& request) override;
    void hostSetVariable(Player& player, SpriteInstance& timeline, const QString& name, const QString& text) override;
    bool answersHostVariables() const override { return true; }
    std::optional<QString> hostGetVariable(Player& player, const QString& path) override;
    bool hostSetVariablePath(Player& player, const QString& path, const QString& text) override;
    bool wantsEventMethods() const override { return true; }
    bool hasUnloadMethod(const SpriteInstance& sprite) override;
    std::optional<ClipButton> clipButton(const SpriteInstance& sprite) override;
    bool hasInputMethod(const SpriteInstance& sprite, std::uint32_t event) override;

    // Where trace() lines go (nowhere unless set).
    void setTraceSink(TraceSink sink) { m_trace = std::move(sink); }
    // _url, and the wall clock at the start in ms since 1970.
    void setMovieUrl(std::string url) { m_url = std::move(url); }
    void setStartTime(double msSince1970) { m_startTime = msSince1970; }
    // Where local shared objects are kept (one folder per movie below it); none when empty.
    void setSharedObjectFolder(std::string folder) { m_sharedObjectFolder = std::move(folder); }
    // The movie's clock moves on (one frame interval after each frame): timers that are due run.
    void advanceClock(Player& player, double ms);
    void stepDone(Player& player) override;
    double elapsedMs() const override { return m_elapsed; }
    // Between frames: the scripts' media streams catch up with their own clocks; true when a
    // picture changed (the player's picture then counts as changed too).
    bool advanceMedia();
    bool hasMediaStreams() const { return !m_mediaStreams.empty(); }
    // fscommand("quit") was called.
    bool quitRequested() const { return m_quit; }

    Interpreter& interpreter() { return m_vm; }

    // For the timelines: the player whose entry is running, and the adapter of a sprite.
    Player* player() const { return m_player; }
    SpriteTimeline* timelineFor(SpriteInstance& sprite);
    // Whether scripts still reach the instance: it is on stage, or inside the removed clip
    // whose unload handlers are running.
    bool reachable(const DisplayObject& object) const;
    void displayChanged();
    TextFieldRegistry& textFields() { return m_textFields; }
    ButtonRegistry& buttons() { return m_buttons; }

private:
    // DisplayHost
    ScriptTimeline* level(int number) override;
    void trace(std::string_view line) override;
    void warning(const std::string& text) override;
    double wallClockMs() const override { return m_startTime + m_elapsed; }
    std::string movieUrl() const override { return m_url; }
    bool useNetwork() const override;
    std::pair<int, int> stageSize() const override;
    std::optional<std::vector<std::uint8_t>> readSharedObject(std::string_view path, std::string_view name) override;
    bool writeSharedObject(std::string_view path, std::string_view name, std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> loadFile(std::string_view url) override;
    void getUrl(std::string_view url, std::string_view target, int method) override;
    void fsCommand(std::string_view command, std::string_view args) override;
    AudioSink* audioSink() override;
    ScriptSounds* scriptSounds() override { return &m_sounds; }
    void stopSounds() override;
    void pictureChanged() override { displayChanged(); }
    void mediaStreamStarted(MediaStream* stream) override;
    void mediaStreamStopped(MediaStream* stream) override;
    MemoryBudget* pixelBudget() override;
    const BitmapDef* exportedBitmap(std::string_view name) override;
    Object* textFieldObject(ScriptTextField& field) override { return m_textFields.objectFor(field); }

    void runClipActions(SpriteTimeline& timeline, Bytes clipActions, std::uint32_t event);
    void construct(SpriteTimeline& timeline, Bytes clipActions);
    // Drops the adapters of instances that are gone, telling the interpreter.
    void forgetRemoved();

    Player* m_player = nullptr;
    PlayerSounds m_sounds{*this};
    // The streams that play; before m_vm, as its objects tell when they go.
    std::vector<MediaStream*> m_mediaStreams;
    const DisplayObject* m_unloading = nullptr; // the removed clip whose unload is running
    Interpreter m_vm;
    TextFieldRegistry m_textFields{m_vm, *this};
    ButtonRegistry m_buttons{m_vm, *this};
    std::unordered_map<const SpriteInstance*, std::unique_ptr<SpriteTimeline>> m_timelines;
    TraceSink m_trace;
    std::string m_url;
    std::string m_sharedObjectFolder;
    double m_startTime = 0;
    double m_elapsed = 0;
    bool m_quit = false;
    std::uint64_t m_displayChanges = 0;
};

} // namespace velumo::engine::avm1
