#include "engine/audio/Mixer.h"

#include <algorithm>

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
    auto decoded = decodeEventSound(sound, Rate, 2, MaxEventFrames);
    if (decoded.ok() && !decoded->empty()) {
        samples = std::make_shared<const std::vector<std::int16_t>>(std::move(decoded).value());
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
    if (info.syncStop) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_voices, [soundId](const Voice& voice) { return voice.soundId == soundId; });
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

    std::lock_guard lock(m_mutex);
    // Checked again: the sound may have started while this one was decoded.
    if (info.syncNoMultiple
        && std::any_of(m_voices.begin(), m_voices.end(), [soundId](const Voice& v) { return v.soundId == soundId; }))
        return;
    m_voices.push_back(std::move(voice));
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
    if (from >= m_decodeScratch.size())
        return;

    std::lock_guard lock(m_mutex);
    auto voice = m_streams.find(stream);
    if (voice == m_streams.end())
        return;
    StreamVoice& target = voice->second;
    target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(target.read));
    target.read = 0;
    target.pending.insert(
        target.pending.end(), m_decodeScratch.begin() + static_cast<std::ptrdiff_t>(from), m_decodeScratch.end());
    if (target.pending.size() > MaxStreamFrames * 2) {
        // Nobody pulled this: the oldest sound is past, count it as gone by.
        const std::size_t drop = target.pending.size() - MaxStreamFrames * 2;
        target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(drop));
        target.playedFrames += drop / 2;
    }
}

void Mixer::streamSamples(std::uint64_t stream, std::span<const std::int16_t> stereo44k)
{
    std::lock_guard lock(m_mutex);
    StreamVoice& target = m_streams[stream];
    target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(target.read));
    target.read = 0;
    target.pending.insert(target.pending.end(), stereo44k.begin(), stereo44k.end() - (stereo44k.size() % 2));
    if (target.pending.size() > MaxStreamFrames * 2) {
        const std::size_t drop = target.pending.size() - MaxStreamFrames * 2;
        target.pending.erase(target.pending.begin(), target.pending.begin() + static_cast<std::ptrdiff_t>(drop));
        target.playedFrames += drop / 2;
    }
}

void Mixer::streamStop(std::uint64_t stream)
{
    m_streamDecoders.erase(stream);
    std::lock_guard lock(m_mutex);
    m_streams.erase(stream);
}

std::optional<double> Mixer::streamSeconds(std::uint64_t stream) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_streams.find(stream);
    if (found == m_streams.end())
        return std::nullopt;
    return static_cast<double>(found->second.playedFrames) / Rate;
}

void Mixer::stopAll()
{
    // The movie may be gone: its sound bytes and the ids with them.
    m_cache.clear();
    m_cacheBytes = 0;
    m_streamDecoders.clear();
    std::vector<Voice> voices;
    std::unordered_map<std::uint64_t, StreamVoice> streams;
    {
        std::lock_guard lock(m_mutex);
        voices.swap(m_voices);
        streams.swap(m_streams);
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
        accumulator[i * 2] += left;
        accumulator[i * 2 + 1] += right;
        ++voice.position;
        ++voice.elapsed;
    }
}

void Mixer::mixStream(StreamVoice& stream, std::span<std::int32_t> accumulator)
{
    const std::size_t available = stream.pending.size() - stream.read;
    const std::size_t count = std::min(available, accumulator.size());
    for (std::size_t i = 0; i < count; ++i)
        accumulator[i] += stream.pending[stream.read + i];
    stream.read += count;
    stream.playedFrames += count / 2;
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
        std::erase_if(m_voices, [](const Voice& voice) { return voice.loopsLeft == 0; });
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
