#pragma once

#include "common/Result.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velumo::engine::avm1 {

class Interpreter;
class Object;

// A local shared object's file (.sol): a header naming the object, then its data's properties
// in AMF0. Functions and clips are left out; objects nested deeper than a limit, or met again,
// are written as null.
std::vector<std::uint8_t> encodeSol(Interpreter& vm, std::string_view name, Object* data);
// The data object read back from a file, or an error for a damaged one.
Result<Object*> decodeSol(Interpreter& vm, std::span<const std::uint8_t> bytes);

} // namespace velumo::engine::avm1
