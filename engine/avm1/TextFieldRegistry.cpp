#include "engine/avm1/TextFieldRegistry.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/DisplayTextField.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/TextFieldObject.h"
#include "engine/core/ButtonInstance.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"
#include "engine/text/EditTextDef.h"
#include "engine/text/FontDef.h"
#include "engine/text/TextEditor.h"
#include "engine/text/TextFieldState.h"

namespace velumo::engine::avm1 {

namespace {

constexpr int kMaxNesting = 64;

QString qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TextFieldRegistry::TextFieldRegistry(Interpreter& vm, Avm1ScriptHost& host)
    : m_vm(vm)
    , m_host(host)
{
    m_vm.heap().addRoot(this);
}

TextFieldRegistry::~TextFieldRegistry()
{
    m_vm.heap().removeRoot(this);
}

void TextFieldRegistry::traceRoots(Tracer& tracer) const
{
    for (const auto& [field, object] : m_objects)
        tracer.mark(object);
}

DisplayTextField* TextFieldRegistry::fieldFor(DrawableInstance& instance)
{
    auto it = m_fields.find(&instance);
    if (it != m_fields.end()) {
        if (it->second->alive())
            return it->second.get();
        // A new instance at the address of a removed one.
        if (auto object = m_objects.find(it->second.get()); object != m_objects.end()) {
            object->second->detach();
            m_objects.erase(object);
        }
        m_fields.erase(it);
    }
    auto field = std::make_unique<DisplayTextField>(m_host, instance, movieFonts());
    DisplayTextField* made = field.get();
    m_fields.emplace(&instance, std::move(field));
    return made;
}

Object* TextFieldRegistry::objectFor(ScriptTextField& field)
{
    auto it = m_objects.find(&field);
    if (it != m_objects.end())
        return it->second;
    Object* proto = m_vm.objectPrototype();
    const Value constructor = m_vm.getMember(Value::object(m_vm.global()), "TextField");
    if (constructor.isObject()) {
        const Value prototype = m_vm.getMember(constructor, "prototype");
        if (prototype.isObject())
            proto = prototype.asObject();
    }
    auto* object = m_vm.heap().make<TextFieldObject>(proto, &field);
    m_objects.emplace(&field, object);
    return object;
}

ScriptTextField* TextFieldRegistry::create(
    SpriteInstance& parent, std::string_view name, int depth, double x, double y, double width, double height)
{
    constexpr double twips = 20.0;
    EditTextDef::Properties props;
    props.bounds = toTwips(QRectF(0, 0, std::max(0.0, width) * twips, std::max(0.0, height) * twips));
    props.readOnly = true; // "dynamic"
    props.fontHeight = 240;
    auto def = std::make_shared<EditTextDef>(std::move(props), nullptr);
    auto instance = std::make_unique<DrawableInstance>(std::uint16_t(0), def.get());
    instance->keepDefinition(def);
    instance->properties().name = std::string(name);
    instance->properties().matrix.tx = std::round(x * twips);
    instance->properties().matrix.ty = std::round(y * twips);
    DisplayObject* placed = parent.children().set(depth + 16384, std::move(instance));
    m_host.displayChanged();
    return placed ? fieldFor(static_cast<DrawableInstance&>(*placed)) : nullptr;
}

ScriptTextField* TextFieldRegistry::focusedField()
{
    auto* object = dynamic_cast<TextFieldObject*>(selectionFocus(m_vm));
    return object ? object->field() : nullptr;
}

void TextFieldRegistry::edited(ScriptTextField& field)
{
    field.changed();
    pushVariable(field);
    if (Object* object = objectFor(field)) {
        const Value self = Value::object(object);
        m_vm.call(m_vm.getMember(self, "onChanged"), self, std::span<const Value>(&self, 1));
    }
}

bool TextFieldRegistry::typeText(const QString& text)
{
    ScriptTextField* field = focusedField();
    if (!field)
        return false;
    if (TextEditor::type(field->state(), text))
        edited(*field);
    else
        field->changed();
    return true;
}

bool TextFieldRegistry::editKey(EditKey key, bool shift, ClipboardHost* clipboard)
{
    ScriptTextField* field = focusedField();
    if (!field)
        return false;
    if (TextEditor::key(field->state(), key, shift, clipboard))
        edited(*field);
    else
        field->changed();
    return true;
}

const std::vector<std::shared_ptr<const FontData>>& TextFieldRegistry::movieFonts()
{
    Player* player = m_host.player();
    if (m_fontsGathered || !player)
        return m_fonts;
    m_fontsGathered = true;
    // The dictionary is looked up by id only; a movie's fonts are gathered once.
    const Dictionary& dictionary = player->movie().dictionary();
    for (std::uint32_t id = 1; id <= 0xFFFF; ++id) {
        if (const auto* font = dynamic_cast<const FontDef*>(dictionary.character(std::uint16_t(id)))) {
            if (font->sharedData() && !font->sharedData()->glyphs.empty())
                m_fonts.push_back(font->sharedData());
        }
    }
    return m_fonts;
}

void TextFieldRegistry::forgetRemoved()
{
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (it->second->alive()) {
            ++it;
            continue;
        }
        if (auto object = m_objects.find(it->second.get()); object != m_objects.end()) {
            object->second->detach();
            m_objects.erase(object);
        }
        it = m_fields.erase(it);
    }
}

bool TextFieldRegistry::variableTarget(ScriptTextField& field, ScriptTimeline*& timeline, std::string& name)
{
    const std::string path = field.state().props.variableName.toStdString();
    ScriptTimeline* base = field.parent();
    if (path.empty() || !base)
        return false;
    const std::size_t split = path.find_last_of(":.");
    if (split == std::string::npos) {
        timeline = base;
        name = path;
        return true;
    }
    timeline = m_vm.resolveTarget(std::string_view(path).substr(0, split), base);
    name = path.substr(split + 1);
    return timeline && !name.empty();
}

void TextFieldRegistry::pullVariable(ScriptTextField& field)
{
    ScriptTimeline* timeline = nullptr;
    std::string name;
    if (!variableTarget(field, timeline, name))
        return;
    ClipObject* clip = m_vm.clipObject(*timeline);
    const StringCell* key = m_vm.heap().intern(name);
    TextFieldState& state = field.state();
    if (!m_vm.hasProperty(clip, key)) {
        // The variable starts with the field's text.
        state.boundValue = state.content.text();
        m_vm.setMember(Value::object(clip), key, m_vm.newString(state.boundValue->toStdString()));
        return;
    }
    const Value value = m_vm.getMember(Value::object(clip), key);
    const QString text = qstring(m_vm.toString(value)->view());
    if (state.boundValue == text)
        return;
    state.boundValue = text;
    if (state.html) {
        state.setHtmlText(text);
        state.htmlSource = text;
    } else {
        state.content.setText(text);
    }
    state.contentChanged();
    field.changed();
}

void TextFieldRegistry::pushVariable(ScriptTextField& field)
{
    ScriptTimeline* timeline = nullptr;
    std::string name;
    if (!variableTarget(field, timeline, name))
        return;
    TextFieldState& state = field.state();
    state.boundValue = state.html ? state.content.html() : state.content.text();
    m_vm.setMember(Value::object(m_vm.clipObject(*timeline)), name, m_vm.newString(state.boundValue->toStdString()));
}

void TextFieldRegistry::syncVariables(SpriteInstance& root)
{
    // Gathered first: a variable's watch may run scripts that change the display list.
    m_bound.clear();
    syncList(root, kMaxNesting);
    std::vector<InstanceRef> bound = std::move(m_bound);
    for (const InstanceRef& ref : bound) {
        if (auto* drawable = static_cast<DrawableInstance*>(ref.get()))
            pullVariable(*fieldFor(*drawable));
    }
}

void TextFieldRegistry::syncList(SpriteInstance& sprite, int depthLeft)
{
    if (depthLeft <= 0)
        return;
    auto bind = [this](DisplayObject& object) {
        if (object.kind() != DisplayKind::Drawable)
            return;
        auto& drawable = static_cast<DrawableInstance&>(object);
        if (drawable.isEditText() && !drawable.variableName().isEmpty())
            m_bound.push_back(drawable.ref());
    };
    for (const auto& [depth, child] : sprite.children()) {
        if (child->kind() == DisplayKind::Sprite) {
            syncList(static_cast<SpriteInstance&>(*child), depthLeft - 1);
            continue;
        }
        // The fields a button shows are bound on the button's timeline.
        if (child->kind() == DisplayKind::Button) {
            for (const auto& [innerDepth, inner] : static_cast<ButtonInstance&>(*child).children())
                bind(*inner);
            continue;
        }
        bind(*child);
    }
}

} // namespace velumo::engine::avm1
