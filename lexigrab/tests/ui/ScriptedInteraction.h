#pragma once
// A PlayerInteraction for tests: records every message, answers questions
// from a queue (No when it is empty) and hands modal dialogs to a script.
#include "PlayerInteraction.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class ScriptedInteraction : public PlayerInteraction {
public:
    void message(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    int runDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;

    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    QList<QUrl> opened;
    // What openUrl answers: false plays a desktop without a browser.
    bool browserInstalled = true;
    // Called with each modal dialog; returns its result. Without a script the
    // dialog is rejected.
    std::function<int(QDialog&)> onDialog;
    QStringList dialogTitles;
    // The dialog titles and question texts shown while fresh keys were required.
    QStringList guarded;
};
