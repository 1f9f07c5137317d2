// The network pictures of lexigrab-screenshots: Hanna and Gus meet through a
// real lexigrab-lobby on loopback, Hanna seats a computer player on each team
// in the Team Selection dialog, and in the game Robo, the computer player of
// Hanna's team, steals a word of Gus's team.
#include "NetworkScreenshots.h"

#include "CLexigrabView.h"
#include "CMainFrame.h"
#include "LobbyDialog.h"
#include "NetworkGame.h"
#include "NetworkPlay.h"
#include "QtSettingsStore.h"
#include "ScriptedInteraction.h"
#include "TeamSelectionDialog.h"
#include "WelcomeDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using lexigrab::net::LobbyDialog;

namespace {

// One player's program: settings of its own, the window and network play.
struct Program {
    // Declared first and so destroyed last, after the store that keeps its file in it.
    QTemporaryDir home;
    std::unique_ptr<QtSettingsStore> store;
    ScriptedInteraction ui;
    // Not owned here: the view becomes the frame's central widget and is deleted with the frame.
    CLexigrabView* view = nullptr;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<NetworkPlay> network;
    // What this player does in the lobby; it returns the dialog's result. Set it before showing
    // the frame, because the lobby may open from then on and calling an empty std::function
    // throws.
    std::function<int(LobbyDialog&)> inLobby;

    Program(const QString& name, const QString& content, quint16 lobbyPort, std::uint32_t seed)
    {
        store = std::make_unique<QtSettingsStore>(home.filePath(QStringLiteral("Lexigrab.conf")));
        const QString key = QStringLiteral("Software\\Lexigrab");
        store->writeString(key, QStringLiteral("Name"), name);
        store->writeString(key, QStringLiteral("Cpu Level"), QStringLiteral("None"));
        // The picture's letters are turned by hand.
        store->writeNumber(key, QStringLiteral("Turn Method"), 2);
        store->flush();
        int welcomes = 0;
        // The counter is captured by value and lives on in the mutable lambda after the
        // constructor ends. The first welcome dialog leads to the lobby and later ones are
        // rejected, so leaving the game does not start another round. The captured `this` means
        // that a Program must stay where it was built.
        ui.onDialog = [this, welcomes](QDialog& dialog) mutable {
            if (qobject_cast<WelcomeDialog*>(&dialog))
                return ++welcomes == 1 ? int(WelcomeDialog::Multiplayer) : int(QDialog::Rejected);
            if (auto* lobby = qobject_cast<LobbyDialog*>(&dialog))
                return inLobby(*lobby);
            return int(QDialog::Accepted);
        };
        // Built in order of dependence: the frame takes the view, the network play refers to both,
        // and the view learns of the network last.
        view = new CLexigrabView(*store, ui, content, seed);
        frame = std::make_unique<CMainFrame>(view);
        network = std::make_unique<NetworkPlay>(*view, *store, ui, frame.get());
        network->setLobbyPort(lobbyPort);
        view->setNetwork(network.get());
        frame->setGeometry(0, 0, 1280, 800);
    }
    ~Program()
    {
        // The view must forget the network before it is destroyed. The frame goes last of the
        // three, since it takes the view with it and the network refers to both. The store and the
        // interaction outlive them as members.
        view->setNetwork(nullptr);
        network.reset();
        frame.reset();
    }
    lexigrab::GameState& state() { return view->state(); }
    lexigrab::net::NetworkGame& game() { return network->game(); }
};

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    // Keeps processing events while it waits. Both players run in this one process, so a blocking
    // wait would stop the very traffic it waits for. Returns false when the time is up.
    return QTest::qWaitFor(done, ms);
}

// A lobby on a free port of 127.0.0.1 that looks for hosted games on `gamePort`.
quint16 startLobby(QProcess& lobby, const QString& program, quint16 gamePort)
{
    lobby.setProgram(program);
    // Port 0 lets the system choose a free port, which is why the real one has to be read from the
    // lobby's output.
    lobby.setArguments({"--port", "0", "--listen", "127.0.0.1", "--game-port", QString::number(gamePort)});
    lobby.start();
    if (!lobby.waitForStarted(5000))
        return 0;
    // The output can arrive in pieces, so it is collected and the whole text is matched again each
    // time.
    QByteArray log;
    const QRegularExpression re(QStringLiteral("listening on [0-9.]+:([0-9]+)"));
    waitFor(
        [&] {
            log += lobby.readAllStandardOutput();
            return re.match(QString::fromUtf8(log)).hasMatch();
        },
        5000);
    return quint16(re.match(QString::fromUtf8(log)).captured(1).toUInt());
}

