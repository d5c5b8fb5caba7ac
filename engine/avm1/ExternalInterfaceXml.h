#pragma once

#include "engine/avm1/Value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velumo::engine::avm1 {

class Interpreter;

// The external-interface XML the host and the movie exchange:
// <invoke name="f" returntype="xml"><arguments>...</arguments></invoke> for a call, and one
// value element (<string>, <number>, <true/>, <false/>, <null/>, <undefined/>, <object> and
// <array> of <property id="...">) for each argument and for an answer.
class ExternalInterfaceXml {
public:
    struct Request {
        std::string name;
        std::vector<Value> arguments;
    };

    // nullopt when the text is not a well-formed request.
    static std::optional<Request> parseRequest(Interpreter& vm, std::string_view xml);
    // One value element; nullopt when there is none.
    static std::optional<Value> parseValue(Interpreter& vm, std::string_view xml);
    // The XML of a value (functions and clips are <null/>; nesting past a depth, and cycles,
    // end as <null/> too).
    static std::string encode(Interpreter& vm, Value value);
    // The request that calls `name` with `arguments`.
    static std::string request(Interpreter& vm, std::string_view name, std::span<const Value> arguments);
};

} // namespace velumo::engine::avm1
