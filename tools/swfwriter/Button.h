#pragma once

#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>

namespace velumo::swfwriter {

// Which states a BUTTONRECORD shows in.
enum ButtonState : std::uint8_t { ButtonUp = 1, ButtonOver = 2, ButtonDown = 4, ButtonHit = 8 };

struct ButtonRecord {
    std::uint8_t states = ButtonUp | ButtonOver | ButtonDown | ButtonHit;
    std::uint16_t characterId = 0;
    std::uint16_t depth = 1;
    Matrix matrix;
    ColorTransform colorTransform; // DefineButton2 only
    std::optional<std::uint8_t> blendMode; // DefineButton2 only
    ByteVector filters; // DefineButton2 only; FILTERLIST as raw bytes
};

// BUTTONCONDACTION conditions, as the 16 bits appear in the file (first byte high).
enum ButtonCondition : std::uint16_t {
    CondIdleToOverDown = 0x8000,
    CondOutDownToIdle = 0x4000,
    CondOutDownToOverDown = 0x2000,
    CondOverDownToOutDown = 0x1000,
    CondOverDownToOverUp = 0x0800,
    CondOverUpToOverDown = 0x0400,
    CondOverUpToIdle = 0x0200,
    CondIdleToOverUp = 0x0100,
    CondOverDownToIdle = 0x0001,
};
constexpr std::uint16_t condKeyPress(std::uint8_t key)
{
    return static_cast<std::uint16_t>((key & 0x7f) << 1);
}

struct ButtonCondAction {
    std::uint16_t conditions = CondOverDownToOverUp;
    ByteVector actions; // without the final ActionEnd; the writer adds it
};

} // namespace velumo::swfwriter
