#include "engine/audio/Mixer.h"

#include "engine/audio/ChargedSamples.h"
#include "engine/character/Limits.h"

#include <algorithm>
#include <climits>

namespace velumo::engine {

namespace {

constexpr std::int32_t FullLevel = 32768; // SOUNDENVELOPE levels

// The envelope's level for both channels at `position` (frames since the start); `cursor` is the
// last point at or before the previous position and only moves forward.
void envelopeLevels(const std::vector<SoundEnvelopePoint>& envelope, std::uint64_t position, std::size_t& cursor,
    std::int32_t& left, std::int32_t& right)
{
    while (cursor + 1 < envelope.size() && envelope[cursor + 1].position44 <= position)
        ++cursor;
    const SoundEnvelopePoint& from = envelope[cursor];
    if (cursor + 1 >= envelope.size() || position <= from.position44) {
        left = from.left;
        right = from.right;
        return;
    }
    const SoundEnvelopePoint& to = envelope[cursor + 1];
    const auto span = static_cast<std::int64_t>(to.position44 - from.position44);
    const auto into = static_cast<std::int64_t>(position - from.position44);
    left = static_cast<std::int32_t>(from.left + (static_cast<std::int64_t>(to.left) - from.left) * into / span);
    right = static_cast<std::int32_t>(from.right + (static_cast<std::int64_t>(to.right) - from.right) * into / span);
}

std::int16_t saturate(std::int64_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

} // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

Mixer::Samples Mixer::decodedSound(std::uint16_t soundId, const SoundData& sound)
{
    auto found = m_cache.find(soundId);
    if (found != m_cache.end() && found->second.data == sound.data.data() && found->second.size == sound.data.size())
        return found->second.samples;

    if (m_cacheBytes > MaxCacheBytes) {
        // Forget what no voice holds; playing sounds stay.
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it->second.samples && it->second.samples.use_count() == 1) {
                m_cacheBytes -= it->second.samples->size() * sizeof(std::int16_t);
                it = m_cache.erase(it);
            } else {
                ++it;
            }
        }
    }

    Samples samples;
    // A sound whose tag says it needs more than the budget has left is not decoded at all.
    const double claimed = double(sound.sampleCount) * Rate / std::max(1, codedSampleRate(sound.format)) * 4;
    const bool fits = !m_budget || claimed <= double(m_budget->limit() - std::min(m_budget->used(), m_budget->limit()));
    auto decoded = fits ? decodeEventSound(sound, Rate, 2, MaxEventFrames)
                        : Result<std::vector<std::int16_t>>(makeError(ErrorKind::Limit, "no room for the sound"));
    if (decoded.ok() && !decoded->empty()) {
        // A sound the movie's budget has no room for stays silent.
        samples = chargeSamples(std::move(decoded).value(), m_budget);
        if (samples)
            m_cacheBytes += samples->size() * sizeof(std::int16_t);
    }
    if (found != m_cache.end() && found->second.samples)
        m_cacheBytes -= found->second.samples->size() * sizeof(std::int16_t);
    // A sound that fails to decode is remembered as silent, so it is not decoded again each start.
    m_cache[soundId] = CachedSound{sound.data.data(), sound.data.size(), samples};
    return samples;
}

void Mixer::startSound(std::uint16_t soundId, const SoundData& sound, const SoundInfo& info)
{
    startOwnedSound(soundId, sound, info, {});
}

