// Selection: which object has the keyboard focus, and the selection of a focused text field.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ButtonObject.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/TextFieldObject.h"
#include "engine/avm1/Tracer.h"
#include "engine/core/SpriteInstance.h"
#include "engine/text/TextFieldState.h"

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

// The Selection object keeps the focused object.
class SelectionObject final : public Object {
public:
    explicit SelectionObject(Object* proto)
        : Object(proto)
    {
    }
    Value focus;

    void trace(Tracer& tracer) const override
    {
        Object::trace(tracer);
        tracer.mark(focus);
    }
    static SelectionObject* from(Value value)
    {
        return value.isObject() ? dynamic_cast<SelectionObject*>(value.asObject()) : nullptr;
    }
};

// The focused object, or null when it went away (a removed clip or field).
Value liveFocus(SelectionObject& self)
{
    if (!self.focus.isObject())
        return Value::null();
    Object* object = self.focus.asObject();
    if (object->kind() == ObjectKind::Clip && !static_cast<ClipObject*>(object)->timeline())
        return Value::null();
    if (auto* field = dynamic_cast<TextFieldObject*>(object); field && !field->field())
        return Value::null();
    if (auto* button = dynamic_cast<ButtonObject*>(object); button && !button->button())
        return Value::null();
    return self.focus;
}

ScriptTextField* focusedField(SelectionObject& self)
{
    auto* field = TextFieldObject::from(liveFocus(self));
    return field ? field->field() : nullptr;
}

// The target path scripts see for the focus ("_level0.a"), or null.
Value focusPath(Interpreter& vm, Value focus)
{
    if (!focus.isObject())
        return Value::null();
    return Value::string(vm.toString(focus));
}

// Whether scripts may give the object the focus: a clip that asks for it (focusEnabled) or
// handles button events, a button, and any text field (one that cannot be selected too).
bool focusable(Interpreter& vm, Value target)
{
    if (!target.isObject())
        return false;
    Object* object = target.asObject();
    if (auto* field = dynamic_cast<TextFieldObject*>(object))
        return field->field() != nullptr;
    if (auto* button = dynamic_cast<ButtonObject*>(object))
        return button->button() != nullptr;
    if (object->kind() != ObjectKind::Clip || !static_cast<ClipObject*>(object)->timeline())
        return false;
    if (vm.toBoolean(vm.getMember(target, "focusEnabled")))
        return true;
    for (std::string_view handler : {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut"}) {
        if (!vm.getMember(target, handler).isNullish())
            return true;
    }
    return false;
}

void setFieldSelection(Value object, int begin, int end)
{
    auto* field = TextFieldObject::from(object);
    if (!field || !field->field())
        return;
    TextFieldState& state = field->field()->state();
    state.selectionBegin = begin;
    state.selectionEnd = state.caret = end;
    field->field()->changed();
}

// A field given the focus by a script has all its text selected (also when it had it), once
// the focus events were heard: while they run it has no selection yet. A field losing the focus
// loses its selection.
void selectAll(Value object)
{
    auto* field = TextFieldObject::from(object);
    if (field && field->field())
        setFieldSelection(object, 0, int(field->field()->state().content.length()));
}

// `previous`: the object that had the focus (which may be gone by now).
void changeFocus(Interpreter& vm, SelectionObject& self, Value previous, Value next)
{
    const bool same
        = previous.isObject() ? next.isObject() && previous.asObject() == next.asObject() : !next.isObject();
    if (same) {
        selectAll(next);
        return;
    }
    self.focus = next;
    setFieldSelection(previous, -1, -1);
    setFieldSelection(next, -1, -1);
    // The object losing the focus hears onKillFocus(new), the one taking it onSetFocus(old).
    if (previous.isObject())
        vm.call(vm.getMember(previous, "onKillFocus"), previous, std::span<const Value>(&next, 1));
    if (next.isObject())
        vm.call(vm.getMember(next, "onSetFocus"), next, std::span<const Value>(&previous, 1));
    const Value args[] = {
        vm.str("onSetFocus"), previous.isObject() ? previous : Value::null(), next.isObject() ? next : Value::null()};
    const Value selection = Value::object(&self);
    vm.call(vm.getMember(selection, "broadcastMessage"), selection, args);
    // Unless a handler moved the focus on.
    const Value now = liveFocus(self);
    if (now.isObject() && next.isObject() && now.asObject() == next.asObject())
        selectAll(next);
}

Value setFocus(NativeCall& call)
{
    SelectionObject* self = SelectionObject::from(call.thisValue);
    if (!self)
        return Value();
    Interpreter& vm = call.vm;
    Value target = call.arg(0);
    if (target.isNullish()) {
        changeFocus(vm, *self, liveFocus(*self), Value::null());
        return Value::boolean(true);
    }
    if (target.isString()) {
        ScriptTimeline* base = vm.currentTimeline();
        ScriptTimeline* timeline = vm.resolveTarget(target.asString()->view(), base);
        if (!timeline)
            return Value::boolean(false);
        target = Value::object(vm.clipObject(*timeline));
    }
    if (!focusable(vm, target))
        return Value::boolean(false);
    changeFocus(vm, *self, liveFocus(*self), target);
    return Value::boolean(true);
}

Value getFocus(NativeCall& call)
{
    SelectionObject* self = SelectionObject::from(call.thisValue);
    return self ? focusPath(call.vm, liveFocus(*self)) : Value();
}

enum class Index { Begin, End, Caret };

template <Index I> Value getIndex(NativeCall& call)
{
    SelectionObject* self = SelectionObject::from(call.thisValue);
    if (!self)
        return Value();
    ScriptTextField* field = focusedField(*self);
    if (!field || !field->state().selectable)
        return Value::number(-1);
    const TextFieldState& state = field->state();
    switch (I) {
    case Index::Begin:
        return Value::number(state.selectionBegin);
    case Index::End:
        return Value::number(state.selectionEnd);
    case Index::Caret:
        return Value::number(state.caret);
    }
    return Value::number(-1);
}

// setSelection(begin[, end]): the caret goes to `end`; the ends are put in order and clamped
// to the text. Without arguments nothing changes.
Value setSelection(NativeCall& call)
{
    SelectionObject* self = SelectionObject::from(call.thisValue);
    ScriptTextField* field = self ? focusedField(*self) : nullptr;
    if (!field || call.args.empty() || !field->state().selectable)
        return Value();
    TextFieldState& state = field->state();
    const int length = int(state.content.length());
    const int begin = std::clamp(clampToInt(call.vm.toNumber(call.arg(0))), 0, length);
    const int end = call.args.size() > 1 ? std::clamp(clampToInt(call.vm.toNumber(call.arg(1))), 0, length) : length;
    state.selectionBegin = std::min(begin, end);
    state.selectionEnd = std::max(begin, end);
    state.caret = end;
    field->changed();
    return Value();
}

// The timeline the focused object is on (a clip's own), or nullptr.
ScriptTimeline* focusTimeline(Value focus)
{
    if (!focus.isObject())
        return nullptr;
    Object* object = focus.asObject();
    if (object->kind() == ObjectKind::Clip)
        return static_cast<ClipObject*>(object)->timeline();
    if (auto* field = TextFieldObject::from(focus))
        return field->field() ? field->field()->parent() : nullptr;
    if (auto* button = ButtonObject::from(focus))
        return button->parent();
    return nullptr;
}

bool focusWithin(Value focus, Object* object)
{
    if (!focus.isObject() || !object)
        return false;
    if (focus.asObject() == object)
        return true;
    if (object->kind() != ObjectKind::Clip)
        return false;
    ScriptTimeline* clip = static_cast<ClipObject*>(object)->timeline();
    for (ScriptTimeline* at = focusTimeline(focus); clip && at; at = at->parent()) {
        if (at == clip)
            return true;
    }
    return false;
}

SelectionObject* selectionOf(Interpreter& vm)
{
    return SelectionObject::from(vm.getMember(Value::object(vm.global()), "Selection"));
}

} // namespace

