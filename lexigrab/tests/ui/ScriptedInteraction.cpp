/*
 * Stands in for the player: each call is logged in lists a test can inspect, then answered from
 * values the test set beforehand.
 */
#include "ScriptedInteraction.h"

void ScriptedInteraction::message(const QString& text, const QString&)
{
    messages << text;
}

bool ScriptedInteraction::askYesNo(const QString& text, const QString&)
{
    questions << text;
    if (freshKeysOnly())
        guarded << text;
    // Checked after the logging, so an unanswered question still appears in questions.
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedInteraction::runDialog(QDialog& dialog)
{
    dialogTitles << dialog.windowTitle();
    if (freshKeysOnly())
        guarded << dialog.windowTitle();
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}

bool ScriptedInteraction::openUrl(const QUrl& url)
{
    opened << url;
    return browserInstalled;
}
