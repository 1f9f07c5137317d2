#pragma once
// KeyGuard: keeps keys that were meant for the game from answering a dialog
// that appeared under the player's fingers. For `guardMs` after the dialog is
// shown every key press (and its release) is dropped, and a key that was
// held down meanwhile has its repeats dropped until it is let go: the
// dialog only answers a fresh key press. Mouse clicks are not affected.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

class KeyGuard : public QObject {
    Q_OBJECT
public:
    // Guards `dialog` from when it is shown; lives as its child.
    KeyGuard(QWidget* dialog, int guardMs);
    ~KeyGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inDialog(QObject* watched) const;

    QPointer<QWidget> dialog_;
    int guardMs_;
    QElapsedTimer shown_;
    QSet<int> held_; // keys pressed while guarded and not yet released
};
