/*
 * Builds a framed row from two child labels, the caption on the left and the value on the right,
 * and passes text to and from them. The labels themselves hold the texts.
 */
#include "StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace cubrix_ui {

StatusPanel::StatusPanel(const QString &label, QWidget *parent)
    : QFrame(parent), label_(new QLabel(label, this)), value_(new QLabel(this))
{
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "cubrix_ui--StatusPanel { background: rgb(14, 18, 44); border: 1px solid rgb(70, 84, 150); }"
        "QLabel { color: rgb(214, 222, 255); font-size: 10px; background: transparent; }"));
    // The label's own sheet wins over the panel's QLabel rule for the colour, while the 10px size
    // still comes from the panel.
    value_->setStyleSheet(QStringLiteral("color: rgb(255, 214, 120); font-weight: bold;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(label_);
    layout->addStretch();
    layout->addWidget(value_);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void StatusPanel::setLabel(const QString &text)
{
    if (label_->text() != text)
        label_->setText(text);
}

// Text equal to the current one is not set again, so repeated calls cost little.
void StatusPanel::setValue(const QString &text)
{
    if (value_->text() != text)
        value_->setText(text);
}

QString StatusPanel::label() const { return label_->text(); }
QString StatusPanel::value() const { return value_->text(); }

} // namespace cubrix_ui
