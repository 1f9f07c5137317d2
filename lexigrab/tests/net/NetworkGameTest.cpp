// End to end on loopback: a real lexigrab-lobby process, a hosting and a joining
// player (each with its own play state, lobby dialog and network game), and a raw
// spectator socket that records exactly what the host puts on the wire.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "DialogBanner.h"
#include "TeamSelectionDialog.h"
#include "LobbyDialog.h"
#include "MainDictionary.h"
#include "NetworkGame.h"
#include "RandomSource.h"

#include "LettersEverywhere.h"
#include "Loopback.h"

using namespace lexigrab;
using namespace lexigrab::net;

namespace {

using lexigrab::testing::WaitFor;

// The application lives in main(), so every window is gone before it is.
void App() {}

// A player: play state, its platform (routing sends to the network game), the game.
// Its timers do nothing unless it keeps time (keepTime): then they run, and with
// its clock, `speed` times faster than a real one.
struct Player : GamePlatform {
    explicit Player(const MainDictionary& dict, const char* n)
        : random(7), state(*this, random, dict), net(state, nullptr)
    {
        name = n;
        state.ownName = name;
        net.setIdentity([this] { return QString::fromStdString(name); }, [] { return QStringLiteral("Expert"); });
        net.setMessageSink([this](const QString& t) { shown << t; });
        net.setQuestion([](const QString&, const QString&) { return true; });
    }
    ~Player() override
    {
        // Computer players post to `net`, and timers call the state: both stop first.
        state.LeaveGame();
        timers.clear();
    }
    std::string name;
    SeededRandom random;
    GameState state;
    NetworkGame net;
    QStringList shown, chat;
    std::function<bool(std::string_view question)> answer = [](std::string_view) { return true; };
    int speed = 0;
    QElapsedTimer clock;
    std::map<int, std::unique_ptr<QTimer>> timers;

    void keepTime(int timesFaster)
    {
        speed = timesFaster;
        clock.start();
    }
    void StartTimer(int id, int ms) override
    {
        if (speed <= 0)
            return;
        auto& timer = timers[id];
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer.get(), &QTimer::timeout, [this, id] { state.OnTimer(id); });
        }
        timer->start(std::max(1, ms / speed));
    }
    void StopTimer(int id) override
    {
        if (const auto it = timers.find(id); it != timers.end())
            it->second->stop();
    }
    std::int64_t NowMs() override { return speed > 0 ? clock.elapsed() * speed : GamePlatform::NowMs(); }
    void Broadcast(std::string_view tag, std::string_view payload) override { net.Send(tag, payload); }
    void SendTo(int id, std::string_view tag, std::string_view payload) override
    {
        net.SendToConnection(id, tag, payload);
    }
    void ShowMessage(std::string_view text) override { shown << QString::fromStdString(std::string(text)); }
    bool AskYesNo(std::string_view question, std::string_view) override { return answer(question); }
    void Redraw() override {}
    void DrawClock(int) override {}
    void AddChatLine(ChatKind k, std::string_view text) override
    {
        chat << (k == ChatKind::Team ? "team:" : "all:") + QString::fromStdString(std::string(text));
    }
    void ClearChatLines() override { chat.clear(); }
    void SetEnterWordEnabled(bool) override {}
    void ShowTurnButton(TurnButton) override {}
    std::optional<PlayerInfo> FindPlayer(int id) override
    {
        if (const PlayerRow* r = net.Players().find(std::to_string(id)))
            return PlayerInfo{r->name, r->third};
        return std::nullopt;
    }
    bool Disconnect() override { return net.disconnectFromGame(); }
    void PostToWindowThread(std::function<void()> task) override { QMetaObject::invokeMethod(&net, task); }
};

// A raw client that joins as the spectator Eve and keeps every byte the host sends.
struct WireSpy {
    QTcpSocket socket;
    QByteArray wire;
    explicit WireSpy(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const bool greeted = wire.startsWith("<5");
            wire += socket.readAll();
            if (!greeted && wire.startsWith("<5")) {
                const QByteArray id = wire.mid(2, wire.indexOf('<', 2) < 0 ? -1 : wire.indexOf('<', 2) - 2);
                socket.write("<30Eve|Novice|Spectator|" + id);
            }
        });
        socket.connectToHost("127.0.0.1", port);
    }
};

