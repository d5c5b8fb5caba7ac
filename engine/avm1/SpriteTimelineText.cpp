// SpriteTimeline: the text a timeline shows (edit texts by name, new fields, static text).
#include "engine/avm1/SpriteTimeline.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/DisplayTextField.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"
#include "engine/text/StaticTextDef.h"

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

bool sameName(std::string_view a, std::string_view b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string SpriteTimeline::staticText()
{
    SpriteInstance* self = sprite();
    if (!self)
        return {};
    QString text;
    for (const auto& [depth, object] : self->children()) {
        if (object->kind() != DisplayKind::Drawable)
            continue;
        const auto* def = dynamic_cast<const StaticTextDef*>(static_cast<DrawableInstance&>(*object).drawable());
        if (def && m_host.player())
            text += def->characters(m_host.player()->movie().dictionary());
    }
    return text.toStdString();
}

ScriptTextField* SpriteTimeline::textField(std::string_view name, bool caseSensitive)
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    for (const auto& [depth, object] : self->children()) {
        if (object->kind() != DisplayKind::Drawable || !sameName(object->properties().name, name, caseSensitive))
            continue;
        auto& drawable = static_cast<DrawableInstance&>(*object);
        if (drawable.isEditText())
            return m_host.textFields().fieldFor(drawable);
    }
    return nullptr;
}

bool SpriteTimeline::hasPlainChild(std::string_view name, bool caseSensitive)
{
    SpriteInstance* self = sprite();
    if (!self)
        return false;
    for (const auto& [depth, object] : self->children()) {
        const bool plain = object->kind() == DisplayKind::Bitmap
            || (object->kind() == DisplayKind::Drawable && !static_cast<DrawableInstance&>(*object).isEditText());
        if (plain && !object->unloading() && sameName(object->properties().name, name, caseSensitive))
            return true;
    }
    return false;
}

ScriptTextField* SpriteTimeline::textFieldAtDepth(int depth)
{
    SpriteInstance* self = sprite();
    const long long target = (long long)depth + SpriteInstance::ScriptDepthBase;
    if (!self || target < INT32_MIN || target > INT32_MAX)
        return nullptr;
    DisplayObject* object = self->children().at(int(target));
    if (!object || object->kind() != DisplayKind::Drawable)
        return nullptr;
    auto& drawable = static_cast<DrawableInstance&>(*object);
    return drawable.isEditText() ? m_host.textFields().fieldFor(drawable) : nullptr;
}

ScriptTextField* SpriteTimeline::createTextField(
    std::string_view name, int depth, double x, double y, double width, double height)
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    return m_host.textFields().create(*self, name, depth, x, y, width, height);
}

} // namespace velumo::engine::avm1
