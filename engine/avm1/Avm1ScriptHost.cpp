#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/audio/AudioSink.h"

#include "engine/avm1/ClipObject.h"
#include "engine/avm1/LocalFiles.h"
#include "engine/avm1/MediaStream.h"
#include "engine/avm1/SharedObjects.h"
#include "engine/core/HostBridge.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

// The method an event calls on the clip after its onClipEvent handlers (SWF 6 and later).
std::string_view eventMethod(std::uint32_t event)
{
    switch (event) {
    case ClipEventLoad:
        return "onLoad";
    case ClipEventEnterFrame:
        return "onEnterFrame";
    case ClipEventUnload:
        return "onUnload";
    case ClipEventMouseMove:
        return "onMouseMove";
    case ClipEventMouseDown:
        return "onMouseDown";
    case ClipEventMouseUp:
        return "onMouseUp";
    case ClipEventKeyDown:
        return "onKeyDown";
    case ClipEventKeyUp:
        return "onKeyUp";
    case ClipEventData:
        return "onData";
    case ClipEventPress:
        return "onPress";
    case ClipEventRelease:
        return "onRelease";
    case ClipEventReleaseOutside:
        return "onReleaseOutside";
    case ClipEventRollOver:
        return "onRollOver";
    case ClipEventRollOut:
        return "onRollOut";
    case ClipEventDragOver:
        return "onDragOver";
    case ClipEventDragOut:
        return "onDragOut";
    default:
        return {};
    }
}

} // namespace

Avm1ScriptHost::Avm1ScriptHost(std::uint8_t swfVersion, ScriptLimits limits)
    : m_vm(*this, swfVersion, limits)
{
}

Avm1ScriptHost::~Avm1ScriptHost()
{
    // What the movie kept is written when it ends, as the reference does.
    flushSharedObjects(m_vm);
}

SpriteTimeline* Avm1ScriptHost::timelineFor(SpriteInstance& sprite)
{
    auto it = m_timelines.find(&sprite);
    if (it != m_timelines.end()) {
        if (it->second->alive())
            return it->second.get();
        // A new instance at the address of a removed one.
        m_vm.timelineRemoved(*it->second);
        m_timelines.erase(it);
    }
    auto timeline = std::make_unique<SpriteTimeline>(*this, sprite);
    SpriteTimeline* made = timeline.get();
    m_timelines.emplace(&sprite, std::move(timeline));
    return made;
}

namespace {

const DisplayObject* topOf(const DisplayObject& object)
{
    const DisplayObject* at = &object;
    for (int left = 4096; at->parent() && left > 0; --left)
        at = at->parent();
    return at;
}

} // namespace

bool Avm1ScriptHost::reachable(const DisplayObject& object) const
{
    if (!m_player)
        return true;
    const DisplayObject* top = topOf(object);
    return top == &m_player->root() || (m_unloading && top == m_unloading);
}

void Avm1ScriptHost::forgetRemoved()
{
    for (auto it = m_timelines.begin(); it != m_timelines.end();) {
        if (it->second->alive()) {
            ++it;
            continue;
        }
        m_vm.timelineRemoved(*it->second);
        it = m_timelines.erase(it);
    }
    m_textFields.forgetRemoved();
    m_buttons.forgetRemoved();
}

void Avm1ScriptHost::run(Player& player, const ScriptEntry& entry)
{
    m_player = &player;
    forgetRemoved();
    DisplayObject* object = entry.timeline.get();
    if (!object || object->kind() != DisplayKind::Sprite)
        return;
    // A removed clip's unload handlers still see it and what it holds.
    const bool unload = entry.kind == ScriptEntryKind::ClipEvent && entry.event == ClipEventUnload;
    const DisplayObject* unloadingBefore = m_unloading;
    if (unload)
        m_unloading = topOf(*object);
    SpriteTimeline* timeline = timelineFor(static_cast<SpriteInstance&>(*object));
    switch (entry.kind) {
    case ScriptEntryKind::Frame:
    case ScriptEntryKind::Init:
    case ScriptEntryKind::Button:
        m_vm.runActions(*timeline, entry.actions);
        break;
    case ScriptEntryKind::ClipEvent:
        if (entry.event == ClipEventConstruct && entry.source.get() == object) {
            construct(*timeline, entry.actions);
            break;
        }
        runClipActions(*timeline, entry.actions, entry.event);
        // The event method belongs to the clip the event is for, not to the timeline that
        // holds a button's handlers.
        if (entry.source.get() == object && m_vm.swfVersion() >= 6) {
            std::string_view method = eventMethod(entry.event);
            if (!method.empty())
                m_vm.callClipMethod(*timeline, method);
        }
        break;
    }
    m_unloading = unloadingBefore;
    m_vm.safePoint();
}

