#include "engine/avm1/DisplayTextField.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/SharedDisplayProperties.h"
#include "engine/avm1/TextFieldRegistry.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"
#include "engine/text/TextFieldState.h"

#include <cmath>
#include <numbers>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

} // namespace

DisplayTextField::DisplayTextField(
    Avm1ScriptHost& host, DrawableInstance& instance, std::vector<std::shared_ptr<const FontData>> fonts)
    : m_host(host)
    , m_ref(instance.ref())
{
    if (TextFieldState* existing = instance.fieldState()) {
        m_state = std::make_shared<TextFieldState>(*existing);
    } else {
        m_state = std::make_shared<TextFieldState>(
            static_cast<const EditTextDef&>(*instance.drawable()), host.interpreter().swfVersion(), std::move(fonts));
        if (const QString* text = instance.text()) {
            if (m_state->html)
                m_state->setHtmlText(*text);
            else
                m_state->content.setText(*text);
            m_state->contentChanged();
        }
    }
    // The text a script gives the field counts against the movie's memory.
    if (Player* player = host.player())
        m_state->chargeTo(&player->movie().budget());
    instance.setFieldState(m_state);
}

DisplayTextField::~DisplayTextField() = default;

DrawableInstance* DisplayTextField::instance() const
{
    return static_cast<DrawableInstance*>(m_ref.get());
}

ScriptTimeline* DisplayTextField::parent()
{
    DrawableInstance* self = instance();
    DisplayObject* up = self ? self->parent() : nullptr;
    // A field a button shows is on the timeline the button is on.
    if (up && up->kind() == DisplayKind::Button)
        up = up->parent();
    if (!up || up->kind() != DisplayKind::Sprite)
        return nullptr;
    return m_host.timelineFor(static_cast<SpriteInstance&>(*up));
}

std::string DisplayTextField::name() const
{
    DrawableInstance* self = instance();
    return self ? self->properties().name : std::string();
}

void DisplayTextField::setName(const std::string& name)
{
    if (DrawableInstance* self = instance())
        self->properties().name = name;
}

int DisplayTextField::depth() const
{
    DrawableInstance* self = instance();
    return self ? self->depth() - 16384 : 0;
}

double DisplayTextField::property(ClipProperty property) const
{
    DrawableInstance* self = instance();
    if (!self)
        return 0;
    const DisplayProperties& p = self->properties();
    const Matrix& m = p.matrix;
    const QRectF bounds = m_state->props.bounds.toQRectF();
    if (std::optional<double> shared = readSharedProperty(p, m_scaleRotation, property))
        return *shared;
    switch (property) {
    // The box in the parent's coordinates, each edge at a whole twip, as a clip's.
    case ClipProperty::Width: {
        const QRectF box = m.toQTransform().mapRect(bounds);
        return (std::round(box.right()) - std::round(box.left())) / kTwips;
    }
    case ClipProperty::Height: {
        const QRectF box = m.toQTransform().mapRect(bounds);
        return (std::round(box.bottom()) - std::round(box.top())) / kTwips;
    }
    case ClipProperty::HighQuality:
    case ClipProperty::FocusRect:
        return 1;
    case ClipProperty::SoundBufTime:
        return 5;
    case ClipProperty::CurrentFrame:
    case ClipProperty::TotalFrames:
    case ClipProperty::FramesLoaded:
        return 1;
    default:
        return 0;
    }
}

void DisplayTextField::setProperty(ClipProperty property, double value)
{
    DrawableInstance* self = instance();
    if (!self || !std::isfinite(value))
        return;
    DisplayProperties& p = self->properties();
    if (writeSharedProperty(p, m_scaleRotation, property, value)) {
        changed();
        return;
    }
    QRectF bounds = m_state->props.bounds.toQRectF();
    switch (property) {
    // A field's _width and _height set its box as given, whatever its scale; the scale stays.
    case ClipProperty::Width:
        if (value >= 0)
            bounds.setWidth(value * kTwips);
        m_state->props.bounds = toTwips(bounds);
        break;
    case ClipProperty::Height:
        if (value >= 0)
            bounds.setHeight(value * kTwips);
        m_state->props.bounds = toTwips(bounds);
        break;
    default:
        return;
    }
    changed();
}

void DisplayTextField::changed()
{
    m_host.displayChanged();
}

bool DisplayTextField::remove()
{
    DrawableInstance* self = instance();
    if (!self || self->depth() < 0)
        return false;
    DisplayObject* up = self->parent();
    if (!up || up->kind() != DisplayKind::Sprite)
        return false;
    // Only depths scripts make (0 and above as scripts count them) can be removed.
    if (self->depth() < 16384)
        return false;
    static_cast<SpriteInstance&>(*up).children().remove(self->depth());
    m_host.displayChanged();
    return true;
}

} // namespace velumo::engine::avm1

namespace velumo::engine::avm1 {

void DisplayTextField::pullVariable()
{
    if (alive())
        m_host.textFields().pullVariable(*this);
}

void DisplayTextField::pushVariable()
{
    if (alive())
        m_host.textFields().pushVariable(*this);
}

} // namespace velumo::engine::avm1
