// TextField: the text properties of TextField.prototype (accessors over the field's state),
// its format methods, and MovieClip.createTextField.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/TextFieldObject.h"
#include "engine/avm1/TextFormatClass.h"
#include "engine/avm1/TextFormatObject.h"
#include "engine/text/TextFieldState.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

// The accessors, in the order the player lists TextField.prototype's properties.
enum class Prop {
    GridFitType,
    AntiAliasType,
    Thickness,
    Sharpness,
    Filters,
    Scroll,
    MaxScroll,
    BorderColor,
    BackgroundColor,
    TextColor,
    TabIndex,
    AutoSize,
    Text,
    Type,
    HtmlText,
    Variable,
    HScroll,
    MaxHScroll,
    MaxChars,
    EmbedFonts,
    Html,
    Border,
    Background,
    WordWrap,
    Password,
    Multiline,
    Selectable,
    Length,
    BottomScroll,
    TextWidth,
    TextHeight,
    Restrict,
    CondenseWhite,
    MouseWheelEnabled,
    StyleSheet,
};

QString qstring(Interpreter& vm, Value value)
{
    const std::string_view text = vm.toString(value)->view();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Value qvalue(Interpreter& vm, const QString& text)
{
    return vm.newString(text.toStdString());
}

std::string_view autoSizeName(TextFieldState::AutoSize autoSize)
{
    switch (autoSize) {
    case TextFieldState::AutoSize::Left:
        return "left";
    case TextFieldState::AutoSize::Center:
        return "center";
    case TextFieldState::AutoSize::Right:
        return "right";
    case TextFieldState::AutoSize::None:
        break;
    }
    return "none";
}

void contentChanged(ScriptTextField& field)
{
    field.state().contentChanged();
    field.changed();
}

// The text fields' own store for what the player keeps but does not use (tabIndex, filters...).
Value hidden(Interpreter& vm, TextFieldObject& self, std::string_view name, Value fallback)
{
    const StringCell* key = vm.heap().keyOf("$" + std::string(name));
    if (const Property* property = self.findOwn(key))
        return property->value;
    return fallback;
}

void setHidden(Interpreter& vm, TextFieldObject& self, std::string_view name, Value value)
{
    const StringCell* text = vm.heap().intern("$" + std::string(name));
    self.putOwn(vm.heap().keyOf(text), text, value, DontEnum);
}

template <Prop P> Value getProp(NativeCall& call)
{
    auto* self = TextFieldObject::from(call.thisValue);
    ScriptTextField* field = self ? self->field() : nullptr;
    if (!field)
        return Value();
    Interpreter& vm = call.vm;
    TextFieldState& state = field->state();
    switch (P) {
    case Prop::Text:
        field->pullVariable();
        return qvalue(vm, state.content.text());
    case Prop::HtmlText:
        field->pullVariable();
        return qvalue(vm, state.html ? state.content.html() : state.content.text());
    case Prop::Html:
        return Value::boolean(state.html);
    case Prop::Variable:
        return state.props.variableName.isEmpty() ? Value::null() : qvalue(vm, state.props.variableName);
    case Prop::Type:
        return vm.str(state.props.readOnly ? "dynamic" : "input");
    case Prop::AutoSize:
        return vm.str(autoSizeName(state.autoSize));
    case Prop::Background:
        return Value::boolean(state.background);
    case Prop::BackgroundColor:
        return Value::number(state.backgroundColor);
    case Prop::Border:
        return Value::boolean(state.props.border);
    case Prop::BorderColor:
        return Value::number(state.borderColor);
    case Prop::TextColor:
        return Value::number(state.content.formatAt(0).color);
    case Prop::Multiline:
        return Value::boolean(state.props.multiline);
    case Prop::WordWrap:
        return Value::boolean(state.props.wordWrap);
    case Prop::Password:
        return Value::boolean(state.props.password);
    case Prop::Selectable:
        return Value::boolean(state.selectable);
    case Prop::EmbedFonts:
        return Value::boolean(state.embedFonts);
    case Prop::CondenseWhite:
        return Value::boolean(state.condenseWhite);
    case Prop::MouseWheelEnabled:
        return Value::boolean(state.mouseWheelEnabled);
    case Prop::MaxChars:
        return state.props.maxLength == 0 ? Value::null() : Value::number(state.props.maxLength);
    case Prop::Restrict:
        return state.restrict ? qvalue(vm, *state.restrict) : Value::null();
    case Prop::Scroll:
        return Value::number(state.scroll);
    case Prop::MaxScroll:
        return Value::number(state.maxScroll());
    case Prop::BottomScroll:
        return Value::number(state.bottomScroll());
    case Prop::HScroll:
        return Value::number(state.hscroll);
    case Prop::MaxHScroll: {
        // How far a line wider than the field can scroll in, in whole pixels.
        const QRectF box = EditTextDef::textBox(state.props);
        return Value::number(std::max(0.0, std::floor((state.textExtent().width() - box.width()) / kTwips)));
    }
    case Prop::Length:
        return Value::number(double(state.content.length()));
    // Whole pixels, cut down.
    case Prop::TextWidth:
        return Value::number(std::floor(state.textExtent().width() / kTwips));
    case Prop::TextHeight:
        return Value::number(std::floor(state.textExtent().height() / kTwips));
    case Prop::TabIndex:
        return hidden(vm, *self, "tabIndex", Value());
    case Prop::StyleSheet:
        return hidden(vm, *self, "styleSheet", Value());
    case Prop::Filters:
        return Value::object(vm.newArray());
    case Prop::Sharpness:
    case Prop::Thickness:
        return hidden(vm, *self, P == Prop::Sharpness ? "sharpness" : "thickness", Value::number(0));
    case Prop::AntiAliasType:
        return hidden(vm, *self, "antiAliasType", vm.str("normal"));
    case Prop::GridFitType:
        return hidden(vm, *self, "gridFitType", vm.str("pixel"));
    }
    return Value();
}

// The properties the player gives every object, not only text fields: on another object a
// store makes an own property.
constexpr bool anyObjectStores(Prop p)
{
    return p == Prop::Filters || p == Prop::Sharpness || p == Prop::Thickness || p == Prop::AntiAliasType
        || p == Prop::GridFitType;
}

constexpr std::string_view storedName(Prop p)
{
    switch (p) {
    case Prop::Filters:
        return "filters";
    case Prop::Sharpness:
        return "sharpness";
    case Prop::Thickness:
        return "thickness";
    case Prop::AntiAliasType:
        return "antiAliasType";
    case Prop::GridFitType:
        return "gridFitType";
    default:
        return {};
    }
}

template <Prop P> Value setProp(NativeCall& call)
{
    auto* self = TextFieldObject::from(call.thisValue);
    ScriptTextField* field = self ? self->field() : nullptr;
    if (!field) {
        Object* receiver = call.thisObject();
        if (anyObjectStores(P) && receiver && !self) {
            const StringCell* name = call.vm.heap().intern(storedName(P));
            receiver->putOwn(call.vm.heap().keyOf(name), name, call.arg(0));
        }
        return Value();
    }
    Interpreter& vm = call.vm;
    TextFieldState& state = field->state();
    const Value value = call.arg(0);
    switch (P) {
    case Prop::Text:
        state.content.setText(qstring(vm, value));
        state.htmlSource.clear();
        contentChanged(*field);
        field->pushVariable();
        break;
    case Prop::HtmlText: {
        const QString text = qstring(vm, value);
        if (state.html) {
            state.setHtmlText(text);
            state.htmlSource = text;
        } else {
            state.content.setText(text);
        }
        contentChanged(*field);
        field->pushVariable();
        break;
    }
    case Prop::Html:
        state.html = vm.toBoolean(value);
        break;
    case Prop::Variable:
        state.props.variableName = value.isNullish() ? QString() : qstring(vm, value);
        field->pullVariable();
        break;
    case Prop::Type: {
        const QString type = qstring(vm, value).toLower();
        if (type == u"input")
            state.props.readOnly = false;
        else if (type == u"dynamic")
            state.props.readOnly = true;
        break;
    }
    case Prop::AutoSize: {
        TextFieldState::AutoSize autoSize = TextFieldState::AutoSize::None;
        if (value.isBoolean()) {
            autoSize = value.asBoolean() ? TextFieldState::AutoSize::Left : TextFieldState::AutoSize::None;
        } else {
            const QString name = qstring(vm, value).toLower();
            if (name == u"left")
                autoSize = TextFieldState::AutoSize::Left;
            else if (name == u"center")
                autoSize = TextFieldState::AutoSize::Center;
            else if (name == u"right")
                autoSize = TextFieldState::AutoSize::Right;
        }
        state.autoSize = autoSize;
        contentChanged(*field);
        break;
    }
    case Prop::Background:
        state.background = vm.toBoolean(value);
        field->changed();
        break;
    case Prop::BackgroundColor:
        state.backgroundColor = vm.toUint32(value) & 0xFFFFFF;
        field->changed();
        break;
    case Prop::Border:
        state.props.border = vm.toBoolean(value);
        field->changed();
        break;
    case Prop::BorderColor:
        state.borderColor = vm.toUint32(value) & 0xFFFFFF;
        field->changed();
        break;
    case Prop::TextColor: {
        const std::uint32_t color = vm.toUint32(value) & 0xFFFFFF;
        state.content.changeFormat(0, state.content.length(), [color](FieldFormat& f, bool paragraph) {
            if (!paragraph)
                f.color = color;
        });
        FieldFormat format = state.content.newFormat();
        format.color = color;
        state.content.setNewFormat(format);
        contentChanged(*field);
        break;
    }
    case Prop::Multiline:
        state.props.multiline = vm.toBoolean(value);
        contentChanged(*field);
        break;
    case Prop::WordWrap:
        state.props.wordWrap = vm.toBoolean(value);
        contentChanged(*field);
        break;
    case Prop::Password:
        state.props.password = vm.toBoolean(value);
        contentChanged(*field);
        break;
    case Prop::Selectable:
        state.selectable = vm.toBoolean(value);
        break;
    case Prop::EmbedFonts:
        state.embedFonts = vm.toBoolean(value);
        contentChanged(*field);
        break;
    case Prop::CondenseWhite:
        state.condenseWhite = vm.toBoolean(value);
        break;
    case Prop::MouseWheelEnabled:
        state.mouseWheelEnabled = vm.toBoolean(value);
        break;
    case Prop::MaxChars: {
        const double number = vm.toNumber(value);
        state.props.maxLength = std::uint16_t(std::clamp(clampToInt(number), 0, 65535));
        break;
    }
    case Prop::Restrict:
        if (value.isNullish())
            state.restrict.reset();
        else
            state.restrict = qstring(vm, value);
        break;
    case Prop::Scroll: {
        // The player keeps the line index (scroll - 1) as a 32-bit integer, which wraps.
        const auto index = std::int32_t(std::uint32_t(vm.toInt32(value)) - 1u);
        state.scroll = std::clamp(index, 0, state.maxScroll() - 1) + 1;
        field->changed();
        break;
    }
    case Prop::HScroll:
        state.hscroll = std::max(0, clampToInt(vm.toNumber(value)));
        field->changed();
        break;
    case Prop::TabIndex:
        setHidden(vm, *self, "tabIndex", value);
        break;
    case Prop::StyleSheet:
        setHidden(vm, *self, "styleSheet", value);
        break;
    case Prop::Sharpness:
        setHidden(vm, *self, "sharpness", Value::number(std::clamp(vm.toNumber(value), -400.0, 400.0)));
        break;
    case Prop::Thickness:
        setHidden(vm, *self, "thickness", Value::number(std::clamp(vm.toNumber(value), -200.0, 200.0)));
        break;
    case Prop::AntiAliasType: {
        const QString name = qstring(vm, value);
        if (name == u"normal" || name == u"advanced")
            setHidden(vm, *self, "antiAliasType", value);
        break;
    }
    case Prop::GridFitType: {
        const QString name = qstring(vm, value);
        if (name == u"none" || name == u"pixel" || name == u"subpixel")
            setHidden(vm, *self, "gridFitType", value);
        break;
    }
    case Prop::MaxScroll:
    case Prop::BottomScroll:
    case Prop::MaxHScroll:
    case Prop::Length:
    case Prop::TextWidth:
    case Prop::TextHeight:
    case Prop::Filters:
        break; // read-only
    }
    return Value();
}

template <Prop P> void defineProp(Interpreter& vm, Object* proto, std::string_view name)
{
    const StringCell* text = vm.heap().intern(name);
    Property& property = proto->putOwn(vm.heap().keyOf(text), text, Value());
    property.getter = vm.newNative(getProp<P>);
    property.setter = vm.newNative(setProp<P>);
}

ScriptTextField* fieldOf(NativeCall& call)
{
    auto* self = TextFieldObject::from(call.thisValue);
    return self ? self->field() : nullptr;
}

// The range [begin, end) of the optional first two arguments: none is the whole text, one is
// the character there.
std::pair<qsizetype, qsizetype> rangeOf(NativeCall& call, std::size_t count, qsizetype length)
{
    if (count == 0)
        return {0, length};
    const qsizetype begin = std::clamp<qsizetype>(clampToInt(call.vm.toNumber(call.arg(0))), 0, length);
    if (count == 1)
        return {begin, std::min(begin + 1, length)};
    const qsizetype end = std::clamp<qsizetype>(clampToInt(call.vm.toNumber(call.arg(1))), begin, length);
    return {begin, end};
}

Value getTextFormat(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field)
        return Value();
    const FieldContent& content = field->state().content;
    auto [begin, end] = rangeOf(call, std::min<std::size_t>(call.args.size(), 2), content.length());
    TextFormatObject* result = newTextFormat(call.vm);
    if (begin >= end) {
        // An empty range reads the character before it, or the new-text format.
        result->format = PartialFormat::of(begin > 0 ? content.formatAt(begin - 1) : content.newFormat());
        return Value::object(result);
    }
    result->format = PartialFormat::of(content.formatAt(begin));
    for (qsizetype i = begin + 1; i < end; ++i)
        result->format.intersect(content.formatAt(i));
    return Value::object(result);
}

