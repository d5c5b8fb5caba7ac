#pragma once

#include "engine/avm1/Interpreter.h"
#include "engine/avm1/ScriptTimeline.h"
#include "tools/swfwriter/ActionAssembler.h"

#include <initializer_list>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velumo::test {

namespace sw = velumo::swfwriter;
namespace avm = velumo::engine::avm1;

// A timeline with children, frames, labels and display properties, recording what scripts do.
class FakeTimeline : public avm::ScriptTimeline {
public:
    FakeTimeline(std::string name, FakeTimeline* parent, int frames = 1)
        : m_name(std::move(name))
        , m_parent(parent)
        , m_frames(frames)
    {
        m_properties[int(avm::ClipProperty::XScale)] = 100;
        m_properties[int(avm::ClipProperty::YScale)] = 100;
        m_properties[int(avm::ClipProperty::Alpha)] = 100;
        m_properties[int(avm::ClipProperty::Visible)] = 1;
    }

    FakeTimeline& addChild(const std::string& name, int frames = 1);

    ScriptTimeline* parent() override { return m_parent; }
    // Taken off its parent's list: scripts no longer reach it (kept alive for stale references).
    bool remove() override;
    bool reachable() const override { return !m_removed && (!m_parent || m_parent->reachable()); }
    ScriptTimeline* child(std::string_view name, bool caseSensitive) override;
    bool hasPlainChild(std::string_view name, bool /*caseSensitive*/) override
    {
        return plainChildren.count(std::string(name)) > 0;
    }
    std::vector<std::string> childNames() override;
    std::string name() const override { return m_name; }
    void setName(std::string_view name) override { m_name = std::string(name); }
    int level() const override { return m_parent ? -1 : 0; }
    int currentFrame() const override { return m_current; }
    int frameCount() const override { return m_frames; }
    std::optional<int> labelFrame(std::string_view label) const override;
    void gotoFrame(int frame, bool play) override;
    void setPlaying(bool playing) override { m_playing = playing; }
    bool playing() const override { return m_playing; }
    double property(avm::ClipProperty property) const override { return m_properties[int(property)]; }
    void setProperty(avm::ClipProperty property, double value) override { m_properties[int(property)] = value; }
    std::optional<avm::ClipTransform> clipTransform() const override { return transform; }
    void setClipTransform(const avm::ClipTransform& t) override { transform = t; }

    avm::ClipTransform transform;

    std::map<std::string, int> labels;
    std::set<std::string> plainChildren; // named shapes: children without a script object
    std::vector<int> gotos; // every frame asked for, 0-based

private:
    std::string m_name;
    FakeTimeline* m_parent;
    int m_frames;
    int m_current = 0;
    bool m_playing = true;
    std::array<double, avm::kClipPropertyCount> m_properties{};
    std::vector<std::unique_ptr<FakeTimeline>> m_children;
    std::vector<std::unique_ptr<FakeTimeline>> m_removedChildren;
    bool m_removed = false;
};

class FakeHost : public avm::DisplayHost {
public:
    FakeHost()
        : root("", nullptr)
    {
    }
    avm::ScriptTimeline* level(int number) override { return number == 0 ? &root : nullptr; }
    void trace(std::string_view line) override { traces.emplace_back(line); }
    double elapsedMs() const override { return elapsed; }
    double wallClockMs() const override { return 981152406000.0; }
    std::string movieUrl() const override { return "file:///test.swf"; }
    // Files scripts load, by absolute address (relative ones are taken from the movie's folder).
    std::optional<std::string> loadFile(std::string_view url) override
    {
        std::string key(url);
        if (key.find(':') == std::string::npos)
            key = "file:///" + key;
        auto it = files.find(key);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void fsCommand(std::string_view command, std::string_view args) override
    {
        commands.emplace_back(std::string(command) + "|" + std::string(args));
    }

    FakeTimeline root;
    std::vector<std::string> traces;
    std::optional<std::vector<std::uint8_t>> readSharedObject(std::string_view path, std::string_view name) override
    {
        auto it = sharedObjects.find(std::string(path) + "|" + std::string(name));
        return it == sharedObjects.end() ? std::nullopt : std::optional<std::vector<std::uint8_t>>(it->second);
    }
    bool writeSharedObject(std::string_view path, std::string_view name, std::span<const std::uint8_t> bytes) override
    {
        sharedObjects[std::string(path) + "|" + std::string(name)].assign(bytes.begin(), bytes.end());
        return true;
    }

    std::vector<std::string> commands;
    std::map<std::string, std::string> files;
    std::map<std::string, std::vector<std::uint8_t>> sharedObjects; // by "path|name"
    double elapsed = 0;
};

// A movie written with the SWF writer, loaded by the engine and run by the interpreter on a fake
// display side: `frames` DoAction bodies, one a frame.
class ScriptMovie {
public:
    explicit ScriptMovie(int swfVersion = 8, avm::ScriptLimits limits = {});
    ~ScriptMovie();

    // Writes and loads a one-frame movie with the script, then runs its frame.
    std::vector<std::string> run(const sw::ActionAssembler& script);
    // Runs one more action list (another frame's script) on the same interpreter.
    std::vector<std::string> runMore(const sw::ActionAssembler& script);
    // Runs an action list as a frame script of `timeline`.
    std::vector<std::string> runOn(avm::ScriptTimeline& timeline, const sw::ActionAssembler& script);

    FakeHost host;
    avm::Interpreter& vm() { return *m_vm; }

private:
    std::vector<std::string> execute(const sw::ActionAssembler& script, avm::ScriptTimeline* timeline = nullptr);

    int m_version;
    std::unique_ptr<avm::Interpreter> m_vm;
    std::vector<std::shared_ptr<const void>> m_movies; // keep the action bytes alive
};

// The trace lines a script prints in a fresh movie of that version.
std::vector<std::string> traces(const sw::ActionAssembler& script, int swfVersion = 8);

// Pushes the value of `name.member1.member2...`.
sw::ActionAssembler& path(sw::ActionAssembler& a, const char* name, std::initializer_list<const char*> members);

} // namespace velumo::test
