#include "engine/core/VideoInstance.h"

#include "engine/core/SpriteInstance.h"
#include "engine/video/VideoDecoder.h"

namespace velumo::engine {

namespace {

constexpr int MaxPacketsPerPicture = 1024;

} // namespace

VideoInstance::VideoInstance(std::uint16_t characterId, const VideoStreamDef* def)
    : DisplayObject(DisplayKind::Video, characterId, def)
    , m_stream(def)
    , m_pictureBytes(def ? def->budget() : nullptr)
{
    if (def)
        m_surface->frame = def->bounds();
}

VideoInstance::~VideoInstance() = default;

std::unique_ptr<DisplayObject> VideoInstance::clone() const
{
    auto copy = std::make_unique<VideoInstance>(characterId(), m_stream);
    if (!copyBaseTo(*copy))
        return nullptr;
    copy->m_surface = m_surface;
    return copy; // decodes afresh when drawn
}

int VideoInstance::frame() const
{
    if (properties().ratioSet)
        return properties().ratio;
    const DisplayObject* owner = parent();
    if (!owner || owner->kind() != DisplayKind::Sprite)
        return 0;
    return std::max(0, static_cast<const SpriteInstance*>(owner)->currentFrame() - placedFrame());
}

bool VideoInstance::smoothing() const
{
    return m_surface->smoothing || (m_stream && m_stream->info().smoothing);
}

const QImage* VideoInstance::picture(VideoDecoder* backend) const
{
    // A stream a script attached shows instead of the embedded one.
    if (const auto& attached = m_surface->attached)
        return attached->image.isNull() ? nullptr : &attached->image;
    if (!backend || !m_stream)
        return nullptr;
    const auto& packets = m_stream->packets();
    const int target = m_stream->packetIndexAtOrBefore(frame());
    if (target < 0)
        return nullptr;
    if (target == m_pictureIndex)
        return m_picture.isNull() ? nullptr : &m_picture;
    if (backend != m_backend) {
        m_backend = backend;
        m_decoder = backend->open(m_stream->info());
        m_fedIndex = -1;
    }
    if (!m_decoder)
        return nullptr;
    const VideoStreamInfo& info = m_stream->info();
    // A stream without keyframes would have every picture decoded from its start: past a bound
    // the decoder starts closer and shows what it makes of that.
    const int earliest = std::max(0, target - MaxPacketsPerPicture + 1);
    int key = target;
    while (key > earliest && !backend->isKeyframe(info, packets[std::size_t(key)]))
        --key;
    // Go on from what was decoded when that lies between the keyframe and the target; else
    // start again at the keyframe.
    int from = m_fedIndex + 1;
    if (m_fedIndex < key || m_fedIndex >= target) {
        m_decoder->reset();
        from = key;
    }
    m_picture = QImage();
    for (int i = from; i <= target; ++i) {
        ++m_packetsFed;
        auto decoded = m_decoder->decode(packets[std::size_t(i)]);
        m_fedIndex = i;
        if (decoded)
            m_picture = std::move(*decoded);
    }
    m_pictureIndex = target;
    // The picture is charged to the movie; one its memory has no room for is not shown.
    m_pictureBytes.release();
    if (!m_picture.isNull() && !m_pictureBytes.reserve(std::size_t(m_picture.sizeInBytes())))
        m_picture = QImage();
    return m_picture.isNull() ? nullptr : &m_picture;
}

} // namespace velumo::engine
