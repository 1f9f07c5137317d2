// Three real game views (host, player, spectator), each with its own settings,
// meeting through a real lexigrab-lobby process on loopback: Multiplayer Game
// in the welcome dialog, the lobby, hosting and joining, the team selection, a
// word typed into the client's entry box, what the spectator sees, and the
// disconnects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "CLexigrabView.h"
#include "LobbyDialog.h"
#include "NetworkGame.h"
#include "NetworkPlay.h"
#include "QtSettingsStore.h"
#include "ScriptedInteraction.h"
#include "SmallDialogs.h"
#include "WelcomeDialog.h"

#include "Loopback.h"

using lexigrab::net::LobbyDialog;

namespace {

using lexigrab::testing::WaitFor;

void WriteLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join(u'\n').toLatin1());
}

// One player's program: settings, content, scripted answers, view and network.
struct Seat {
    QTemporaryDir dir;
    std::unique_ptr<QtSettingsStore> store;
    ScriptedInteraction ui;
    std::unique_ptr<CLexigrabView> view;
    std::unique_ptr<NetworkPlay> network;
    std::function<int(LobbyDialog&)> inLobby;
    int welcomes = 0;
    QString chatText; // what the player types into the chat dialog

    void open(const QString& name, quint16 lobbyPort)
    {
        const QString content = dir.filePath("content");
        QDir().mkpath(content);
        WriteLines(content + "/dictionary.txt", {"CATS", "SCAT", "DOGS", "TACOS"});
        WriteLines(content + "/computerdictionary.txt", {});
        store = std::make_unique<QtSettingsStore>(dir.filePath("Lexigrab.conf"));
        store->writeString("Software\\Lexigrab", "Cpu Level", "None");
        store->writeString("Software\\Lexigrab", "Name", name);
        store->flush();
        ui.onDialog = [this](QDialog& d) {
            if (qobject_cast<WelcomeDialog*>(&d))
                return ++welcomes == 1 ? int(WelcomeDialog::Multiplayer) : int(QDialog::Rejected);
            if (auto* lobby = qobject_cast<LobbyDialog*>(&d))
                return inLobby(*lobby);
            if (auto* chat = qobject_cast<ChatDialog*>(&d))
                chat->edit()->setText(chatText);
            return int(QDialog::Accepted);
        };
        view = std::make_unique<CLexigrabView>(*store, ui, content, 99u);
        network = std::make_unique<NetworkPlay>(*view, *store, ui, view.get());
        network->setLobbyPort(lobbyPort);
        view->setNetwork(network.get());
        view->resize(640, 480);
        view->show();
    }
    ~Seat()
    {
        if (view)
            view->setNetwork(nullptr);
        network.reset();
        view.reset();
    }
    lexigrab::GameState& state() { return view->state(); }
    // The chat pane's lines as "kind:text", oldest first, empty ones left out.
    QStringList chat() const
    {
        QStringList lines;
        for (const auto& line : view->chatLines())
            if (!line.text.isEmpty())
                lines << QString::number(int(line.kind)) + ":" + line.text;
        return lines;
    }
    // Types `text` into the chat dialog that `key` (F2, F3) opens.
    void say(Qt::Key key, const QString& text)
    {
        chatText = text;
        view->entryBox()->setFocus();
        QTest::keyClick(view->entryBox(), key);
    }
};

