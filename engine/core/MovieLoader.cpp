#include "engine/core/MovieLoader.h"

#include "engine/audio/SoundTags.h"
#include "engine/bitmap/BitmapTags.h"
#include "engine/core/ButtonDef.h"
#include "engine/core/SoundDef.h"
#include "engine/core/SpriteDef.h"
#include "engine/core/VideoStreamDef.h"
#include "engine/shape/ShapeTags.h"
#include "engine/swf/TagCodes.h"
#include "engine/text/TextTags.h"
#include "engine/video/VideoTags.h"

#include <algorithm>
#include <cctype>

namespace velumo::engine {

namespace {

constexpr std::size_t MaxMessages = 16;

using DefineFn = Result<DefinedCharacter> (*)(const Tag&, const DefineContext&);

DefineFn definitionReader(std::uint16_t code)
{
    switch (code) {
    case TagDefineShape:
    case TagDefineShape2:
    case TagDefineShape3:
    case TagDefineShape4:
        return parseDefineShape;
    case TagDefineMorphShape:
    case TagDefineMorphShape2:
        return parseDefineMorphShape;
    case TagDefineBits:
    case TagDefineBitsJpeg2:
    case TagDefineBitsJpeg3:
    case TagDefineBitsJpeg4:
        return parseDefineBits;
    case TagDefineBitsLossless:
    case TagDefineBitsLossless2:
        return parseDefineBitsLossless;
    case TagDefineFont:
    case TagDefineFont2:
    case TagDefineFont3:
        return parseDefineFont;
    case TagDefineFontInfo:
    case TagDefineFontInfo2:
        return parseDefineFontInfo;
    case TagDefineText:
    case TagDefineText2:
        return parseDefineText;
    case TagDefineEditText:
        return parseDefineEditText;
    default:
        return nullptr;
    }
}

} // namespace

void MovieLoader::run()
{
    const Bytes all(m_movie.m_bytes);
    TagReader reader(ByteReader(all.subspan(m_movie.m_tagsOffset), std::int64_t(m_movie.m_tagsOffset)));
    readTimeline(reader, m_movie.m_timeline, true);
    for (auto& [id, stream] : m_videoStreams)
        stream->finish();
    if (m_movie.m_timeline.frames.empty())
        m_movie.m_timeline.frames.emplace_back();
}

void MovieLoader::note(const Error& error)
{
    if (m_movie.m_stats.messages.size() < MaxMessages)
        m_movie.m_stats.messages.push_back(error.describe());
}

bool MovieLoader::charge(std::size_t bytes)
{
    if (m_exhausted)
        return false;
    if (m_movie.m_budget.reserve(bytes))
        return true;
    m_exhausted = true;
    m_movie.m_stats.truncated = true;
    note(makeError(ErrorKind::Limit, "the movie's timeline data passes the memory limit; the rest is not read"));
    return false;
}

void MovieLoader::skip(const Tag& tag)
{
    ++m_movie.m_stats.skippedTags[tag.code];
}

void MovieLoader::readTimeline(TagReader& reader, Timeline& timeline, bool root)
{
    Frame frame;
    while (!m_exhausted) {
        auto next = reader.next();
        if (!next) {
            m_movie.m_stats.truncated = true;
            note(next.error());
            break;
        }
        if (!next->has_value())
            break;
        const Tag& tag = **next;
        if (tag.code == TagEnd) {
            timeline.complete = true;
            break;
        }
        if (tag.code == TagShowFrame) {
            if (timeline.frameCount() >= m_movie.m_limits.maxFrames) {
                m_movie.m_stats.truncated = true;
                note(tag.error(ErrorKind::Limit, "more frames than the limit; the rest is not read"));
                break;
            }
            if (!charge(sizeof(Frame)))
                break;
            timeline.frames.push_back(std::move(frame));
            frame = Frame{};
            continue;
        }
        if (control(tag, frame, timeline, root))
            continue;
        if (!root) {
            // Definitions belong to the root; players ignore them inside a sprite.
            skip(tag);
            continue;
        }
        define(tag);
    }
    // Commands after the last ShowFrame are never shown, except in a movie with no ShowFrame
    // at all, where they are the only picture there is.
    if (timeline.frames.empty() && !frame.commands.empty()) {
        timeline.frames.push_back(std::move(frame));
    } else if (root && !timeline.frames.empty() && (!frame.actions.empty() || !frame.initActions.empty())) {
        // Scripts after the last ShowFrame still run, after the last frame's own actions: its
        // init actions first, then its DoActions.
        Frame& last = timeline.frames.back();
        for (const InitAction& init : frame.initActions) {
            last.actions.push_back(init.actions);
            last.actionPositions.push_back(last.commands.size());
        }
        for (const Bytes& actions : frame.actions) {
            last.actions.push_back(actions);
            last.actionPositions.push_back(last.commands.size());
        }
    }
    for (int i = 0; i < timeline.frameCount(); ++i) {
        const std::string& label = timeline.frames[std::size_t(i)].label;
        if (!label.empty())
            timeline.labels.emplace(label, i);
    }
}

bool MovieLoader::control(const Tag& tag, Frame& frame, Timeline& timeline, bool root)
{
    switch (tag.code) {
    case TagPlaceObject:
    case TagPlaceObject2:
    case TagPlaceObject3: {
        auto place = parsePlaceObject(tag);
        if (!place) {
            ++m_movie.m_stats.failedControlTags;
            note(tag.wrap(place.error()));
        } else if (charge(sizeof(DisplayCommand) + (place->name ? place->name->size() : 0))) {
            if (!place->clipActions.empty())
                m_movie.m_hasScripts = true;
            frame.commands.emplace_back(Placement{std::move(*place), m_movie.m_dictionary.version()});
        }
        return true;
    }
    case TagRemoveObject:
    case TagRemoveObject2: {
        auto remove = parseRemoveObject(tag);
        if (!remove) {
            ++m_movie.m_stats.failedControlTags;
            note(tag.wrap(remove.error()));
        } else if (charge(sizeof(DisplayCommand))) {
            frame.commands.emplace_back(*remove);
        }
        return true;
    }
    case TagFrameLabel: {
        auto label = parseFrameLabel(tag);
        if (label)
            frame.label = std::move(*label);
        return true;
    }
    case TagFileAttributes:
        if (root && !tag.body.empty())
            m_movie.m_useNetwork = (tag.body[0] & 0x01) != 0;
        return true;
    case TagDoAction:
        m_movie.m_hasScripts = true;
        if (charge(sizeof(Bytes) + sizeof(std::size_t))) {
            frame.actions.push_back(tag.body);
            frame.actionPositions.push_back(frame.commands.size());
        }
        return true;
    case TagDoInitAction: {
        if (!root)
            return false; // a definition tag: skipped inside a sprite
        ByteReader r = tag.reader();
        auto id = r.u16();
        m_movie.m_hasScripts = true;
        if (id && charge(2 * sizeof(InitAction))) {
            const InitAction init{*id, r.rest()};
            frame.initActions.push_back(init);
            m_movie.m_initActions.push_back(init);
        }
        return true;
    }
    case TagStartSound:
    case TagStartSound2: {
        auto start = tag.code == TagStartSound2 ? parseStartSound2(tag.reader()) : parseStartSound(tag.reader());
        if (!start) {
            ++m_movie.m_stats.failedControlTags;
            note(start.error());
        } else if (charge(sizeof(FrameSound) + start->info.envelope.size() * sizeof(SoundEnvelopePoint))) {
            frame.sounds.push_back(FrameSound{
                start->soundId, std::move(start->className), std::move(start->info), m_movie.m_dictionary.version()});
        }
        return true;
    }
    case TagSoundStreamBlock: {
        auto block = parseSoundStreamBlock(tag.reader());
        if (block)
            frame.streamBlock = *block;
        else
            note(block.error());
        return true;
    }
    case TagSoundStreamHead:
    case TagSoundStreamHead2: {
        auto head = parseSoundStreamHead(tag.reader(), tag.code);
        if (head) {
            timeline.streamHead = *head;
        } else {
            ++m_movie.m_stats.failedControlTags;
            note(head.error());
        }
        return true;
    }
    case TagVideoFrame: {
        auto video = parseVideoFrame(tag.reader());
        if (!video) {
            ++m_movie.m_stats.failedControlTags;
            note(video.error());
            return true;
        }
        auto stream = m_videoStreams.find(video->streamId);
        if (stream == m_videoStreams.end())
            skip(tag); // no stream defined under that id yet
        else if (charge(sizeof(VideoPacket)))
            stream->second->addPacket(video->packet);
        return true;
    }
    case TagSetBackgroundColor:
        if (root && !m_backgroundSet) {
            ByteReader r = tag.reader();
            auto color = readRgb(r);
            if (color) {
                m_movie.m_background = *color;
                m_backgroundSet = true;
            }
        }
        return true;
    default:
        return false;
    }
}

void MovieLoader::define(const Tag& tag)
{
    switch (tag.code) {
    case TagJpegTables:
        m_jpegTables = tag.body;
        return;
    case TagFreeCharacter: {
        ByteReader r = tag.reader();
        if (auto id = r.u16())
            m_movie.m_dictionary.free(*id);
        return;
    }
    case TagDefineSprite:
        defineSprite(tag);
        return;
    case TagDefineButton:
    case TagDefineButton2: {
        auto button = ButtonDef::parse(tag);
        if (button) {
            if (!static_cast<const ButtonDef&>(*button->def).actions().empty())
                m_movie.m_hasScripts = true;
            m_movie.m_dictionary.add(button->id, std::move(button->def));
        } else {
            ++m_movie.m_stats.failedDefinitions;
            note(tag.wrap(button.error()));
        }
        return;
    }
    case TagDefineButtonCxform: {
        ByteReader r = tag.reader();
        auto id = r.u16();
        if (!id)
            return;
        auto* button = dynamic_cast<const ButtonDef*>(m_movie.m_dictionary.character(*id));
        auto cx = readColorTransform(r, false);
        if (button && cx)
            m_movie.m_dictionary.add(*id, button->withColorTransform(*cx));
        return;
    }
    case TagDefineButtonSound: {
        auto sounds = parseDefineButtonSound(tag.reader());
        if (!sounds) {
            ++m_movie.m_stats.failedDefinitions;
            note(sounds.error());
            return;
        }
        auto* button = dynamic_cast<const ButtonDef*>(m_movie.m_dictionary.character(sounds->buttonId));
        if (button)
            m_movie.m_dictionary.add(sounds->buttonId, button->withSounds(*sounds));
        else
            skip(tag);
        return;
    }
    case TagDefineSound: {
        auto sound = parseDefineSound(tag.reader());
        if (!sound) {
            if (sound.error().kind == ErrorKind::Unsupported)
                skip(tag);
            else
                ++m_movie.m_stats.failedDefinitions;
            note(sound.error());
            return;
        }
        m_movie.m_dictionary.add(sound->id, std::make_shared<SoundDef>(std::move(sound->sound)));
        return;
    }
    case TagDefineVideoStream: {
        auto video = parseDefineVideoStream(tag.reader());
        if (!video) {
            if (video.error().kind == ErrorKind::Unsupported)
                skip(tag);
            else
                ++m_movie.m_stats.failedDefinitions;
            note(video.error());
            return;
        }
        auto def = std::make_shared<VideoStreamDef>(video->info, &m_movie.m_budget);
        m_videoStreams[video->id] = def;
        m_movie.m_dictionary.add(video->id, std::move(def));
        return;
    }
    case TagExportAssets: {
        // ExportAssets: a count, then (character id, NUL-terminated name) pairs.
        ByteReader r = tag.reader();
        auto count = r.u16();
        for (int i = 0; count && i < *count; ++i) {
            auto id = r.u16();
            if (!id)
                break;
            auto name = r.cString();
            if (!name)
                break;
            std::string key = *name;
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (charge(sizeof(Movie::Export) + 2 * key.size())) {
                m_movie.m_exports[key] = Movie::Export{*id, m_movie.m_dictionary.version()};
                m_movie.m_exportNames[*id] = *name;
            }
        }
        return;
    }
    case TagDefineBinaryData: {
        ByteReader r = tag.reader();
        auto id = r.u16();
        if (id)
            m_movie.m_dictionary.add(*id, std::make_shared<RawCharacterDef>(CharacterKind::Other, tag));
        return;
    }
    default:
        break;
    }
    DefineFn reader = definitionReader(tag.code);
    if (!reader) {
        skip(tag);
        return;
    }
    const DefineContext context{
        m_movie.m_dictionary, m_jpegTables, m_movie.m_header.version, m_movie.m_limits, m_movie.m_budget};
    auto defined = reader(tag, context);
    if (!defined) {
        if (defined.error().kind == ErrorKind::Unsupported)
            skip(tag);
        else
            ++m_movie.m_stats.failedDefinitions;
        note(tag.wrap(defined.error()));
        return;
    }
    m_movie.m_dictionary.add(defined->id, std::move(defined->def));
}

void MovieLoader::defineSprite(const Tag& tag)
{
    ByteReader r = tag.reader();
    auto id = r.u16();
    auto frameCount = r.u16();
    if (!id || !frameCount) {
        ++m_movie.m_stats.failedDefinitions;
        note(tag.error(ErrorKind::NeedMoreData, "sprite header cut short"));
        return;
    }
    Timeline timeline;
    TagReader tags(ByteReader(r.rest(), tag.offset + 4));
    readTimeline(tags, timeline, false);
    m_movie.m_dictionary.add(*id, std::make_shared<SpriteDef>(std::move(timeline)));
}

} // namespace velumo::engine
