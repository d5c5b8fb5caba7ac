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
void installExternalInterface(Interpreter& vm, Object* global);

} // namespace velumo::engine::avm1
