#pragma once
// The Team Selection dialog of a network game: the player list, the choice of
// team, a chat, and Launch (host) or Refresh (client), and Exit. It only shows and
// asks; NetworkGame decides what the choices do.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace lexigrab::net {

class DialogBanner;
class PlayerList;

class TeamSelectionDialog : public QDialog {
    Q_OBJECT
public:
    TeamSelectionDialog(bool host, QWidget* parent = nullptr);

    // Shows the rows, top first; ownId's row is marked and its team checked.
    void setRows(const PlayerList& players, const QString& ownId);
    void addChat(const QString& text);
    // A line the banner adds to its status (empty for none).
    void setNotice(const QString& notice);

    QTreeWidget* playerList() const { return list_; }
    QTreeWidget* chatList() const { return chat_; }
    QLineEdit* chatLine() const { return chatLine_; }
    QPushButton* launchButton() const { return launch_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* exitButton() const { return exit_; }
    QRadioButton* teamButton(int index) const { return teams_[index]; }
    DialogBanner* banner() const { return banner_; }

signals:
    void teamChosen(const QString& team);
    void chatEntered(const QString& text);
    void refreshRequested();
    void launchRequested();
    void exitRequested();

protected:
    void reject() override;  // Escape and the close box mean Exit

private:
    void sendChat();
    void updateStatus(const PlayerList& players);

    bool host_;
    DialogBanner* banner_;
    QTreeWidget* list_;
    QTreeWidget* chat_;
    QLineEdit* chatLine_;
    QPushButton* launch_;
    QPushButton* refresh_;
    QPushButton* exit_;
    QRadioButton* teams_[3];
    QString who_, counts_, notice_;
    bool updating_ = false;
};

} // namespace lexigrab::net
