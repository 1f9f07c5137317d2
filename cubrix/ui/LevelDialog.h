// Choosing the starting puzzle: a number field with a spin control. The spin
// runs from 1 to the highest level reached; a typed number must lie in 0..1000.
// The game only takes the number when the spin was used.
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace cubrix_ui {

class LevelDialog : public QDialog {
    Q_OBJECT
public:
    LevelDialog(int maxLevelReached, QWidget* parent = nullptr);

    // Starts the field at a number chosen before (held within 1 and the highest
    // level reached), the spin marked as used or not: asking again after a
    // chosen puzzle could not be played.
    void startAt(int level, bool spinUsed);
    // Moves the number by delta, held within 1 and the highest level reached,
    // and marks the spin as used.
    void spin(int delta);
    bool spinUsed() const { return spinUsed_; }
    int value() const { return value_; }
    QLineEdit* field() const { return field_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int max_;
    int value_ = 1;
    bool spinUsed_ = false;
    QLineEdit* field_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace cubrix_ui