void Mixer::startOwnedSound(
    std::uint16_t soundId, const SoundData& sound, const SoundInfo& info, std::span<const std::uint64_t> owners)
{
    if (info.syncStop) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_voices, [&](const Voice& voice) {
            if (voice.soundId != soundId)
                return false;
            endVoice(voice, VoiceState::Stopped);
            return true;
        });
        return;
    }
    if (info.syncNoMultiple) {
        std::lock_guard lock(m_mutex);
        if (std::any_of(m_voices.begin(), m_voices.end(), [soundId](const Voice& v) { return v.soundId == soundId; }))
            return;
    }
    // Decoded outside the lock: the output keeps mixing meanwhile.
    Samples samples = decodedSound(soundId, sound);
    if (!samples)
        return;
    Voice voice;
    voice.soundId = soundId;
    const std::size_t frames = samples->size() / 2;
    voice.begin = std::min<std::size_t>(info.inPoint.value_or(0), frames);
    voice.end = std::min<std::size_t>(info.outPoint.value_or(frames), frames);
    if (voice.end <= voice.begin)
        return;
    voice.position = voice.begin;
    voice.loopsLeft = std::max<unsigned>(info.loops, 1);
    voice.envelope = info.envelope;
    std::stable_sort(voice.envelope.begin(), voice.envelope.end(),
        [](const SoundEnvelopePoint& a, const SoundEnvelopePoint& b) { return a.position44 < b.position44; });
    voice.samples = std::move(samples);
    if (!owners.empty()) {
        voice.owners.assign(owners.begin(), owners.end());
        if (std::find(voice.owners.begin(), voice.owners.end(), 0) == voice.owners.end())
            voice.owners.push_back(0);
    }

    std::lock_guard lock(m_mutex);
    // Checked again: the sound may have started while this one was decoded.
    if (info.syncNoMultiple
        && std::any_of(m_voices.begin(), m_voices.end(), [soundId](const Voice& v) { return v.soundId == soundId; }))
        return;
    m_voices.push_back(std::move(voice));
}

std::uint64_t Mixer::playOwnedSound(std::uint16_t soundId, const SoundData& sound, const OwnedSoundStart& start)
{
    Samples samples = decodedSound(soundId, sound);
    if (!samples)
        return 0;
    Voice voice;
    voice.soundId = soundId;
    voice.samples = std::move(samples);
    return addOwnedVoice(std::move(voice), start);
}

std::uint64_t Mixer::playOwnedSamples(
    std::shared_ptr<const std::vector<std::int16_t>> stereo44k, const OwnedSoundStart& start)
{
    if (!stereo44k || stereo44k->size() < 2)
        return 0;
    Voice voice;
    voice.samples = std::move(stereo44k);
    return addOwnedVoice(std::move(voice), start);
}

std::uint64_t Mixer::addOwnedVoice(Voice voice, const OwnedSoundStart& start)
{
    const std::size_t frames = voice.samples->size() / 2;
    // An offset past the end plays nothing, as a sound that ended at once.
    voice.begin = std::min<std::size_t>(start.offsetFrames, frames);
    voice.end = frames;
    voice.position = voice.begin;
    voice.loopsLeft = std::max(start.loops, 1u);
    voice.owners = start.owners;
    if (std::find(voice.owners.begin(), voice.owners.end(), 0) == voice.owners.end())
        voice.owners.push_back(0);
    std::lock_guard lock(m_mutex);
    voice.handle = m_nextHandle++;
    const std::uint64_t handle = voice.handle;
    if (voice.begin >= voice.end)
        endVoice(voice, VoiceState::Completed);
    else
        m_voices.push_back(std::move(voice));
    return handle;
}

void Mixer::stopOwned(std::uint64_t owner, std::optional<std::uint16_t> soundId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& voice) {
        if (std::find(voice.owners.begin(), voice.owners.end(), owner) == voice.owners.end())
            return false;
        if (soundId && voice.soundId != soundId)
            return false;
        endVoice(voice, VoiceState::Stopped);
        return true;
    });
}

void Mixer::stopVoice(std::uint64_t voice)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& playing) {
        if (playing.handle != voice)
            return false;
        endVoice(playing, VoiceState::Stopped);
        return true;
    });
}

std::optional<std::uint64_t> Mixer::voicePosition(std::uint64_t voice) const
{
    std::lock_guard lock(m_mutex);
    for (const Voice& playing : m_voices) {
        if (playing.handle == voice)
            return playing.position;
    }
    return std::nullopt;
}

VoiceState Mixer::takeVoiceState(std::uint64_t voice)
{
    std::lock_guard lock(m_mutex);
    if (std::any_of(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.handle == voice; }))
        return VoiceState::Playing;
    auto ended = std::find_if(m_ended.begin(), m_ended.end(), [voice](const auto& e) { return e.first == voice; });
    if (ended == m_ended.end())
        return VoiceState::Stopped;
    const VoiceState state = ended->second;
    m_ended.erase(ended);
    return state;
}