// Moves these letters from the host's bag onto the table and tells everybody,
// as if they had just been turned.
void turnUp(lexigrab::GameState& s, const std::string& letters)
{
    // Held until the end, so that nobody who takes the lock sees a letter gone from the bag but
    // not yet on the table.
    auto lock = s.Lock();
    for (char c : letters) {
        const auto at = s.pool.letters.find(c);
        // A letter that the bag no longer holds is skipped, so none is ever made up.
        if (at == std::string::npos)
            continue;
        s.pool.letters.erase(at, 1);
        // Works for capitals A to Z only: C, for instance, is counted at index 2.
        --s.pool.counts[size_t(c - 'A')];
        --s.pool.remaining;
        s.TableLetters += c;
        ++s.tableCount;
        // One entry for each letter on the table, so the two grow together.
        s.RandomPlacement.push_back(0);
    }
    s.NoteClaimableChange();
    s.BroadcastLetterState();
    s.Platform().Redraw();
}

void type(CLexigrabView& view, const QString& word)
{
    view.entryBox()->setText(word);
    QTest::keyClick(view.entryBox(), Qt::Key_Return);
}

bool fail(const char* what)
{
    // Always returns false, so that a caller can report and give up in one statement.
    std::fprintf(stderr, "lexigrab-screenshots: network pictures: %s\n", what);
    return false;
}

} // namespace

