#include "engine/core/DrawnBounds.h"

#include "engine/core/ChildList.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Drawing.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/shape/MorphShapeDef.h"
#include "engine/text/TextFieldState.h"

namespace velumo::engine {

QRectF drawnBounds(const DisplayObject& object, int depthLeft)
{
    if (depthLeft <= 0)
        return {};
    switch (object.kind()) {
    case DisplayKind::Drawable: {
        // A morph shape moves between its start and end bounds.
        if (const auto* morph = dynamic_cast<const MorphShapeDef*>(object.def()))
            return morph->boundsAt(object.properties().ratio);
        // A script may have moved or sized a text field's box.
        if (const TextFieldState* field = static_cast<const DrawableInstance&>(object).fieldState())
            return object.def()->bounds().united(field->props.bounds.toQRectF());
        return object.def()->bounds();
    }
    case DisplayKind::Bitmap: {
        const auto& bitmap = static_cast<const BitmapInstance&>(object);
        return QRectF(0, 0, bitmap.bitmap()->width() * TwipsPerPixel, bitmap.bitmap()->height() * TwipsPerPixel);
    }
    case DisplayKind::Video:
        return object.def()->bounds();
    case DisplayKind::Sprite:
    case DisplayKind::Button: {
        const DisplayList& children = *childrenOf(object);
        QRectF united;
        if (const Drawing* drawing = drawingOf(object))
            united = drawing->bounds();
        for (const auto& entry : children) {
            const QRectF inner
                = entry.second->properties().matrix.toQTransform().mapRect(drawnBounds(*entry.second, depthLeft - 1));
            if (!inner.isEmpty())
                united = united.isEmpty() ? inner : united.united(inner);
        }
        return united;
    }
    case DisplayKind::Empty:
        break;
    }
    return {};
}

bool hasFiltersWithin(const DisplayObject& object, int depthLeft)
{
    if (!object.properties().filters.empty())
        return true;
    const DisplayList* children = childrenOf(object);
    if (depthLeft <= 0 || !children)
        return false;
    for (const auto& entry : *children)
        if (hasFiltersWithin(*entry.second, depthLeft - 1))
            return true;
    return false;
}

} // namespace velumo::engine
