#include "engine/core/InstanceGeometry.h"

#include "engine/core/ChildList.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/SpriteInstance.h"
#include "engine/shape/ShapeDef.h"

#include <cmath>

namespace velumo::engine {

namespace {

// Deeper trees than this are not walked: a bound on the work a script can ask for.
constexpr int MaxDepth = 64;

void unite(std::optional<QRectF>& total, const QRectF& rect)
{
    total = total ? total->united(rect) : rect;
}

// The rectangle `object` draws in its own coordinates, without its children.
std::optional<QRectF> ownRect(const DisplayObject& object)
{
    switch (object.kind()) {
    case DisplayKind::Drawable:
    case DisplayKind::Video:
        if (object.def())
            return object.def()->bounds();
        return std::nullopt;
    case DisplayKind::Bitmap: {
        auto& bitmap = static_cast<const BitmapInstance&>(object);
        return QRectF(0, 0, bitmap.bitmap()->width() * TwipsPerPixel, bitmap.bitmap()->height() * TwipsPerPixel);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QRectF> boundsIn(const DisplayObject& object, const QTransform& toSpace, int depthLeft)
{
    std::optional<QRectF> total;
    if (auto own = ownRect(object))
        unite(total, toSpace.mapRect(*own));
    if (const Drawing* drawing = drawingOf(object))
        unite(total, toSpace.mapRect(drawing->bounds()));
    const DisplayList* children = childrenOf(object);
    if (!children || depthLeft <= 0)
        return total;
    for (const auto& [depth, child] : *children) {
        const QTransform childToSpace = child->properties().matrix.toQTransform() * toSpace;
        if (auto inner = boundsIn(*child, childToSpace, depthLeft - 1))
            unite(total, *inner);
    }
    return total;
}

bool hitIn(const DisplayObject& object, QPointF local, int depthLeft)
{
    if (!object.properties().visible && object.parent())
        return false;
    switch (object.kind()) {
    case DisplayKind::Drawable: {
        auto& drawable = static_cast<const DrawableInstance&>(object);
        DrawParams params;
        params.ratio = object.properties().ratio;
        params.text = drawable.text();
        return drawable.drawable()->hitTest(local, params);
    }
    case DisplayKind::Bitmap:
    case DisplayKind::Video:
        return ownRect(object).value_or(QRectF()).contains(local);
    default:
        break;
    }
    if (const Drawing* drawing = drawingOf(object)) {
        if (auto shape = drawing->shape(); shape && shape->hitTest(local, DrawParams{}))
            return true;
    }
    const DisplayList* children = childrenOf(object);
    if (!children || depthLeft <= 0)
        return false;
    for (const auto& [depth, child] : *children) {
        bool invertible = false;
        const QTransform inverse = child->properties().matrix.toQTransform().inverted(&invertible);
        if (invertible && hitIn(*child, inverse.map(local), depthLeft - 1))
            return true;
    }
    return false;
}

} // namespace

const Drawing* drawingOf(const DisplayObject& object)
{
    if (object.kind() != DisplayKind::Sprite)
        return nullptr;
    const Drawing* drawing = static_cast<const SpriteInstance&>(object).drawn();
    return drawing && !drawing->empty() ? drawing : nullptr;
}

QTransform stageTransform(const DisplayObject& object)
{
    QTransform transform;
    int depthLeft = MaxDepth * 4;
    for (const DisplayObject* at = &object; at && depthLeft-- > 0; at = at->parent()) {
        transform = transform * at->properties().matrix.toQTransform();
    }
    return transform;
}

namespace {

double fixed16(double value)
{
    return std::round(value * 65536.0) / 65536.0;
}

} // namespace

Matrix fixedStageMatrix(const DisplayObject& object)
{
    // From the instance up: each parent's matrix is applied to what its child's gave.
    Matrix result;
    int depthLeft = MaxDepth * 4;
    for (const DisplayObject* at = &object; at && depthLeft-- > 0; at = at->parent()) {
        Matrix own = at->properties().matrix;
        own.a = fixed16(own.a);
        own.b = fixed16(own.b);
        own.c = fixed16(own.c);
        own.d = fixed16(own.d);
        own.tx = std::round(own.tx);
        own.ty = std::round(own.ty);
        result = own * result;
        result.tx = std::round(result.tx);
        result.ty = std::round(result.ty);
    }
    return result;
}

std::optional<Matrix> fixedInverse(const Matrix& m)
{
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Matrix inverse;
    inverse.a = m.d / det;
    inverse.b = -m.b / det;
    inverse.c = -m.c / det;
    inverse.d = m.a / det;
    inverse.tx = std::round(-(inverse.a * m.tx + inverse.c * m.ty));
    inverse.ty = std::round(-(inverse.b * m.tx + inverse.d * m.ty));
    return inverse;
}

QTransform rootTransform(const DisplayObject& object)
{
    QTransform transform;
    int depthLeft = MaxDepth * 4;
    for (const DisplayObject* at = &object; at && at->parent() && depthLeft-- > 0; at = at->parent())
        transform = transform * at->properties().matrix.toQTransform();
    return transform;
}

std::optional<QRectF> contentBounds(const DisplayObject& object, const QTransform& toSpace)
{
    return boundsIn(object, toSpace, MaxDepth);
}

bool shapeHit(const DisplayObject& object, QPointF rootPoint)
{
    bool invertible = false;
    const QTransform inverse = rootTransform(object).inverted(&invertible);
    return invertible && hitIn(object, inverse.map(rootPoint), MaxDepth);
}

} // namespace velumo::engine
