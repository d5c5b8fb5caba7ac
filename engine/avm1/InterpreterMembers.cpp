#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SuperObject.h"
#include "engine/avm1/ValueConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace velumo::engine::avm1 {

namespace {
// A prototype chain longer than this is treated as ending (a cycle made by scripts).
constexpr int kMaxChain = 256;
// How deep getters, setters and watchers may run inside one another.
constexpr int kMaxAccessorDepth = 65;
} // namespace

Object* Interpreter::newObject(Object* proto)
{
    return m_heap.make<Object>(proto ? proto : m_objectProto);
}

ArrayObject* Interpreter::newArray(std::span<const Value> elements)
{
    auto* array = m_heap.make<ArrayObject>(m_arrayProto);
    array->elements().assign(elements.begin(), elements.end());
    m_heap.charge(elements.size() * sizeof(Value));
    return array;
}

FunctionObject* Interpreter::newNative(NativeFunction native, Object* prototype)
{
    auto* function = m_heap.make<FunctionObject>(m_functionProto, native);
    if (prototype) {
        function->putOwn(m_names.prototype, m_names.prototype, Value::object(prototype), DontEnum | DontDelete);
        prototype->putOwn(m_names.constructor, m_names.constructor, Value::object(function), DontEnum);
    }
    return function;
}

FunctionObject* Interpreter::defineMethod(Object* target, std::string_view name, NativeFunction native)
{
    FunctionObject* function = newNative(native);
    defineValue(target, name, Value::object(function), DontEnum);
    return function;
}

void Interpreter::defineValue(Object* target, std::string_view name, Value value, std::uint16_t flags)
{
    const StringCell* spelled = m_heap.pinned(name);
    target->putOwn(m_heap.keyOf(spelled), spelled, value, flags);
}

Value Interpreter::getMember(Value objectValue, const StringCell* name, bool useResolve)
{
    Object* object = objectValue.isObject() ? objectValue.asObject() : nullptr;
    if (!object) {
        if (objectValue.isNullish())
            return Value();
        object = toObject(objectValue);
        if (!object)
            return Value();
        objectValue = Value::object(object);
    }
    if (object->kind() == ObjectKind::Clip) {
        object = liveObject(object);
        if (!object)
            return Value();
        objectValue = Value::object(object);
    }
    const StringCell* key = m_heap.keyOf(name);
    if (key == m_names.proto) {
        // super.__proto__ is the prototype above the one super reads from.
        if (object->kind() == ObjectKind::Super)
            return object->proto() && object->proto()->proto() ? Value::object(object->proto()->proto()) : Value();
        return object->protoValue();
    }
    // Getters run with the real receiver (super's own `this`) and know where they were found.
    Value receiver = object->kind() == ObjectKind::Super ? static_cast<SuperObject*>(object)->thisValue() : objectValue;
    int depth = 0;
    for (Object* o = object; o && depth < kMaxChain; o = o->proto(), ++depth) {
        // A getter added with addProperty hides what the kind computes (an array's length). A
        // property the movie's version does not see reads as undefined and hides those of the
        // same name further up the chain.
        const Property* property = o->findOwn(key);
        if (property && hiddenFromVersion(property->flags, m_version))
            return Value();
        if (property && property->isVirtual())
            return accessorsBlocked(o, key) ? property->value : callAccessor(property->getter, receiver, {}, o);
        Value special;
        if (o->getSpecial(*this, key, special))
            return special;
        if (property)
            return property->value;
    }
    if (!useResolve)
        return Value();
    depth = 0;
    for (Object* o = object; o && depth < kMaxChain; o = o->proto(), ++depth) {
        if (const Property* resolver = o->findOwn(m_names.resolve)) {
            Value handler
                = resolver->isVirtual() ? call(Value::object(resolver->getter), objectValue, {}) : resolver->value;
            if (handler.isObject() && handler.asObject()->kind() == ObjectKind::Function) {
                Value arg = Value::string(name);
                return call(handler, objectValue, std::span<const Value>(&arg, 1));
            }
            break;
        }
    }
    return Value();
}

