#pragma once

#include "tools/swfwriter/ByteWriter.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace velumo::swfwriter {

// Action codes without a payload, by name, for ActionAssembler::op.
enum class Op : std::uint8_t {
    NextFrame = 0x04,
    PrevFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    EndDrag = 0x28,
    StringLess = 0x29,
    Throw = 0x2A,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    Extends = 0x69,
};

// Push values: a string, a number (a double, or an int32 with Int), and the marker types.
struct Null { };
struct Undefined { };
struct Int {
    std::int32_t value;
};
struct Reg {
    std::uint8_t index;
};
struct Const {
    std::uint16_t index;
};
using PushItem = std::variant<std::string, const char*, double, Int, bool, Null, Undefined, Reg, Const>;

// Writes ACTIONRECORDs so that a test reads like the script it runs:
//
//   ActionAssembler a;
//   a.push({"s", 0.0}).op(Op::SetVariable);          // s = 0
//   a.label("loop").push({"s"}).op(Op::GetVariable).op(Op::Trace);
//   a.jump("loop");
//
// Branches name labels; they are resolved in bytes(). A body (DefineFunction, With, Try) is an
// assembler of its own with its own labels.
class ActionAssembler {
public:
    ActionAssembler& op(Op code);
    ActionAssembler& push(std::initializer_list<PushItem> values);
    ActionAssembler& label(const std::string& name);
    ActionAssembler& jump(const std::string& label);
    ActionAssembler& ifTrue(const std::string& label);

    ActionAssembler& constantPool(const std::vector<std::string>& strings);
    ActionAssembler& storeRegister(std::uint8_t reg);
    ActionAssembler& gotoFrame(std::uint16_t frame);
    ActionAssembler& gotoLabel(const std::string& label);
    ActionAssembler& gotoFrame2(bool play, std::uint16_t sceneBias = 0);
    ActionAssembler& setTarget(const std::string& target);
    ActionAssembler& getUrl(const std::string& url, const std::string& target);
    ActionAssembler& getUrl2(std::uint8_t flags);
    ActionAssembler& waitForFrame(std::uint16_t frame, std::uint8_t skip);
    ActionAssembler& waitForFrame2(std::uint8_t skip);

    ActionAssembler& defineFunction(
        const std::string& name, const std::vector<std::string>& params, const ActionAssembler& body);
    struct Param {
        std::uint8_t reg = 0;
        std::string name;
    };
    ActionAssembler& defineFunction2(const std::string& name, std::uint8_t registerCount, std::uint16_t flags,
        const std::vector<Param>& params, const ActionAssembler& body);
    ActionAssembler& with(const ActionAssembler& body);
    // try { body } catch (name) { handler } finally { cleanup }; an empty name with a register
    // catches into the register. Absent blocks are left out of the flags.
    ActionAssembler& tryCatch(const ActionAssembler& body, const std::string& catchName, const ActionAssembler* handler,
        const ActionAssembler* cleanup, int catchRegister = -1);

    // Raw bytes (a hand-made broken record).
    ActionAssembler& raw(ByteSpan bytes);

    // Common sequences.
    ActionAssembler& trace(const PushItem& value); // trace(value)
    ActionAssembler& traceVariable(const std::string& name); // trace(name)
    ActionAssembler& setVariable(const std::string& name, const PushItem& value); // name = value

    // The records without an ActionEnd (SwfWriter::doAction adds it).
    ByteVector bytes() const;

private:
    void record(std::uint8_t code, const ByteVector& payload);
    void branch(std::uint8_t code, const std::string& label);

    ByteWriter m_out;
    std::map<std::string, std::size_t> m_labels;
    std::vector<std::pair<std::size_t, std::string>> m_fixups; // s16 field position, label
};

} // namespace velumo::swfwriter
