#include "engine/core/DrawableInstance.h"

#include "engine/text/TextFieldState.h"

#if __has_include("engine/text/EditTextDef.h")
#include "engine/text/EditTextDef.h"
#define VELUMO_HAVE_EDIT_TEXT_DEF 1
#endif

namespace velumo::engine {

DrawableInstance::DrawableInstance(std::uint16_t characterId, const DrawableDef* def)
    : DisplayObject(DisplayKind::Drawable, characterId, def)
    , m_drawable(def)
{
    m_editText = def && def->kind() == CharacterKind::EditText;
#ifdef VELUMO_HAVE_EDIT_TEXT_DEF
    if (auto* edit = dynamic_cast<const EditTextDef*>(def))
        m_variable = edit->variableName();
#endif
}

void DrawableInstance::setText(const QString& text)
{
    m_text = text;
    m_hasText = true;
    // A field scripts reached draws from its state, which takes the text as well.
    if (m_field) {
        if (m_field->html)
            m_field->setHtmlText(text);
        else
            m_field->content.setText(text);
        m_field->contentChanged();
    }
}

std::unique_ptr<DisplayObject> DrawableInstance::clone() const
{
    auto copy = std::make_unique<DrawableInstance>(characterId(), m_drawable);
    if (!copyBaseTo(*copy))
        return nullptr;
    copy->m_hasText = m_hasText;
    copy->m_text = m_text;
    copy->m_ownedDef = m_ownedDef;
    if (m_field)
        copy->m_field = std::make_shared<TextFieldState>(*m_field);
    return copy;
}

std::unique_ptr<DisplayObject> BitmapInstance::clone() const
{
    auto copy = std::make_unique<BitmapInstance>(characterId(), m_bitmap);
    if (!copyBaseTo(*copy))
        return nullptr;
    return copy;
}

std::unique_ptr<DisplayObject> EmptyInstance::clone() const
{
    auto copy = std::make_unique<EmptyInstance>(characterId(), def());
    if (!copyBaseTo(*copy))
        return nullptr;
    return copy;
}

} // namespace velumo::engine