void Interpreter::setMember(Value objectValue, const StringCell* name, Value value)
{
    if (!objectValue.isObject())
        return;
    Object* object = liveObject(objectValue.asObject());
    if (!object)
        return;
    objectValue = Value::object(object);
    const StringCell* key = m_heap.keyOf(name);
    Property* own = object->findOwn(key);
    if (own && (own->flags & ReadOnly))
        return;

    // A watch point sees the old and new value and says what is stored. Up to SWF 6 a watch
    // running for this property is not called again from inside itself; later it is, as deep
    // as accessors may nest.
    auto watch = std::find_if(
        object->watches().begin(), object->watches().end(), [key](const Watch& w) { return w.key == key; });
    const bool watched = watch != object->watches().end();
    if (watched) {
        Watch found = *watch; // the callback may unwatch
        auto active = std::make_pair(object, key);
        bool reentered = std::find(m_activeWatches.begin(), m_activeWatches.end(), active) != m_activeWatches.end();
        // A watcher past the accessor depth is not called and the value is stored as it is.
        if (!(reentered && m_version <= 6) && m_accessorDepth < kMaxAccessorDepth) {
            // The old value is what the property stores, also for a getter's property (whose
            // getter is not called); a name no object has may still be a computed one.
            Value old;
            if (Property* stored = findInChain(object, key))
                old = stored->value;
            else
                old = getMember(objectValue, name);
            Value args[4] = {Value::string(name), old, value, found.userData};
            pinValue(objectValue);
            m_activeWatches.push_back(active);
            value = callAccessor(found.callback, objectValue, args, nullptr);
            m_activeWatches.pop_back();
            own = object->findOwn(key);
            if (own && (own->flags & ReadOnly))
                return;
        }
    }

    // __proto__ is set after its watchers had their say.
    if (key == m_names.proto) {
        object->setProtoValue(value);
        return;
    }
    if (object->setSpecial(*this, key, value))
        return;
    Value receiver = object->kind() == ObjectKind::Super ? static_cast<SuperObject*>(object)->thisValue() : objectValue;
    if (own) {
        if (own->isVirtual()) {
            // A getter's property keeps what a watcher let through; its setter gets it too.
            if (watched || accessorsBlocked(object, key))
                own->value = value;
            if (accessorsBlocked(object, key))
                return;
            if (own->setter) {
                Value arg = value;
                callAccessor(own->setter, receiver, std::span<const Value>(&arg, 1), object);
            }
            return;
        }
        own->value = value;
        return;
    }
    int depth = 0;
    for (Object* o = object->proto(); o && depth < kMaxChain; o = o->proto(), ++depth) {
        if (const Property* inherited = findVisible(o, key)) {
            if (inherited->isVirtual()) {
                if (inherited->setter) {
                    Value arg = value;
                    callAccessor(inherited->setter, receiver, std::span<const Value>(&arg, 1), o);
                }
                return;
            }
            break;
        }
    }
    object->putOwn(key, name, value);
    m_heap.charge(sizeof(Property));
}

Property* Interpreter::findInChain(Object* object, const StringCell* key)
{
    int depth = 0;
    // A property the movie's version does not see still hides those of the same name further
    // up the chain.
    for (Object* o = object; o && depth < kMaxChain; o = o->proto(), ++depth) {
        if (Property* property = o->findOwn(key))
            return hiddenFromVersion(property->flags, m_version) ? nullptr : property;
    }
    return nullptr;
}

Property* Interpreter::findVisible(Object* object, const StringCell* key)
{
    Property* property = object->findOwn(key);
    return property && !hiddenFromVersion(property->flags, m_version) ? property : nullptr;
}

// A getter's property whose accessors cannot run (they nest too deep, or up to SWF 6 its
// watcher is running) reads and writes the value it keeps instead.
bool Interpreter::accessorsBlocked(Object* object, const StringCell* key) const
{
    if (m_accessorDepth >= kMaxAccessorDepth)
        return true;
    return m_version <= 6
        && std::find(m_activeWatches.begin(), m_activeWatches.end(), std::make_pair(object, key))
        != m_activeWatches.end();
}

Value Interpreter::callAccessor(Object* function, Value receiver, std::span<const Value> args, Object* holder)
{
    if (!function || function->kind() != ObjectKind::Function)
        return Value();
    // Getters, setters and watchers nest far less deep than plain calls; a call past that
    // is not made.
    if (m_accessorDepth >= kMaxAccessorDepth)
        return Value();
    ++m_accessorDepth;
    Value result = invoke(static_cast<FunctionObject*>(function), receiver, args, holder, false);
    --m_accessorDepth;
    return result;
}

