// TextField.StyleSheet: named styles (objects of CSS properties) kept in `_css`, each with the
// TextFormat its `transform` makes kept in `_styles`, and a parser for CSS text.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/TextFormatClass.h"
#include "engine/avm1/TextFormatObject.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velumo::engine::avm1 {

namespace {

// The style table `name` of the sheet ("_css" or "_styles"), made on first use.
Object* table(Interpreter& vm, Object* sheet, std::string_view name)
{
    const Value existing = vm.getMember(Value::object(sheet), name);
    if (existing.isObject())
        return existing.asObject();
    Object* made = vm.newObject(vm.objectPrototype());
    vm.setMember(Value::object(sheet), name, Value::object(made));
    return made;
}

// A copy of the object's enumerable properties.
Object* shallowCopy(Interpreter& vm, Value source)
{
    Object* copy = vm.newObject(vm.objectPrototype());
    vm.pinValue(Value::object(copy));
    for (const StringCell* name : vm.enumerableNames(source.asObject()))
        vm.setMember(Value::object(copy), name, vm.getMember(source, name));
    return copy;
}

void storeStyle(Interpreter& vm, Object* sheet, const StringCell* name, Value style)
{
    Object* css = table(vm, sheet, "_css");
    Object* styles = table(vm, sheet, "_styles");
    const Value sheetValue = Value::object(sheet);
    const Value transform = vm.getMember(sheetValue, "transform");
    if (!style.isObject()) {
        // The name stays, with no style.
        const Value none = Value::null();
        vm.setMember(Value::object(css), name, none);
        vm.setMember(Value::object(styles), name, vm.call(transform, sheetValue, std::span<const Value>(&none, 1)));
        return;
    }
    const Value copy = Value::object(shallowCopy(vm, style));
    vm.setMember(Value::object(css), name, copy);
    const Value made = vm.call(transform, sheetValue, std::span<const Value>(&copy, 1));
    vm.setMember(Value::object(styles), name, made);
}

Value setStyle(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || call.args.empty())
        return Value();
    storeStyle(call.vm, self, call.vm.toString(call.arg(0)), call.arg(1));
    return Value();
}

Value getStyle(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Interpreter& vm = call.vm;
    const Value css = vm.getMember(call.thisValue, "_css");
    if (!css.isObject())
        return Value::null();
    const Value style = vm.getMember(css, vm.toString(call.arg(0)));
    return style.isObject() ? Value::object(shallowCopy(vm, style)) : Value::null();
}

Value getStyleNames(NativeCall& call)
{
    Interpreter& vm = call.vm;
    std::vector<Value> names;
    const Value css = call.thisObject() ? vm.getMember(call.thisValue, "_css") : Value();
    if (css.isObject()) {
        for (const StringCell* name : vm.enumerableNames(css.asObject()))
            names.push_back(Value::string(name));
    }
    return Value::object(vm.newArray(names));
}

Value clear(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Interpreter& vm = call.vm;
    vm.setMember(call.thisValue, "_css", Value::object(vm.newObject(vm.objectPrototype())));
    vm.setMember(call.thisValue, "_styles", Value::object(vm.newObject(vm.objectPrototype())));
    return Value();
}

// "font-family" -> "fontFamily": a dash makes the next character upper case, a second dash
// included ("a--b" -> "a-b").
QString propertyName(const QString& css)
{
    QString out;
    bool upper = false;
    for (QChar ch : css) {
        if (ch == u'-' && !upper) {
            upper = true;
            continue;
        }
        out += upper ? ch.toUpper() : ch;
        upper = false;
    }
    return out;
}

using Declarations = std::vector<std::pair<QString, QString>>;

// Rules of CSS text: selectors (split at commas) with their declarations; nullopt when the
// text is malformed. Inside a block a property name starts after the white space that follows
// the brace or the previous value's semicolon and runs to its colon, taking any character but
// white space followed by more name (";;a" and "a}b{" are names; the spaces after a name stay
// in it). A brace before any name closes the block, as does the end of the text there. A value
// starts after the white space following the colon and runs, spaces and colons included, to a
// semicolon or a closing brace; the text ending inside a name or a value is malformed.
// Declarations with an empty name are dropped.
std::optional<std::vector<std::pair<QStringList, Declarations>>> parseRules(const QString& text)
{
    std::vector<std::pair<QStringList, Declarations>> rules;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            return rules;
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0)
            return std::nullopt;
        QStringList selectors;
        for (const QString& part : text.mid(i, open - i).split(u',')) {
            const QString selector = part.trimmed();
            if (selector.isEmpty() || selector.contains(u' '))
                return std::nullopt;
            selectors.push_back(selector);
        }
        i = open + 1;
        Declarations declarations;
        while (true) {
            while (i < n && text[i].isSpace())
                ++i;
            if (i >= n || text[i] == u'}') {
                ++i;
                break;
            }
            QString name;
            bool spaceAfterName = false;
            while (i < n && text[i] != u':') {
                if (text[i].isSpace())
                    spaceAfterName = true;
                else if (spaceAfterName)
                    return std::nullopt;
                name += text[i++];
            }
            if (i >= n)
                return std::nullopt;
            ++i; // the colon
            while (i < n && text[i].isSpace())
                ++i;
            const qsizetype valueStart = i;
            while (i < n && text[i] != u';' && text[i] != u'}')
                ++i;
            if (i >= n)
                return std::nullopt;
            if (!name.isEmpty())
                declarations.emplace_back(propertyName(name), text.mid(valueStart, i - valueStart));
            if (text[i++] == u'}')
                break;
        }
        rules.emplace_back(std::move(selectors), std::move(declarations));
    }
}

