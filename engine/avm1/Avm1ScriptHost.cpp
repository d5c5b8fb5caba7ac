#include "engine/avm1/Avm1ScriptHost.h"

#include "common/AtomicFile.h"
#include "engine/avm1/SharedObjects.h"
#include "engine/core/HostBridge.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace velumo::engine::avm1 {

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
}

void Avm1ScriptHost::run(Player& player, const ScriptEntry& entry)
{
    m_player = &player;
    forgetRemoved();
    DisplayObject* object = entry.timeline.get();
    if (!object || object->kind() != DisplayKind::Sprite)
        return;
    SpriteTimeline* timeline = timelineFor(static_cast<SpriteInstance&>(*object));
    switch (entry.kind) {
    case ScriptEntryKind::Frame:
    case ScriptEntryKind::Init:
    case ScriptEntryKind::Button:
        m_vm.runActions(*timeline, entry.actions);
        break;
    case ScriptEntryKind::ClipEvent:
        runClipEvent(*timeline, entry.actions, entry.event);
        break;
    }
    m_vm.safePoint();
}

void Avm1ScriptHost::runClipEvent(SpriteTimeline& timeline, Bytes clipActions, std::uint32_t event)
{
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

QString Avm1ScriptHost::callFunction(Player& player, const QString&)
{
    m_player = &player;
    m_vm.stub("ExternalInterface", "callFunction");
    return {};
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
    // Local files only, relative to the movie's own address, as a movie playing from disk.
    constexpr qint64 kMaxBytes = 64 << 20;
    const QUrl base(QString::fromStdString(m_url));
    const QUrl resolved = base.resolved(QUrl(QString::fromUtf8(url.data(), qsizetype(url.size()))));
    if (!resolved.isLocalFile())
        return std::nullopt;
    QFile file(resolved.toLocalFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// <folder>/localhost/<the movie's path, or localPath>/<name>.sol; "" when there is no folder or
// the path would leave it.
std::string Avm1ScriptHost::sharedObjectFile(std::string_view path, std::string_view name) const
{
    if (m_sharedObjectFolder.empty())
        return {};
    QString where = path.empty() ? QUrl(QString::fromStdString(m_url)).path()
                                 : QString::fromUtf8(path.data(), qsizetype(path.size()));
    QStringList parts;
    for (const QString& part : where.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
        parts << part;
    }
    QString file = QDir(QString::fromStdString(m_sharedObjectFolder)).filePath(QStringLiteral("localhost"));
    for (const QString& part : parts)
        file = QDir(file).filePath(part);
    file = QDir(file).filePath(QString::fromUtf8(name.data(), qsizetype(name.size())) + QStringLiteral(".sol"));
    return file.toStdString();
}

std::optional<std::vector<std::uint8_t>> Avm1ScriptHost::readSharedObject(std::string_view path, std::string_view name)
{
    constexpr qint64 kMaxBytes = 16 << 20;
    std::string file = sharedObjectFile(path, name);
    if (file.empty())
        return std::nullopt;
    QFile in(QString::fromStdString(file));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxBytes)
        return std::nullopt;
    QByteArray bytes = in.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool Avm1ScriptHost::writeSharedObject(
    std::string_view path, std::string_view name, std::span<const std::uint8_t> bytes)
{
    std::string file = sharedObjectFile(path, name);
    if (file.empty())
        return false;
    if (bytes.empty())
        return QFile::remove(QString::fromStdString(file));
    if (!QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath()))
        return false;
    auto out = AtomicFile::create(std::filesystem::path(file));
    if (!out.ok())
        return false;
    if (!out->stream().write(bytes).ok())
        return false;
    return out->commit().ok();
}

std::pair<int, int> Avm1ScriptHost::stageSize() const
{
    if (!m_player)
        return {0, 0};
    return {m_player->movie().width(), m_player->movie().height()};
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

void Avm1ScriptHost::getUrl(std::string_view url, std::string_view, int)
{
    (void)url;
    m_vm.stub("global", "getURL");
}

void Avm1ScriptHost::fsCommand(std::string_view command, std::string_view args)
{
    if (command == "quit")
        m_quit = true;
    if (m_player)
        m_player->hostBridge().fsCommand(QString::fromUtf8(command.data(), qsizetype(command.size())),
            QString::fromUtf8(args.data(), qsizetype(args.size())));
}

} // namespace velumo::engine::avm1