Value setTextFormat(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field || call.args.empty())
        return Value();
    TextFormatObject* format = TextFormatObject::from(call.args.back());
    if (!format)
        return Value();
    FieldContent& content = field->state().content;
    auto [begin, end] = rangeOf(call, call.args.size() - 1, content.length());
    const PartialFormat given = format->format;
    content.changeFormat(begin, end, [&given](FieldFormat& f, bool paragraph) { given.applyTo(f, paragraph); });
    contentChanged(*field);
    return Value();
}

Value getNewTextFormat(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field)
        return Value();
    TextFormatObject* result = newTextFormat(call.vm);
    result->format = PartialFormat::of(field->state().content.newFormat());
    return Value::object(result);
}

Value setNewTextFormat(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    TextFormatObject* format = TextFormatObject::from(call.arg(0));
    if (!field || !format)
        return Value();
    FieldContent& content = field->state().content;
    FieldFormat next = content.newFormat();
    format->format.applyTo(next, false);
    format->format.applyTo(next, true);
    content.setNewFormat(next);
    return Value();
}

Value replaceText(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field || call.args.size() < 3)
        return Value();
    FieldContent& content = field->state().content;
    auto [begin, end] = rangeOf(call, 2, content.length());
    content.replace(begin, end, qstring(call.vm, call.arg(2)));
    contentChanged(*field);
    field->pushVariable();
    return Value();
}

