#pragma once
// The welcome dialog, shown at the first paint and whenever no game runs.
// Options, About and Help run their commands and leave it open; the other
// buttons close it with a Choice.
#include <QDialog>

#include <functional>

class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Exit = 0, SinglePlayer = 10, Multiplayer = 11 };

    struct Commands {
        std::function<void()> options;
        std::function<void()> about;
        std::function<void()> help;
        // True when the player may go to the lobby; it shows its own refusal.
        std::function<bool()> mayPlayMultiplayer;
    };

    WelcomeDialog(Commands commands, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Commands commands_;
};
