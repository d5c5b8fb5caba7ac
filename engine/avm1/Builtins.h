#pragma once

namespace velumo::engine::avm1 {

class Interpreter;
class Object;

// Makes the prototypes and the global object with every built-in class and function.
void installBuiltins(Interpreter& vm);

// One installer per built-in class (each in its own file), called by installBuiltins in order.
void installObjectClass(Interpreter& vm, Object* global);
void installFunctionClass(Interpreter& vm, Object* global);
void installArrayClass(Interpreter& vm, Object* global);
void installStringClass(Interpreter& vm, Object* global);
void installNumberClass(Interpreter& vm, Object* global);
void installBooleanClass(Interpreter& vm, Object* global);
void installMathObject(Interpreter& vm, Object* global);
void installErrorClass(Interpreter& vm, Object* global);
void installDateClass(Interpreter& vm, Object* global);
void installMovieClipClass(Interpreter& vm, Object* global);
void installBroadcaster(Interpreter& vm, Object* global);
void installSystemObject(Interpreter& vm, Object* global);
void installGlobalFunctions(Interpreter& vm, Object* global);
void installNetConnectionClass(Interpreter& vm, Object* global);
void installNetStreamClass(Interpreter& vm, Object* global);
void installVideoClass(Interpreter& vm, Object* global);
void installExternalInterface(Interpreter& vm, Object* global);
void installSoundClass(Interpreter& vm, Object* global);
void installSystemSecurity(Interpreter& vm, Object* global);
void installXmlClasses(Interpreter& vm, Object* global);
void installLoadVarsClass(Interpreter& vm, Object* global);
void installPrintJobClass(Interpreter& vm, Object* global);
void installContextMenuClasses(Interpreter& vm, Object* global);
void installStageObject(Interpreter& vm, Object* global);
void installKeyObject(Interpreter& vm, Object* global);
void installMouseObject(Interpreter& vm, Object* global);
void installPointClass(Interpreter& vm, Object* global);
void installRectangleClass(Interpreter& vm, Object* global);
void installColorTransformClass(Interpreter& vm, Object* global);
void installMatrixClass(Interpreter& vm, Object* global);
void installBitmapDataClass(Interpreter& vm, Object* global);
void installSharedObjectClass(Interpreter& vm, Object* global);
void installColorClass(Interpreter& vm, Object* global);
void installTransformClass(Interpreter& vm, Object* global);
void installClipBlendMode(Interpreter& vm);
void installMovieClipBitmapMethods(Interpreter& vm);
void installMovieClipDragMethods(Interpreter& vm);
void installFilterClasses(Interpreter& vm, Object* global);
void installTextFieldClass(Interpreter& vm, Object* global);
void installTextFormatClass(Interpreter& vm, Object* global);
void installTextSnapshotClass(Interpreter& vm, Object* global);
void installSelectionObject(Interpreter& vm, Object* global);
void installStyleSheetClass(Interpreter& vm, Object* global);
void installButtonClass(Interpreter& vm, Object* global);
struct NativeCall;
class Value;
// MovieClip.prototype.createTextField (TextFieldClass.cpp).
Value createTextField(NativeCall& call);
// MovieClip.prototype.getTextSnapshot (TextSnapshotClass.cpp).
Value getTextSnapshot(NativeCall& call);

} // namespace velumo::engine::avm1
