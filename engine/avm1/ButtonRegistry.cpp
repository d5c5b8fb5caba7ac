#include "engine/avm1/ButtonRegistry.h"

#include "engine/avm1/ButtonObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/core/ButtonInstance.h"

namespace velumo::engine::avm1 {

ButtonRegistry::ButtonRegistry(Interpreter& vm, Avm1ScriptHost& host)
    : m_vm(vm)
    , m_host(host)
{
    m_vm.heap().addRoot(this);
}

ButtonRegistry::~ButtonRegistry()
{
    m_vm.heap().removeRoot(this);
}

void ButtonRegistry::traceRoots(Tracer& tracer) const
{
    for (const auto& [button, object] : m_objects)
        tracer.mark(object);
}

ButtonObject* ButtonRegistry::objectFor(ButtonInstance& button)
{
    auto it = m_objects.find(&button);
    // A new instance at the address of a removed one gets an object of its own.
    if (it != m_objects.end() && it->second->alive())
        return it->second;
    Object* proto = m_vm.objectPrototype();
    const Value constructor = m_vm.getMember(Value::object(m_vm.global()), "Button");
    if (constructor.isObject()) {
        const Value prototype = m_vm.getMember(constructor, "prototype");
        if (prototype.isObject())
            proto = prototype.asObject();
    }
    auto* object = m_vm.heap().make<ButtonObject>(proto, m_host, button);
    m_objects[&button] = object;
    return object;
}

void ButtonRegistry::forgetRemoved()
{
    std::erase_if(m_objects, [](const auto& entry) { return !entry.second->alive(); });
}

} // namespace velumo::engine::avm1
