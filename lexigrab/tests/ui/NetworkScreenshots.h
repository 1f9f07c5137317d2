#pragma once
// The network pictures of lexigrab-screenshots (see NetworkScreenshots.cpp).
#include <QDir>
#include <QImage>
#include <QString>

class QWidget;

// The frame's picture with the dialog drawn over it, a little above the middle,
// with a shadow (the dialog at its present size).
QImage FrameWithDialog(QWidget& frame, QWidget& dialog);

// Saves lexigrab-teams-computers.png and lexigrab-computer-steal.png into `out`;
// `lobbyProgram` is the lexigrab-lobby to meet through. False (and a line on
// standard error) when a step did not come about.
bool TakeNetworkScreenshots(const QString& content, const QDir& out, const QString& lobbyProgram);
