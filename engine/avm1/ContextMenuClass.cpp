// ContextMenu and ContextMenuItem: what a movie puts in the control's own menu. The host reads
// `menu` of the clip under the pointer; these objects only hold the items.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

constexpr const char* kBuiltInItems[] = {"save", "zoom", "quality", "play", "loop", "rewind", "forward_back", "print"};

Object* builtInItems(Interpreter& vm, bool shown)
{
    Object* items = vm.newObject();
    for (const char* name : kBuiltInItems)
        vm.setMember(Value::object(items), name, Value::boolean(shown));
    return items;
}

Value contextMenuConstructor(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    call.vm.setMember(call.thisValue, "onSelect", call.arg(0));
    call.vm.setMember(call.thisValue, "customItems", Value::object(call.vm.newArray()));
    call.vm.setMember(call.thisValue, "builtInItems", Value::object(builtInItems(call.vm, true)));
    return call.thisValue;
}

Value hideBuiltInItems(NativeCall& call)
{
    Value items = call.vm.getMember(call.thisValue, "builtInItems");
    if (items.isObject()) {
        for (const char* name : kBuiltInItems)
            call.vm.setMember(items, name, Value::boolean(false));
    }
    return Value();
}

// A new menu of the same class with copies of the items.
Value contextMenuCopy(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Object* copy = call.vm.newObject(self->proto());
    Value copied = Value::object(copy);
    call.vm.setMember(copied, "onSelect", call.vm.getMember(call.thisValue, "onSelect"));
    Object* items = call.vm.newObject();
    Value shown = call.vm.getMember(call.thisValue, "builtInItems");
    for (const char* name : kBuiltInItems)
        call.vm.setMember(Value::object(items), name, call.vm.getMember(shown, name));
    call.vm.setMember(copied, "builtInItems", Value::object(items));
    ArrayObject* custom = call.vm.newArray();
    Value ownItems = call.vm.getMember(call.thisValue, "customItems");
    if (ownItems.isObject() && ownItems.asObject()->kind() == ObjectKind::Array) {
        for (Value item : static_cast<ArrayObject*>(ownItems.asObject())->values(call.vm)) {
            Value method = call.vm.getMember(item, "copy");
            custom->elements().push_back(call.vm.call(method, item, {}));
        }
    }
    call.vm.setMember(copied, "customItems", Value::object(custom));
    return copied;
}

// new ContextMenuItem(caption, onSelect, separatorBefore, enabled, visible)
void setItem(Interpreter& vm, Value item, Value caption, Value onSelect, Value separator, Value enabled, Value visible)
{
    vm.setMember(item, "caption", caption);
    vm.setMember(item, "onSelect", onSelect);
    vm.setMember(item, "separatorBefore", Value::boolean(!separator.isUndefined() && vm.toBoolean(separator)));
    vm.setMember(item, "enabled", Value::boolean(enabled.isUndefined() || vm.toBoolean(enabled)));
    vm.setMember(item, "visible", Value::boolean(visible.isUndefined() || vm.toBoolean(visible)));
}

Value itemConstructor(NativeCall& call)
{
    if (!call.thisObject())
        return Value();
    setItem(call.vm, call.thisValue, call.arg(0), call.arg(1), call.arg(2), call.arg(3), call.arg(4));
    return call.thisValue;
}

Value itemCopy(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Value copy = Value::object(call.vm.newObject(self->proto()));
    auto get = [&](const char* name) { return call.vm.getMember(call.thisValue, name); };
    setItem(call.vm, copy, get("caption"), get("onSelect"), get("separatorBefore"), get("enabled"), get("visible"));
    return copy;
}

} // namespace

void installContextMenuClasses(Interpreter& vm, Object* global)
{
    Object* menuProto = vm.newObject();
    vm.defineValue(global, "ContextMenu", Value::object(vm.newNative(contextMenuConstructor, menuProto)));
    vm.defineMethod(menuProto, "hideBuiltInItems", hideBuiltInItems);
    vm.defineMethod(menuProto, "copy", contextMenuCopy);

    Object* itemProto = vm.newObject();
    vm.defineValue(global, "ContextMenuItem", Value::object(vm.newNative(itemConstructor, itemProto)));
    vm.defineMethod(itemProto, "copy", itemCopy);
}

} // namespace velumo::engine::avm1