QStringList Tags(const QByteArray& wire)
{
    QStringList tags;
    for (const auto& m : SplitMessages(wire.toStdString()))
        tags << QString::fromStdString(m.substr(0, std::min<std::size_t>(3, m.size())));
    return tags;
}

TEST(NetworkGame, LobbyToLaunchToClaimToDisconnect)
{
    App();
    // The host's game port, where the lobby checks that the game is alive.
    const quint16 gamePort = lexigrab::testing::FreePort();
    QProcess lobby;
    const quint16 lobbyPort = lexigrab::testing::StartLobby(lobby, {"--game-port", QString::number(gamePort)});
    ASSERT_NE(lobbyPort, 0);

    MainDictionary dict;
    dict.SetEntries({"CATS", "SCAT", "DOGS", "TACOS"});
    Player hanna(dict, "Hanna"), gus(dict, "Gus");
    hanna.net.setGamePort(gamePort);
    gus.net.setJoinTiming(50, 50);

    // Both meet in the lobby.
    QStringList messages;
    LobbyDialog hostLobby({}, "Hanna", "Expert"), guestLobby({"127.0.0.9"}, "Gus", "Expert");
    for (LobbyDialog* d : {&hostLobby, &guestLobby}) {
        d->setPort(lobbyPort);
        d->setRetryTiming(20);
        d->setMessageSink([&](const QString& t) { messages << t; });
        d->start();
        d->show();
    }
    ASSERT_TRUE(WaitFor([&] { return hostLobby.isRegistered() && guestLobby.isRegistered(); }, 15000));
    EXPECT_EQ(hostLobby.windowTitle(), "Connected to Lexigrab Server");
    ASSERT_TRUE(WaitFor([&] { return hostLobby.playersList()->topLevelItemCount() == 2; }));
    EXPECT_TRUE(hostLobby.banner()->status().contains("2 players online"))
        << hostLobby.banner()->status().toStdString();

    guestLobby.chatLine()->setText("hello lobby");
    guestLobby.sendChat();
    ASSERT_TRUE(WaitFor([&] { return hostLobby.chatList()->topLevelItemCount() > 0; }));
    EXPECT_EQ(hostLobby.chatList()->topLevelItem(0)->text(0), "Gus: hello lobby");

    QTest::mouseClick(hostLobby.newGameButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !hostLobby.isVisible(); }));
    ASSERT_EQ(hostLobby.outcome().kind, LobbyOutcome::Host);
    ASSERT_TRUE(hanna.net.hostGame());

    ASSERT_TRUE(WaitFor([&] { return guestLobby.gamesList()->topLevelItemCount() == 1; }));
    guestLobby.gamesList()->topLevelItem(0)->setSelected(true);
    guestLobby.connectToSelectedGame();
    ASSERT_TRUE(WaitFor([&] { return !guestLobby.isVisible(); }));
    ASSERT_EQ(guestLobby.outcome().kind, LobbyOutcome::Join);
    EXPECT_EQ(guestLobby.outcome().hostName, "Hanna");
    EXPECT_EQ(guestLobby.outcome().address, "127.0.0.1");

    // Gus joins; a raw spectator joins after him and records the wire.
    gus.net.setGamePort(hanna.net.server().port());
    gus.net.joinGame(guestLobby.outcome().hostName, guestLobby.outcome().address);
    ASSERT_TRUE(WaitFor([&] { return gus.net.teamDialog() != nullptr; }));
    QTcpSocket spy;
    QByteArray wire;
    QObject::connect(&spy, &QTcpSocket::readyRead, [&] { wire += spy.readAll(); });
    spy.connectToHost("127.0.0.1", hanna.net.server().port());
    ASSERT_TRUE(WaitFor([&] { return wire.startsWith("<51"); }));
    spy.write("<30Eve|Novice|Spectator|1");
    ASSERT_TRUE(WaitFor([&] { return gus.net.Players().size() == 3; }));
    EXPECT_EQ(hanna.net.Players().size(), 3u);

    // Teams, then the host launches.
    hanna.net.teamDialog()->teamButton(1)->click();
    gus.net.teamDialog()->teamButton(2)->click();
    ASSERT_TRUE(WaitFor([&] {
        const PlayerRow* g = hanna.net.Players().find("0");
        return g && g->third == kTeam2 && gus.net.Players().find("-1")->third == kTeam1;
    })) << hanna.net.Players().encode()
        << " / " << gus.net.Players().encode() << " checked " << hanna.net.teamDialog()->teamButton(1)->isChecked()
        << gus.net.teamDialog()->teamButton(2)->isChecked();
    gus.net.teamDialog()->chatLine()->setText("good luck");
    QTest::keyClick(gus.net.teamDialog()->chatLine(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return hanna.net.teamDialog()->chatList()->topLevelItemCount() == 1; }));
    EXPECT_EQ(hanna.net.teamDialog()->chatList()->topLevelItem(0)->text(0), "Gus: good luck");

    QTest::mouseClick(hanna.net.teamDialog()->launchButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return gus.state.inProgress && gus.net.teamDialog() == nullptr; }));
    EXPECT_TRUE(hanna.state.inProgress);
    EXPECT_EQ(gus.state.ownTeam, kTeam2);

    // Gus claims a word made of table letters.
    {
        auto lock = hanna.state.Lock();
        hanna.state.TableLetters = "QTCASZ";
        hanna.state.tableCount = 6;
    }
    wire.clear();
    gus.state.Claims().EnterLocalWord("CATS");
    ASSERT_TRUE(WaitFor([&] { return gus.state.LastClaim.word == "CATS"; }));
    EXPECT_EQ(hanna.state.sides[1].words, std::vector<std::string>{"CATS"}); // the host's other team
    EXPECT_EQ(gus.state.sides[0].words, std::vector<std::string>{"CATS"});   // his own team
    EXPECT_EQ(gus.state.TableLetters, "QZ");
    WaitFor([&] { return Tags(wire).size() >= 11; });
    EXPECT_EQ(Tags(wire).mid(0, 11),
              (QStringList{"<00", "<02", "<03", "<04", "<01", "<90", "<92", "<91", "<93", "<05", "<06"}));

    // Team chat from Gus reaches the other team's rows (spectators included), not the host.
    wire.clear();
    gus.net.sendTeamChat("mine!");
    ASSERT_TRUE(WaitFor([&] { return wire.contains("<M1Gus: mine!"); }));
    EXPECT_FALSE(hanna.chat.contains("team:Gus: mine!"));

    // Pause and unpause from the client.
    gus.state.Pause();
    ASSERT_TRUE(WaitFor([&] { return hanna.state.paused && gus.state.paused; }));
    EXPECT_TRUE(gus.shown.contains("A Player Has Paused Game..."));
    gus.state.Unpause();
    ASSERT_TRUE(WaitFor([&] { return !hanna.state.paused && !gus.state.paused; }));

    // The pool runs out: both are asked and play again (they answer Yes).
    wire.clear();
    for (int i = 0; i < 100 && !wire.contains("<40"); ++i) {
        hanna.state.TurnLetter();
        WaitFor([] { return false; }, 1);
    }
    ASSERT_TRUE(WaitFor([&] { return wire.contains("<40"); }));
    EXPECT_EQ(hanna.state.pool.remaining, 90); // a fresh bag for the next game
    ASSERT_TRUE(WaitFor([&] { return gus.state.sides[0].words.empty(); }));

    // The host disconnects: the client is told and goes back to the welcome dialog.
    bool gusBack = false;
    QObject::connect(&gus.net, &NetworkGame::backToWelcome, [&] { gusBack = true; });
    EXPECT_TRUE(hanna.net.disconnectFromGame());
    ASSERT_TRUE(WaitFor([&] { return gusBack; }));
    EXPECT_TRUE(gus.shown.contains("Host Has Disconnected From Game"));
    EXPECT_FALSE(gus.state.connected);
    EXPECT_EQ(gus.net.Players().size(), 0u);

    lobby.terminate();
    lobby.waitForFinished(5000);
}

