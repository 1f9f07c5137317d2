// The main window: the menu and the view (an OpenGL window shown through a
// window container). The caption is the game's title for the current screen
// followed by the program's name. Minimised or hidden, it pauses a game in
// progress and the view draws nothing.
#pragma once

#include <QMainWindow>

#include <cubrix/GamePaths.h>

#include "CubrixView.h"

class QAction;

namespace cubrix_ui {

class SoundBoard;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    MainFrame(const cubrix::GamePaths& paths, const QString& contentDir, SoundBoard& sound, CubrixView::Reporter report,
              QWidget* parent = nullptr);

    CubrixView* view() const { return view_; }
    QWidget* viewContainer() const { return container_; }
    QAction* newAction() const { return newAction_; }
    QAction* pauseAction() const { return pauseAction_; }
    QAction* coordinatesAction() const { return coordsAction_; }
    QAction* soundAction() const { return soundAction_; }
    QAction* musicAction() const { return musicAction_; }
    QAction* viewScoresAction() const { return viewScoresAction_; }
    QAction* resetScoresAction() const { return resetScoresAction_; }
    QAction* helpAction() const { return helpAction_; }
    QAction* aboutAction() const { return aboutAction_; }

    // Menu commands.
    void viewHighScores();
    void resetScores();
    void showHelpText();
    void showAbout();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenu();
    void setDocumentTitle(const QString& title);

    SoundBoard& sound_;
    CubrixView* view_;
    QWidget* container_;
    QAction* newAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* coordsAction_ = nullptr;
    QAction* soundAction_ = nullptr;
    QAction* musicAction_ = nullptr;
    QAction* viewScoresAction_ = nullptr;
    QAction* resetScoresAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
};

} // namespace cubrix_ui
