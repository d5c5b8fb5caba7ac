#include "engine/core/InstanceFactory.h"

#include "engine/core/ButtonInstance.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"
#include "engine/core/SpriteDef.h"
#include "engine/core/SpriteInstance.h"
#include "engine/core/VariablePath.h"
#include "engine/core/VideoInstance.h"

namespace velumo::engine {

std::unique_ptr<DisplayObject> instantiate(PlayContext& context, std::uint16_t id, DictionaryVersion version,
    int nesting, int placedFrame, SpriteInstance* timeline, const std::string* name)
{
    const Movie& movie = context.movie;
    const CharacterDef* def = movie.dictionary().character(id, version);
    if (!def || !context.spend())
        return nullptr;
    if (!context.instanceBudget.reserve(1))
        return nullptr;

    // Instances a placement does not name are numbered as they are made, before their first
    // frame runs (so before the children that frame places). Shapes, static texts and bitmaps
    // have no script object and take no number.
    const CharacterKind kind = def->kind();
    const bool scriptable = kind == CharacterKind::Sprite || kind == CharacterKind::Button
        || kind == CharacterKind::EditText || kind == CharacterKind::Video;
    std::string defaultName;
    if (name)
        defaultName = *name;
    else if (context.nextInstanceName && scriptable)
        defaultName = "instance" + std::to_string((*context.nextInstanceName)++);

    std::unique_ptr<DisplayObject> object;
    // Past the nesting limit an instance stays empty, so a sprite that places itself ends.
    const bool tooDeep = nesting > movie.limits().maxSpriteNesting;
    if (auto* sprite = dynamic_cast<const SpriteDef*>(def)) {
        auto instance = std::make_unique<SpriteInstance>(id, def, sprite->timeline(), nesting);
        instance->properties().name = defaultName;
        instance->charge(&context.instanceBudget);
        instance->setBornTick(context.tick);
        if (context.nextSerial)
            instance->setSerial((*context.nextSerial)++);
        instance->setDictionaryVersion(version);
        if (!tooDeep)
            instance->start(context);
        object = std::move(instance);
    } else if (auto* button = dynamic_cast<const ButtonDef*>(def)) {
        auto instance = std::make_unique<ButtonInstance>(id, button, nesting);
        instance->properties().name = defaultName;
        instance->charge(&context.instanceBudget);
        instance->setBornTick(context.tick);
        instance->setDictionaryVersion(version);
        if (!tooDeep)
            instance->start(context);
        object = std::move(instance);
    } else if (auto* drawable = dynamic_cast<const DrawableDef*>(def)) {
        auto instance = std::make_unique<DrawableInstance>(id, drawable);
        if (!instance->variableName().isEmpty() && context.root) {
            // An edit text shows its variable's value as soon as it is placed.
            if (auto target = resolveVariable(*context.root, timeline, instance->variableName())) {
                if (auto value = target->timeline->variable(target->name))
                    instance->setText(value->toString());
            }
        }
        object = std::move(instance);
    } else if (auto* video = dynamic_cast<const VideoStreamDef*>(def)) {
        object = std::make_unique<VideoInstance>(id, video);
    } else if (auto* bitmap = dynamic_cast<const BitmapDef*>(def)) {
        object = std::make_unique<BitmapInstance>(id, bitmap);
    } else {
        object = std::make_unique<EmptyInstance>(id, def);
    }
    if (object->kind() != DisplayKind::Sprite && object->kind() != DisplayKind::Button) {
        object->charge(&context.instanceBudget);
        object->setBornTick(context.tick);
    }
    if (object->properties().name.empty())
        object->properties().name = defaultName;
    object->setPlacedFrame(placedFrame);
    object->setDictionaryVersion(version);
    return object;
}

} // namespace velumo::engine