TEST(NetworkGame, TeamDialogRefreshAndExitOnEitherSide)
{
    App();
    MainDictionary dict;
    Player hanna(dict, "Hanna"), gus(dict, "Gus"), ida(dict, "Ida");
    hanna.net.setGamePort(0);
    ASSERT_TRUE(hanna.net.hostGame());
    for (Player* p : {&gus, &ida}) {
        p->net.setGamePort(hanna.net.server().port());
        p->net.setJoinTiming(20, 20);
        p->net.joinGame("Hanna", "127.0.0.1");
        ASSERT_TRUE(WaitFor([&] { return p->net.teamDialog() != nullptr && p->net.Players().size() >= 2; }));
    }
    ASSERT_TRUE(WaitFor([&] { return gus.net.Players().size() == 3; }));

    // Refresh asks the host for the list again.
    gus.net.Players().clear();
    QTest::mouseClick(gus.net.teamDialog()->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return gus.net.Players().size() == 3; }));
    EXPECT_EQ(gus.net.teamDialog()->playerList()->topLevelItemCount(), 3);

    // A client's Exit: back to the welcome dialog, and gone from every list.
    bool idaBack = false, gusBack = false;
    QObject::connect(&ida.net, &NetworkGame::backToWelcome, [&] { idaBack = true; });
    QObject::connect(&gus.net, &NetworkGame::backToWelcome, [&] { gusBack = true; });
    QTest::mouseClick(ida.net.teamDialog()->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(idaBack);
    EXPECT_EQ(ida.net.teamDialog(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return hanna.net.Players().size() == 2 && gus.net.Players().size() == 2; }));
    EXPECT_TRUE(ida.shown.isEmpty());

    // The host's Exit tells the others and closes the game.
    QTest::mouseClick(hanna.net.teamDialog()->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(hanna.net.isHost());
    ASSERT_TRUE(WaitFor([&] { return gusBack; }));
    EXPECT_TRUE(gus.shown.contains("Host Has Disconnected From Game"));
    EXPECT_EQ(gus.net.teamDialog(), nullptr);
}

