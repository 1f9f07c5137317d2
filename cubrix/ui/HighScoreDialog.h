// The table of the ten best scores, rank 1 at the top, over a picture.
#pragma once

#include <QDialog>

#include <cubrix/HighScoreTable.h>

class QLineEdit;

namespace cubrix_ui {

class HighScoreDialog : public QDialog {
    Q_OBJECT
public:
    explicit HighScoreDialog(const cubrix::HighScoreTable& table, QWidget* parent = nullptr);
    QLineEdit* nameField(int rank) const { return names_[rank]; }
    QLineEdit* scoreField(int rank) const { return scores_[rank]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* names_[cubrix::HighScoreTable::Size] = {};
    QLineEdit* scores_[cubrix::HighScoreTable::Size] = {};
};

} // namespace cubrix_ui
