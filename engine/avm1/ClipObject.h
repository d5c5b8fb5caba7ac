#pragma once

#include "engine/avm1/Object.h"
#include "engine/avm1/ScriptTimeline.h"

#include <optional>
#include <string>
#include <string_view>

namespace velumo::engine::avm1 {

// A timeline's script object (a MovieClip): its variables are the object's own properties; the
// display properties (_x, _currentframe, ...) and the child clips by instance name are read
// from the timeline while it lives.
class ClipObject final : public Object {
public:
    ClipObject(Object* proto, ScriptTimeline* timeline)
        : Object(proto, ObjectKind::Clip)
        , m_timeline(timeline)
    {
    }

    ScriptTimeline* timeline() const { return m_timeline; }
    void detach() { m_timeline = nullptr; }
    // The clip's path ("_level0.a.b") as it was made: a reference to a removed clip reaches the
    // clip now at that path.
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;
    void specialNames(Interpreter& vm, std::vector<const StringCell*>& out) override;

    // "_x" -> ClipProperty::X; nullopt for other names.
    static std::optional<ClipProperty> propertyNamed(std::string_view name);
    static std::string_view propertyName(ClipProperty property);

private:
    ScriptTimeline* m_timeline;
    std::string m_path;
};

} // namespace velumo::engine::avm1
