// Object: the constructor and Object.prototype (own properties, getters, watch points).
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

bool isFunction(Value value)
{
    return value.isObject() && value.asObject()->kind() == ObjectKind::Function;
}

Value objectConstructor(NativeCall& call)
{
    Value arg = call.arg(0);
    if (arg.isObject())
        return arg;
    if (!arg.isNullish())
        return Value::object(call.vm.toObject(arg));
    if (call.construct)
        return call.thisValue;
    return Value::object(call.vm.newObject());
}

Value objectToString(NativeCall& call)
{
    Object* self = call.thisObject();
    if (self && self->kind() == ObjectKind::Function)
        return Value::string(call.vm.names().typeFunction);
    return Value::string(call.vm.names().objectText);
}

Value objectValueOf(NativeCall& call)
{
    return call.thisValue;
}

Value hasOwnProperty(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || call.args.empty())
        return Value::boolean(false);
    const StringCell* key = call.vm.heap().keyOf(call.vm.toString(call.arg(0)));
    if (key == call.vm.names().proto)
        return Value::boolean(self->hasProtoProperty());
    Value special;
    return Value::boolean(self->findOwn(key) || self->getSpecial(call.vm, key, special));
}

Value isPropertyEnumerable(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value::boolean(false);
    const StringCell* key = call.vm.heap().keyOf(call.vm.toString(call.arg(0)));
    const Property* property = self->findOwn(key);
    return Value::boolean(property && !(property->flags & DontEnum));
}

Value isPrototypeOf(NativeCall& call)
{
    Object* self = call.thisObject();
    Value other = call.arg(0);
    if (!self || !other.isObject())
        return Value::boolean(false);
    int depth = 0;
    for (Object* o = other.asObject()->proto(); o && depth < 256; o = o->proto(), ++depth) {
        if (o == self)
            return Value::boolean(true);
    }
    return Value::boolean(false);
}

Value addProperty(NativeCall& call)
{
    Object* self = call.thisObject();
    Value name = call.arg(0);
    Value getter = call.arg(1);
    Value setter = call.arg(2);
    if (!self || !isFunction(getter))
        return Value::boolean(false);
    const StringCell* text = call.vm.toString(name);
    if (text->empty())
        return Value::boolean(false);
    if (!setter.isNull() && !isFunction(setter))
        return Value::boolean(false);
    const StringCell* key = call.vm.heap().keyOf(text);
    // An accessor lives in the property table: an array element moves there first (with the
    // other dense ones, to keep their order).
    if (self->kind() == ObjectKind::Array) {
        auto* array = static_cast<ArrayObject*>(self);
        auto index = ArrayObject::indexOf(key->view());
        if (index && *index < array->elements().size())
            array->moveElementsToTable(call.vm);
    }
    Property* property = self->findOwn(key);
    if (!property)
        property = &self->putOwn(key, text, Value());
    property->getter = getter.asObject();
    property->setter = isFunction(setter) ? setter.asObject() : nullptr;
    // The property keeps the value it stored. A watcher on it sees the change from that value
    // to undefined and says what the property keeps.
    for (const Watch& watch : self->watches()) {
        if (watch.key != key)
            continue;
        Watch found = watch;
        Value args[4] = {Value::string(text), property->value, Value(), found.userData};
        Value kept = call.vm.call(Value::object(found.callback), call.thisValue, args);
        if (Property* again = self->findOwn(key))
            again->value = kept;
        break;
    }
    return Value::boolean(true);
}

Value watch(NativeCall& call)
{
    Object* self = call.thisObject();
    Value callback = call.arg(1);
    if (!self || call.args.size() < 2 || !isFunction(callback))
        return Value::boolean(false);
    const StringCell* key = call.vm.heap().keyOf(call.vm.toString(call.arg(0)));
    for (Watch& existing : self->watches()) {
        if (existing.key == key) {
            existing.callback = callback.asObject();
            existing.userData = call.arg(2);
            return Value::boolean(true);
        }
    }
    self->watches().push_back(Watch{key, callback.asObject(), call.arg(2)});
    return Value::boolean(true);
}

Value unwatch(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value::boolean(false);
    const StringCell* key = call.vm.heap().keyOf(call.vm.toString(call.arg(0)));
    // A watch on a getter's property stays.
    if (const Property* property = self->findOwn(key); property && property->isVirtual())
        return Value::boolean(false);
    auto& watches = self->watches();
    for (auto it = watches.begin(); it != watches.end(); ++it) {
        if (it->key == key) {
            watches.erase(it);
            return Value::boolean(true);
        }
    }
    return Value::boolean(false);
}

Value registerClass(NativeCall& call)
{
    if (call.args.size() < 2)
        return Value::boolean(false);
    // A function registers, null unregisters; anything else is refused.
    Value constructor = call.arg(1);
    const bool function = constructor.isObject() && constructor.asObject()->kind() == ObjectKind::Function;
    if (!function && !constructor.isNull())
        return Value::boolean(false);
    call.vm.registerClipClass(call.vm.toString(call.arg(0))->view(), function ? constructor.asObject() : nullptr);
    return Value::boolean(true);
}

} // namespace

void installObjectClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.objectPrototype();
    // The end of every chain has no __proto__ of its own.
    proto->removeProto();
    FunctionObject* constructor = vm.newNative(objectConstructor, proto);
    vm.defineValue(global, "Object", Value::object(constructor));
    vm.defineMethod(constructor, "registerClass", registerClass);
    vm.defineMethod(proto, "toString", objectToString);
    vm.defineMethod(proto, "toLocaleString", objectToString);
    vm.defineMethod(proto, "valueOf", objectValueOf);
    vm.defineMethod(proto, "hasOwnProperty", hasOwnProperty);
    vm.defineMethod(proto, "isPropertyEnumerable", isPropertyEnumerable);
    vm.defineMethod(proto, "isPrototypeOf", isPrototypeOf);
    vm.defineMethod(proto, "addProperty", addProperty);
    vm.defineMethod(proto, "watch", watch);
    vm.defineMethod(proto, "unwatch", unwatch);
}

} // namespace velumo::engine::avm1
