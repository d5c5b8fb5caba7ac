#pragma once

namespace velumo::engine::avm1 {

class Interpreter;

// What the host tells the Stage object. The window's size changed: with scaleMode "noScale"
// the listeners hear onResize.
void stageResized(Interpreter& vm);
// The window entered or left full screen: a change is broadcast as onFullScreen.
void displayStateChanged(Interpreter& vm, bool fullScreen);

} // namespace velumo::engine::avm1
