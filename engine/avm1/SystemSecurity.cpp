// System.security: the sandbox of a movie played from disk and the permission calls, which
// have nothing to grant there.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"

namespace velumo::engine::avm1 {

namespace {

// A movie from a file is local: with its FileAttributes' UseNetwork bit it may reach the
// network and not files ("localWithNetwork"), otherwise files and not the network.
Value sandboxType(NativeCall& call)
{
    std::string url = call.vm.host().movieUrl();
    if (!url.empty() && !url.starts_with("file:"))
        return call.vm.str("remote");
    return call.vm.str(call.vm.host().useNetwork() ? "localWithNetwork" : "localWithFile");
}

Value allow(NativeCall&)
{
    return Value();
}

} // namespace

void installSystemSecurity(Interpreter& vm, Object* global)
{
    Value system = vm.getMember(Value::object(global), "System");
    if (!system.isObject())
        return;
    Object* security = vm.newObject();
    vm.defineValue(system.asObject(), "security", Value::object(security));
    vm.defineMethod(security, "allowDomain", allow);
    vm.defineMethod(security, "allowInsecureDomain", allow);
    vm.defineMethod(security, "loadPolicyFile", allow);
    defineAccessor(vm, security, "sandboxType", sandboxType);
}

} // namespace velumo::engine::avm1
