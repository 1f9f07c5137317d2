#pragma once
// Button pictures in three states, drawn over the picture they sit on so
// that rounded corners blend without a colour key.

#include <QImage>
#include <QRect>
#include <QString>

namespace art {

enum class ButtonState { Idle, Hover, Pressed };

// A labelled plate cut from `under` at `r` (coordinates of `under`).
QImage plateButton(const QImage& under, const QRect& r, const QString& label, ButtonState state, int fontPx = 18);

// A round pad button on black (to be colour-keyed) with a symbol:
// 'L' left, 'R' right, 'D' drop, 'T' turn.
QImage padButton(int size, char glyph, ButtonState state);

// Writes but<n>, defbut<n> and prbut<n> for a plate button.
void savePlate(const QString& dir, int n, const QImage& under, const QRect& r, const QString& label, int fontPx = 18);

} // namespace art
