/*
 * Builds a two-button question whose answer is the dialog's result: the first button accepts, the
 * second rejects. restartPuzzle() and resetScores() pass fixed texts to the constructor and return
 * a new dialog, which the parent deletes if there is one; with a null parent the caller owns it.
 */
#include "QuestionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cubrix_ui {

QuestionDialog::QuestionDialog(const QString& text, const QString& yes, const QString& no, QWidget* parent)
    : QDialog(parent), yes_(new QPushButton(yes, this)), no_(new QPushButton(no, this))
{
    setWindowTitle(QStringLiteral("Cubrix's Question???"));
    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
    }
    // Made without a parent: addLayout() below hands the row to the main layout.
    auto* row = new QHBoxLayout;
    row->addWidget(yes_);
    row->addWidget(no_);
    layout->addLayout(row);
    // Enter presses the first button unless the focus has moved to the other.
    yes_->setDefault(true);
    yes_->setAutoDefault(true);
    yes_->setMinimumWidth(120);
    no_->setMinimumWidth(90);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QuestionDialog* QuestionDialog::restartPuzzle(QWidget* parent)
{
    return new QuestionDialog(QString(), QStringLiteral("Restart Puzzle?"), QStringLiteral("No!"), parent);
}

QuestionDialog* QuestionDialog::resetScores(QWidget* parent)
{
    return new QuestionDialog(QStringLiteral("Reset Scores?"), QStringLiteral("Yes"), QStringLiteral("NO!!!"), parent);
}

} // namespace cubrix_ui
