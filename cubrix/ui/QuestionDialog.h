// The two yes/no questions: "Restart Puzzle?" / "No!" and "Reset Scores?"
// with "Yes" / "NO!!!". Closing the window counts as the second button.
#pragma once

#include <QDialog>

class QPushButton;

namespace cubrix_ui {

class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // text may be empty (the restart question shows only its buttons).
    QuestionDialog(const QString& text, const QString& yes, const QString& no, QWidget* parent = nullptr);

    static QuestionDialog* restartPuzzle(QWidget* parent);
    static QuestionDialog* resetScores(QWidget* parent);

    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }

private:
    QPushButton* yes_;
    QPushButton* no_;
};

} // namespace cubrix_ui
