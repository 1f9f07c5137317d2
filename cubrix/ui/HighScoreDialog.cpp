/*
 * Builds a read-only list from a score table and paints its own backdrop behind it. The
 * constructor copies names and scores into text fields once, so a later change to the table does
 * not show in an open dialog. paintEvent draws beneath the child widgets, whose transparent or
 * half-transparent style sheets let the picture through.
 */
#include "HighScoreDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cubrix/NumberText.h>

namespace cubrix_ui {

HighScoreDialog::HighScoreDialog(const cubrix::HighScoreTable& table, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cubrix's Highest's Scores"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    auto* title = new QLabel(QStringLiteral("High Scores"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #ffd27a; background: transparent;"));
    layout->addWidget(title);

    // The grid starts without a parent; addLayout below hands it to the dialog's layout.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    const QString fieldStyle = QStringLiteral(
        "QLineEdit { background: rgba(8, 12, 40, 170); color: #e8eeff; border: 1px solid rgba(140, 170, 255, 90);"
        " border-radius: 3px; padding: 1px 4px; }");
    // Entry 0 is shown as rank 1 and its fields are named Name1 and Score1, yet nameField and
    // scoreField take the array index: nameField(0) returns Name1.
    for (int i = 0; i < cubrix::HighScoreTable::Size; ++i) {
        auto* rank = new QLabel(QString::number(i + 1) + QLatin1Char('.'), this);
        rank->setStyleSheet(QStringLiteral("color: #b8c6ff; background: transparent; font-weight: bold;"));
        rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        names_[i] = new QLineEdit(QString::fromStdString(table.entries[i].name), this);
        names_[i]->setObjectName(QStringLiteral("Name%1").arg(i + 1));
        scores_[i] = new QLineEdit(QString::fromStdString(cubrix::numberText(table.entries[i].score)), this);
        scores_[i]->setObjectName(QStringLiteral("Score%1").arg(i + 1));
        // Read-only fields without focus cannot be typed into, and Tab passes them by.
        for (QLineEdit* e : {names_[i], scores_[i]}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setStyleSheet(fieldStyle);
        }
        names_[i]->setMinimumWidth(220);
        scores_[i]->setAlignment(Qt::AlignRight);
        scores_[i]->setFixedWidth(90);
        grid->addWidget(rank, i, 0);
        grid->addWidget(names_[i], i, 1);
        grid->addWidget(scores_[i], i, 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HighScoreDialog::paintEvent(QPaintEvent*)
{
    // The backdrop: a night-blue gradient with a few tilted cube outlines.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(40, 36, 92));
    g.setColorAt(1, QColor(10, 14, 40));
    p.fillRect(rect(), g);
    const QColor colours[3] = {QColor(230, 70, 60, 70), QColor(70, 210, 110, 70), QColor(80, 130, 255, 70)};
    for (int i = 0; i < 6; ++i) {
        p.save();
        // Even i sits near the top and odd i near the bottom: i = 1 lands at 0.25 of the width and
        // 0.85 of the height, turned 25 degrees. The save and restore in each pass keep these
        // moves from adding up.
        p.translate(width() * (0.08 + 0.17 * i), height() * (i % 2 ? 0.85 : 0.12));
        p.rotate(15 * i + 10);
        p.setPen(QPen(colours[i % 3], 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-14, -14, 28, 28));
        // The second square is shifted by 7 along both turned axes, which gives the outline its
        // depth.
        p.drawRect(QRectF(-7, -7, 28, 28));
        p.restore();
    }
}

} // namespace cubrix_ui
