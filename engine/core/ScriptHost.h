#pragma once

#include "engine/core/ActionQueue.h"

#include <QString>

#include <cstdint>

#include <optional>
#include <string>

namespace velumo::engine {

class DisplayObject;
class Player;
class SpriteInstance;

// How a clip takes the mouse as a button does: the hand cursor over it, and the instance whose
// shapes it is hit by (its hitArea; null for its own).
struct ClipButton {
    bool handCursor = true;
    const DisplayObject* hitArea = nullptr;
};

// Where the ActionScript interpreter plugs in. The player hands it the entries of the action
// queue (frame actions with the timeline they belong to, init actions, button and clip event
// actions) after each step's display list has settled, never while it is walked. `player` is
// the way back into the movie: variables, gotos, the host bridge. The null host, this class
// itself, runs nothing and keeps no state.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void run(Player& /*player*/, const ScriptEntry& /*entry*/) { }
    // An external-interface request (CallFunction); the reply, empty when nothing answers.
    virtual QString callFunction(Player& /*player*/, const QString& /*request*/) { return {}; }
    // The host's SetVariable reached `timeline`: the scripts see the text as that variable.
    virtual void hostSetVariable(
        Player& /*player*/, SpriteInstance& /*timeline*/, const QString& /*name*/, const QString& /*text*/)
    {
    }
    // The host's GetVariable and SetVariable read with the scripts' own path rules ("/a/b:c",
    // "_root.a.b", case as the movie's version has it), when this host keeps the movie's
    // variables (answersHostVariables); the null host leaves them to the player's own store.
    virtual bool answersHostVariables() const { return false; }
    virtual std::optional<QString> hostGetVariable(Player& /*player*/, const QString& /*path*/) { return {}; }
    virtual bool hostSetVariablePath(Player& /*player*/, const QString& /*path*/, const QString& /*text*/)
    {
        return false;
    }
    // Whether clips without clip actions get their events queued too (load, enterFrame,
    // unload), for the event methods (onLoad, onEnterFrame, ...) a script may give them.
    virtual bool wantsEventMethods() const { return false; }
    // Whether a script gave the sprite an unload method (onUnload, its own or its class's).
    virtual bool hasUnloadMethod(const SpriteInstance& /*sprite*/) { return false; }
    // Whether a script gave the sprite the method an input event calls (onMouseDown for
    // ClipEventMouseDown, ...), so that clips without one are not handed the event at all.
    virtual bool hasInputMethod(const SpriteInstance& /*sprite*/, std::uint32_t /*event*/)
    {
        return wantsEventMethods();
    }
    // Whether the clip takes the mouse as a button (its clip actions or its methods handle
    // press, release, roll over and their kin, and it is enabled), and how; nullopt lets the
    // mouse through to what the clip holds.
    virtual std::optional<ClipButton> clipButton(const SpriteInstance& /*sprite*/) { return std::nullopt; }
    // A warning of the player's own about the movie ("Failed to place object at depth 1."),
    // which the reference's log shows among the traces as "Warning: " and the text.
    virtual void warning(const std::string& /*text*/) { }
    // A step's scripts have all run: what is drawn next shows what they left (bound fields).
    virtual void stepDone(Player& /*player*/) { }
};

} // namespace velumo::engine
