#include "tools/flvplayer/FlvPlayerMovie.h"

#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <functional>
#include <string>
#include <utility>

namespace velumo::flvplayer {

using namespace velumo::swfwriter;

namespace {

constexpr std::uint16_t VideoId = 1;
// The stream's state words the host knows, by NetStream status code.
const std::pair<const char*, const char*> kStates[]
    = {{"NetStream.Play.Start", "start"}, {"NetStream.Seek.Notify", "seek"}, {"NetStream.Buffer.Empty", "bufferEmpty"},
        {"NetStream.Buffer.Full", "bufferFull"}, {"NetStream.Play.Stop", "stop"}};

// Each helper leaves the stack as it found it unless it says it pushes a value.

void getVar(ActionAssembler& a, const std::string& name)
{
    a.push({name}).op(Op::GetVariable);
}

// fscommand(command, <value>): `value` pushes the argument.
template <typename Value> void fsCommand(ActionAssembler& a, const std::string& command, Value value)
{
    a.push({"FSCommand:" + command});
    value(a);
    a.getUrl2(0);
}

// object.method(args...): `object` pushes the object, each of `args` pushes one argument (they
// run last to first, as the stack wants them). Pushes the result.
template <typename Object>
void callMethod(ActionAssembler& a, Object object, const std::string& method,
    const std::vector<std::function<void(ActionAssembler&)>>& args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        (*it)(a);
    a.push({Int{static_cast<std::int32_t>(args.size())}});
    object(a);
    a.push({method}).op(Op::CallMethod);
}

auto var(const std::string& name)
{
    return [name](ActionAssembler& a) { getVar(a, name); };
}
auto text(const std::string& value)
{
    return [value](ActionAssembler& a) { a.push({value}); };
}
auto member(const std::string& object, const std::string& name)
{
    return [object, name](ActionAssembler& a) {
        getVar(a, object);
        a.push({name}).op(Op::GetMember);
    };
}

// ns.method(args...) as a statement.
void streamCall(
    ActionAssembler& a, const std::string& method, const std::vector<std::function<void(ActionAssembler&)>>& args)
{
    callMethod(a, var("ns"), method, args);
    a.op(Op::Pop);
}

// function (params) { body } pushed as a value.
void function(ActionAssembler& a, const std::vector<std::string>& params, const ActionAssembler& body)
{
    a.defineFunction("", params, body);
}

// ExternalInterface.addCallback(name, null, function (params) { body }).
void addCallback(
    ActionAssembler& a, const std::string& name, const std::vector<std::string>& params, const ActionAssembler& body)
{
    function(a, params, body);
    a.push({Null{}, name, Int{3}});
    // flash.external.ExternalInterface, as compiled code reaches it.
    getVar(a, "flash");
    a.push({"external"}).op(Op::GetMember);
    a.push({"ExternalInterface"}).op(Op::GetMember);
    a.push({"addCallback"}).op(Op::CallMethod).op(Op::Pop);
}

ActionAssembler onStatusBody()
{
    ActionAssembler a;
    a.push({"code"});
    getVar(a, "info");
    a.push({"code"}).op(Op::GetMember).op(Op::DefineLocal);
    // A file without a duration: the position where it stopped is its length.
    getVar(a, "code");
    a.push({"NetStream.Play.Stop"}).op(Op::Equals2).op(Op::Not).ifTrue("noLength");
    getVar(a, "_root");
    a.push({"durationSent"}).op(Op::GetMember).ifTrue("noLength");
    fsCommand(a, "2", member("ns", "time"));
    a.label("noLength");
    int index = 0;
    for (const auto& [code, word] : kStates) {
        const std::string skip = "skip" + std::to_string(index++);
        getVar(a, "code");
        a.push({code}).op(Op::Equals2).op(Op::Not).ifTrue(skip);
        fsCommand(a, "5", text(word));
        a.label(skip);
    }
    return a;
}

// The duration to the host; the picture fitted into the stage by height, centred.
ActionAssembler onMetaDataBody()
{
    ActionAssembler a;
    // A duration of 0 (a file written to a pipe) is as good as none.
    getVar(a, "info");
    a.push({"duration"}).op(Op::GetMember).push({0.0}).op(Op::Greater).op(Op::Not).ifTrue("fit");
    getVar(a, "_root");
    a.push({"durationSent", true}).op(Op::SetMember);
    fsCommand(a, "2", member("info", "duration"));
    a.label("fit");
    getVar(a, "info");
    a.push({"height"}).op(Op::GetMember).push({0.0}).op(Op::Greater).op(Op::Not).ifTrue("done");
    getVar(a, "my_video");
    a.push({"_height", static_cast<double>(kFlvPlayerHeight)}).op(Op::SetMember);
    // w = info.width * 240 / info.height
    a.push({"w"});
    getVar(a, "info");
    a.push({"width"}).op(Op::GetMember).push({static_cast<double>(kFlvPlayerHeight)}).op(Op::Multiply);
    getVar(a, "info");
    a.push({"height"}).op(Op::GetMember).op(Op::Divide).op(Op::DefineLocal);
    getVar(a, "my_video");
    a.push({"_width"});
    getVar(a, "w");
    a.op(Op::SetMember);
    getVar(a, "my_video");
    a.push({"_x", static_cast<double>(kFlvPlayerWidth)});
    getVar(a, "w");
    a.op(Op::Subtract).push({2.0}).op(Op::Divide).op(Op::SetMember);
    a.label("done");
    return a;
}

// Every frame: a new file from the host starts; position and loaded percent go out.
ActionAssembler tickBody()
{
    ActionAssembler a;
    getVar(a, "_root");
    a.push({"flv_url"}).op(Op::GetMember).push({"length"}).op(Op::GetMember);
    a.push({0.0}).op(Op::Greater).op(Op::Not).ifTrue("report");
    a.push({"url"});
    getVar(a, "_root");
    a.push({"flv_url"}).op(Op::GetMember).op(Op::DefineLocal);
    getVar(a, "_root");
    a.push({"flv_url", ""}).op(Op::SetMember);
    getVar(a, "_root");
    a.push({"durationSent", false}).op(Op::SetMember);
    streamCall(a, "play", {var("url")});
    a.label("report");
    fsCommand(a, "1", member("ns", "time"));
    // Math.round(bytesLoaded * 100 / bytesTotal), 0 while the total is not known.
    a.push({"percent", 0.0}).op(Op::DefineLocal);
    getVar(a, "ns");
    a.push({"bytesTotal"}).op(Op::GetMember).push({0.0}).op(Op::Greater).op(Op::Not).ifTrue("send");
    a.push({"percent"});
    getVar(a, "ns");
    a.push({"bytesLoaded"}).op(Op::GetMember).push({100.0}).op(Op::Multiply);
    getVar(a, "ns");
    a.push({"bytesTotal"}).op(Op::GetMember).op(Op::Divide);
    a.push({Int{1}});
    getVar(a, "Math");
    a.push({"round"}).op(Op::CallMethod).op(Op::DefineLocal);
    a.label("send");
    fsCommand(a, "3", var("percent"));
    return a;
}

ActionAssembler seekBy(double sign)
{
    ActionAssembler a;
    getVar(a, "n");
    a.push({sign}).op(Op::Multiply);
    getVar(a, "ns");
    a.push({"time"}).op(Op::GetMember).op(Op::Add2);
    a.push({Int{1}});
    getVar(a, "ns");
    a.push({"seek"}).op(Op::CallMethod).op(Op::Pop);
    return a;
}

ActionAssembler frameScript()
{
    // The one frame plays on (the control reports the movie playing); the script runs once.
    ActionAssembler a;
    getVar(a, "started");
    a.ifTrue("end");
    a.setVariable("started", true);
    a.push({"flv_url", ""}).op(Op::SetVariable);
    fsCommand(a, "fullscreen", text("false"));
    fsCommand(a, "showmenu", text("false"));
    fsCommand(a, "allowscale", text("false"));

    // nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc);
    a.push({"nc", Int{0}, "NetConnection"}).op(Op::NewObject).op(Op::SetVariable);
    callMethod(a, var("nc"), "connect", {[](ActionAssembler& b) { b.push({Null{}}); }});
    a.op(Op::Pop);
    a.push({"ns"});
    getVar(a, "nc");
    a.push({Int{1}, "NetStream"}).op(Op::NewObject).op(Op::SetVariable);
    streamCall(a, "setBufferTime", {[](ActionAssembler& b) { b.push({3.0}); }});
    getVar(a, "my_video");
    a.push({"smoothing", true}).op(Op::SetMember);
    callMethod(a, var("my_video"), "attachVideo", {var("ns")});
    a.op(Op::Pop);

    // The volume of the movie's sound, as a new Sound reports it.
    a.push({"snd", Int{0}, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    a.push({"volume"});
    callMethod(a, var("snd"), "getVolume", {});
    a.op(Op::SetVariable);
    getVar(a, "volume");
    a.push({Undefined{}}).op(Op::Equals2).op(Op::Not).ifTrue("haveVolume");
    a.setVariable("volume", 100.0);
    a.label("haveVolume");
    fsCommand(a, "6", var("volume"));

    getVar(a, "ns");
    a.push({"onStatus"});
    function(a, {"info"}, onStatusBody());
    a.op(Op::SetMember);
    getVar(a, "ns");
    a.push({"onMetaData"});
    function(a, {"info"}, onMetaDataBody());
    a.op(Op::SetMember);

    ActionAssembler pause;
    streamCall(pause, "pause", {});
    addCallback(a, "pauseVideo", {}, pause);
    ActionAssembler seek;
    streamCall(seek, "seek", {var("s")});
    addCallback(a, "seekVideo", {"s"}, seek);
    ActionAssembler play;
    streamCall(play, "pause", {[](ActionAssembler& b) { b.push({false}); }});
    addCallback(a, "playVideo", {}, play);
    ActionAssembler stop;
    streamCall(stop, "pause", {[](ActionAssembler& b) { b.push({true}); }});
    streamCall(stop, "seek", {[](ActionAssembler& b) { b.push({0.0}); }});
    addCallback(a, "stopVideo", {}, stop);
    ActionAssembler load;
    streamCall(load, "play", {var("url")});
    addCallback(a, "loadAndPlayVideo", {"url"}, load);
    ActionAssembler loadAndGoto;
    streamCall(loadAndGoto, "play", {var("url")});
    streamCall(loadAndGoto, "seek", {var("s")});
    addCallback(a, "loadAndGoto", {"url", "s"}, loadAndGoto);
    addCallback(a, "fastPlayVideo", {"n"}, seekBy(1));
    addCallback(a, "fastBackVideo", {"n"}, seekBy(-1));
    ActionAssembler resize;
    getVar(resize, "my_video");
    resize.push({"_width"});
    getVar(resize, "w");
    resize.op(Op::SetMember);
    getVar(resize, "my_video");
    resize.push({"_height"});
    getVar(resize, "h");
    resize.op(Op::SetMember);
    addCallback(a, "resizeMovie", {"w", "h"}, resize);
    ActionAssembler volume;
    callMethod(volume, var("snd"), "setVolume", {var("v")});
    volume.op(Op::Pop);
    addCallback(a, "changeVolume", {"v"}, volume);
    ActionAssembler filter;
    getVar(filter, "my_video");
    filter.push({"smoothing"});
    getVar(filter, "on");
    filter.op(Op::SetMember);
    addCallback(a, "changeFilter", {"on"}, filter);

    // setInterval(function () { ... }, 1000 / 12): timers run at most once a frame.
    a.push({1000.0 / kFlvPlayerFrameRate});
    function(a, {}, tickBody());
    a.push({Int{2}, "setInterval"}).op(Op::CallFunction).op(Op::Pop);
    a.label("end");
    return a;
}

} // namespace

std::vector<std::uint8_t> buildFlvPlayerMovie()
{
    SwfWriter swf(8, Rect::pixels(kFlvPlayerWidth, kFlvPlayerHeight), kFlvPlayerFrameRate);
    swf.setCompressed(true);
    swf.setBackgroundColor({0, 0, 0});
    swf.defineVideoStream(VideoId, 0, kFlvPlayerWidth, kFlvPlayerHeight, 2, 0, true);
    PlaceObject video;
    video.depth = 1;
    video.characterId = VideoId;
    video.name = "my_video";
    swf.placeObject2(video);
    const ActionAssembler script = frameScript();
    swf.doAction(script.bytes());
    swf.showFrame();
    return swf.finish();
}

} // namespace velumo::flvplayer
