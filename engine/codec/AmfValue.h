#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velumo::engine {

struct AmfMember;

// One value of an FLV script data tag (AMF0), as plain data for whoever turns it into script
// objects: the onMetaData object, a cue point.
struct AmfValue {
    enum class Kind { Number, Boolean, String, Object, Array, Null, Undefined, Date };

    Kind kind = Kind::Undefined;
    double number = 0; // Number, Date (ms since 1970)
    bool boolean = false;
    std::string text; // String, UTF-8
    // Object and ECMA array: the members in file order; strict array: the elements, with empty
    // names.
    std::vector<AmfMember> members;

    // The member called `name` of an object, or nullptr.
    const AmfValue* member(std::string_view name) const;
    // The member's number, or `fallback` when it is missing or no number.
    double numberOr(std::string_view name, double fallback) const;
};

// A member of an object, or an element of a strict array (with an empty name).
struct AmfMember {
    std::string first; // the name
    AmfValue second;
};

// A script data tag's body: the name (a String) and the value that follows (usually an object
// or ECMA array).
struct AmfScriptData {
    std::string name;
    AmfValue value;
};

// SCRIPTDATA: reads the tag body; nesting is limited so hostile files cannot exhaust the stack.
Result<AmfScriptData> readAmfScriptData(Bytes body);

} // namespace velumo::engine
