#pragma once
// Small pictures drawn at run time: the program icon and the toolbar buttons.
// All are drawn at twice their size so they stay sharp on dense screens.
#include <QIcon>
#include <QPixmap>

namespace ArtWork {

// A letter tile of `side` logical pixels.
QPixmap letterTile(QChar letter, int side);
// Two overlapping tiles, the program's icon.
QPixmap programIcon(int side);

enum class ToolIcon { Options, ScoreBoard, About, Help };
// A 16 by 15 toolbar picture.
QIcon toolIcon(ToolIcon which);

} // namespace ArtWork