void focusHidden(Interpreter& vm, Object* object)
{
    SelectionObject* self = selectionOf(vm);
    if (!self)
        return;
    // Only the object itself counts: what is inside a hidden clip keeps the focus. The object
    // may be gone already (a removed field).
    const Value focus = self->focus;
    if (focus.isObject() && focus.asObject() == object)
        changeFocus(vm, *self, focus, Value::null());
}

bool removeKeepingFocus(Interpreter& vm, ScriptTimeline& timeline, Object* object)
{
    // The focus on the clip or inside it goes as the clip leaves, while the clip is still in its
    // place: the events name the object by its path. Only clips at the depths scripts use can
    // be removed (0 and up as scripts count them).
    SelectionObject* self = selectionOf(vm);
    const Value focus = self ? liveFocus(*self) : Value::null();
    if (timeline.parent() && timeline.depth() >= 0
        && timeline.depth() <= SpriteInstance::MaxRemovableDepth - SpriteInstance::ScriptDepthBase
        && focusWithin(focus, object))
        changeFocus(vm, *self, focus, Value::null());
    return timeline.remove();
}

Object* selectionFocus(Interpreter& vm)
{
    SelectionObject* selection = selectionOf(vm);
    if (!selection)
        return nullptr;
    const Value focus = liveFocus(*selection);
    return focus.isObject() ? focus.asObject() : nullptr;
}

void installSelectionObject(Interpreter& vm, Object* global)
{
    auto* selection = vm.heap().make<SelectionObject>(vm.objectPrototype());
    vm.defineValue(global, "Selection", Value::object(selection));
    vm.defineMethod(selection, "setFocus", setFocus);
    vm.defineMethod(selection, "getFocus", getFocus);
    vm.defineMethod(selection, "getBeginIndex", getIndex<Index::Begin>);
    vm.defineMethod(selection, "getEndIndex", getIndex<Index::End>);
    vm.defineMethod(selection, "getCaretIndex", getIndex<Index::Caret>);
    vm.defineMethod(selection, "setSelection", setSelection);
    // Listeners hear onSetFocus: Selection is a broadcaster.
    const Value broadcaster = vm.getMember(Value::object(global), "AsBroadcaster");
    const Value target = Value::object(selection);
    vm.call(vm.getMember(broadcaster, "initialize"), broadcaster, std::span<const Value>(&target, 1));
}

} // namespace velumo::engine::avm1
