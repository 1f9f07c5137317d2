/*
 * Asks for a starting level through a text field with up and down arrows. The arrow buttons and
 * the Up and Down keys both go through spin(), which keeps the number within the open levels and
 * records its use; typing alone leaves that record untouched. Typed text reaches value_ only when
 * accept() or spin() reads the field, so value() may lag behind what is shown.
 */
#include "LevelDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace cubrix_ui {

// max_ is at least 1 even when maxLevelReached is lower, since std::clamp in startAt and spin
// needs an upper bound no lower than 1.
LevelDialog::LevelDialog(int maxLevelReached, QWidget* parent)
    : QDialog(parent), max_(std::max(1, maxLevelReached)), field_(new QLineEdit(QStringLiteral("1"), this)),
      up_(new QToolButton(this)), down_(new QToolButton(this))
{
    // The dialog has no caption of its own; its text says what it asks.
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Choose Your Level"), this);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    caption->setFont(f);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    auto* row = new QHBoxLayout;
    field_->setAlignment(Qt::AlignRight);
    field_->setMaxLength(5);
    field_->setFixedWidth(80);
    field_->installEventFilter(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    row->addStretch();
    row->addWidget(field_);
    row->addLayout(arrows);
    row->addStretch();
    layout->addLayout(row);
    auto* hint = new QLabel(max_ == 1 ? QStringLiteral("Level 1 is open so far")
                                      : QStringLiteral("Levels 1 to %1 are open").arg(max_),
                            this);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LevelDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(up_, &QToolButton::clicked, this, [this] { spin(1); });
    connect(down_, &QToolButton::clicked, this, [this] { spin(-1); });
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LevelDialog::startAt(int level, bool spinUsed)
{
    value_ = std::clamp(level, 1, max_);
    field_->setText(QString::number(value_));
    field_->selectAll();
    spinUsed_ = spinUsed;
}

void LevelDialog::spin(int delta)
{
    bool ok = false;
    // The step starts from the text in the field, so a number just typed counts; text that is no
    // number falls back to value_. With max_ 7, a typed 500 and a step of -1 give 499, held to 7.
    int current = field_->text().trimmed().toInt(&ok);
    if (!ok)
        current = value_;
    value_ = std::clamp(current + delta, 1, max_);
    field_->setText(QString::number(value_));
    // Marked even when the clamp left the number as it was.
    spinUsed_ = true;
}

void LevelDialog::accept()
{
    bool ok = false;
    const int typed = field_->text().trimmed().toInt(&ok);
    // An empty field fails the conversion and is refused too. The limit is 1000, not max_, so with
    // max_ 7 a typed 500 is stored as it stands.
    if (!ok || typed < 0 || typed > 1000) {
        QMessageBox::warning(this, QStringLiteral("Cubrix"),
                             QStringLiteral("Please enter an integer between 0 and 1000."));
        field_->setFocus();
        field_->selectAll();
        return;
    }
    value_ = typed;
    QDialog::accept();
}

bool LevelDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys in the field work the spin control, as its buddy.
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            spin(key == Qt::Key_Up ? 1 : -1);
            // Returning true stops the key here, so the line edit does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cubrix_ui
