// The pictures of the guided help: one card per picture named in the help
// script, chosen by the picture's base name.
#pragma once

#include <QImage>
#include <QString>

namespace cubrix_textures {

// Draws the card for a help picture as it should look on screen (bright on
// black); the caller stores it inverted like every other overlay.
QImage drawHelpCard(const QString& baseName);

} // namespace cubrix_textures
