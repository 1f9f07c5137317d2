#include "PlayerInteraction.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

void QtPlayerInteraction::message(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent_);
  box.exec();
}

bool QtPlayerInteraction::askYesNo(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                  parent_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

int QtPlayerInteraction::runDialog(QDialog& dialog) { return dialog.exec(); }

bool QtPlayerInteraction::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
