#pragma once

#include <QLabel>

// A one-line label that shows its whole text however narrow it is: when the
// text (without its trailing blanks) is wider than the label, it is drawn in
// a smaller size of the label's font, and below a smallest readable size,
// squeezed across. A high-score name of twelve wide letters beside a long
// score stays whole.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The font the text is drawn in at the label's present width.
    QFont fittedFont() const;
    // How much the text in fittedFont() is squeezed across: 1 when it fits.
    qreal squeeze() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
