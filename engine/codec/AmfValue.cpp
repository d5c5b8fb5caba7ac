#include "engine/codec/AmfValue.h"

#include <cstring>

namespace velumo::engine {

namespace {

constexpr int MaxDepth = 32;
// More members than any real metadata carries; beyond it the file is refused.
constexpr std::uint32_t MaxMembers = 1u << 16;

// AMF0 is big-endian, unlike SWF's ByteReader.
Result<std::uint32_t> bigEndian(ByteReader& reader, int bytes)
{
    VELUMO_TRY_ASSIGN(Bytes raw, reader.bytes(static_cast<std::size_t>(bytes)));
    std::uint32_t value = 0;
    for (const std::uint8_t byte : raw)
        value = value << 8 | byte;
    return value;
}

Result<std::string> shortString(ByteReader& reader)
{
    VELUMO_TRY_ASSIGN(const std::uint32_t length, bigEndian(reader, 2));
    VELUMO_TRY_ASSIGN(Bytes raw, reader.bytes(length));
    return std::string(raw.begin(), raw.end());
}

Result<double> amfDouble(ByteReader& reader)
{
    VELUMO_TRY_ASSIGN(const std::uint32_t high, bigEndian(reader, 4));
    VELUMO_TRY_ASSIGN(const std::uint32_t low, bigEndian(reader, 4));
    const std::uint64_t bits = std::uint64_t(high) << 32 | low;
    double value = 0;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Result<AmfValue> readValue(ByteReader& reader, int depth);

// SCRIPTDATAOBJECT members up to the end marker (an empty name and type 9).
Status readMembers(ByteReader& reader, int depth, AmfValue& into)
{
    for (std::uint32_t count = 0;; ++count) {
        if (count >= MaxMembers)
            return reader.error(ErrorKind::Limit, "too many members in a script object");
        VELUMO_TRY_ASSIGN(std::string name, shortString(reader));
        if (name.empty() && reader.remaining() >= 1 && reader.data()[reader.position()] == 9) {
            VELUMO_TRY(reader.skip(1));
            return {};
        }
        VELUMO_TRY_ASSIGN(AmfValue value, readValue(reader, depth + 1));
        into.members.push_back(AmfMember{std::move(name), std::move(value)});
    }
}

Result<AmfValue> readValue(ByteReader& reader, int depth)
{
    if (depth > MaxDepth)
        return reader.error(ErrorKind::Limit, "script data nested too deeply");
    VELUMO_TRY_ASSIGN(const std::uint8_t type, reader.u8());
    AmfValue value;
    switch (type) {
    case 0: {
        value.kind = AmfValue::Kind::Number;
        VELUMO_TRY_ASSIGN(value.number, amfDouble(reader));
        return value;
    }
    case 1: {
        value.kind = AmfValue::Kind::Boolean;
        VELUMO_TRY_ASSIGN(const std::uint8_t flag, reader.u8());
        value.boolean = flag != 0;
        return value;
    }
    case 2: {
        value.kind = AmfValue::Kind::String;
        VELUMO_TRY_ASSIGN(value.text, shortString(reader));
        return value;
    }
    case 3: {
        value.kind = AmfValue::Kind::Object;
        VELUMO_TRY(readMembers(reader, depth, value));
        return value;
    }
    case 5:
        value.kind = AmfValue::Kind::Null;
        return value;
    case 6:
        return value;
    case 7: { // reference: no object table in FLV metadata, so nothing to point at
        VELUMO_TRY(reader.skip(2));
        return value;
    }
    case 8: { // ECMA array: an approximate count, then members as in an object
        value.kind = AmfValue::Kind::Object;
        VELUMO_TRY(reader.skip(4));
        VELUMO_TRY(readMembers(reader, depth, value));
        return value;
    }
    case 10: {
        value.kind = AmfValue::Kind::Array;
        VELUMO_TRY_ASSIGN(const std::uint32_t count, bigEndian(reader, 4));
        // Each element takes at least one byte: a count beyond the bytes left is a lie.
        if (count > reader.remaining())
            return reader.error(ErrorKind::Corrupt, "strict array longer than its tag");
        for (std::uint32_t index = 0; index < count; ++index) {
            VELUMO_TRY_ASSIGN(AmfValue element, readValue(reader, depth + 1));
            value.members.push_back(AmfMember{std::string(), std::move(element)});
        }
        return value;
    }
    case 11: {
        value.kind = AmfValue::Kind::Date;
        VELUMO_TRY_ASSIGN(value.number, amfDouble(reader));
        VELUMO_TRY(reader.skip(2)); // time zone offset, unused
        return value;
    }
    case 12: { // long string
        value.kind = AmfValue::Kind::String;
        VELUMO_TRY_ASSIGN(const std::uint32_t length, bigEndian(reader, 4));
        VELUMO_TRY_ASSIGN(Bytes raw, reader.bytes(length));
        value.text.assign(raw.begin(), raw.end());
        return value;
    }
    default:
        return reader.error(ErrorKind::Unsupported, "script data type " + std::to_string(type));
    }
}

} // namespace

const AmfValue* AmfValue::member(std::string_view name) const
{
    for (const AmfMember& entry : members) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

double AmfValue::numberOr(std::string_view name, double fallback) const
{
    const AmfValue* found = member(name);
    return found && found->kind == Kind::Number ? found->number : fallback;
}

Result<AmfScriptData> readAmfScriptData(Bytes body)
{
    ByteReader reader(body);
    VELUMO_TRY_ASSIGN(const std::uint8_t type, reader.u8());
    if (type != 2)
        return reader.error(ErrorKind::Corrupt, "script data without a name");
    AmfScriptData script;
    VELUMO_TRY_ASSIGN(script.name, shortString(reader));
    if (reader.atEnd())
        return script;
    VELUMO_TRY_ASSIGN(script.value, readValue(reader, 0));
    return script;
}

} // namespace velumo::engine