TEST(NetworkGame, ACrowdJoiningGetsOneListAndAFullTableIsShown)
{
    App();
    MainDictionary dict;
    Player hanna(dict, "Hanna");
    hanna.net.setGamePort(0);
    const int seats = 12;
    hanna.net.server().setMaxClients(seats);
    hanna.net.server().setJoinTimeout(60000); // the listen backlog of 5 spreads the arrivals
    ASSERT_TRUE(hanna.net.hostGame());
    // A crowd that all call themselves Hanna, and all answer their greetings at once.
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    std::vector<QByteArray> wire(seats);
    for (int i = 0; i < seats; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* s = crowd.back().get();
        QObject::connect(s, &QTcpSocket::readyRead, [s, &wire, i] { wire[i] += s->readAll(); });
        s->connectToHost(QHostAddress::LocalHost, hanna.net.server().port());
    }
    ASSERT_TRUE(
        WaitFor([&] { return std::all_of(wire.begin(), wire.end(), [](auto& w) { return w.startsWith("<5"); }); }));
    for (int i = 0; i < seats; ++i)
        crowd[i]->write("<30Hanna|Novice|Spectator|" + wire[i].mid(2));
    ASSERT_TRUE(WaitFor([&] { return hanna.net.Players().size() == std::size_t(seats + 1); }));
    ASSERT_TRUE(WaitFor([&] { return wire[0].contains("<Z2"); }));
    WaitFor([] { return false; }, 800); // nothing more is coming
    EXPECT_EQ(wire[0].count("<Z2"), 1) << wire[0].toStdString();
    std::set<std::string> names;
    for (const PlayerRow& r : hanna.net.Players().rows())
        names.insert(r.name);
    EXPECT_EQ(names.size(), std::size_t(seats + 1));
    EXPECT_TRUE(names.count("Hanna") && names.count("Hanna (2)") && names.count("Hanna (13)"));

    // Every seat is taken: the host's dialog says so, until one is free again.
    EXPECT_TRUE(hanna.net.tableFull());
    EXPECT_TRUE(hanna.net.teamDialog()->banner()->status().contains("The table is full"));
    crowd.back()->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return !hanna.net.tableFull(); }));
    EXPECT_FALSE(hanna.net.teamDialog()->banner()->status().contains("The table is full"));
    hanna.net.closeConnections(false);
}