Value replaceSel(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field || call.args.empty())
        return Value();
    // The text replaces the selection (at the start of the text when there is none) and the
    // caret follows it.
    TextFieldState& state = field->state();
    FieldContent& content = state.content;
    const QString text = qstring(call.vm, call.arg(0));
    const qsizetype length = content.length();
    const qsizetype begin = std::clamp<qsizetype>(state.selectionBegin, 0, length);
    const qsizetype end = std::clamp<qsizetype>(state.selectionEnd, begin, length);
    content.replace(begin, end, text);
    state.selectionBegin = state.selectionEnd = state.caret = int(begin + text.size());
    contentChanged(*field);
    return Value();
}

Value getDepth(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    return field ? Value::number(field->depth()) : Value();
}

Value removeTextField(NativeCall& call)
{
    // A removed field loses the focus as it goes, still in its place; only fields at the
    // depths scripts use (0 and up) can be removed.
    if (ScriptTextField* field = fieldOf(call)) {
        if (field->depth() >= 0)
            focusHidden(call.vm, call.thisObject());
        field->remove();
    }
    return Value();
}

Value getFontList(NativeCall& call)
{
    const Value names[] = {call.vm.str("_sans"), call.vm.str("_serif"), call.vm.str("_typewriter")};
    return Value::object(call.vm.newArray(names));
}

