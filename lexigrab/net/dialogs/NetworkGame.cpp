/*
 * Runs a network game from hosting or joining to its end, for both roles. On a host, server_
 * listens and players_ is the list that gets broadcast; on a client, client_ holds the one
 * connection to the host. server_.isListening() tells the roles apart in the sending code.
 * Incoming messages go to dispatcher_, which was given this object to call back. A session runs
 * from hostGame() or joinGame() through the team dialog to startGame(), and endGame() clears it
 * up. A host takes its recipients from players_, so a goodbye must go out before that list is
 * cleared.
 */
#include "NetworkGame.h"

#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "Protocol.h"
#include "WireFormat.h"

namespace lexigrab::net {

namespace game = protocol::game;

NetworkGame::NetworkGame(GameState& state, QWidget* dialogParent, QObject* parent)
    : QObject(parent), state_(state), dialogParent_(dialogParent), dispatcher_(state, *this)
{
    name_ = [this] { return QString::fromStdString(state_.ownName); };
    skill_ = [] { return QStringLiteral("Beginner"); };
    showMessage_ = [this](const QString& text) { QMessageBox::information(dialogParent_, "Lexigrab", text); };
    ask_ = [this](const QString& text, const QString& title) {
        return QMessageBox::question(dialogParent_, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };

    log_ = [](const QString& line) { std::fprintf(stderr, "lexigrab: %s\n", qPrintable(line)); };
    clock_.start();
    listTimer_.setSingleShot(true);
    connect(&listTimer_, &QTimer::timeout, this, &NetworkGame::broadcastPlayersNow);

    connect(&server_, &GameHostServer::messageReceived, this, [this](int id, const QByteArray& m) {
        // The dispatch comes first because it can add the sender's row, which the check below
        // looks for.
        dispatcher_.DispatchOnHost(id, m.toStdString());
        // A client that has its row (its kJoin was taken) holds its seat.
        if (players_.find(std::to_string(id)))
            server_.markSeated(id);
    });
    connect(&server_, &GameHostServer::connectionClosed, this, [this](int id) {
        dispatcher_.ForgetConnection(id);
        // The client's words stay with its side; only its row goes.
        if (players_.removeId(std::to_string(id)) > 0) {
            PlayersChanged();
            BroadcastPlayersLater(0);
        }
    });
    connect(&server_, &GameHostServer::fullChanged, this, &NetworkGame::setTableFull);
    connect(&server_, &GameHostServer::logLine, this, [this](const QString& line) { log_(line); });
    connect(&client_, &PeerConnection::messageReceived, this,
            [this](const QByteArray& m) { dispatcher_.DispatchOnClient(m.toStdString()); });
    connect(&client_, &PeerConnection::failed, this, [this] {
        joining_ = false;
        emit connectingFinished();
        showMessage_("Unable to Connect to Host");
        emit backToWelcome();
    });
    connect(&client_, &PeerConnection::closed, this, [this] {
        // The host went away without saying so.
        if (!state_.connected && !teamDialog_)
            return;
        showMessage_("The Connection to the Host has been Lost.");
        endGame();
        emit backToWelcome();
    });
    connect(&client_, &PeerConnection::readError, this, [this] { showMessage_("Error Receiving Message"); });
}

NetworkGame::~NetworkGame()
{
    closeTeamDialog();
}

void NetworkGame::setIdentity(std::function<QString()> name, std::function<QString()> skill)
{
    name_ = std::move(name);
    skill_ = std::move(skill);
}

std::string NetworkGame::OwnName() const
{
    return FieldText(name_().toStdString());
}

std::string NetworkGame::OwnSkill() const
{
    return FieldText(skill_().toStdString());
}

// Returns false when the port can't be opened, leaving the state's host flag untouched. The dialog
// is opened before PlayersChanged(), which fills it.
bool NetworkGame::hostGame()
{
    players_.clear();
    if (!server_.listen(port_)) {
        showMessage_("Error Creating Socket.");
        emit backToWelcome();
        return false;
    }
    {
        auto lock = state_.Lock();
        state_.isHost = true;
        state_.quitRequested = false;
    }
    ownId_ = kHostId;
    nextComputerId_ = kFirstComputerSeat;
    listTimer_.stop();
    // Far enough in the past that the gap in BroadcastPlayersLater() can't hold back the first
    // list.
    lastListMs_ = -1000000;
    players_.insertTop({OwnName(), OwnSkill(), kSpectator, kHostId});
    openTeamDialog(true);
    PlayersChanged();
    return true;
}

// Success shows up in Greeted(), failure in the failed() handler. The own ID stays empty until the
// host gives one.
void NetworkGame::joinGame(const QString& hostName, const QString& address)
{
    players_.clear();
    ownId_.clear();
    joining_ = true;
    emit connectingText("Connecting To " + hostName + "...");
    PeerConnection::Plan plan;
    plan.addresses = {address};
    plan.port = port_;
    plan.firstAttempts = 101; // the first connect, then up to 100 more
    plan.firstWaitMs = firstWaitMs_;
    plan.retryMs = retryMs_;
    plan.readChunk = 2048;
    client_.start(plan);
}

void NetworkGame::cancelJoin()
{
    if (!joining_)
        return;
    joining_ = false;
    client_.cancel();
    emit connectingFinished();
    emit backToWelcome();
}

// Ends the retries, which would otherwise run on until the attempts are used up and the connection
// is given up. Only the first greeting of a join opens the dialog; a later one just replaces the
// ID.
void NetworkGame::Greeted(const std::string& ownId)
{
    ownId_ = ownId;
    client_.markEstablished();
    if (joining_) {
        joining_ = false;
        emit connectingFinished();
        openTeamDialog(false);
    }
}

// The host applies its own team choice to players_ directly, while a client sends the choice and
// leaves its rows unchanged here.
void NetworkGame::openTeamDialog(bool host)
{
    closeTeamDialog();
    teamDialog_ = new TeamSelectionDialog(host, dialogParent_);
    teamDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(teamDialog_, &TeamSelectionDialog::teamChosen, this, [this, host](const QString& team) {
        if (host) {
            players_.setTeam(kHostId, team.toStdString());
            PlayersChanged();
            BroadcastPlayersLater(0);
        } else {
            SendToAll(game::kTeamChoice + ownId_ + "|" + team.toStdString());
        }
    });
    connect(teamDialog_, &TeamSelectionDialog::chatEntered, this, [this, host](const QString& text) {
        const std::string line = OwnName() + ": " + CutAtMessageStart(text.toStdString());
        if (host)
            AddTeamDialogChat(line);
        SendToAll(game::kTeamDialogChat + line);
    });
    connect(teamDialog_, &TeamSelectionDialog::refreshRequested, this, [this] { SendToAll(game::kListRequest); });
    connect(teamDialog_, &TeamSelectionDialog::computerSeatRequested, this, &NetworkGame::seatComputer);
    connect(teamDialog_, &TeamSelectionDialog::computerRemovalRequested, this, &NetworkGame::removeComputer);
    connect(teamDialog_, &TeamSelectionDialog::launchRequested, this, &NetworkGame::launch);
    connect(teamDialog_, &TeamSelectionDialog::exitRequested, this, &NetworkGame::exitTeamSelection);
    if (host && tableFull_)
        teamDialog_->setNotice(kTableFullText);
    teamDialog_->setModal(true);
    teamDialog_->show();
}

// Disconnecting first keeps hiding from triggering handlers here. deleteLater() is needed because
// this can run inside one of the dialog's own signals, such as launchRequested.
void NetworkGame::closeTeamDialog()
{
    if (teamDialog_) {
        teamDialog_->disconnect(this);
        teamDialog_->hide();
        teamDialog_->deleteLater();
        teamDialog_ = nullptr;
    }
}

void NetworkGame::PlayersChanged()
{
    if (teamDialog_) {
        teamDialog_->setRows(players_, QString::fromStdString(ownId_));
        if (server_.isListening())
            teamDialog_->setMaySeatComputers(int(computerPlayers().size()) < kMaxComputerPlayers);
    }
}

// Host only. Refuses an unknown skill, a team other than the two playing teams, or a seat beyond
// kMaxComputerPlayers, and changes nothing then.
bool NetworkGame::seatComputer(const QString& name, const QString& skill, const QString& team)
{
    const std::string skillText = skill.toStdString();
    const std::string teamText = team.toStdString();
    if (!server_.isListening() || int(computerPlayers().size()) >= kMaxComputerPlayers ||
        !TeamSelectionDialog::computerSkills().contains(skill) || (teamText != kTeam1 && teamText != kTeam2))
        return false;
    // IDs count down and are not reused: after the second computer player is removed, the next one
    // still gets a third ID. hostGame() restarts the count.
    const std::string id = std::to_string(nextComputerId_--);
    std::string wanted = CleanName(FieldText(name.toStdString()));
    if (wanted.empty())
        wanted = kComputerPlayerName;
    players_.insertTop({UniqueName(players_, wanted, id), skillText, teamText, id});
    PlayersChanged();
    BroadcastPlayersLater(0);
    return true;
}

bool NetworkGame::removeComputer(const QString& id)
{
    const std::string text = id.toStdString();
    if (!server_.isListening() || !IsComputerSeat(ParseNumber(text)) || players_.removeId(text) == 0)
        return false;
    PlayersChanged();
    BroadcastPlayersLater(0);
    return true;
}

// Read from the rows each time, so there is no second list to keep in step. A row's third value is
// the team here. A client gets an empty list.
std::vector<ComputerSeatInfo> NetworkGame::computerPlayers() const
{
    std::vector<ComputerSeatInfo> seats;
    if (!server_.isListening())
        return seats;
    for (const PlayerRow& r : players_.rows()) {
        const int id = ParseNumber(r.id);
        if (IsComputerSeat(id))
            seats.push_back({id, r.name, r.third, r.skill});
    }
    return seats;
}

void NetworkGame::AddTeamDialogChat(const std::string& text)
{
    if (teamDialog_)
        teamDialog_->addChat(QString::fromStdString(text));
}

// Asks for a list broadcast after delayMs, but not sooner than the gap since the last one. An
// earlier request replaces a pending later one; a later one is covered by it.
void NetworkGame::BroadcastPlayersLater(int delayMs)
{
    if (!server_.isListening())
        return;
    // One broadcast carries every change made before it goes out; a long list
    // goes out less often, so a crowd joining costs the host little.
    const qint64 now = clock_.elapsed();
    // Half a millisecond per row, at least kMinListGapMs: 600 rows give 300 ms, if that is the
    // larger. With the last list sent at 4900 and now at 5000, the next is due at 5200 and the
    // timer runs 200 ms. A second request at 5050 is also due at 5200 and returns.
    const qint64 gap = std::max<qint64>(kMinListGapMs, qint64(players_.size()) / 2);
    const qint64 due = std::max(now + delayMs, lastListMs_ + gap);
    if (listTimer_.isActive() && listDueMs_ <= due)
        return;
    listDueMs_ = due;
    listTimer_.start(int(std::max<qint64>(0, due - now)));
}

// The rows are encoded only now, so changes made since the request are included. The time is noted
// for direct calls from launch() too.
void NetworkGame::broadcastPlayersNow()
{
    listTimer_.stop();
    if (!server_.isListening())
        return;
    lastListMs_ = clock_.elapsed();
    SendToAll(game::kPlayerList + players_.encode());
}

void NetworkGame::setTableFull(bool full)
{
    tableFull_ = full;
    if (teamDialog_ && server_.isListening())
        teamDialog_->setNotice(full ? kTableFullText : QString());
    if (full && state_.inProgress) {
        auto lock = state_.Lock();
        state_.Platform().AddChatLine(ChatKind::Public, kTableFullText);
    }
}

void NetworkGame::Log(const std::string& line)
{
    log_(QString::fromStdString(line));
}

void NetworkGame::SendTo(int connectionId, const std::string& message)
{
    server_.send(connectionId, message);
}

// A host sends one copy to each recipient found in players_; a client has just the host to send
// to.
void NetworkGame::SendToAll(const std::string& message)
{
    if (server_.isListening())
        ForEachRecipient(players_, Route::All, state_.ownTeam, [&](int id) { server_.send(id, message); });
    else
        client_.send(message);
}

void NetworkGame::Send(std::string_view tag, std::string_view payload)
{
    if (!server_.isListening() && !client_.isEstablished())
        return;
    SendToAll(std::string(tag) + std::string(payload));
}

void NetworkGame::SendToConnection(int id, std::string_view tag, std::string_view payload)
{
    server_.send(id, std::string(tag) + std::string(payload));
}

void NetworkGame::sendPublicChat(const QString& text)
{
    const std::string line = OwnName() + ": " + CutAtMessageStart(text.toStdString());
    SendToAll(game::kPublicChat + line);
    if (server_.isListening())
        state_.Platform().AddChatLine(ChatKind::Public, line);
}

// The host sends only to its own team; a client passes the line to the host without showing it
// here.
void NetworkGame::sendTeamChat(const QString& text)
{
    const std::string line = OwnName() + ": " + CutAtMessageStart(text.toStdString());
    if (server_.isListening()) {
        ForEachRecipient(players_, Route::OwnTeam, state_.ownTeam,
                         [&](int id) { server_.send(id, game::kTeamChat + line); });
        state_.Platform().AddChatLine(ChatKind::Team, line);
    } else {
        client_.send(game::kTeamChat + line);
    }
}

void NetworkGame::launch()
{
    // Everyone starts from the list as it stands.
    if (listTimer_.isActive())
        broadcastPlayersNow();
    SendToAll(game::kLaunch);
    closeTeamDialog();
    startGame(true);
}

void NetworkGame::Launched()
{
    if (!teamDialog_ && state_.inProgress)
        return;
    closeTeamDialog();
    startGame(false);
}

// Without a row of their own the player starts as a spectator. A client passes an empty vector and
// so seats no computer players.
void NetworkGame::startGame(bool host)
{
    const PlayerRow* own = players_.find(ownId_);
    {
        auto lock = state_.Lock();
        state_.ownTeam = own ? own->third : kSpectator;
        // The host's computer players play from the launch on.
        state_.SeatComputerPlayers(host ? computerPlayers() : std::vector<ComputerSeatInfo>{});
    }
    state_.StartNetworkGame(host);
    emit gameStarted();
}

// Leaves without asking. The goodbye must precede stop(), which ends the connections it travels
// on; a client just cancels, which gives no closed() signal.
void NetworkGame::exitTeamSelection()
{
    closeTeamDialog();
    if (server_.isListening()) {
        SendToAll(game::kGoodbye);
        listTimer_.stop();
        server_.stop();
    } else {
        state_.quitRequested = true;
        client_.cancel();
    }
    endGame();
    emit backToWelcome();
}

// False means nothing was ended: either no game was running or the player declined. A local game
// skips the question, which is only about other players.
bool NetworkGame::disconnectFromGame()
{
    const bool network = state_.connected || server_.isListening() || client_.isEstablished();
    if (!network && !state_.inProgress && !state_.vsComputer) {
        showMessage_("You Are Not Currently Connected to a Game");
        return false;
    }
    if (network && !closeConnections(true))
        return false;
    endGame();
    emit backToWelcome();
    return true;
}

// Ends either role: both server_ and client_ are stopped, whichever was in use. With ask false no
// question is put. Goodbyes go first, since they need the connections and the recipients in
// players_.
bool NetworkGame::closeConnections(bool ask)
{
    if (ask && !ask_("Are You Sure You Want to Disconnect From Other Players?", "Disconnect?"))
        return false;
    SendToAll(game::kGoodbye);
    state_.quitRequested = true;
    listTimer_.stop();
    server_.stop();
    client_.cancel();
    joining_ = false;
    closeTeamDialog();
    players_.clear();
    ownId_.clear();
    return true;
}

void NetworkGame::HostDisconnected()
{
    showMessage_("Host Has Disconnected From Game");
    client_.cancel();
    closeTeamDialog();
    endGame();
    emit backToWelcome();
}

// Last step when a game or the team dialog is left. After closeConnections() the list and ID are
// already empty, while the other callers rely on the clearing here.
void NetworkGame::endGame()
{
    players_.clear();
    ownId_.clear();
    joining_ = false;
    state_.LeaveGame();
    auto lock = state_.Lock();
    state_.vsComputer = false;
}

} // namespace lexigrab::net
