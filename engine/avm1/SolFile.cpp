#include "engine/avm1/SolFile.h"

#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Interpreter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velumo::engine::avm1 {

namespace {

constexpr int kMaxDepth = 64;

enum Amf0 : std::uint8_t {
    Number = 0x00,
    Boolean = 0x01,
    String = 0x02,
    ObjectStart = 0x03,
    Null = 0x05,
    Undefined = 0x06,
    EcmaArray = 0x08,
    ObjectEnd = 0x09,
    StrictArray = 0x0A,
    LongString = 0x0C,
};

class Writer {
public:
    explicit Writer(Interpreter& vm)
        : m_vm(vm)
    {
    }

    std::vector<std::uint8_t> out;

    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v >> 8));
        u8(std::uint8_t(v));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v >> 16));
        u16(std::uint16_t(v));
    }
    void key(std::string_view text)
    {
        std::size_t size = std::min<std::size_t>(text.size(), 0xFFFF);
        u16(std::uint16_t(size));
        for (std::size_t i = 0; i < size; ++i)
            out.push_back(std::uint8_t(text[i]));
    }

    // Properties a shared object keeps: not functions, not clips.
    static bool kept(Value value)
    {
        if (!value.isObject())
            return true;
        ObjectKind kind = value.asObject()->kind();
        return kind != ObjectKind::Function && kind != ObjectKind::Clip;
    }

    void properties(Object* object, int depth)
    {
        for (const StringCell* name : m_vm.enumerableNames(object)) {
            Value value = m_vm.getMember(Value::object(object), name);
            if (!kept(value))
                continue;
            key(name->view());
            this->value(value, depth);
        }
    }

    void value(Value v, int depth)
    {
        switch (v.type()) {
        case ValueType::Undefined:
            u8(Undefined);
            return;
        case ValueType::Null:
            u8(Null);
            return;
        case ValueType::Boolean:
            u8(Boolean);
            u8(v.asBoolean() ? 1 : 0);
            return;
        case ValueType::Number: {
            u8(Number);
            std::uint64_t bits = std::bit_cast<std::uint64_t>(v.asNumber());
            u32(std::uint32_t(bits >> 32));
            u32(std::uint32_t(bits));
            return;
        }
        case ValueType::String: {
            std::string_view text = v.asString()->view();
            if (text.size() <= 0xFFFF) {
                u8(String);
                key(text);
            } else {
                u8(LongString);
                u32(std::uint32_t(text.size()));
                for (char c : text)
                    out.push_back(std::uint8_t(c));
            }
            return;
        }
        case ValueType::Object:
            break;
        }
        Object* object = v.asObject();
        if (depth >= kMaxDepth || std::find(m_open.begin(), m_open.end(), object) != m_open.end()) {
            u8(Null);
            return;
        }
        m_open.push_back(object);
        if (object->kind() == ObjectKind::Array) {
            u8(EcmaArray);
            u32(std::uint32_t(static_cast<ArrayObject*>(object)->length()));
        } else {
            u8(ObjectStart);
        }
        properties(object, depth + 1);
        u16(0);
        u8(ObjectEnd);
        m_open.pop_back();
    }

private:
    Interpreter& m_vm;
    std::vector<Object*> m_open;
};

// Big-endian reads over the file.
class Reader {
public:
    Reader(Interpreter& vm, std::span<const std::uint8_t> bytes)
        : m_vm(vm)
        , m_bytes(bytes)
    {
    }

    bool atEnd() const { return m_pos >= m_bytes.size(); }

    Result<std::uint64_t> number(int size)
    {
        if (m_bytes.size() - m_pos < std::size_t(size))
            return Error{ErrorKind::NeedMoreData, "shared object file ends early", std::int64_t(m_pos)};
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | m_bytes[m_pos++];
        return v;
    }