void Mixer::setOwnerTransform(std::uint64_t owner, const SoundTransform& transform)
{
    std::lock_guard lock(m_mutex);
    m_ownerTransforms[owner] = transform;
}

void Mixer::stopSounds()
{
    std::vector<Voice> voices;
    std::lock_guard lock(m_mutex);
    for (const Voice& voice : m_voices)
        endVoice(voice, VoiceState::Stopped);
    voices.swap(m_voices);
    // A stream's decoded sound goes; its next block plays on.
    for (auto& [id, stream] : m_streams) {
        stream.playedFrames += (stream.pending.size() - stream.read) / 2;
        stream.pending.clear();
        stream.read = 0;
        retireBlocks(stream);
    }
}

void Mixer::endVoice(const Voice& voice, VoiceState state)
{
    if (voice.handle == 0)
        return;
    m_ended.emplace_back(voice.handle, state);
    if (m_ended.size() > MaxEndedVoices)
        m_ended.pop_front();
}

std::optional<std::array<std::int64_t, 4>> Mixer::ownersMatrix(const std::vector<std::uint64_t>& owners) const
{
    // Each owner's matrix applies over what the clips inside it did.
    std::array<double, 4> m{1, 0, 0, 1}; // ll, lr, rl, rr
    bool changed = false;
    for (std::uint64_t owner : owners) {
        auto found = m_ownerTransforms.find(owner);
        if (found == m_ownerTransforms.end())
            continue;
        const SoundTransform& t = found->second;
        const double v = t.volume / 100;
        const double ll = t.ll / 100 * v, lr = t.lr / 100 * v, rl = t.rl / 100 * v, rr = t.rr / 100 * v;
        m = {ll * m[0] + lr * m[2], ll * m[1] + lr * m[3], rl * m[0] + rr * m[2], rl * m[1] + rr * m[3]};
        changed = true;
    }
    if (!changed)
        return std::nullopt;
    std::array<std::int64_t, 4> fixed{};
    for (std::size_t i = 0; i < 4; ++i)
        fixed[i] = static_cast<std::int64_t>(std::clamp(m[i], -1e6, 1e6) * 16384);
    if (fixed == std::array<std::int64_t, 4>{16384, 0, 0, 16384})
        return std::nullopt;
    return fixed;
}

void Mixer::streamStart(std::uint64_t stream, const SoundStreamInfo& info, int /*frame*/)
{
    StreamDecoding decoding;
    auto decoder = SoundDecoder::create(info.stream, Rate, 2);
    if (decoder.ok())
        decoding.decoder = std::move(decoder).value();
    decoding.mp3 = info.stream.codec == SoundCodec::Mp3;
    if (decoding.mp3 && info.latencySeek > 0)
        decoding.skipFrames = static_cast<std::size_t>(
            static_cast<double>(info.latencySeek) * Rate / codedSampleRate(info.stream) + 0.5);
    m_streamDecoders[stream] = std::move(decoding);

    std::lock_guard lock(m_mutex);
    m_streams[stream] = StreamVoice{};
}

void Mixer::streamBlock(std::uint64_t stream, int /*frame*/, Bytes block)
{
    auto found = m_streamDecoders.find(stream);
    if (found == m_streamDecoders.end() || !found->second.decoder)
        return;
    StreamDecoding& decoding = found->second;
    if (decoding.mp3) {
        // MP3STREAMSOUNDDATA: SampleCount and SeekSamples before the frames.
        if (block.size() < 4)
            return;
        block = block.subspan(4);
    }
    m_decodeScratch.clear();
    // A damaged block is skipped; the stream goes on with the next.
    if (!decoding.decoder->decode(block, m_decodeScratch).ok())
        m_decodeScratch.clear();
    std::size_t from = 0;
    if (decoding.skipFrames > 0) {
        const std::size_t skip = std::min(decoding.skipFrames, m_decodeScratch.size() / 2);
        decoding.skipFrames -= skip;
        from = skip * 2;
    }
    from = std::min(from, m_decodeScratch.size());

    std::lock_guard lock(m_mutex);
    auto voice = m_streams.find(stream);
    if (voice == m_streams.end())
        return;
    StreamVoice& target = voice->second;
    target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(target.read));
    target.read = 0;
    target.pending.insert(
        target.pending.end(), m_decodeScratch.begin() + static_cast<std::ptrdiff_t>(from), m_decodeScratch.end());
    // A block that decodes to nothing (MP3's first, within the latency) still counts as one.
    target.blockEnds.push_back(target.playedFrames + target.pending.size() / 2);
    trimStream(target);
}

