// The timeline actions of SWF 3 and 4: frames, targets, display properties, the host.
#include "engine/avm1/ActionRunner.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/TextFieldObject.h"
#include "engine/avm1/Utf16.h"
#include "engine/avm1/ValueConvert.h"

#include <cmath>
#include <random>

namespace velumo::engine::avm1 {

using Flow = ActionRunner::Flow;

namespace {

// The frame a WaitForFrame names is loaded: frames are loaded at once.
bool frameLoaded(ScriptTimeline* timeline, int frame)
{
    return timeline && frame < timeline->framesLoaded();
}

void skipActions(Activation& act, int count)
{
    act.pc = std::min(act.pc + 1 + std::size_t(std::max(count, 0)), act.program->actions.size());
}

} // namespace

Flow ActionRunner::opGotoFrame(const Action& action)
{
    if (!m_act.target)
        return Flow::Next;
    // A frame past the end is no jump; the timeline still stops.
    const int frame = std::get<FrameArg>(action.payload).frame;
    if (frame >= m_act.target->frameCount())
        m_act.target->setPlaying(false);
    else
        m_act.target->gotoFrame(frame, false);
    return Flow::Next;
}

Flow ActionRunner::opGetUrl(const Action& action)
{
    const auto& args = std::get<GetUrlArgs>(action.payload);
    std::string_view url = args.url;
    constexpr std::string_view kFsCommand = "FSCommand:";
    if (url.size() >= kFsCommand.size()
        && std::equal(kFsCommand.begin(), kFsCommand.end(), url.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           })) {
        m_vm.m_host.fsCommand(url.substr(kFsCommand.size()), args.target);
        return Flow::Next;
    }
    m_vm.m_host.getUrl(url, args.target, 0);
    return Flow::Next;
}

Flow ActionRunner::opNextFrame()
{
    if (m_act.target)
        m_act.target->gotoFrame(m_act.target->currentFrame() + 1, false);
    return Flow::Next;
}

Flow ActionRunner::opPrevFrame()
{
    if (m_act.target && m_act.target->currentFrame() > 0)
        m_act.target->gotoFrame(m_act.target->currentFrame() - 1, false);
    return Flow::Next;
}

Flow ActionRunner::opPlay()
{
    if (m_act.target)
        m_act.target->setPlaying(true);
    return Flow::Next;
}

Flow ActionRunner::opStop()
{
    if (m_act.target)
        m_act.target->setPlaying(false);
    return Flow::Next;
}

Flow ActionRunner::opToggleQuality()
{
    m_vm.m_host.toggleQuality();
    return Flow::Next;
}

Flow ActionRunner::opStopSounds()
{
    m_vm.m_host.stopSounds();
    return Flow::Next;
}

Flow ActionRunner::opWaitForFrame(const Action& action)
{
    const auto& args = std::get<WaitForFrameArgs>(action.payload);
    if (frameLoaded(m_act.target, args.frame))
        return Flow::Next;
    skipActions(m_act, args.skip);
    return Flow::Jumped;
}

Flow ActionRunner::opWaitForFrame2(const Action& action)
{
    Value frame = pop();
    int number = clampToInt(m_vm.toNumber(frame));
    if (frameLoaded(m_act.target, std::max(0, number - 1)))
        return Flow::Next;
    skipActions(m_act, std::get<SkipArg>(action.payload).skip);
    return Flow::Jumped;
}

Flow ActionRunner::opSetTarget(const Action& action)
{
    const std::string& name = std::get<NameArg>(action.payload).name;
    if (name.empty()) {
        setTarget(m_act.baseTarget);
        return Flow::Next;
    }
    setTarget(resolveTellTarget(name));
    return Flow::Next;
}

Flow ActionRunner::opSetTarget2()
{
    Value target = pop();
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip) {
        setTarget(static_cast<ClipObject*>(target.asObject())->timeline());
        return Flow::Next;
    }
    const StringCell* path = m_vm.toString(target);
    if (path->empty()) {
        setTarget(m_act.baseTarget);
        return Flow::Next;
    }
    setTarget(resolveTellTarget(path->view()));
    return Flow::Next;
}

ScriptTimeline* ActionRunner::resolveTellTarget(std::string_view path)
{
    // In SWF 5 and 6 a target that names nothing sends the actions to the root of the movie;
    // in SWF 4 and from SWF 7 on they go nowhere.
    ScriptTimeline* timeline = m_vm.resolveTarget(path, m_act.baseTarget);
    if (!timeline && m_vm.swfVersion() >= 5 && m_vm.swfVersion() <= 6)
        return m_vm.host().level(0);
    return timeline;
}

