/*
 * Shows a bold heading, a prompt, one text field and an OK button, and hands the typed text back
 * through name(). The button accepts the dialog, but name() reads the field whatever the dialog's
 * result was, and a blank field gives an empty string.
 */
#include "NameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cubrix_ui {

NameDialog::NameDialog(QWidget* parent) : QDialog(parent), field_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Enter Your Name!"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Congratulations!"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("You have a high score, please enter your name below"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    field_->setMaxLength(MaxName);
    field_->setMinimumWidth(260);
    layout->addWidget(field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString NameDialog::name() const
{
    // The field has the same limit; cutting here keeps the bound even if that limit changes.
    return field_->text().left(MaxName);
}

} // namespace cubrix_ui