TEST(NetworkPlay, PlayersAndASpectatorMeetPlayAndLeave)
{
    // The host's game port, where the lobby checks that the game is alive.
    const quint16 hostPort = lexigrab::testing::FreePort();
    QProcess lobby;
    const quint16 lobbyPort = lexigrab::testing::StartLobby(lobby, {"--game-port", QString::number(hostPort)});
    ASSERT_NE(lobbyPort, 0);

    // The host: Multiplayer Game, then Start a New Game in the lobby.
    Seat host, guest, watcher;
    host.inLobby = [](LobbyDialog& d) {
        d.show();
        EXPECT_TRUE(WaitFor([&] { return d.isRegistered(); }));
        QTest::mouseClick(d.newGameButton(), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return d.result() == QDialog::Accepted; }));
        return d.result();
    };
    host.open("Hanna", lobbyPort);
    host.network->game().setGamePort(hostPort);
    ASSERT_TRUE(WaitFor([&] { return host.network->game().teamDialog() != nullptr; }));
    EXPECT_EQ(host.welcomes, 1);

    // The guest: Multiplayer Game, then the listed game.
    const auto joinListedGame = [](LobbyDialog& d) {
        d.show();
        EXPECT_TRUE(WaitFor([&] { return d.gamesList()->topLevelItemCount() == 1; }));
        if (d.gamesList()->topLevelItemCount() == 1)
            d.gamesList()->topLevelItem(0)->setSelected(true);
        d.connectToSelectedGame();
        EXPECT_TRUE(WaitFor([&] { return d.result() == QDialog::Accepted; }));
        return d.result();
    };
    // The host listens on a free port; the guest is pointed at it.
    const quint16 gamePort = host.network->game().server().port();
    ASSERT_NE(gamePort, 0);
    guest.inLobby = joinListedGame;
    guest.open("Gus", lobbyPort);
    guest.network->game().setGamePort(gamePort);
    ASSERT_TRUE(WaitFor([&] { return guest.network->game().teamDialog() != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return host.network->game().Players().size() == 2; }));
    // Sam joins the same way and stays a spectator.
    watcher.inLobby = joinListedGame;
    watcher.open("Sam", lobbyPort);
    watcher.network->game().setGamePort(gamePort);
    ASSERT_TRUE(WaitFor([&] { return host.network->game().Players().size() == 3; }));

    host.network->game().teamDialog()->teamButton(1)->click();
    guest.network->game().teamDialog()->teamButton(2)->click();
    ASSERT_TRUE(WaitFor([&] {
        const auto* g = host.network->game().Players().find("0");
        return g && g->third == "Team 2";
    }));
    QTest::mouseClick(host.network->game().teamDialog()->launchButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return guest.state().inProgress && guest.view->entryBox()->isVisible(); }));
    EXPECT_TRUE(host.view->entryBox()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return watcher.state().inProgress; }));
    // The spectator watches: no entry box, and each side is named after the
    // team whose words it shows (the host's team arrives on its side 1).
    EXPECT_FALSE(watcher.view->entryBox()->isVisible());
    EXPECT_EQ(watcher.view->sideTeam(false), "Team 1");
    EXPECT_EQ(watcher.view->sideTeam(true), "Team 2");
    EXPECT_EQ(guest.view->sideTeam(true), "Team 2");
    EXPECT_EQ(host.view->sideTeam(false), "Team 2");

    // A client's Pause stops the clock everywhere; the stale count is not left showing.
    ASSERT_TRUE(WaitFor([&] { return guest.view->clockShown().has_value(); }));
    guest.view->control(CLexigrabView::kPauseGame)->click();
    ASSERT_TRUE(WaitFor([&] { return host.state().paused && guest.state().paused; }));
    EXPECT_FALSE(guest.view->clockShown().has_value());
    EXPECT_TRUE(guest.view->control(CLexigrabView::kUnpauseGame)->isVisible());
    guest.view->control(CLexigrabView::kUnpauseGame)->click();
    ASSERT_TRUE(WaitFor([&] { return !guest.state().paused && guest.view->clockShown().has_value(); }));

    // Gus types a word made of table letters and presses Enter.
    {
        auto lock = host.state().Lock();
        host.state().TableLetters = "QTCASZ";
        host.state().tableCount = 6;
    }
    guest.view->entryBox()->setFocus();
    QTest::keyClicks(guest.view->entryBox(), "cats");
    QTest::keyClick(guest.view->entryBox(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return guest.state().LastClaim.word == "CATS"; }));
    EXPECT_EQ(guest.state().sides[0].words, std::vector<std::string>{"CATS"});
    EXPECT_EQ(host.state().sides[1].words, std::vector<std::string>{"CATS"});
    ASSERT_TRUE(WaitFor([&] { return watcher.state().sides[0].words == std::vector<std::string>{"CATS"}; }));

    // Hanna steals it by rearranging it. Every view says so, each in its own
    // words, and Gus sees his word struck out where it was.
    host.view->entryBox()->setFocus();
    QTest::keyClicks(host.view->entryBox(), "scat");
    QTest::keyClick(host.view->entryBox(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return guest.state().LastClaim.word == "SCAT"; }));
    ASSERT_TRUE(WaitFor([&] { return watcher.state().LastClaim.word == "SCAT"; }));
    const auto seen = [](Seat& seat) {
        const auto lines = seat.view->claimLines();
        return lines ? QString::number(lines->side) + "|" + lines->first + "|" + lines->second : QString();
    };
    EXPECT_EQ(seen(host), "0|Hanna got word SCAT|CATS was taken from Gus to make SCAT");
    EXPECT_EQ(seen(guest), "1|Hanna got word SCAT|CATS was taken from you to make SCAT");
    EXPECT_EQ(seen(watcher), "1|Hanna got word SCAT|CATS was taken from Gus to make SCAT");
    EXPECT_EQ(guest.view->shownWords()[0].stolen, 0);
    EXPECT_EQ(guest.state().moveLog.size(), 2u);

    // Chat with F2 and F3. Public chat reaches everybody, the host's own line
    // included; "<" would start a message on the wire, so the text ends there.
    host.say(Qt::Key_F2, "Good luck <all>");
    ASSERT_TRUE(WaitFor([&] { return watcher.chat().contains("0:Hanna: Good luck "); }));
    ASSERT_TRUE(WaitFor([&] { return guest.chat().contains("0:Hanna: Good luck "); }));
    EXPECT_TRUE(host.chat().contains("0:Hanna: Good luck "));
    // Gus's team chat goes past the host (another team) to the other rows.
    guest.say(Qt::Key_F3, "mine next");
    ASSERT_TRUE(WaitFor([&] { return watcher.chat().contains("1:Gus: mine next"); }));
    EXPECT_FALSE(host.chat().join('\n').contains("mine next"));
    // The host's team chat stays on its team: here the host alone.
    host.say(Qt::Key_F3, "just us");
    EXPECT_TRUE(host.chat().contains("1:Hanna: just us"));
    QTest::qWait(200);
    EXPECT_FALSE(watcher.chat().join('\n').contains("just us"));

    // Gus disconnects (and confirms); the host's list loses his row.
    guest.ui.answers = {true};
    guest.view->disconnectFromGame();
    EXPECT_FALSE(guest.state().connected);
    ASSERT_TRUE(WaitFor([&] { return host.network->game().Players().size() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return guest.welcomes == 2; }));

    // The host leaves too and is back at the welcome dialog.
    host.ui.answers = {true};
    host.view->disconnectFromGame();
    EXPECT_FALSE(host.state().connected);
    ASSERT_TRUE(WaitFor([&] { return host.welcomes == 2; }));
    // The spectator is told and is back at the welcome dialog as well.
    ASSERT_TRUE(WaitFor([&] { return watcher.welcomes == 2; }));
    EXPECT_TRUE(watcher.ui.messages.contains("Host Has Disconnected From Game"));
    EXPECT_FALSE(watcher.state().connected);

    lobby.terminate();
    lobby.waitForFinished(5000);
}

} // namespace
