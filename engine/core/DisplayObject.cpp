#include "engine/core/DisplayObject.h"

#include "engine/character/Limits.h"

namespace velumo::engine {

DisplayObject::~DisplayObject()
{
    if (m_budget)
        m_budget->release(1);
}

InstanceRef DisplayObject::ref() const
{
    if (!m_alive)
        m_alive = std::make_shared<int>(0);
    return InstanceRef(const_cast<DisplayObject*>(this), m_alive);
}

void applyPlacement(DisplayProperties& properties, const PlaceObject& place)
{
    if (place.matrix && !properties.transformedByScript)
        properties.matrix = *place.matrix;
    if (place.colorTransform && !properties.transformedByScript)
        properties.colorTransform = *place.colorTransform;
    if (place.ratio) {
        properties.ratio = *place.ratio;
        properties.ratioSet = true;
    }
    if (place.name)
        properties.name = *place.name;
    if (place.clipDepth)
        properties.clipDepth = *place.clipDepth;
    if (place.blendMode)
        properties.blendMode = *place.blendMode;
    if (place.visible)
        properties.visible = *place.visible;
    if (place.filters)
        properties.filters = *place.filters;
    if (place.cacheAsBitmap)
        properties.cacheAsBitmap = *place.cacheAsBitmap;
    if (place.opaqueBackground)
        properties.opaqueBackground = *place.opaqueBackground;
}

bool DisplayObject::copyBaseTo(DisplayObject& other) const
{
    if (m_budget) {
        if (!m_budget->reserve(1))
            return false;
        other.m_budget = m_budget;
    }
    other.m_properties = m_properties;
    other.m_depth = m_depth;
    other.m_placedFrame = m_placedFrame;
    other.m_dictionaryVersion = m_dictionaryVersion;
    other.m_bornTick = m_bornTick;
    other.m_clipActions = m_clipActions;
    other.m_scripted = m_scripted;
    return true;
}

} // namespace velumo::engine
