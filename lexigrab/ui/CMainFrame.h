#pragma once
// CMainFrame: the main window around the game view. It covers the screen's
// work area, shows only the program name as its title, and carries the menus,
// the accelerators and the toolbar that run the view's commands.
#include <QMainWindow>

class CLexigrabView;
class QAction;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids, kept as the actions' object names ("command32774", ...).
    enum Command {
        kDisconnect = 32773,
        kNewGame = 32780,
        kSetOptions = 32774,
        kScoreBoard = 32779,
        kAbout = 57664,
        kHelp = 57671,
        kPrint = 57607,
        kExit = 57665,
        kToggleToolbar = 59392,
        kReviewGame = 32790,
    };

    explicit CMainFrame(CLexigrabView* view, QWidget* parent = nullptr);

    CLexigrabView* view() const { return view_; }
    QAction* action(Command id) const;
    QToolBar* toolbar() const { return toolbar_; }

    // Prints the game view through the platform's print dialog.
    void print();

private:
    QAction* makeAction(Command id, const QString& text, const QKeySequence& key = {});

    CLexigrabView* view_;
    QToolBar* toolbar_;
};