    Result<std::string> text(std::size_t size)
    {
        if (m_bytes.size() - m_pos < size)
            return Error{ErrorKind::NeedMoreData, "shared object file ends early", std::int64_t(m_pos)};
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), size);
        m_pos += size;
        return s;
    }

    Result<std::string> key()
    {
        VELUMO_TRY_ASSIGN(auto size, number(2));
        return text(std::size_t(size));
    }

    // Properties up to the empty key and ObjectEnd.
    Status properties(Value into, int depth)
    {
        for (;;) {
            VELUMO_TRY_ASSIGN(auto name, key());
            if (name.empty()) {
                VELUMO_TRY_ASSIGN(auto end, number(1));
                if (end != ObjectEnd)
                    return Error{ErrorKind::Corrupt, "shared object: object without its end", std::int64_t(m_pos)};
                return {};
            }
            VELUMO_TRY_ASSIGN(auto v, value(depth));
            m_vm.setMember(into, name, v);
        }
    }

    Result<Value> value(int depth)
    {
        if (depth > kMaxDepth)
            return Error{ErrorKind::Limit, "shared object nested too deep", std::int64_t(m_pos)};
        VELUMO_TRY_ASSIGN(auto type, number(1));
        switch (type) {
        case Number: {
            VELUMO_TRY_ASSIGN(auto bits, number(8));
            return Value::number(std::bit_cast<double>(bits));
        }
        case Boolean: {
            VELUMO_TRY_ASSIGN(auto b, number(1));
            return Value::boolean(b != 0);
        }
        case String: {
            VELUMO_TRY_ASSIGN(auto s, key());
            return m_vm.newString(std::move(s));
        }
        case LongString: {
            VELUMO_TRY_ASSIGN(auto size, number(4));
            VELUMO_TRY_ASSIGN(auto s, text(std::size_t(size)));
            return m_vm.newString(std::move(s));
        }
        case Null:
            return Value::null();
        case Undefined:
            return Value();
        case ObjectStart: {
            Value object = Value::object(m_vm.newObject());
            m_vm.pinValue(object);
            VELUMO_TRY(properties(object, depth + 1));
            return object;
        }
        case EcmaArray: {
            VELUMO_TRY(number(4));
            Value array = Value::object(m_vm.newArray());
            m_vm.pinValue(array);
            VELUMO_TRY(properties(array, depth + 1));
            return array;
        }
        case StrictArray: {
            VELUMO_TRY_ASSIGN(auto count, number(4));
            if (count > m_bytes.size() - m_pos)
                return Error{ErrorKind::Corrupt, "shared object: array longer than the file", std::int64_t(m_pos)};
            Value array = Value::object(m_vm.newArray());
            m_vm.pinValue(array);
            for (std::uint64_t i = 0; i < count; ++i) {
                VELUMO_TRY_ASSIGN(auto element, value(depth + 1));
                static_cast<ArrayObject*>(array.asObject())->elements().push_back(element);
            }
            return array;
        }
        default:
            return Error{ErrorKind::Unsupported, "shared object: unknown AMF0 type", std::int64_t(m_pos)};
        }
    }

private:
    Interpreter& m_vm;
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;

public:
    std::size_t position() const { return m_pos; }
    void skip(std::size_t n) { m_pos = std::min(m_bytes.size(), m_pos + n); }
};

} // namespace

std::vector<std::uint8_t> encodeSol(Interpreter& vm, std::string_view name, Object* data)
{
    Writer body(vm);
    for (char byte : {'T', 'C', 'S', 'O', '\0', '\4', '\0', '\0', '\0', '\0'})
        body.u8(std::uint8_t(byte));
    body.key(name);
    body.u32(0); // AMF0
    if (data) {
        for (const StringCell* key : vm.enumerableNames(data)) {
            Value value = vm.getMember(Value::object(data), key);
            if (!Writer::kept(value))
                continue;
            body.key(key->view());
            body.value(value, 1);
            body.u8(0);
        }
    }
    // The header's length counts what follows it.
    std::vector<std::uint8_t> file;
    file.reserve(body.out.size() + 6);
    auto size = std::uint32_t(body.out.size());
    for (std::uint8_t byte : {std::uint8_t(0x00), std::uint8_t(0xBF), std::uint8_t(size >> 24),
             std::uint8_t(size >> 16), std::uint8_t(size >> 8), std::uint8_t(size)})
        file.push_back(byte);
    for (std::uint8_t byte : body.out)
        file.push_back(byte);
    return file;
}

Result<Object*> decodeSol(Interpreter& vm, std::span<const std::uint8_t> bytes)
{
    Reader reader(vm, bytes);
    VELUMO_TRY_ASSIGN(auto magic, reader.number(2));
    VELUMO_TRY_ASSIGN(auto length, reader.number(4));
    VELUMO_TRY_ASSIGN(auto tag, reader.text(4));
    if (magic != 0x00BF || tag != "TCSO")
        return Error{ErrorKind::Corrupt, "not a shared object file", 0};
    if (length != bytes.size() - 6)
        return Error{ErrorKind::Corrupt, "shared object file of another length than its header says", 2};
    reader.skip(6);
    VELUMO_TRY(reader.key());
    VELUMO_TRY_ASSIGN(auto version, reader.number(4));
    if (version != 0)
        return Error{ErrorKind::Unsupported, "shared object in AMF3", std::int64_t(reader.position())};
    Object* data = vm.newObject();
    vm.pinValue(Value::object(data));
    while (!reader.atEnd()) {
        VELUMO_TRY_ASSIGN(auto name, reader.key());
        VELUMO_TRY_ASSIGN(auto value, reader.value(1));
        VELUMO_TRY(reader.number(1));
        vm.setMember(Value::object(data), name, value);
    }
    return data;
}

} // namespace velumo::engine::avm1
