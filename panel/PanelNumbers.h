#pragma once

#include <QString>

// How the plane tabs read and write the numbers in their fields.
namespace PanelNumbers {

// A field's text read as a whole number the way atoi reads it (leading blanks, sign, digits,
// stop at the first other character, 0 without digits), after conversion to Latin-1. Values
// beyond the int range are clamped rather than left undefined.
int wholeNumber(const QString& text);

// How far a placement may go: a position stays within the view's depth range on every axis,
// a rotation within one turn either way.
constexpr int positionLimit = 999;
constexpr int rotationLimit = 360;

// A proposed coordinate as the fields show it: general format, 6 significant digits ("-2").
QString proposal(float value);

} // namespace PanelNumbers