// A field reads as its path ("_level0.name"), as clips do.
Value fieldToString(NativeCall& call)
{
    ScriptTextField* field = fieldOf(call);
    if (!field)
        return call.vm.str("[object Object]");
    ScriptTimeline* parent = field->parent();
    const std::string path = parent ? call.vm.targetPath(*parent, false) + "." : std::string();
    return call.vm.newString(path + field->name());
}

Value textFieldConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

Value createTextField(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || self->kind() != ObjectKind::Clip || call.args.size() < 6)
        return Value();
    ScriptTimeline* timeline = static_cast<ClipObject*>(self)->timeline();
    if (!timeline)
        return Value();
    Interpreter& vm = call.vm;
    ScriptTextField* field
        = timeline->createTextField(vm.toString(call.arg(0))->view(), clampToInt(vm.toNumber(call.arg(1))),
            vm.toNumber(call.arg(2)), vm.toNumber(call.arg(3)), vm.toNumber(call.arg(4)), vm.toNumber(call.arg(5)));
    if (!field)
        return Value();
    Object* object = vm.host().textFieldObject(*field);
    // SWF 8 returns the new field; earlier versions return nothing.
    return vm.swfVersion() >= 8 && object ? Value::object(object) : Value();
}

void installTextFieldClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject(vm.objectPrototype());
    FunctionObject* constructor = vm.newNative(textFieldConstructor, proto);
    vm.defineValue(global, "TextField", Value::object(constructor));
    // The class is a SWF 6 one: older movies see neither its prototype nor what it holds.
    if (Property* prototype = constructor->findOwn(vm.heap().keyOf("prototype")))
        prototype->flags |= OnlySwf6Up;
    vm.defineMethod(constructor, "getFontList", getFontList);
    // The methods come with SWF 6 (replaceText with SWF 7).
    auto method = [&](std::string_view name, NativeFunction native, std::uint16_t flags) {
        vm.defineMethod(proto, name, native);
        if (Property* property = proto->findOwn(vm.heap().keyOf(name)))
            property->flags |= flags;
    };
    method("toString", fieldToString, OnlySwf6Up);
    method("getTextFormat", getTextFormat, OnlySwf6Up);
    method("setTextFormat", setTextFormat, OnlySwf6Up);
    method("getNewTextFormat", getNewTextFormat, OnlySwf6Up);
    method("setNewTextFormat", setNewTextFormat, OnlySwf6Up);
    method("replaceText", replaceText, OnlySwf7Up);
    method("replaceSel", replaceSel, OnlySwf6Up);
    method("getDepth", getDepth, OnlySwf6Up);
    method("removeTextField", removeTextField, OnlySwf6Up);
    defineProp<Prop::GridFitType>(vm, proto, "gridFitType");
    defineProp<Prop::AntiAliasType>(vm, proto, "antiAliasType");
    defineProp<Prop::Thickness>(vm, proto, "thickness");
    defineProp<Prop::Sharpness>(vm, proto, "sharpness");
    defineProp<Prop::Filters>(vm, proto, "filters");
    defineProp<Prop::Scroll>(vm, proto, "scroll");
    defineProp<Prop::MaxScroll>(vm, proto, "maxscroll");
    defineProp<Prop::BorderColor>(vm, proto, "borderColor");
    defineProp<Prop::BackgroundColor>(vm, proto, "backgroundColor");
    defineProp<Prop::TextColor>(vm, proto, "textColor");
    defineProp<Prop::TabIndex>(vm, proto, "tabIndex");
    defineProp<Prop::AutoSize>(vm, proto, "autoSize");
    defineProp<Prop::Text>(vm, proto, "text");
    defineProp<Prop::Type>(vm, proto, "type");
    defineProp<Prop::HtmlText>(vm, proto, "htmlText");
    defineProp<Prop::Variable>(vm, proto, "variable");
    defineProp<Prop::HScroll>(vm, proto, "hscroll");
    defineProp<Prop::MaxHScroll>(vm, proto, "maxhscroll");
    defineProp<Prop::MaxChars>(vm, proto, "maxChars");
    defineProp<Prop::EmbedFonts>(vm, proto, "embedFonts");
    defineProp<Prop::Html>(vm, proto, "html");
    defineProp<Prop::Border>(vm, proto, "border");
    defineProp<Prop::Background>(vm, proto, "background");
    defineProp<Prop::WordWrap>(vm, proto, "wordWrap");
    defineProp<Prop::Password>(vm, proto, "password");
    defineProp<Prop::Multiline>(vm, proto, "multiline");
    defineProp<Prop::Selectable>(vm, proto, "selectable");
    defineProp<Prop::Length>(vm, proto, "length");
    defineProp<Prop::BottomScroll>(vm, proto, "bottomScroll");
    defineProp<Prop::TextWidth>(vm, proto, "textWidth");
    defineProp<Prop::TextHeight>(vm, proto, "textHeight");
    defineProp<Prop::Restrict>(vm, proto, "restrict");
    defineProp<Prop::CondenseWhite>(vm, proto, "condenseWhite");
    defineProp<Prop::MouseWheelEnabled>(vm, proto, "mouseWheelEnabled");
    defineProp<Prop::StyleSheet>(vm, proto, "styleSheet");
}

} // namespace velumo::engine::avm1
