#pragma once

#include "engine/core/DisplayObject.h"

#include <QString>

#include <memory>

namespace velumo::engine {

// An instance of a shape, morph shape, static text or edit text. Edit texts keep their own
// current text (their variable can change it); the others only carry placement state.
class DrawableInstance : public DisplayObject {
public:
    DrawableInstance(std::uint16_t characterId, const DrawableDef* def);
    std::unique_ptr<DisplayObject> clone() const override;

    const DrawableDef* drawable() const { return m_drawable; }
    bool isEditText() const { return m_editText; }
    // The edit text's current text; null when it shows its initial text.
    const QString* text() const { return m_hasText ? &m_text : nullptr; }
    void setText(const QString& text);
    const QString& variableName() const { return m_variable; }
    // An edit text's script-side state (properties, formatted text) once a script reached it;
    // drawing follows it then. Null before.
    TextFieldState* fieldState() const { return m_field.get(); }
    void setFieldState(std::shared_ptr<TextFieldState> field) { m_field = std::move(field); }
    // A definition made at run time (createTextField), kept alive by the instance.
    void keepDefinition(std::shared_ptr<const DrawableDef> def) { m_ownedDef = std::move(def); }

private:
    const DrawableDef* m_drawable;
    std::shared_ptr<const DrawableDef> m_ownedDef;
    std::shared_ptr<TextFieldState> m_field;
    bool m_editText = false;
    bool m_hasText = false;
    QString m_text;
    QString m_variable;
};

// A bitmap placed directly on a timeline (later movies allow it).
class BitmapInstance : public DisplayObject {
public:
    BitmapInstance(std::uint16_t characterId, const BitmapDef* def)
        : DisplayObject(DisplayKind::Bitmap, characterId, def)
        , m_bitmap(def)
    {
    }
    std::unique_ptr<DisplayObject> clone() const override;
    const BitmapDef* bitmap() const { return m_bitmap; }
    // Whether the bitmap is smoothed where the quality smooths bitmaps.
    virtual bool smoothing() const { return true; }

private:
    const BitmapDef* m_bitmap;
};

// A character that occupies a depth but draws nothing (sounds, fonts).
class EmptyInstance : public DisplayObject {
public:
    EmptyInstance(std::uint16_t characterId, const CharacterDef* def)
        : DisplayObject(DisplayKind::Empty, characterId, def)
    {
    }
    std::unique_ptr<DisplayObject> clone() const override;
};

} // namespace velumo::engine
