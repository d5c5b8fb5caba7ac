#include "tests/avm1/Avm1Fixture.h"

#include "engine/core/Movie.h"
#include "tools/swfwriter/SwfWriter.h"

#include <gtest/gtest.h>

namespace velumo::test {

FakeTimeline& FakeTimeline::addChild(const std::string& name, int frames)
{
    m_children.push_back(std::make_unique<FakeTimeline>(name, this, frames));
    return *m_children.back();
}

bool FakeTimeline::remove()
{
    if (!m_parent)
        return false;
    auto& siblings = m_parent->m_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            m_removed = true;
            m_parent->m_removedChildren.push_back(std::move(*it));
            siblings.erase(it);
            return true;
        }
    }
    return false;
}

avm::ScriptTimeline* FakeTimeline::child(std::string_view name, bool caseSensitive)
{
    for (auto& child : m_children) {
        const std::string& own = child->m_name;
        bool same = caseSensitive ? own == name
                                  : own.size() == name.size()
                && std::equal(own.begin(), own.end(), name.begin(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        if (same)
            return child.get();
    }
    return nullptr;
}

std::vector<std::string> FakeTimeline::childNames()
{
    std::vector<std::string> names;
    for (auto& child : m_children)
        names.push_back(child->m_name);
    return names;
}

std::optional<int> FakeTimeline::labelFrame(std::string_view label) const
{
    auto it = labels.find(std::string(label));
    if (it == labels.end())
        return std::nullopt;
    return it->second;
}

void FakeTimeline::gotoFrame(int frame, bool play)
{
    gotos.push_back(frame);
    m_current = std::clamp(frame, 0, m_frames - 1);
    m_playing = play;
}

ScriptMovie::ScriptMovie(int swfVersion, avm::ScriptLimits limits)
    : m_version(swfVersion)
    , m_vm(std::make_unique<avm::Interpreter>(host, std::uint8_t(swfVersion), limits))
{
}

ScriptMovie::~ScriptMovie() = default;

std::vector<std::string> ScriptMovie::execute(const sw::ActionAssembler& script, avm::ScriptTimeline* timeline)
{
    sw::SwfWriter writer(std::uint8_t(m_version), sw::Rect::pixels(100, 100), 12.0);
    writer.doAction(script.bytes());
    writer.showFrame();
    auto movie = engine::Movie::load(writer.finish());
    EXPECT_TRUE(movie.ok());
    if (!movie.ok())
        return {};
    const auto& frames = (*movie)->timeline().frames;
    EXPECT_FALSE(frames.empty());
    std::size_t before = host.traces.size();
    for (const auto& actions : frames.at(0).actions)
        m_vm->runActions(timeline ? *timeline : host.root, actions);
    m_movies.push_back(*movie);
    return {host.traces.begin() + std::ptrdiff_t(before), host.traces.end()};
}

std::vector<std::string> ScriptMovie::run(const sw::ActionAssembler& script)
{
    return execute(script);
}

std::vector<std::string> ScriptMovie::runMore(const sw::ActionAssembler& script)
{
    return execute(script);
}

std::vector<std::string> ScriptMovie::runOn(avm::ScriptTimeline& timeline, const sw::ActionAssembler& script)
{
    return execute(script, &timeline);
}

std::vector<std::string> traces(const sw::ActionAssembler& script, int swfVersion)
{
    ScriptMovie movie(swfVersion);
    return movie.run(script);
}

sw::ActionAssembler& path(sw::ActionAssembler& a, const char* name, std::initializer_list<const char*> members)
{
    a.push({name}).op(sw::Op::GetVariable);
    for (const char* member : members)
        a.push({member}).op(sw::Op::GetMember);
    return a;
}

} // namespace velumo::test
