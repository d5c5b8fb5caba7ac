// Video: attachVideo(stream) shows a NetStream's pictures, attachVideo(null) and clear() show
// nothing; smoothing and deblocking are kept for drawing; width and height are the size of
// the stream's pictures (0 while none came). _x, _y, _width and _height move and size the
// drawn frame within the object's own space (the placement's matrix stays as it is).
#include "engine/avm1/VideoObject.h"

#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NetStreamObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace velumo::engine::avm1 {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

VideoObject* videoThis(NativeCall& call)
{
    Object* self = call.thisObject();
    return self ? dynamic_cast<VideoObject*>(self) : nullptr;
}

Value attachVideo(NativeCall& call)
{
    VideoObject* video = videoThis(call);
    if (!video)
        return Value();
    Value source = call.arg(0);
    auto* stream = source.isObject() ? dynamic_cast<NetStreamObject*>(source.asObject()) : nullptr;
    video->surface().attached = stream ? stream->picture() : nullptr;
    call.vm.host().pictureChanged();
    return Value();
}

Value clearVideo(NativeCall& call)
{
    if (VideoObject* video = videoThis(call)) {
        // The last picture goes; a stream attached shows its next one.
        if (video->surface().attached) {
            std::const_pointer_cast<VideoPicture>(video->surface().attached)->image = QImage();
        }
        call.vm.host().pictureChanged();
    }
    return Value();
}

Value videoConstructor(NativeCall&)
{
    return Value();
}

} // namespace

bool VideoObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    (void)vm;
    const std::string_view name = key->view();
    const VideoPicture* picture = m_surface->attached.get();
    if (sameName(name, "width")) {
        out = Value::number(picture ? picture->width : 0);
        return true;
    }
    if (sameName(name, "height")) {
        out = Value::number(picture ? picture->height : 0);
        return true;
    }
    if (sameName(name, "smoothing")) {
        out = Value::boolean(m_surface->smoothing);
        return true;
    }
    if (sameName(name, "deblocking")) {
        out = Value::number(m_surface->deblocking);
        return true;
    }
    // The display properties of the drawn frame, in pixels.
    const QRectF& frame = m_surface->frame;
    const std::pair<const char*, double> geometry[]
        = {{"_x", frame.x()}, {"_y", frame.y()}, {"_width", frame.width()}, {"_height", frame.height()}};
    for (const auto& [property, twips] : geometry) {
        if (sameName(name, property)) {
            out = Value::number(twips / 20);
            return true;
        }
    }
    return false;
}

bool VideoObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    const std::string_view name = key->view();
    if (sameName(name, "smoothing")) {
        m_surface->smoothing = vm.toBoolean(value);
        vm.host().pictureChanged();
        return true;
    }
    if (sameName(name, "deblocking")) {
        m_surface->deblocking = vm.toInt32(value);
        return true;
    }
    const double pixels = vm.toNumber(value);
    QRectF& frame = m_surface->frame;
    const bool geometry
        = sameName(name, "_x") || sameName(name, "_y") || sameName(name, "_width") || sameName(name, "_height");
    if (geometry && std::isfinite(pixels)) {
        const double twips = pixels * 20;
        if (sameName(name, "_x"))
            frame.moveLeft(twips);
        else if (sameName(name, "_y"))
            frame.moveTop(twips);
        else if (sameName(name, "_width"))
            frame.setWidth(std::max(0.0, twips));
        else
            frame.setHeight(std::max(0.0, twips));
        vm.host().pictureChanged();
    }
    return geometry || sameName(name, "width") || sameName(name, "height");
}

Value videoObjectFor(Interpreter& vm, std::shared_ptr<VideoSurface> surface)
{
    Value constructor = vm.getMember(Value::object(vm.global()), "Video");
    Value proto = constructor.isObject() ? vm.getMember(constructor, "prototype") : Value();
    Object* prototype = proto.isObject() ? proto.asObject() : vm.objectPrototype();
    return Value::object(vm.heap().make<VideoObject>(prototype, std::move(surface)));
}

void installVideoClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(videoConstructor, proto);
    vm.defineValue(global, "Video", Value::object(constructor));
    vm.defineMethod(proto, "attachVideo", attachVideo);
    vm.defineMethod(proto, "clear", clearVideo);
}

} // namespace velumo::engine::avm1
