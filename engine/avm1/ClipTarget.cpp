#include "engine/avm1/ClipTarget.h"

#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

ScriptTimeline* clipTarget(Interpreter& vm, Value target)
{
    if (target.isObject()) {
        Object* object = target.asObject();
        return object->kind() == ObjectKind::Clip ? static_cast<ClipObject*>(object)->timeline() : nullptr;
    }
    if (target.isNullish())
        return nullptr;
    return vm.resolveTarget(vm.toString(target)->view(), vm.currentTimeline());
}

} // namespace velumo::engine::avm1
