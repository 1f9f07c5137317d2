/*
 * Joins the game view to a network game: the view's messages, chat and player lookups go out to
 * one NetworkGame, and that game's signals come back as calls on the view, message boxes and a
 * connecting window. startMultiplayer() runs the lobby dialog to its end and only then hosts,
 * joins or returns, as its outcome says. Lobby and game share the connecting window, and lobby_
 * decides which of them a cancel reaches.
 */
#include "NetworkPlay.h"

#include "CLexigrabView.h"
#include "LobbyDialog.h"
#include "NetworkGame.h"
#include "PlayerInteraction.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "SmallDialogs.h"

using lexigrab::net::LobbyDialog;
using lexigrab::net::LobbyOutcome;
using lexigrab::net::NetworkGame;

namespace game = lexigrab::protocol::game;

namespace {
const QString kTitle = QStringLiteral("Lexigrab");
}

NetworkPlay::NetworkPlay(CLexigrabView& view, SettingsStore& store, PlayerInteraction& ui, QWidget* dialogParent)
    : view_(view), store_(store), ui_(ui), dialogParent_(dialogParent),
      game_(std::make_unique<NetworkGame>(view.state(), dialogParent))
{
    // Passed as functions, so name and skill are read from the view's settings at each call and a
    // later change is seen.
    game_->setIdentity([this] { return view_.settings().name; }, [this] { return view_.settings().skill; });
    game_->setMessageSink([this](const QString& text) { ui_.message(text, kTitle); });
    game_->setQuestion([this](const QString& text, const QString& title) { return ui_.askYesNo(text, title); });
    connect(game_.get(), &NetworkGame::connectingText, this, &NetworkPlay::showConnecting);
    connect(game_.get(), &NetworkGame::connectingFinished, this, &NetworkPlay::closeConnecting);
    connect(game_.get(), &NetworkGame::gameStarted, &view_, &CLexigrabView::networkGameStarted);
    connect(game_.get(), &NetworkGame::backToWelcome, &view_, &CLexigrabView::networkGameEnded);
}

NetworkPlay::~NetworkPlay()
{
    // The connecting window is a child of dialogParent_, not of this object, so it would otherwise
    // stay on screen.
    closeConnecting();
}

void NetworkPlay::broadcast(std::string_view tag, std::string_view payload)
{
    game_->Send(tag, payload);
}

void NetworkPlay::sendChat(bool team, const QString& text)
{
    if (team)
        game_->sendTeamChat(text);
    else
        game_->sendPublicChat(text);
}

void NetworkPlay::sendTo(int connectionId, std::string_view tag, std::string_view payload)
{
    game_->SendToConnection(connectionId, tag, payload);
}

std::optional<lexigrab::PlayerInfo> NetworkPlay::findPlayer(int connectionId)
{
    // Rows are keyed by the connection id as decimal text: id 7 is looked up as "7". The row's
    // `third` is the team, as teamMembers() compares it.
    if (const auto* row = game_->Players().find(std::to_string(connectionId)))
        return lexigrab::PlayerInfo{row->name, row->third};
    return std::nullopt;
}

QStringList NetworkPlay::teamMembers(const QString& team)
{
    QStringList names;
    for (const auto& row : game_->Players().rows())
        if (QString::fromStdString(row.third) == team)
            names << QString::fromStdString(row.name);
    return names;
}

void NetworkPlay::startMultiplayer()
{
    LobbyDialog dialog(ReadServerAddresses(store_), view_.settings().name, view_.settings().skill, dialogParent_);
    lobby_ = &dialog;
    dialog.setPort(lobbyPort_);
    dialog.setMessageSink([this](const QString& text) { ui_.message(text, kTitle); });
    dialog.setUrlOpener([this](const QString& url) { ui_.openUrl(QUrl(url)); });
    connect(&dialog, &LobbyDialog::connectingText, this, &NetworkPlay::showConnecting);
    connect(&dialog, &LobbyDialog::connectingFinished, this, &NetworkPlay::closeConnecting);
    connect(&dialog, &LobbyDialog::serverAddressesReceived, this,
            [this](const QStringList& addresses) { WriteServerAddresses(store_, addresses); });
    // Started after the sinks and signals are connected, so that nothing it reports early is lost.
    dialog.start();
    ui_.runDialog(dialog);
    // Cleared before hosting or joining, so that a cancel from here on goes to game_ and not to
    // the finished lobby.
    lobby_ = nullptr;
    closeConnecting();

    const LobbyOutcome outcome = dialog.outcome();
    switch (outcome.kind) {
    case LobbyOutcome::Host: game_->hostGame(); break;
    case LobbyOutcome::Join: game_->joinGame(outcome.hostName, outcome.address); break;
    case LobbyOutcome::None: view_.networkGameEnded(); break;
    }
}

// Hides QObject::disconnect() within this class; signal connections need the qualified name or a
// call on the other object.
bool NetworkPlay::disconnect()
{
    return game_->closeConnections(true);
}

bool NetworkPlay::restartGame()
{
    if (!ui_.askYesNo(QStringLiteral("Are You Sure You Want to Abandon Game and Play Again?"),
                      QStringLiteral("Play Again?")))
        return false;
    game_->Send(game::kHostRestarted, "");
    return true;
}

void NetworkPlay::showConnecting(const QString& line)
{
    if (!connecting_) {
        connecting_ = new ConnectingDialog(dialogParent_);
        connecting_->setAttribute(Qt::WA_DeleteOnClose);
        connect(connecting_, &QDialog::rejected, this, [this] {
            // Forgotten before cancelling, so a connectingFinished set off by the cancel finds no
            // window, and the next text opens a new one.
            connecting_ = nullptr;
            if (lobby_)
                lobby_->cancelConnecting();
            else
                game_->cancelJoin();
        });
        connecting_->setModal(true);
        // show() returns at once, unlike exec(), so connecting goes on while the modal window
        // blocks the rest.
        connecting_->show();
    }
    connecting_->setLine(line);
}

void NetworkPlay::closeConnecting()
{
    if (!connecting_)
        return;
    ConnectingDialog* d = connecting_;
    connecting_ = nullptr;
    // Cut off first, so that closing from here cannot reach the cancel handler. deleteLater()
    // keeps the window alive until any signal of its own has finished.
    d->disconnect(this);
    d->hide();
    d->deleteLater();
}
