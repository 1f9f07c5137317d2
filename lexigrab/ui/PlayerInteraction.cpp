/*
 * Shows messages, questions and dialogs as modal Qt windows, each with a KeyGuard while
 * freshKeysOnly_ is on, and hands links to the desktop.
 */
#include "PlayerInteraction.h"

#include "KeyGuard.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

void QtPlayerInteraction::message(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent_);
    if (freshKeysOnly_)
        new KeyGuard(&box, guardMs_);
    box.exec();
}

bool QtPlayerInteraction::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    if (freshKeysOnly_)
        new KeyGuard(&box, guardMs_);
    // Enter takes the default, Yes; closing the box without a choice counts as No.
    return box.exec() == QMessageBox::Yes;
}

int QtPlayerInteraction::runDialog(QDialog& dialog)
{
    KeyGuard* guard = freshKeysOnly_ ? new KeyGuard(&dialog, guardMs_) : nullptr;
    const int result = dialog.exec();
    // The dialog belongs to the caller and outlives this call, so its guard is removed here;
    // deleting null does nothing.
    delete guard;
    return result;
}

bool QtPlayerInteraction::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
