/*
 * Filters key events for the whole application, because keys go to whichever child of the dialog
 * has the focus, and drops those that arrive too early. The dialog's first Show starts the clock,
 * and until then keys count as guarded too. Keys pressed while guarded stay in held_ until their
 * real release.
 */
#include "KeyGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyGuard::KeyGuard(QWidget* dialog, int guardMs) : QObject(dialog), dialog_(dialog), guardMs_(guardMs)
{
    qApp->installEventFilter(this);
}

KeyGuard::~KeyGuard()
{
    qApp->removeEventFilter(this);
}

bool KeyGuard::inDialog(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return dialog_ && widget && (widget == dialog_ || dialog_->isAncestorOf(widget));
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == dialog_ && !shown_.isValid())
            shown_.start();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: break;
    default: return false;
    }
    if (!inDialog(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool guarded = !shown_.isValid() || shown_.elapsed() < guardMs_;
    if (event->type() == QEvent::KeyRelease) {
        // Auto-repeat also sends releases while a key is still down; these must not clear it from
        // held_, or its next repeat would reach the dialog.
        if (key->isAutoRepeat())
            return held_.contains(key->key());
        return held_.remove(key->key()) || guarded;
    }
    const bool drop = guarded || held_.contains(key->key());
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here, so that no shortcut fires; the key press that follows is dropped.
        if (drop)
            event->accept();
        return drop;
    }
    if (guarded)
        held_.insert(key->key());
    return drop;
}
