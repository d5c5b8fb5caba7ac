#pragma once

namespace velumo::engine::avm1 {

class Interpreter;
class Object;

// The object that has the keyboard focus through Selection, or nullptr.
Object* selectionFocus(Interpreter& vm);

} // namespace velumo::engine::avm1
