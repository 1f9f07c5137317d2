/*
 * Builds the whole box in its constructor: the labels and the button are created first, then
 * handed to a grid, and Qt parenting deletes them with the dialog.
 */
#include "AboutDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ContentPaths.h"

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Mendora"));
    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(QIcon(MendoraContentPath("icons/mendora.png")).pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Mendora 1.02"), this);
    name->setObjectName("version");
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* line = new QLabel(tr("Cut a shape to pieces, then put it back together."), this);
    line->setObjectName("tagline");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(18);
    // The icon spans both text rows, so the name and the line stand one above the other beside it,
    // and the button row runs under all of them.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(line, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    setLayout(grid);
}