void Mixer::trimStream(StreamVoice& stream)
{
    std::size_t others = 0;
    for (const auto& [id, voice] : m_streams) {
        if (&voice != &stream)
            others += (voice.pending.size() - voice.read) * sizeof(std::int16_t);
    }
    const std::size_t room = MaxStreamBytes > others ? (MaxStreamBytes - others) / sizeof(std::int16_t) : 0;
    const std::size_t keep = std::min(MaxStreamFrames * 2, room) & ~std::size_t(1);
    if (stream.pending.size() - stream.read > keep) {
        // Nobody pulled this: the oldest sound is past, count it as gone by.
        const std::size_t drop = stream.pending.size() - stream.read - keep;
        stream.pending.erase(
            stream.pending.begin(), stream.pending.begin() + static_cast<std::ptrdiff_t>(stream.read + drop));
        stream.read = 0;
        stream.playedFrames += drop / 2;
    }
    retireBlocks(stream);
}

void Mixer::retireBlocks(StreamVoice& stream)
{
    while (!stream.blockEnds.empty() && stream.blockEnds.front() <= stream.playedFrames) {
        stream.blockEnds.pop_front();
        ++stream.blocksPlayed;
    }
}

std::optional<std::uint64_t> Mixer::streamBlocksPlayed(std::uint64_t stream) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_streams.find(stream);
    if (found == m_streams.end())
        return std::nullopt;
    return found->second.blocksPlayed;
}

void Mixer::streamSamples(std::uint64_t stream, std::span<const std::int16_t> stereo44k)
{
    std::lock_guard lock(m_mutex);
    StreamVoice& target = m_streams[stream];
    target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(target.read));
    target.read = 0;
    target.pending.insert(target.pending.end(), stereo44k.begin(), stereo44k.end() - (stereo44k.size() % 2));
    trimStream(target);
}

void Mixer::streamStop(std::uint64_t stream)
{
    m_streamDecoders.erase(stream);
    std::lock_guard lock(m_mutex);
    m_streams.erase(stream);
}

void Mixer::setStreamOwners(std::uint64_t stream, std::span<const std::uint64_t> owners)
{
    std::lock_guard lock(m_mutex);
    auto found = m_streams.find(stream);
    if (found == m_streams.end())
        return;
    found->second.owners.assign(owners.begin(), owners.end());
    if (std::find(found->second.owners.begin(), found->second.owners.end(), 0) == found->second.owners.end())
        found->second.owners.push_back(0);
}

std::optional<double> Mixer::streamSeconds(std::uint64_t stream) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_streams.find(stream);
    if (found == m_streams.end())
        return std::nullopt;
    return static_cast<double>(found->second.playedFrames) / Rate;
}

std::optional<double> Mixer::streamBuffered(std::uint64_t stream) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_streams.find(stream);
    if (found == m_streams.end())
        return std::nullopt;
    return static_cast<double>((found->second.pending.size() - found->second.read) / 2) / Rate;
}

void Mixer::setMemoryBudget(std::shared_ptr<MemoryBudget> budget)
{
    m_budget = std::move(budget);
}

void Mixer::stopAll()
{
    // The movie may be gone: its sound bytes and the ids with them, and its budget.
    m_budget.reset();
    m_cache.clear();
    m_cacheBytes = 0;
    m_streamDecoders.clear();
    std::vector<Voice> voices;
    std::unordered_map<std::uint64_t, StreamVoice> streams;
    {
        std::lock_guard lock(m_mutex);
        voices.swap(m_voices);
        streams.swap(m_streams);
        m_ownerTransforms.clear();
        m_ended.clear();
    }
    // Freed here, outside the lock.
}