Flow ActionRunner::opGotoLabel(const Action& action)
{
    if (!m_act.target)
        return Flow::Next;
    if (auto frame = m_act.target->labelFrame(std::get<NameArg>(action.payload).name))
        m_act.target->gotoFrame(*frame, false);
    return Flow::Next;
}

Flow ActionRunner::opGotoFrame2(const Action& action)
{
    const auto& args = std::get<GotoFrame2Args>(action.payload);
    Value frame = pop();
    ScriptTimeline* timeline = m_act.target;
    if (frame.isString()) {
        // "clip:frame" names another timeline.
        std::string_view text = frame.asString()->view();
        std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos) {
            timeline = m_vm.resolveTarget(text.substr(0, colon), m_act.target);
            frame = m_vm.newString(std::string(text.substr(colon + 1)));
        }
    }
    if (!timeline)
        return Flow::Next;
    auto number = m_vm.frameNumber(frame, *timeline);
    if (!number)
        return Flow::Next;
    timeline->gotoFrame(std::min(clampToInt(double(*number) + args.sceneBias), timeline->frameCount() - 1), args.play);
    return Flow::Next;
}

Flow ActionRunner::opGetUrl2(const Action& action)
{
    std::uint8_t flags = std::get<GetUrl2Args>(action.payload).flags;
    std::string target = m_vm.toStdString(pop());
    std::string url = m_vm.toStdString(pop());
    constexpr std::string_view kFsCommand = "FSCommand:";
    if (url.compare(0, kFsCommand.size(), kFsCommand) == 0) {
        m_vm.m_host.fsCommand(std::string_view(url).substr(kFsCommand.size()), target);
        return Flow::Next;
    }
    m_vm.m_host.getUrl(url, target, flags);
    return Flow::Next;
}

Flow ActionRunner::opGetProperty()
{
    Value index = pop();
    Value target = pop();
    // A text field goes as removeTextField takes it.
    if (TextFieldObject* field = TextFieldObject::from(target)) {
        if (field->field())
            field->field()->remove();
        return Flow::Next;
    }
    ScriptTimeline* timeline = nullptr;
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
        timeline = static_cast<ClipObject*>(target.asObject())->timeline();
    else
        timeline = m_vm.resolveTarget(m_vm.toString(target)->view(), m_act.target);
    double number = std::trunc(m_vm.toNumber(index));
    if (!timeline || std::isnan(number) || number < 0 || number >= kClipPropertyCount) {
        push(Value());
        return Flow::Next;
    }
    auto property = ClipProperty(int(number));
    Value value;
    ClipObject* clip = m_vm.clipObject(*timeline);
    clip->getSpecial(m_vm, m_vm.m_heap.keyOf(ClipObject::propertyName(property)), value);
    push(value);
    return Flow::Next;
}

Flow ActionRunner::opSetProperty()
{
    Value value = pop();
    Value index = pop();
    Value target = pop();
    // A text field goes as removeTextField takes it.
    if (TextFieldObject* field = TextFieldObject::from(target)) {
        if (field->field())
            field->field()->remove();
        return Flow::Next;
    }
    ScriptTimeline* timeline = nullptr;
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
        timeline = static_cast<ClipObject*>(target.asObject())->timeline();
    else
        timeline = m_vm.resolveTarget(m_vm.toString(target)->view(), m_act.target);
    double number = std::trunc(m_vm.toNumber(index));
    if (!timeline || std::isnan(number) || number < 0 || number >= kClipPropertyCount)
        return Flow::Next;
    ClipObject* clip = m_vm.clipObject(*timeline);
    clip->setSpecial(m_vm, m_vm.m_heap.keyOf(ClipObject::propertyName(ClipProperty(int(number)))), value);
    return Flow::Next;
}

Flow ActionRunner::opCloneSprite()
{
    Value depth = pop();
    Value name = pop();
    Value source = pop();
    ScriptTimeline* timeline = m_vm.resolveTarget(m_vm.toString(source)->view(), m_act.target);
    if (timeline)
        timeline->duplicate(m_vm.toString(name)->view(), clampToInt(m_vm.toNumber(depth) - 16384));
    return Flow::Next;
}

Flow ActionRunner::opRemoveSprite()
{
    Value target = pop();
    // A text field goes as removeTextField takes it.
    if (TextFieldObject* field = TextFieldObject::from(target)) {
        if (field->field())
            field->field()->remove();
        return Flow::Next;
    }
    ScriptTimeline* timeline = nullptr;
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
        timeline = static_cast<ClipObject*>(target.asObject())->timeline();
    else
        timeline = m_vm.resolveTarget(m_vm.toString(target)->view(), m_act.target);
    if (timeline)
        timeline->remove();
    return Flow::Next;
}

