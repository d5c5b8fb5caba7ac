// TextSnapshot: the characters of the static texts on a clip, as MovieClip.getTextSnapshot
// takes them.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"

#include <QString>

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

// A snapshot holds its characters (UTF-16, as string indices count them).
class TextSnapshotObject final : public Object {
public:
    TextSnapshotObject(Object* proto, std::u16string text)
        : Object(proto)
        , m_text(std::move(text))
    {
    }
    const std::u16string& text() const { return m_text; }
    static TextSnapshotObject* from(Value value)
    {
        return value.isObject() ? dynamic_cast<TextSnapshotObject*>(value.asObject()) : nullptr;
    }

private:
    std::u16string m_text;
};

std::u16string utf16(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

std::string utf8(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

std::size_t indexArg(NativeCall& call, std::size_t i, std::size_t length)
{
    const int value = clampToInt(call.vm.toNumber(call.arg(i)));
    return std::size_t(std::clamp(value, 0, int(std::min<std::size_t>(length, 0x7FFFFFFF))));
}

Value getCount(NativeCall& call)
{
    TextSnapshotObject* self = TextSnapshotObject::from(call.thisValue);
    return self ? Value::number(double(self->text().size())) : Value();
}

// getText(start, end[, includeLineEndings]): the characters of [start, end); the start is
// clamped to the text's characters (past the end: the last one), and an end not past the
// start still gives the character at the start.
Value getText(NativeCall& call)
{
    TextSnapshotObject* self = TextSnapshotObject::from(call.thisValue);
    if (!self || call.args.size() < 2)
        return Value();
    const std::u16string& text = self->text();
    if (text.empty())
        return call.vm.str("");
    const std::size_t begin = indexArg(call, 0, text.size() - 1);
    const std::size_t end = std::max(begin + 1, indexArg(call, 1, text.size()));
    return call.vm.newString(utf8(text.substr(begin, end - begin)));
}

// findText(start, text, caseSensitive): where `text` first appears from `start`, or -1.
Value findText(NativeCall& call)
{
    TextSnapshotObject* self = TextSnapshotObject::from(call.thisValue);
    if (!self || call.args.size() < 3)
        return Value();
    // A start before the text and an empty text to find find nothing.
    const std::u16string& text = self->text();
    const double from = call.vm.toNumber(call.arg(0));
    std::u16string needle = utf16(call.vm.toString(call.arg(1))->view());
    if (!(from >= 0) || needle.empty())
        return Value::number(-1);
    const std::size_t start = indexArg(call, 0, text.size());
    std::u16string haystack = text;
    if (!call.vm.toBoolean(call.arg(2))) {
        auto lower = [](std::u16string& s) {
            for (char16_t& ch : s)
                ch = char16_t(QChar(ch).toLower().unicode());
        };
        lower(haystack);
        lower(needle);
    }
    const std::size_t found = haystack.find(needle, start);
    return Value::number(found == std::u16string::npos ? -1.0 : double(found));
}

// Nothing of a snapshot can be selected without the mouse; without both ends of a range the
// answer is undefined.
Value getSelected(NativeCall& call)
{
    return TextSnapshotObject::from(call.thisValue) && call.args.size() >= 2 ? Value::boolean(false) : Value();
}

Value getSelectedText(NativeCall& call)
{
    return TextSnapshotObject::from(call.thisValue) ? call.vm.str("") : Value();
}

Value hitTestTextNearPos(NativeCall& call)
{
    return TextSnapshotObject::from(call.thisValue) ? Value::number(-1) : Value();
}

Value getTextRunInfo(NativeCall& call)
{
    return TextSnapshotObject::from(call.thisValue) ? Value::object(call.vm.newArray()) : Value();
}

Value ignored(NativeCall&)
{
    return Value();
}

Value snapshotOf(Interpreter& vm, Value clip)
{
    if (!clip.isObject() || clip.asObject()->kind() != ObjectKind::Clip)
        return Value();
    ScriptTimeline* timeline = static_cast<ClipObject*>(clip.asObject())->timeline();
    if (!timeline)
        return Value();
    Object* proto = vm.objectPrototype();
    const Value constructor = vm.getMember(Value::object(vm.global()), "TextSnapshot");
    if (constructor.isObject()) {
        const Value prototype = vm.getMember(constructor, "prototype");
        if (prototype.isObject())
            proto = prototype.asObject();
    }
    return Value::object(vm.heap().make<TextSnapshotObject>(proto, utf16(timeline->staticText())));
}

// new TextSnapshot(clip) is the clip's snapshot; without a clip a plain object.
Value textSnapshotConstructor(NativeCall& call)
{
    const Value snapshot = snapshotOf(call.vm, call.arg(0));
    return snapshot.isObject() ? snapshot : call.thisValue;
}

} // namespace

Value getTextSnapshot(NativeCall& call)
{
    return snapshotOf(call.vm, call.thisValue);
}

void installTextSnapshotClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject(vm.objectPrototype());
    FunctionObject* constructor = vm.newNative(textSnapshotConstructor, proto);
    vm.defineValue(global, "TextSnapshot", Value::object(constructor));
    // Enumerable, from SWF 6 on; made in the reverse of the order a for-in lists them.
    auto method = [&](std::string_view name, NativeFunction native) {
        vm.defineValue(proto, name, Value::object(vm.newNative(native)), OnlySwf6Up);
    };
    method("getCount", getCount);
    method("setSelected", ignored);
    method("getSelected", getSelected);
    method("getText", getText);
    method("getSelectedText", getSelectedText);
    method("hitTestTextNearPos", hitTestTextNearPos);
    method("findText", findText);
    method("setSelectColor", ignored);
    method("getTextRunInfo", getTextRunInfo);
}

} // namespace velumo::engine::avm1