Value parseCSS(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Interpreter& vm = call.vm;
    const std::string_view source = vm.toString(call.arg(0))->view();
    const auto rules = parseRules(QString::fromUtf8(source.data(), qsizetype(source.size())));
    if (!rules)
        return Value::boolean(false);
    for (const auto& [selectors, declarations] : *rules) {
        for (const QString& selector : selectors) {
            Object* style = vm.newObject(vm.objectPrototype());
            vm.pinValue(Value::object(style));
            for (const auto& [name, value] : declarations)
                vm.setMember(Value::object(style), name.toStdString(), vm.newString(value.toStdString()));
            storeStyle(vm, self, vm.heap().intern(selector.toStdString()), Value::object(style));
        }
    }
    return Value::boolean(true);
}

// The TextFormat of a style's CSS properties; null for no style.
Value transform(NativeCall& call)
{
    Interpreter& vm = call.vm;
    const Value style = call.arg(0);
    if (!style.isObject())
        return Value::null();
    TextFormatObject* format = newTextFormat(vm);
    PartialFormat& f = format->format;
    auto text = [&](std::string_view name) -> std::optional<QString> {
        const Value value = vm.getMember(style, name);
        if (value.isUndefined())
            return std::nullopt;
        const std::string_view view = vm.toString(value)->view();
        return QString::fromUtf8(view.data(), qsizetype(view.size())).trimmed();
    };
    if (auto color = text("color"); color && color->startsWith(u'#')) {
        bool ok = false;
        const uint value = color->mid(1).toUInt(&ok, 16);
        if (ok)
            f.color = value & 0xFFFFFF;
    }
    if (auto font = text("fontFamily"))
        f.font = *font;
    if (auto size = text("fontSize")) {
        bool ok = false;
        const int value = QString(*size).remove(QStringLiteral("px")).toInt(&ok);
        if (ok)
            f.size = value;
    }
    if (auto weight = text("fontWeight"))
        f.bold = *weight == u"bold";
    if (auto style2 = text("fontStyle"))
        f.italic = *style2 == u"italic";
    if (auto decoration = text("textDecoration"))
        f.underline = *decoration == u"underline";
    if (auto align = text("textAlign")) {
        if (*align == u"left")
            f.align = TextAlign::Left;
        else if (*align == u"center")
            f.align = TextAlign::Center;
        else if (*align == u"right")
            f.align = TextAlign::Right;
        else if (*align == u"justify")
            f.align = TextAlign::Justify;
    }
    auto pixels = [&](std::string_view name, std::optional<double>& slot) {
        if (auto value = text(name)) {
            bool ok = false;
            const int number = QString(*value).remove(QStringLiteral("px")).toInt(&ok);
            if (ok)
                slot = number;
        }
    };
    pixels("marginLeft", f.leftMargin);
    pixels("marginRight", f.rightMargin);
    pixels("textIndent", f.indent);
    pixels("leading", f.leading);
    pixels("letterSpacing", f.letterSpacing);
    if (auto kerning = text("kerning"))
        f.kerning = *kerning == u"true";
    if (auto display = text("display"))
        f.display = *display == u"inline" ? "inline" : *display == u"none" ? "none" : "block";
    return Value::object(format);
}

// Loading a style sheet file is not supported here: the load fails.
Value load(NativeCall&)
{
    return Value::boolean(false);
}

Value styleSheetConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

void installStyleSheetClass(Interpreter& vm, Object* global)
{
    const Value textField = vm.getMember(Value::object(global), "TextField");
    if (!textField.isObject())
        return;
    Object* proto = vm.newObject(vm.objectPrototype());
    FunctionObject* constructor = vm.newNative(styleSheetConstructor, proto);
    vm.defineValue(textField.asObject(), "StyleSheet", Value::object(constructor));
    // The methods are fixed: not enumerable, deletable or writable.
    auto method = [&](std::string_view name, NativeFunction native) {
        vm.defineValue(proto, name, Value::object(vm.newNative(native)), DontEnum | DontDelete | ReadOnly);
    };
    method("clear", clear);
    method("getStyle", getStyle);
    method("getStyleNames", getStyleNames);
    method("load", load);
    method("parseCSS", parseCSS);
    method("parse", parseCSS);
    method("setStyle", setStyle);
    method("transform", transform);
}

} // namespace velumo::engine::avm1