void Avm1ScriptHost::construct(SpriteTimeline& timeline, Bytes clipActions)
{
    // A class registered for the clip's linkage name: its prototype first, then the clip's
    // construct handlers, then the constructor.
    Object* constructor = nullptr;
    SpriteInstance* sprite = timeline.sprite();
    if (const std::string* name = sprite && m_player ? m_player->movie().exportName(sprite->characterId()) : nullptr)
        constructor = m_vm.clipClass(*name);
    if (constructor)
        m_vm.applyClipClass(timeline, constructor);
    runClipActions(timeline, clipActions, ClipEventConstruct);
    if (constructor)
        m_vm.constructClip(timeline, constructor);
}

void Avm1ScriptHost::runClipActions(SpriteTimeline& timeline, Bytes clipActions, std::uint32_t event)
{
    if (clipActions.empty())
        return;
    // CLIPACTIONS: reserved u16, all event flags, then CLIPACTIONRECORDs up to flags of 0.
    // The flags are 16 bits up to SWF 5 and 32 bits after.
    const bool wide = m_vm.swfVersion() >= 6;
    ByteReader reader(clipActions);
    auto flags = [&]() -> Result<std::uint32_t> {
        if (wide)
            return reader.u32();
        VELUMO_TRY_ASSIGN(auto narrow, reader.u16());
        return std::uint32_t(narrow);
    };
    if (!reader.skip(2).ok() || !flags().ok())
        return;
    while (!reader.atEnd()) {
        auto recordFlags = flags();
        if (!recordFlags.ok() || *recordFlags == 0)
            return;
        auto size = reader.u32();
        if (!size.ok())
            return;
        auto body = reader.sub(std::min<std::size_t>(*size, reader.remaining()));
        if (!body.ok())
            return;
        if (!(*recordFlags & event))
            continue;
        ByteReader actions = *body;
        // ClipEventKeyPress records start with their key code.
        if ((*recordFlags & ClipEventKeyPress) && !actions.skip(1).ok())
            continue;
        m_vm.runActions(timeline, actions.rest());
    }
}

bool Avm1ScriptHost::hasUnloadMethod(const SpriteInstance& sprite)
{
    auto it = m_timelines.find(&sprite);
    ScriptTimeline* timeline = it != m_timelines.end() && it->second->alive() ? it->second.get() : nullptr;
    return m_vm.swfVersion() >= 6 && m_vm.hasClipMethod(timeline, "onUnload");
}

QString Avm1ScriptHost::callFunction(Player& player, const QString& request)
{
    m_player = &player;
    const std::string reply = m_vm.externalCall(request.toStdString());
    m_vm.safePoint();
    return QString::fromStdString(reply);
}

void Avm1ScriptHost::hostSetVariable(Player& player, SpriteInstance& timeline, const QString& name, const QString& text)
{
    m_player = &player;
    SpriteTimeline* adapter = timelineFor(timeline);
    m_vm.setMember(Value::object(m_vm.clipObject(*adapter)), name.toStdString(), m_vm.newString(text.toStdString()));
}

