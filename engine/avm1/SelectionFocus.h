#pragma once

namespace velumo::engine::avm1 {

class Interpreter;
class Object;
class ScriptTimeline;

// The object that has the keyboard focus through Selection, or nullptr.
Object* selectionFocus(Interpreter& vm);
// `object` (a clip, field or button) was hidden, or a field was removed: when it has the focus,
// the focus goes to nothing, with the focus events.
void focusHidden(Interpreter& vm, Object* object);
// Removes the clip `timeline` (whose script object is `object`) as removeMovieClip does; the
// focus on it or inside it goes, with the focus events. false when it cannot be removed.
bool removeKeepingFocus(Interpreter& vm, ScriptTimeline& timeline, Object* object);

} // namespace velumo::engine::avm1
