#pragma once
// The Team Selection dialog of a network game: the player list, the choice of
// team, a chat, and Launch (host) or Refresh (client), and Exit. The host also
// seats computer players (a name and a skill) on either team and removes them
// again: it selects one in the list and presses Remove (or Delete). It only
// shows and asks; NetworkGame decides what the choices do.
#include <QDialog>

class QComboBox;
class QGroupBox;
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
    // Host: whether another computer player may be seated (the Add buttons).
    void setMaySeatComputers(bool may);

    // The skills a computer player may have, strongest first.
    static const QStringList& computerSkills();
    static constexpr const char* kDefaultComputerSkill = "Intermediate";

    QTreeWidget* playerList() const { return list_; }
    QTreeWidget* chatList() const { return chat_; }
    QLineEdit* chatLine() const { return chatLine_; }
    QPushButton* launchButton() const { return launch_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* exitButton() const { return exit_; }
    QRadioButton* teamButton(int index) const { return teams_[index]; }
    DialogBanner* banner() const { return banner_; }
    // Host only (nullptr on a client): the computer players' controls.
    QGroupBox* computerBox() const { return computerBox_; }
    QLineEdit* computerName() const { return computerName_; }
    QComboBox* computerSkill() const { return computerSkill_; }
    // index 0: Team 1, 1: Team 2.
    QPushButton* addComputerButton(int index) const { return addComputer_[index]; }
    QPushButton* removeComputerButton() const { return removeComputer_; }

signals:
    void teamChosen(const QString& team);
    void chatEntered(const QString& text);
    void refreshRequested();
    void launchRequested();
    void exitRequested();
    // Host: seat a computer player (team "Team 1" or "Team 2"), or remove the
    // one whose row has this id.
    void computerSeatRequested(const QString& name, const QString& skill, const QString& team);
    void computerRemovalRequested(const QString& id);

protected:
    void reject() override; // Escape and the close box mean Exit
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendChat();
    void updateStatus(const PlayerList& players);
    QGroupBox* makeComputerBox();
    void removeSelectedComputer();
    void updateRemoveButton();

    bool host_;
    DialogBanner* banner_;
    QTreeWidget* list_;
    QTreeWidget* chat_;
    QLineEdit* chatLine_;
    QPushButton* launch_;
    QPushButton* refresh_;
    QPushButton* exit_;
    QRadioButton* teams_[3];
    QGroupBox* computerBox_ = nullptr;
    QLineEdit* computerName_ = nullptr;
    QComboBox* computerSkill_ = nullptr;
    QPushButton* addComputer_[2] = {nullptr, nullptr};
    QPushButton* removeComputer_ = nullptr;
    QString who_, counts_, notice_;
    bool updating_ = false;
};

} // namespace lexigrab::net