std::optional<QString> Avm1ScriptHost::hostGetVariable(Player& player, const QString& path)
{
    m_player = &player;
    auto text = m_vm.hostGetVariable(path.toStdString());
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

bool Avm1ScriptHost::hostSetVariablePath(Player& player, const QString& path, const QString& text)
{
    m_player = &player;
    if (!m_vm.hostSetVariable(path.toStdString(), text.toStdString()))
        return false;
    // Fields bound to variables show the new text at once.
    m_textFields.syncVariables(player.root());
    player.pictureChanged();
    return true;
}

void Avm1ScriptHost::displayChanged()
{
    ++m_displayChanges;
    if (m_player)
        m_player->pictureChanged();
}

void Avm1ScriptHost::advanceClock(Player& player, double ms)
{
    m_player = &player;
    m_elapsed += ms;
    m_vm.endStep();
    forgetRemoved();
    m_vm.runTimers(m_elapsed);
    // Fields bound to variables show what this frame's scripts left there.
    m_textFields.syncVariables(player.root());
    m_vm.safePoint();
}

ScriptTimeline* Avm1ScriptHost::level(int number)
{
    if (number != 0 || !m_player)
        return nullptr;
    return timelineFor(m_player->root());
}

std::optional<std::string> Avm1ScriptHost::loadFile(std::string_view url)
{
    return readMovieRelativeFile(m_url, url);
}

std::optional<std::vector<std::uint8_t>> Avm1ScriptHost::readSharedObject(std::string_view path, std::string_view name)
{
    return readSharedObjectFile(sharedObjectFile(m_sharedObjectFolder, m_url, path, name));
}

bool Avm1ScriptHost::writeSharedObject(
    std::string_view path, std::string_view name, std::span<const std::uint8_t> bytes)
{
    return writeSharedObjectFile(sharedObjectFile(m_sharedObjectFolder, m_url, path, name), bytes);
}

std::pair<int, int> Avm1ScriptHost::stageSize() const
{
    if (!m_player)
        return {0, 0};
    return {m_player->movie().width(), m_player->movie().height()};
}

const BitmapDef* Avm1ScriptHost::exportedBitmap(std::string_view name)
{
    if (!m_player)
        return nullptr;
    const auto exported = m_player->movie().exported(name);
    return exported
        ? dynamic_cast<const BitmapDef*>(m_player->movie().dictionary().character(exported->id, exported->version))
        : nullptr;
}

MemoryBudget* Avm1ScriptHost::pixelBudget()
{
    return m_player ? &m_player->movie().budget() : nullptr;
}

bool Avm1ScriptHost::useNetwork() const
{
    return m_player && m_player->movie().useNetwork();
}

void Avm1ScriptHost::trace(std::string_view line)
{
    if (m_trace)
        m_trace(line);
}

void Avm1ScriptHost::warning(const std::string& text)
{
    trace("Warning: " + text);
}

void Avm1ScriptHost::getUrl(std::string_view url, std::string_view, int)
{
    (void)url;
    m_vm.stub("global", "getURL");
}

void Avm1ScriptHost::mediaStreamStarted(MediaStream* stream)
{
    if (std::find(m_mediaStreams.begin(), m_mediaStreams.end(), stream) == m_mediaStreams.end())
        m_mediaStreams.push_back(stream);
}

void Avm1ScriptHost::mediaStreamStopped(MediaStream* stream)
{
    std::erase(m_mediaStreams, stream);
}

bool Avm1ScriptHost::advanceMedia()
{
    bool changed = false;
    for (MediaStream* stream : m_mediaStreams)
        changed = stream->advanceMedia() || changed;
    if (changed)
        displayChanged();
    return changed;
}

AudioSink* Avm1ScriptHost::audioSink()
{
    return m_player ? m_player->audioSink() : nullptr;
}

void Avm1ScriptHost::stopSounds()
{
    if (AudioSink* sink = audioSink())
        sink->stopSounds();
}

void Avm1ScriptHost::fsCommand(std::string_view command, std::string_view args)
{
    if (command == "quit")
        m_quit = true;
    if (m_player)
        m_player->hostBridge().fsCommand(QString::fromUtf8(command.data(), qsizetype(command.size())),
            QString::fromUtf8(args.data(), qsizetype(args.size())));
}

// Fields bound to variables show what the step's scripts left there before it is drawn.
void Avm1ScriptHost::stepDone(Player& player)
{
    m_player = &player;
    m_textFields.syncVariables(player.root());
}

} // namespace velumo::engine::avm1