// The host's computer-player controls: seating on either team with unique names,
// the limit, removing with the button and with Delete; clients see plain rows.
TEST(NetworkGame, TheHostSeatsAndRemovesComputerPlayersInTheTeamDialog)
{
    App();
    MainDictionary dict;
    Player hanna(dict, "Hanna"), gus(dict, "Gus");
    hanna.net.setGamePort(0);
    ASSERT_TRUE(hanna.net.hostGame());
    gus.net.setGamePort(hanna.net.server().port());
    gus.net.setJoinTiming(20, 20);
    gus.net.joinGame("Hanna", "127.0.0.1");
    ASSERT_TRUE(WaitFor([&] { return gus.net.teamDialog() != nullptr && gus.net.Players().size() == 2; }));
    TeamSelectionDialog& teams = *hanna.net.teamDialog();
    TeamSelectionDialog& guestTeams = *gus.net.teamDialog();
    EXPECT_EQ(guestTeams.computerBox(), nullptr);
    EXPECT_EQ(teams.computerSkill()->currentText(), "Intermediate");
    EXPECT_EQ(teams.computerName()->maxLength(), 30);

    // Names as typed, cleaned and made unique; the skill of the box; either team.
    const struct {
        const char* typed;
        const char* skill;
        int team;
        const char* listed;
    } seats[] = {
        {"", "Expert", 0, "Computer"},
        {"", "Novice", 1, "Computer (2)"},
        {"  hanna ", "Master", 1, "hanna (2)"},
        {"Ro|bo<t", "Beginner", 0, "Robo"},
    };
    for (const auto& seat : seats) {
        teams.computerName()->setText(seat.typed);
        teams.computerSkill()->setCurrentText(seat.skill);
        QTest::mouseClick(teams.addComputerButton(seat.team), Qt::LeftButton);
        const PlayerRow& top = hanna.net.Players().rows().front();
        EXPECT_EQ(top.name, seat.listed);
        EXPECT_EQ(top.skill, seat.skill);
        EXPECT_EQ(top.third, seat.team == 0 ? kTeam1 : kTeam2);
    }
    EXPECT_EQ(hanna.net.Players().encode(),
              "Hanna|Expert|Spectator|-1|Gus|Expert|Spectator|0|Computer|Expert|Team 1|-2|Computer (2)|Novice|Team "
              "2|-3|hanna (2)|Master|Team 2|-4|Robo|Beginner|Team 1|-5|");
    const auto hostRow = [&](const char* id) {
        for (int i = 0; i < teams.playerList()->topLevelItemCount(); ++i)
            if (teams.playerList()->topLevelItem(i)->text(3) == id)
                return teams.playerList()->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    ASSERT_TRUE(hostRow("-2") && hostRow("-1") && hostRow("0"));
    EXPECT_NE(hostRow("-2")->icon(0).cacheKey(), hostRow("0")->icon(0).cacheKey());
    EXPECT_EQ(hostRow("-1")->icon(0).cacheKey(), hostRow("0")->icon(0).cacheKey());
    EXPECT_TRUE(hostRow("-2")->toolTip(0).contains("computer player"));

    // Gus sees four more players, as plain as himself.
    ASSERT_TRUE(WaitFor([&] { return gus.net.Players().size() == 6; }));
    EXPECT_EQ(gus.net.Players().encode(), hanna.net.Players().encode());
    for (int i = 0; i < guestTeams.playerList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = guestTeams.playerList()->topLevelItem(i);
        EXPECT_TRUE(item->icon(0).isNull()) << item->text(0).toStdString();
        EXPECT_FALSE(item->toolTip(0).contains("computer")) << item->text(0).toStdString();
    }
    EXPECT_EQ(guestTeams.playerList()->selectionMode(), QAbstractItemView::NoSelection);

    // Nobody but the host moves a computer player: a client's team choice for
    // its row is ignored.
    WireSpy eve(hanna.net.server().port());
    ASSERT_TRUE(WaitFor([&] { return hanna.net.Players().size() == 7 && eve.wire.contains("<Z2"); }));
    eve.wire.clear();
    eve.socket.write("<Z1-2|Team 2<Z0"); // the list comes back once the choice was handled
    ASSERT_TRUE(WaitFor([&] { return eve.wire.contains("<Z2"); }));
    EXPECT_EQ(hanna.net.Players().find("-2")->third, kTeam1);

    // People cannot be picked for removal; with nothing picked Remove does nothing.
    QTreeWidget* list = teams.playerList();
    list->setCurrentItem(hostRow("0"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(teams.removeComputerButton()->isEnabled());

    // Remove takes the picked one away, here and at Gus's; so does Delete.
    list->setCurrentItem(hostRow("-3"));
    ASSERT_TRUE(teams.removeComputerButton()->isEnabled());
    QTest::mouseClick(teams.removeComputerButton(), Qt::LeftButton);
    EXPECT_EQ(hanna.net.Players().find("-3"), nullptr);
    EXPECT_FALSE(teams.removeComputerButton()->isEnabled());
    list->setCurrentItem(hostRow("-5"));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(hanna.net.Players().find("-5"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return gus.net.Players().size() == 5; }));
    EXPECT_EQ(gus.net.Players().find("-3"), nullptr);
    EXPECT_FALSE(hanna.net.removeComputer("0")); // a person's row is not the dialog's to take
    EXPECT_FALSE(hanna.net.removeComputer("-1"));

    // At most eight; a free seat opens the buttons again. Ids are not reused.
    while (hanna.net.computerPlayers().size() < std::size_t(NetworkGame::kMaxComputerPlayers))
        QTest::mouseClick(teams.addComputerButton(1), Qt::LeftButton);
    EXPECT_FALSE(teams.addComputerButton(0)->isEnabled());
    EXPECT_FALSE(teams.addComputerButton(1)->isEnabled());
    EXPECT_FALSE(hanna.net.seatComputer("Extra", "Master", kTeam1));
    list->setCurrentItem(hostRow("-4"));
    QTest::mouseClick(teams.removeComputerButton(), Qt::LeftButton);
    EXPECT_TRUE(teams.addComputerButton(0)->isEnabled());
    QTest::mouseClick(teams.addComputerButton(0), Qt::LeftButton);
    EXPECT_EQ(hanna.net.Players().rows().front().id, "-12");
    // Only the skills of the computer's table, only the two teams.
    EXPECT_TRUE(hanna.net.removeComputer("-12"));
    EXPECT_FALSE(hanna.net.seatComputer("X", "None", kTeam1));
    EXPECT_FALSE(hanna.net.seatComputer("X", "Expert", net::kSpectator));
    EXPECT_FALSE(gus.net.seatComputer("X", "Expert", kTeam1)); // a client seats nobody
}

// The host's dialog at its smallest: every control shown whole and apart.
TEST(TeamSelection, TheHostsDialogIsUsableAtItsSmallestSize)
{
    App();
    TeamSelectionDialog dialog(true);
    PlayerList players;
    for (const char* id : {"-1", "0", "1", "-2", "-3"})
        players.insertTop({std::string(30, 'W'), "Intermediate", kTeam2, id});
    dialog.setRows(players, "-1");
    dialog.show();
    dialog.resize(dialog.minimumSizeHint());
    QApplication::processEvents();
    EXPECT_LE(dialog.width(), 700);
    EXPECT_LE(dialog.height(), 640);
    const QRect inside = dialog.rect();
    std::vector<QWidget*> controls{
        dialog.computerName(),         dialog.computerSkill(), dialog.addComputerButton(0), dialog.addComputerButton(1),
        dialog.removeComputerButton(), dialog.launchButton(),  dialog.exitButton(),         dialog.chatLine()};
    for (int i = 0; i < 3; ++i)
        controls.push_back(dialog.teamButton(i));
    for (QWidget* w : controls) {
        const QRect at(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        EXPECT_TRUE(inside.contains(at)) << w->metaObject()->className();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->metaObject()->className();
        for (QWidget* other : controls) {
            if (other != w) {
                EXPECT_FALSE(at.intersects(QRect(other->mapTo(&dialog, QPoint(0, 0)), other->size())))
                    << w->metaObject()->className() << " / " << other->metaObject()->className();
            }
        }
    }
    // Buttons keep their whole text; the list still shows a few rows.
    for (QPushButton* b : {dialog.addComputerButton(0), dialog.addComputerButton(1), dialog.removeComputerButton()})
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 8) << b->text().toStdString();
    // The list shows four players with all their columns.
    QTreeWidget* list = dialog.playerList();
    EXPECT_GE(list->viewport()->height(), 4 * list->visualItemRect(list->topLevelItem(0)).height());
    const QHeaderView* header = list->header();
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), list->viewport()->width());
    EXPECT_GE(header->sectionSize(0), 120);
    EXPECT_GE(header->sectionSize(1), list->fontMetrics().horizontalAdvance("Intermediate"));
}