QImage FrameWithDialog(QWidget& frame, QWidget& dialog)
{
    QImage shot = frame.grab().toImage();
    const QImage box = dialog.grab().toImage();
    QPainter p(&shot);
    // Centred across, with a third of the spare height above. In a frame of 1280 by 800, a dialog
    // of 660 by 640 lands at 310, 53.
    const QPoint at((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 3);
    p.fillRect(QRect(at + QPoint(6, 6), box.size()), QColor(0, 0, 0, 60));
    p.drawImage(at, box);
    p.setPen(QColor(90, 90, 90));
    // drawRect() with a one-pixel pen reaches one pixel beyond the given width and height, hence
    // the -1.
    p.drawRect(QRect(at, box.size()).adjusted(0, 0, -1, -1));
    return shot;
}

bool TakeNetworkScreenshots(const QString& content, const QDir& out, const QString& lobbyProgram)
{
    // The lobby must be told the game port before Hanna's server exists. A probe lets the system
    // pick a free one and closes at the end of the block, so that her server can listen there. If
    // the probe fails the port stays 0 and is caught below.
    quint16 gamePort = 0;
    {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            gamePort = probe.serverPort();
    }
    QProcess lobby;
    // Stops the lobby on every return path. It is declared before both players and so destroyed
    // after them, which keeps the lobby running until they are gone.
    struct StopLobby {
        QProcess& p;
        ~StopLobby()
        {
            p.terminate();
            p.waitForFinished(5000);
        }
    } stopLobby{lobby};
    const quint16 lobbyPort = startLobby(lobby, lobbyProgram, gamePort);
    if (lobbyPort == 0 || gamePort == 0)
        return fail("the lobby did not start");

    // Hanna hosts: Multiplayer Game, then Start a New Game in the lobby.
    Program hanna(QStringLiteral("Hanna"), content, lobbyPort, 20261218u);
    // Has to be the port that the lobby was given as --game-port.
    hanna.game().setGamePort(gamePort);
    hanna.inLobby = [](LobbyDialog& d) {
        // The handler stands in for the dialog's own modal loop, so it must show the dialog
        // itself. If a wait below runs out, the result is still not Accepted and the caller fails.
        d.show();
        if (!waitFor([&] { return d.isRegistered(); }))
            return int(QDialog::Rejected);
        QTest::mouseClick(d.newGameButton(), Qt::LeftButton);
        waitFor([&] { return d.result() == QDialog::Accepted; });
        return d.result();
    };
    // Showing the frame sets off the scripted path: welcome dialog, lobby, then the team dialog of
    // a hosted game.
    hanna.frame->show();
    if (!waitFor([&] { return hanna.game().teamDialog() != nullptr; }))
        return fail("Hanna hosts no game");
    lexigrab::net::TeamSelectionDialog& teams = *hanna.game().teamDialog();

    // Gus joins the listed game.
    Program gus(QStringLiteral("Gus"), content, lobbyPort, 20261219u);
    // Taken from Hanna's running server, so Gus connects to the port it really listens on.
    gus.game().setGamePort(hanna.game().server().port());
    gus.inLobby = [](LobbyDialog& d) {
        d.show();
        if (!waitFor([&] { return d.gamesList()->topLevelItemCount() == 1; }))
            return int(QDialog::Rejected);
        d.gamesList()->topLevelItem(0)->setSelected(true);
        d.connectToSelectedGame();
        waitFor([&] { return d.result() == QDialog::Accepted; });
        return d.result();
    };
    gus.frame->show();
    if (!waitFor([&] { return gus.game().teamDialog() && hanna.game().Players().size() == 2; }))
        return fail("Gus does not join");

    // Teams: Hanna and Robo against Gus and Tin.
    teams.teamButton(1)->click();
    gus.game().teamDialog()->teamButton(2)->click();
    // Skill and name are filled in before the add button is clicked, once for each computer
    // player. The add buttons count teams from 0, whereas teamButton() is called with 1 and 2.
    teams.computerSkill()->setCurrentText(QStringLiteral("Master"));
    teams.computerName()->setText(QStringLiteral("Robo"));
    teams.addComputerButton(0)->click();
    teams.computerSkill()->setCurrentText(QStringLiteral("Intermediate"));
    teams.computerName()->setText(QStringLiteral("Tin"));
    teams.addComputerButton(1)->click();
    gus.game().teamDialog()->chatLine()->setText(QStringLiteral("Tin and me against you two, then!"));
    QTest::keyClick(gus.game().teamDialog()->chatLine(), Qt::Key_Return);
    teams.computerName()->clear();
    // Waits for both ends before the picture: the chat line must have reached Hanna, and the four
    // players must have reached Gus.
    if (!waitFor([&] {
            return teams.chatList()->topLevelItemCount() == 1 && gus.game().Players().size() == 4 &&
                   hanna.game().Players().find("0")->third == "Team 2";
        }))
        return fail("the teams are not made");
    // Robo picked, as for removing him.
    teams.playerList()->setCurrentItem(teams.playerList()->topLevelItem(1));
    teams.resize(660, 640);
    FrameWithDialog(*hanna.frame, teams).save(out.filePath(QStringLiteral("lexigrab-teams-computers.png")));

    // The game: a few letters, Hanna's STONE and Gus's PLANE; then a T, and Robo's turn.
    QTest::mouseClick(teams.launchButton(), Qt::LeftButton);
    if (!waitFor([&] { return gus.state().inProgress && hanna.state().ComputerSeats().size() == 2; }))
        return fail("no launch");
    lexigrab::GameState& host = hanna.state();
    if (!hanna.view->dictionary().WaitUntilLoaded())
        return fail("no dictionary");
    {
        // One lock covers both turning the letters and shutting the gates, so nobody who takes it
        // can act in between.
        auto lock = host.Lock();
        for (int i = 0; i < 12; ++i)
            host.TurnLetter();
        host.ShutComputerGates(); // nobody claims behind the script's back
    }
    turnUp(host, "STONE");
    type(*hanna.view, QStringLiteral("stone"));
    turnUp(host, "PLANE");
    // Gus can claim the word only once the letters have reached his own copy of the table.
    // turnUp() appends them in order, so they can be found there as one piece.
    if (!waitFor([&] { return gus.state().TableLetters.find("PLANE") != std::string::npos; }))
        return fail("Gus sees no PLANE");
    type(*gus.view, QStringLiteral("plane"));
    if (!waitFor([&] { return gus.state().sides[0].words.size() == 1; }))
        return fail("Gus gets no PLANE");
    turnUp(host, "T");
    lexigrab::ComputerSeat* seat = nullptr;
    for (const auto& s : host.ComputerSeats())
        if (s->info.name == "Robo")
            seat = s.get();
    if (!seat)
        return fail("Robo has no seat");
    const auto robo = [seat]() -> lexigrab::ComputerSeat& { return *seat; };
    // Only Robo's gate opens. Tin's stays shut, so he cannot take the word first.
    robo().gate = true;
    // The first steal by Robo: the gate shuts at once, so the claim line stays his.
    if (!waitFor([&] {
            // Robo may also make a claim of another kind, so both the claimer and the kind must
            // match before the wait ends.
            const lexigrab::ClaimRecord& r = host.lastRecord;
            return r.claimer == robo().info.id && r.kind == lexigrab::ClaimKind::Steal;
        }))
        return fail("Robo steals nothing");
    host.ShutComputerGates();
    // Read from the record and not assumed to be PLANET, since the twelve letters turned earlier
    // may allow other steals.
    const std::string stolen = host.lastRecord.word;
    // The claim comes to Gus over the network, so the picture waits until his state has the word
    // and his view has its lines.
    if (!waitFor([&] { return gus.state().LastClaim.word == stolen && gus.view->claimLines(); }))
        return fail("Gus does not see the steal");
    gus.view->repaint();
    gus.frame->grab().save(out.filePath(QStringLiteral("lexigrab-computer-steal.png")));

    // The answer is queued first, because leaving a game asks for confirmation.
    hanna.ui.answers = {true};
    hanna.view->disconnectFromGame();
    return true;
}