Flow ActionRunner::opStartDrag()
{
    Value target = pop();
    Value lockCenter = pop();
    Value constrain = pop();
    std::optional<ScriptTimeline::Bounds> bounds;
    if (m_vm.toBoolean(constrain)) {
        // The rectangle comes bottom, right, top, left off the stack.
        ScriptTimeline::Bounds box;
        box.yMax = m_vm.toNumber(pop());
        box.xMax = m_vm.toNumber(pop());
        box.yMin = m_vm.toNumber(pop());
        box.xMin = m_vm.toNumber(pop());
        bounds = box;
    }
    ScriptTimeline* timeline = nullptr;
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
        timeline = static_cast<ClipObject*>(target.asObject())->timeline();
    else
        timeline = m_vm.resolveTarget(m_vm.toString(target)->view(), m_act.target);
    if (timeline)
        timeline->startDrag(m_vm.toBoolean(lockCenter), bounds);
    return Flow::Next;
}

Flow ActionRunner::opEndDrag()
{
    if (m_act.target)
        m_act.target->stopDrag();
    return Flow::Next;
}

Flow ActionRunner::opCall()
{
    // Runs another frame's actions now, as a nested action list of that frame's timeline
    // ("clip:frame" names another one); the playhead does not move. A frame past the end or a
    // label the timeline lacks runs nothing. Frame numbers wrap at 32 bits as gotoAndPlay's do;
    // inside a tellTarget of a clip that is not there the frame is the script's own timeline's.
    Value frame = pop();
    ScriptTimeline* timeline = m_act.target ? m_act.target : m_act.baseTarget;
    Value primitive = m_vm.toPrimitive(frame, true);
    if (primitive.isString()) {
        std::string_view text = primitive.asString()->view();
        std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos) {
            timeline = m_vm.resolveTarget(text.substr(0, colon), m_act.target);
            primitive = m_vm.newString(std::string(text.substr(colon + 1)));
        }
    }
    if (!timeline)
        return Flow::Next;
    std::optional<int> number;
    if (primitive.isString())
        number = timeline->labelFrame(primitive.asString()->view());
    if (!number) {
        double n = m_vm.toNumber(primitive);
        if (std::isnan(n))
            return Flow::Next;
        auto index = std::int64_t(std::uint32_t(avm1::toInt32(n))) - 1;
        if (index < 0 || index >= timeline->frameCount())
            return Flow::Next;
        number = int(index);
    }
    for (Bytes body : timeline->frameScripts(*number))
        m_vm.runActions(*timeline, body);
    return Flow::Next;
}

Flow ActionRunner::opTrace()
{
    Value value = pop();
    std::string text = value.isUndefined() ? std::string("undefined") : m_vm.toStdString(value);
    for (char& c : text) {
        if (c == '\r')
            c = '\n';
    }
    m_vm.m_host.trace(traceText(text));
    return Flow::Next;
}

Flow ActionRunner::opGetTime()
{
    push(Value::number(std::floor(m_vm.m_host.elapsedMs())));
    return Flow::Next;
}

Flow ActionRunner::opRandomNumber()
{
    double limit = m_vm.toNumber(pop());
    static thread_local std::mt19937 generator(std::random_device{}());
    int max = clampToInt(limit);
    if (max <= 0) {
        push(Value::number(0));
        return Flow::Next;
    }
    push(Value::number(double(std::uniform_int_distribution<int>(0, max - 1)(generator))));
    return Flow::Next;
}

Flow ActionRunner::opFsCommand2()
{
    Value countValue = pop();
    int count = clampToInt(m_vm.toNumber(countValue));
    std::string command;
    std::string args;
    for (int i = 0; i < count && i < 256; ++i) {
        std::string part = m_vm.toStdString(pop());
        if (i == 0)
            command = part;
        else
            args += (i > 1 ? "," : "") + part;
    }
    m_vm.m_host.fsCommand(command, args);
    push(Value::number(0));
    return Flow::Next;
}

Flow ActionRunner::opTargetPath()
{
    Value target = pop();
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip) {
        if (ScriptTimeline* timeline = static_cast<ClipObject*>(target.asObject())->timeline()) {
            push(m_vm.newString(m_vm.targetPath(*timeline, false)));
            return Flow::Next;
        }
    }
    push(Value());
    return Flow::Next;
}

} // namespace velumo::engine::avm1
