#pragma once

namespace velumo::engine::avm1 {

class Interpreter;
class TextFormatObject;

// A TextFormat object with TextFormat.prototype (as the global names it) and no attributes.
TextFormatObject* newTextFormat(Interpreter& vm);

} // namespace velumo::engine::avm1
