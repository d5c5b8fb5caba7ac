#pragma once

#include <string>
#include <string_view>

namespace velumo::engine::avm1 {

class Interpreter;

// The host's CallFunction: an external-interface request
// (<invoke name="f" returntype="xml"><arguments>...</arguments></invoke>) runs the function the
// movie registered with ExternalInterface.addCallback; the reply is its result in the same XML
// form; empty when no callback has that name.
std::string callExternalInterface(Interpreter& vm, std::string_view request);

} // namespace velumo::engine::avm1
