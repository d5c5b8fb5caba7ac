#pragma once

#include "engine/avm1/Tracer.h"
#include "engine/core/DisplayObject.h"

#include <QString>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velumo::engine {
class ClipboardHost;
class DrawableInstance;
enum class EditKey;
struct FontData;
class SpriteInstance;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class Avm1ScriptHost;
class DisplayTextField;
class Interpreter;
class Object;
class ScriptTextField;
class ScriptTimeline;
class TextFieldObject;

// The text fields scripts have reached: one adapter and one script object per edit text,
// kept while the field lives, and the two-way binding of fields to their variables.
class TextFieldRegistry final : private RootSource {
public:
    TextFieldRegistry(Interpreter& vm, Avm1ScriptHost& host);
    ~TextFieldRegistry() override;

    DisplayTextField* fieldFor(DrawableInstance& instance);
    Object* objectFor(ScriptTextField& field);
    // A new field of a script on `parent` (createTextField).
    ScriptTextField* create(
        SpriteInstance& parent, std::string_view name, int depth, double x, double y, double width, double height);
    // Input from the window for the field that has the focus: typed text (an input method's
    // committed text too) and editing keys. true when the field took it; a change of its text
    // sets its variable and calls its onChanged.
    bool typeText(const QString& text);
    bool editKey(EditKey key, bool shift, ClipboardHost* clipboard);

    // The movie's embedded fonts, which a field's formats may name (gathered once).
    const std::vector<std::shared_ptr<const FontData>>& movieFonts();
    // Detaches the objects of fields that are gone.
    void forgetRemoved();

    // Every field bound to a variable under `root` shows the variable's current value; a
    // variable that does not exist yet takes the field's text.
    void syncVariables(SpriteInstance& root);
    // The field shows its variable's value (when it has one that exists).
    void pullVariable(ScriptTextField& field);
    // The field's text was set by a script: its variable follows.
    void pushVariable(ScriptTextField& field);

private:
    void traceRoots(Tracer& tracer) const override;
    ScriptTextField* focusedField();
    void edited(ScriptTextField& field);
    void syncList(SpriteInstance& sprite, int depthLeft);
    // The timeline and name a field's variable path names, from the field's parent.
    bool variableTarget(ScriptTextField& field, ScriptTimeline*& timeline, std::string& name);

    Interpreter& m_vm;
    Avm1ScriptHost& m_host;
    std::unordered_map<const DrawableInstance*, std::unique_ptr<DisplayTextField>> m_fields;
    std::unordered_map<const ScriptTextField*, TextFieldObject*> m_objects;
    std::vector<InstanceRef> m_bound; // the bound fields found by the last walk
    std::vector<std::shared_ptr<const FontData>> m_fonts;
    bool m_fontsGathered = false;
};

} // namespace velumo::engine::avm1
