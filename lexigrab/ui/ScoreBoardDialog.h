#pragma once
// The "Score Board" dialog: shows a ScoreBoardFigures. Every figure sits in a
// label with an object name ("winnerYou", "overallThemWon", ...) so that tests
// can read what the player sees.
#include "ScoreBoard.h"

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;

class ScoreBoardDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScoreBoardDialog(const ScoreBoardFigures& figures, QWidget* parent = nullptr);

    // The text of the label with this object name; empty when there is none.
    QString field(const QString& name) const;

    // Adds a "Review Game..." button (object name "review") that runs `open`.
    void offerReview(std::function<void()> open);

private:
    QDialogButtonBox* buttons_;
};
