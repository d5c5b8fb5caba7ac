#include "engine/avm1/Builtins.h"

#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

void installBuiltins(Interpreter& vm)
{
    Heap& heap = vm.heap();
    auto* objectProto = heap.make<Object>(nullptr);
    auto make = [&]() { return heap.make<Object>(objectProto); };
    Object* functionProto = make();
    Object* arrayProto = make();
    Object* stringProto = make();
    Object* numberProto = make();
    Object* booleanProto = make();
    Object* clipProto = make();
    Object* errorProto = make();
    Object* dateProto = make();
    vm.setPrototypes(objectProto, functionProto, arrayProto, stringProto, numberProto, booleanProto, clipProto,
        errorProto, dateProto);
    // The global object has no prototype: _global.toString is undefined.
    Object* global = heap.make<Object>(nullptr);
    vm.setGlobal(global);

    installObjectClass(vm, global);
    installFunctionClass(vm, global);
    installArrayClass(vm, global);
    installStringClass(vm, global);
    installNumberClass(vm, global);
    installBooleanClass(vm, global);
    installMathObject(vm, global);
    installErrorClass(vm, global);
    installDateClass(vm, global);
    installMovieClipClass(vm, global);
    installBroadcaster(vm, global);
    installSystemObject(vm, global);
    installGlobalFunctions(vm, global);
    installNetConnectionClass(vm, global);
    installNetStreamClass(vm, global);
    installVideoClass(vm, global);
    installExternalInterface(vm, global);
    installSoundClass(vm, global);
    installSystemSecurity(vm, global);
    installXmlClasses(vm, global);
    installLoadVarsClass(vm, global);
    installPrintJobClass(vm, global);
    installContextMenuClasses(vm, global);
    installStageObject(vm, global);
    installKeyObject(vm, global);
    installMouseObject(vm, global);
    installPointClass(vm, global);
    installRectangleClass(vm, global);
    installColorTransformClass(vm, global);
    installMatrixClass(vm, global);
    installBitmapDataClass(vm, global);
    installSharedObjectClass(vm, global);
    installColorClass(vm, global);
    installTransformClass(vm, global);
    installClipBlendMode(vm);
    installMovieClipBitmapMethods(vm);
    installMovieClipDragMethods(vm);
    installFilterClasses(vm, global);
    installTextFieldClass(vm, global);
    installTextFormatClass(vm, global);
    installTextSnapshotClass(vm, global);
    installSelectionObject(vm, global);
    installStyleSheetClass(vm, global);
    installButtonClass(vm, global);
}

} // namespace velumo::engine::avm1