// A whole game with a computer player on each team, seated in the host's Team
// Selection dialog: Hanna hosts on Team 1, Gus joins Team 2 from another endpoint,
// Eve watches the wire. Both machines keep time 40 times faster than a clock: a
// turn of three seconds takes 75 ms, and a Master's wait after a letter 25 ms.
TEST(NetworkGame, ComputerPlayersOnBothTeamsPlayToTheEndOfThePool)
{
    App();
    MainDictionary dict;
    Player hanna(dict, "Hanna"), gus(dict, "Gus");
    for (Player* p : {&hanna, &gus})
        p->keepTime(40);
    {
        auto lock = hanna.state.Lock();
        hanna.state.turnSpeedMs = 3000;
        hanna.state.computerDictionaryPath = STUDIO_STAGE_DIR "/share/lexigrab/computerdictionary.txt";
        hanna.state.computerAtIdlePriority = false; // the test machine may be busy
    }
    hanna.net.setGamePort(0);
    ASSERT_TRUE(hanna.net.hostGame());
    gus.net.setGamePort(hanna.net.server().port());
    gus.net.setJoinTiming(20, 20);
    gus.net.joinGame("Hanna", "127.0.0.1");
    ASSERT_TRUE(WaitFor([&] { return gus.net.teamDialog() != nullptr && hanna.net.Players().size() == 2; }));
    WireSpy eve(hanna.net.server().port());
    ASSERT_TRUE(WaitFor([&] { return hanna.net.Players().size() == 3; }));

    TeamSelectionDialog& teams = *hanna.net.teamDialog();
    teams.teamButton(1)->click();
    gus.net.teamDialog()->teamButton(2)->click();
    teams.computerSkill()->setCurrentText("Master");
    teams.computerName()->setText("Robo");
    QTest::mouseClick(teams.addComputerButton(0), Qt::LeftButton);
    teams.computerName()->setText("Tin");
    QTest::mouseClick(teams.addComputerButton(1), Qt::LeftButton);

    // To Gus they are players like any other.
    ASSERT_TRUE(WaitFor([&] {
        const PlayerRow* g = hanna.net.Players().find("0");
        return gus.net.Players().size() == 5 && g && g->third == kTeam2;
    })) << gus.net.Players().encode();
    const PlayerRow* robo = gus.net.Players().find("-2");
    const PlayerRow* tin = gus.net.Players().find("-3");
    ASSERT_TRUE(robo && tin);
    EXPECT_EQ(robo->name + "|" + robo->skill + "|" + robo->third, "Robo|Master|Team 1");
    EXPECT_EQ(tin->name + "|" + tin->skill + "|" + tin->third, "Tin|Master|Team 2");
    EXPECT_EQ(gus.net.teamDialog()->computerBox(), nullptr);

    // The end of the pool: what each machine holds when it is asked to play again.
    std::array<std::vector<std::string>, 2> hostWords, gusWords;
    std::vector<ClaimRecord> hostMoves, gusMoves;
    bool hostAsked = false, gusAsked = false, gatesShut = true;
    hanna.answer = [&](std::string_view question) {
        if (question != "Do You Want to Play Again?")
            return true;
        hostAsked = true;
        EXPECT_EQ(hanna.state.pool.remaining, 0);
        std::array<int, 26> bag{};
        std::copy(kLetterDistribution.begin(), kLetterDistribution.end(), bag.begin());
        EXPECT_EQ(lexigrab::test::LettersEverywhere(hanna.state), bag);
        for (const auto& seat : hanna.state.ComputerSeats())
            gatesShut = gatesShut && !seat->gate;
        hostWords = {hanna.state.sides[0].words, hanna.state.sides[1].words};
        hostMoves = hanna.state.moveLog;
        return false; // No: Hanna leaves, and everybody with her
    };
    gus.answer = [&](std::string_view question) {
        if (question == "Do You Want to Play Again?") {
            gusAsked = true;
            gusWords = {gus.state.sides[0].words, gus.state.sides[1].words};
            gusMoves = gus.state.moveLog;
        }
        return true;
    };
    bool gusBack = false;
    QObject::connect(&gus.net, &NetworkGame::backToWelcome, [&] { gusBack = true; });

    QTest::mouseClick(teams.launchButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return gus.state.inProgress; }));
    ASSERT_EQ(hanna.state.ComputerSeats().size(), 2u);

    // Gus pauses halfway: no letter turns until he unpauses.
    ASSERT_TRUE(WaitFor([&] { return hanna.state.pool.remaining <= 45; }, 20000));
    gus.state.Pause();
    ASSERT_TRUE(WaitFor([&] { return hanna.state.paused; }));
    const int remaining = hanna.state.pool.remaining;
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(hanna.state.pool.remaining, remaining);
    gus.state.Unpause();
    ASSERT_TRUE(WaitFor([&] { return !hanna.state.paused; }));

    ASSERT_TRUE(WaitFor([&] { return hostAsked && gusAsked && gusBack; }, 30000))
        << hostAsked << gusAsked << gusBack << " remaining " << hanna.state.pool.remaining;
    EXPECT_TRUE(gatesShut);
    EXPECT_TRUE(gus.shown.contains("Host Has Disconnected From Game"));
    EXPECT_TRUE(hanna.state.ComputerSeats().empty());

    // Both claimed, each for its own team; Gus saw the same game, named them,
    // and holds Team 2's words on his own side.
    std::map<int, int> claims;
    for (const ClaimRecord& move : hostMoves) {
        ++claims[move.claimer];
        EXPECT_EQ(move.side, move.claimer == -2 ? 0 : 1) << move.claimerName << " " << move.word;
    }
    EXPECT_GT(claims[-2], 0);
    EXPECT_GT(claims[-3], 0);
    EXPECT_EQ(gusWords[0], hostWords[1]);
    EXPECT_EQ(gusWords[1], hostWords[0]);
    ASSERT_EQ(gusMoves.size(), hostMoves.size());
    for (std::size_t i = 0; i < hostMoves.size(); ++i) {
        EXPECT_EQ(gusMoves[i].claimerName, hostMoves[i].claimer == -2 ? "Robo" : "Tin");
        EXPECT_EQ(gusMoves[i].kind, hostMoves[i].kind) << hostMoves[i].word;
        EXPECT_EQ(gusMoves[i].side, 1 - hostMoves[i].side);
    }

    // On the wire each claim is a client's claim: the same messages in the same order.
    const std::vector<std::string> messages = SplitMessages(eve.wire.toStdString());
    const std::vector<std::string> order{"<00", "<02", "<03", "<04", "<01", "<90", "<92", "<91", "<93", "<05"};
    int announced = 0;
    for (std::size_t i = order.size() - 1; i < messages.size(); ++i) {
        if (messages[i].rfind("<05", 0) != 0)
            continue;
        ++announced;
        EXPECT_TRUE(messages[i] == "<05-2" || messages[i] == "<05-3") << messages[i];
        for (std::size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(messages[i + 1 - order.size() + k].substr(0, 3), order[k]);
        ASSERT_LT(i + 1, messages.size());
        EXPECT_EQ(messages[i + 1].substr(0, 3), "<06");
    }
    EXPECT_EQ(announced, int(hostMoves.size()));
}

TEST(NetworkGame, JoiningNobodyFailsAndCancelIsQuiet)
{
    App();
    MainDictionary dict;
    Player p(dict, "Solo");
    quint16 dead;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        dead = probe.serverPort();
    }
    p.net.setGamePort(dead);
    p.net.setJoinTiming(5, 5);
    bool back = false;
    QObject::connect(&p.net, &NetworkGame::backToWelcome, [&] { back = true; });
    p.net.joinGame("Nobody", "127.0.0.1");
    ASSERT_TRUE(WaitFor([&] { return back; }));
    EXPECT_EQ(p.shown, QStringList{"Unable to Connect to Host"});

    back = false;
    p.shown.clear();
    p.net.setJoinTiming(1000, 1000);
    p.net.joinGame("Nobody", "127.0.0.1");
    p.net.cancelJoin();
    EXPECT_TRUE(back);
    EXPECT_TRUE(p.shown.isEmpty());
}

} // namespace