bool Interpreter::deleteMember(Object* object, const StringCell* name)
{
    const StringCell* key = m_heap.keyOf(name);
    if (key == m_names.proto) {
        if (!object->hasProtoProperty())
            return false;
        object->removeProto();
        return true;
    }
    if (object->deleteSpecial(*this, key))
        return true;
    Property* property = object->findOwn(key);
    if (!property || (property->flags & DontDelete))
        return false;
    return object->removeOwn(key);
}

bool Interpreter::hasProperty(Object* object, const StringCell* name)
{
    const StringCell* key = m_heap.keyOf(name);
    if (key == m_names.proto)
        return object->hasProtoProperty();
    int depth = 0;
    for (Object* o = object; o && depth < kMaxChain; o = o->proto(), ++depth) {
        Value special;
        if (o->getSpecial(*this, key, special))
            return true;
        if (findVisible(o, key))
            return true;
    }
    return false;
}

std::vector<const StringCell*> Interpreter::enumerableNames(Object* object)
{
    // Own properties first, each object's in the order they were made; a name already seen
    // (enumerable or not) hides the same name further up the chain.
    std::vector<const StringCell*> names;
    std::unordered_set<const StringCell*> seen;
    int depth = 0;
    for (Object* o = object; o && depth < kMaxChain; o = o->proto(), ++depth) {
        std::vector<const StringCell*> special;
        o->specialNames(*this, special);
        for (const StringCell* name : special) {
            if (seen.insert(m_heap.keyOf(name)).second)
                names.push_back(name);
        }
        for (const Property& property : o->properties()) {
            if (!seen.insert(property.key).second)
                continue;
            // Properties the movie's version does not see are still listed.
            if (!(property.flags & DontEnum))
                names.push_back(property.name);
        }
    }
    return names;
}

bool Interpreter::instanceOf(Value value, Object* constructor)
{
    if (!value.isObject() || !constructor)
        return false;
    Value prototype = getMember(Value::object(constructor), m_names.prototype);
    if (!prototype.isObject())
        return false;
    Object* target = prototype.asObject();
    int depth = 0;
    for (Object* o = value.asObject()->proto(); o && depth < kMaxChain; o = o->proto(), ++depth) {
        if (o == target)
            return true;
        auto it = m_interfaces.find(o);
        if (it == m_interfaces.end())
            continue;
        for (Object* interface : it->second) {
            Value interfacePrototype = getMember(Value::object(interface), m_names.prototype);
            if (interfacePrototype.isObject() && interfacePrototype.asObject() == target)
                return true;
        }
    }
    return false;
}

void Interpreter::setInterfaces(Object* prototype, std::vector<Object*> interfaces)
{
    m_interfaces[prototype] = std::move(interfaces);
}

std::optional<int> Interpreter::frameNumber(Value frame, ScriptTimeline& timeline)
{
    Value primitive = toPrimitive(frame, true);
    if (primitive.isString()) {
        if (auto labelled = timeline.labelFrame(primitive.asString()->view()))
            return labelled;
    }
    double number = toNumber(primitive);
    if (std::isnan(number))
        return std::nullopt;
    auto index = std::int32_t(std::uint32_t(avm1::toInt32(number)) - 1u);
    if (index < 0)
        return std::nullopt;
    return std::min(int(index), timeline.frameCount() - 1);
}

std::string Interpreter::targetPath(ScriptTimeline& timeline, bool slashes)
{
    std::vector<std::string> names;
    ScriptTimeline* at = &timeline;
    int level = 0;
    while (at) {
        if (!at->parent()) {
            level = std::max(0, at->level());
            break;
        }
        names.push_back(at->name());
        at = at->parent();
    }
    std::string path;
    if (slashes) {
        if (names.empty())
            return level == 0 ? "/" : "_level" + std::to_string(level) + "/";
        if (level != 0)
            path = "_level" + std::to_string(level);
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            path += "/" + *it;
        return path;
    }
    path = "_level" + std::to_string(level);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "." + *it;
    return path;
}

} // namespace velumo::engine::avm1