void Mixer::setVolume(int left, int right)
{
    std::lock_guard lock(m_mutex);
    m_volumeLeft = std::clamp(left, 0, 255);
    m_volumeRight = std::clamp(right, 0, 255);
}

int Mixer::playingSounds() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

void Mixer::mixVoice(Voice& voice, std::span<std::int32_t> accumulator)
{
    const std::int16_t* samples = voice.samples->data();
    const std::size_t frames = accumulator.size() / 2;
    const auto matrix = ownersMatrix(voice.owners);
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= voice.end) {
            if (voice.loopsLeft <= 1) {
                voice.loopsLeft = 0;
                return;
            }
            --voice.loopsLeft;
            voice.position = voice.begin;
        }
        std::int32_t left = samples[voice.position * 2];
        std::int32_t right = samples[voice.position * 2 + 1];
        if (!voice.envelope.empty()) {
            std::int32_t levelLeft, levelRight;
            envelopeLevels(voice.envelope, voice.elapsed, voice.envelopeCursor, levelLeft, levelRight);
            left = static_cast<std::int32_t>(static_cast<std::int64_t>(left) * levelLeft / FullLevel);
            right = static_cast<std::int32_t>(static_cast<std::int64_t>(right) * levelRight / FullLevel);
        }
        if (matrix) {
            const auto& m = *matrix;
            const std::int64_t outLeft = (m[0] * left + m[1] * right) / 16384;
            const std::int64_t outRight = (m[2] * left + m[3] * right) / 16384;
            left = static_cast<std::int32_t>(std::clamp<std::int64_t>(outLeft, INT32_MIN / 4, INT32_MAX / 4));
            right = static_cast<std::int32_t>(std::clamp<std::int64_t>(outRight, INT32_MIN / 4, INT32_MAX / 4));
        }
        accumulator[i * 2] += left;
        accumulator[i * 2 + 1] += right;
        ++voice.position;
        ++voice.elapsed;
    }
}

void Mixer::mixStream(StreamVoice& stream, std::span<std::int32_t> accumulator)
{
    const std::size_t available = stream.pending.size() - stream.read;
    const std::size_t count = std::min(available, accumulator.size()) & ~std::size_t(1);
    const std::int16_t* samples = stream.pending.data() + stream.read;
    if (const auto matrix = ownersMatrix(stream.owners)) {
        const auto& m = *matrix;
        for (std::size_t i = 0; i < count; i += 2) {
            const std::int64_t left = samples[i];
            const std::int64_t right = samples[i + 1];
            accumulator[i] += static_cast<std::int32_t>(
                std::clamp<std::int64_t>((m[0] * left + m[1] * right) / 16384, INT32_MIN / 4, INT32_MAX / 4));
            accumulator[i + 1] += static_cast<std::int32_t>(
                std::clamp<std::int64_t>((m[2] * left + m[3] * right) / 16384, INT32_MIN / 4, INT32_MAX / 4));
        }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            accumulator[i] += samples[i];
    }
    stream.read += count;
    stream.playedFrames += count / 2;
    retireBlocks(stream);
}

void Mixer::mix(std::span<std::int16_t> interleavedOut)
{
    const std::size_t size = interleavedOut.size() & ~std::size_t(1);
    m_accumulator.assign(size, 0);
    std::int64_t volumeLeft = 255;
    std::int64_t volumeRight = 255;
    {
        std::lock_guard lock(m_mutex);
        for (Voice& voice : m_voices)
            mixVoice(voice, m_accumulator);
        std::erase_if(m_voices, [this](const Voice& voice) {
            if (voice.loopsLeft != 0)
                return false;
            endVoice(voice, VoiceState::Completed);
            return true;
        });
        for (auto& [id, stream] : m_streams)
            mixStream(stream, m_accumulator);
        volumeLeft = m_volumeLeft;
        volumeRight = m_volumeRight;
    }
    for (std::size_t i = 0; i < size; i += 2) {
        interleavedOut[i] = saturate(m_accumulator[i] * volumeLeft / 255);
        interleavedOut[i + 1] = saturate(m_accumulator[i + 1] * volumeRight / 255);
    }
    if (size < interleavedOut.size())
        interleavedOut[size] = 0;
}

} // namespace velumo::engine
