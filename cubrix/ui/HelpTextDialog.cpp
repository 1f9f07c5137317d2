/*
 * Shows a fixed set of help paragraphs, one label for each, above a single Done button. texts()
 * holds the raw wording and the constructor reshapes it for display, so callers of texts() get the
 * space runs that the labels do not show.
 */
#include "HelpTextDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace cubrix_ui {

QStringList HelpTextDialog::texts()
{
    return {
        QStringLiteral(
            "Cubrix is a simple Puzzle Game.           You are either trying to get points or solve a puzzle."),
        QStringLiteral("You play the game by placing Cubrix into the grid.  You have three different colors, Red, "
                       "Green, and Blue."),
        QStringLiteral("Depending on what colors are used and their usage, different sizes and different colored "
                       "cubrix are created."),
        QStringLiteral("For more information turn to the in game help.  Simply click past the welcome screen and "
                       "click on help.                     And Good Luck."),
        QStringLiteral("Find more puzzles for Cubrix at https://cubrix.example.org/puzzles"),
    };
}

HelpTextDialog::HelpTextDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cubrix's Help File"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    for (const QString& t : texts()) {
        // The long runs of spaces in the texts are there to start a new line.
        QString shown = t;
        // Three or more spaces become one line break, so the sentence after "Puzzle Game." starts
        // on a line of its own; the double space after "grid." is too short to match and stays.
        shown.replace(QRegularExpression(QStringLiteral(" {3,}")), QStringLiteral("\n"));
        auto* label = new QLabel(shown, this);
        label->setWordWrap(true);
        label->setFixedWidth(400);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The dialog takes its layout's preferred size and cannot be resized, so its height follows
    // the wrapped labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace cubrix_ui
