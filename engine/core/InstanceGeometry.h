#pragma once

#include "engine/core/DisplayObject.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace velumo::engine {

class Drawing;

// Where an instance stands on the stage and what it covers, for scripts (getBounds, _width,
// localToGlobal, hitTest). All in twips.

// From the instance's own coordinates to the stage's: its matrix and those of its parents,
// the root's included.
QTransform stageTransform(const DisplayObject& object);
// stageTransform as the reference keeps matrices for point conversions (localToGlobal and
// globalToLocal): scales and skews in 16.16 fixed point, translations in whole twips, also
// after each concatenation.
Matrix fixedStageMatrix(const DisplayObject& object);
// The inverse of such a matrix, its translation in whole twips too; nullopt when singular.
std::optional<Matrix> fixedInverse(const Matrix& matrix);
// From the instance's own coordinates to its root's (the root's own matrix left out).
QTransform rootTransform(const DisplayObject& object);

// The bounds of what `object` draws, its own matrix left out, mapped through `toSpace`; nullopt
// when it draws nothing. Rotated bounds give the box around the mapped corners.
std::optional<QRectF> contentBounds(const DisplayObject& object, const QTransform& toSpace);

// What a script drew into a sprite; null for other instances and when nothing was drawn.
const Drawing* drawingOf(const DisplayObject& object);

// Whether a point in the root's coordinates touches what `object` draws (its filled shapes,
// not their bounds).
bool shapeHit(const DisplayObject& object, QPointF rootPoint);

} // namespace velumo::engine
