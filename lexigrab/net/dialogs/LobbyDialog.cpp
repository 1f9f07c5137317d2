/*
 * Drives the lobby dialog from the first connection attempt to the player's choice. start() hands
 * the server list to connection_, whose messages onMessage() sorts by tag into list refills, chat
 * lines, answers and closings. The server's greeting supplies ownId_, which the registration, the
 * join check and the hosting request use, and starts the keepalive cycle. A choice is only a
 * request: the dialog ends with an outcome when the server's host address or acceptance arrives.
 * accept() and reject() both lead to done(), which stops the timers and the connection and clears
 * the outcome unless the dialog was accepted.
 */
#include "LobbyDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "DialogBanner.h"
#include "Protocol.h"
#include "WireFormat.h"

namespace lexigrab::net {

namespace lobby = protocol::lobby;

namespace {

QTreeWidget* MakeRowList(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(4);
    list->setHeaderLabels({"Player Name", "Skill Level", "Lexigrab Version", "Player ID"});
    list->setColumnWidth(0, 140);
    list->setColumnWidth(1, 86);
    // The third and fourth columns are filled but hidden. connectToSelectedGame() reads the ID
    // from column 3, so the column order must match refill().
    list->setColumnHidden(2, true);
    list->setColumnHidden(3, true);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAlternatingRowColors(true);
    list->header()->setStretchLastSection(true);
    list->setMinimumHeight(150);
    return list;
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString Count(int n, const char* one, const char* many)
{
    return QString::number(n) + ' ' + QLatin1String(n == 1 ? one : many);
}

QString Latin1(const QByteArray& b)
{
    return QString::fromLatin1(b);
}

} // namespace

// Name and skill pass through FieldText() once here, so registration, chat and the status line use
// the same name.
LobbyDialog::LobbyDialog(const QStringList& servers, const QString& name, const QString& skill, QWidget* parent)
    : QDialog(parent), name_(QString::fromStdString(FieldText(name.toStdString()))),
      skill_(QString::fromStdString(FieldText(skill.toStdString())))
{
    // Blank entries are skipped and the default goes last, so the list is never empty and stored
    // servers are tried first.
    for (const QString& s : servers)
        if (!s.trimmed().isEmpty())
            servers_ << s.trimmed();
    servers_ << kDefaultServer;

    setWindowTitle("Lexigrab Server");
    showMessage_ = [this](const QString& text) { QMessageBox::information(this, "Lexigrab", text); };
    openUrl_ = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };

    games_ = MakeRowList(this);
    players_ = MakeRowList(this);
    chat_ = new QTreeWidget(this);
    chat_->setColumnCount(1);
    chat_->setHeaderLabels({"Chat Window"});
    chat_->setColumnWidth(0, 647);
    chat_->setRootIsDecorated(false);
    chat_->setFocusPolicy(Qt::NoFocus);
    chat_->setSelectionMode(QAbstractItemView::NoSelection);
    chatLine_ = new QLineEdit(this);
    chatLine_->setMaxLength(200);
    chatLine_->setPlaceholderText("Type a message for everyone in the lobby and press Enter");
    sendButton_ = new QPushButton("&Send Message", this);
    connectButton_ = new QPushButton("&Connect to an Existing Game", this);
    newGameButton_ = new QPushButton("Start a &New Game", this);
    sound_ = new QCheckBox("&Make Sound When New Player Connects", this);
    auto* close = new QPushButton("Cl&ose", this);
    banner_ = new DialogBanner("Lexigrab Server", this);
    banner_->setStatus("Looking for the server...");
    // A focused auto-default button would take Enter for itself; with this off, the key reaches
    // keyPressEvent().
    for (QPushButton* b : {sendButton_, connectButton_, newGameButton_, close})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(Caption("Choose Game to Connect to:", this), 0, 0);
    grid->addWidget(Caption("Players Online:", this), 0, 1);
    grid->addWidget(games_, 1, 0);
    grid->addWidget(players_, 1, 1);
    auto* gameButtons = new QHBoxLayout;
    gameButtons->addWidget(connectButton_);
    gameButtons->addWidget(newGameButton_);
    gameButtons->addStretch();
    gameButtons->addWidget(sound_);
    auto* chatRow = new QHBoxLayout;
    chatRow->addWidget(chatLine_, 1);
    chatRow->addWidget(sendButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 12);
    body->setSpacing(8);
    body->addLayout(grid, 2);
    body->addLayout(gameButtons);
    body->addSpacing(4);
    body->addWidget(chat_, 1);
    body->addLayout(chatRow);
    body->addLayout(bottom);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner_);
    root->addLayout(body, 1);
    resize(720, 600);

    connect(sendButton_, &QPushButton::clicked, this, &LobbyDialog::sendChat);
    connect(connectButton_, &QPushButton::clicked, this, &LobbyDialog::connectToSelectedGame);
    connect(newGameButton_, &QPushButton::clicked, this, &LobbyDialog::startNewGame);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(games_, &QTreeWidget::itemDoubleClicked, this, [this] { connectToSelectedGame(); });
    connect(games_, &QTreeWidget::itemSelectionChanged, this,
            [this] { connectButton_->setEnabled(!games_->selectedItems().isEmpty()); });

    connect(&connection_, &PeerConnection::messageReceived, this, &LobbyDialog::onMessage);
    connect(&connection_, &PeerConnection::failed, this, &LobbyDialog::onFailed);
    connect(&connection_, &PeerConnection::tryingAddress, this, [this](const QString& a) {
        banner_->setStatus("Connecting to " + a + "...");
        emit connectingText("Connecting To " + a);
    });
    connect(&connection_, &PeerConnection::closed, this, [this] {
        if (result() == 0 && isVisible()) {
            showMessage_("The Connection with the Lexigrab Server has been Lost.");
            reject();
        }
    });

    // Single shot: each step in onKeepaliveTimer() rearms the timer itself, so the cycle ends
    // simply by not restarting it.
    keepalive_.setSingleShot(true);
    connect(&keepalive_, &QTimer::timeout, this, &LobbyDialog::onKeepaliveTimer);
    connect(&selection_, &QTimer::timeout, this, &LobbyDialog::onSelectionTimer);
}

// Works once; later calls return at started_. The port and retry time are copied into the plan
// here, so setPort() and setRetryTiming() must come earlier.
void LobbyDialog::start()
{
    if (started_)
        return;
    started_ = true;
    PeerConnection::Plan plan;
    plan.addresses = servers_;
    plan.port = port_;
    // With the default 100 ms the first server gets about 120 × 100 ms = 12 seconds and each later
    // one about 4.
    plan.firstAttempts = 120;
    plan.laterAttempts = 40;
    plan.firstWaitMs = retryMs_;
    plan.retryMs = retryMs_;
    plan.readChunk = 1023;
    connection_.start(plan);
    selection_.start(3000);
}

void LobbyDialog::cancelConnecting()
{
    connection_.cancel();
    reject();
}

void LobbyDialog::onFailed()
{
    emit connectingFinished();
    showMessage_("Unable to Connect to Lexigrab Server.  Make sure that you have are connected to the Internet."
                 "  For more information, visit " +
                 kMakerSite);
    reject();
}

void LobbyDialog::send(const QByteArray& message)
{
    connection_.send(message.toStdString());
}

// Handles one whole message. A tag that matches no branch changes nothing, and the games and
// players messages replace their entire list rather than amend it.
void LobbyDialog::onMessage(const QByteArray& message)
{
    const auto [tag, rawPayload] = protocol::SplitTag(std::string_view(message.constData(), size_t(message.size())));
    const QByteArray payload(rawPayload.data(), qsizetype(rawPayload.size()));
    if (tag == lobby::kConnected) {
        // Either this tag or the greeting can come first; connected_ makes sure that
        // connectingFinished() is emitted only for the first of them.
        if (!connected_) {
            connected_ = true;
            connection_.markEstablished();
            emit connectingFinished();
        }
    } else if (tag == lobby::kAskId) {
        send(lobby::kIdAnswer + ownId_.toLatin1());
    } else if (tag == lobby::kGames) {
        refill(games_, payload);
        updateStatus();
    } else if (tag == lobby::kKeepalive) {
        keepaliveAnswered_ = true;
    } else if (tag == lobby::kPlayers) {
        // The beep goes by row counts: from 3 rows to 4 it sounds, from 4 to 3 or with no change
        // it doesn't.
        const int before = players_->topLevelItemCount();
        refill(players_, payload);
        if (players_->topLevelItemCount() > before && sound_->isChecked())
            QApplication::beep();
        updateStatus();
    } else if (tag == lobby::kGreeting) {
        // A missing field becomes an empty string, so a short greeting still leads to a
        // registration.
        const auto f = SplitFields(payload.toStdString(), 2);
        ownId_ = f.empty() ? QString() : QString::fromStdString(f[0]);
        secondValue_ = f.size() > 1 ? QString::fromStdString(f[1]) : QString();
        const bool first = !connected_;
        connected_ = true;
        connection_.markEstablished();
        if (first)
            emit connectingFinished();
        // Registration is one record split by bars: name, skill, version, ID and the greeting's
        // second value, as in Ann|Beginner|3.22|17|x.
        send(lobby::kRegister + name_.toLatin1() + "|" + skill_.toLatin1() + "|" + kVersion.toLatin1() + "|" +
             ownId_.toLatin1() + "|" + secondValue_.toLatin1());
        keepaliveStep_ = 0;
        keepaliveAnswered_ = false;
        keepalive_.start(keepaliveMs_);
        setWindowTitle("Connected to Lexigrab Server");
        updateStatus();
    } else if (tag == lobby::kHostAddress) {
        // The message brings only the address; the name was kept by connectToSelectedGame(). Both
        // must be set before finish() closes the dialog.
        outcome_.address = Latin1(payload);
        outcome_.hostName = chosenHostName_;
        finish(LobbyOutcome::Join);
    } else if (tag == lobby::kChat) {
        chat_->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{Latin1(payload)}));
    } else if (tag == lobby::kHostAccepted) {
        hostChosen_ = true;
        finish(LobbyOutcome::Host);
    } else if (tag == lobby::kServerAddresses) {
        QStringList addresses;
        for (const auto& f : SplitFields(payload.toStdString(), 4))
            addresses << QString::fromStdString(f);
        emit serverAddressesReceived(addresses);
    } else if (tag == lobby::kMessage) {
        showMessage_(Latin1(payload));
    } else if (tag == lobby::kMessageAndClose) {
        showMessage_(Latin1(payload));
        reject();
    } else if (tag == lobby::kClose) {
        reject();
    } else if (tag == lobby::kWebPage) {
        // Only web pages: never a local file or a program.
        const QUrl url(Latin1(payload).trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // An address without a host, such as "http:", or with another scheme is dropped without a
        // message.
        if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty())
            openUrl_(url.toString());
    } else if (tag == lobby::kAskPresence) {
        send(lobby::kPresence + ownId_.toLatin1());
    }
    // Anything else: ignored.
}

// Counts come from the list widgets, so call this after refill(). Before the connection is
// confirmed the banner keeps its connecting text.
void LobbyDialog::updateStatus()
{
    if (!connected_)
        return;
    const int games = games_->topLevelItemCount();
    banner_->setStatus("Connected as " + name_ + "  \u2022  " +
                       Count(players_->topLevelItemCount(), "player", "players") + " online  \u2022  " +
                       (games == 0 ? QStringLiteral("no games waiting: start one!")
                                   : Count(games, "game", "games") + " waiting for players"));
}

// Rebuilds the list from the payload. Each row is inserted at the top, so the last row sent is
// shown first.
void LobbyDialog::refill(QTreeWidget* list, const QByteArray& payload)
{
    // clear() deletes the items, so the selected position is read first; -1 means there is nothing
    // to restore.
    const QTreeWidgetItem* current = list->currentItem();
    const int selected = current && current->isSelected() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    list->clear();
    for (const PlayerRow& r : DecodeRows(payload.toStdString())) {
        list->insertTopLevelItem(
            0, new QTreeWidgetItem(QStringList{QString::fromStdString(r.name), QString::fromStdString(r.skill),
                                               QString::fromStdString(r.third), QString::fromStdString(r.id)}));
    }
    if (selected >= 0 && selected < list->topLevelItemCount()) {
        QTreeWidgetItem* item = list->topLevelItem(selected);
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

// One cycle is seven timer runs: six send a keepalive, the seventh checks for an answer. At 3
// seconds each, the keepalives go out 3 to 18 seconds after the greeting and the check comes at
// 21.
void LobbyDialog::onKeepaliveTimer()
{
    ++keepaliveStep_;
    if (keepaliveStep_ <= 6) {
        send(lobby::kKeepalive);
        keepalive_.start(keepaliveMs_);
        return;
    }
    // Timer 7: was any keepalive answered in this cycle?
    if (!keepaliveAnswered_) {
        showMessage_("The Connection with the Lexigrab Server has been Lost.");
        reject();
        return;
    }
    // The flag must fall before the next cycle, or one old answer would count for all later
    // cycles.
    keepaliveAnswered_ = false;
    keepaliveStep_ = 0;
    keepalive_.start(keepaliveMs_);
}

// First runs 3 seconds after start(), then every 2. Without a selected game it moves the focus to
// the chat line, so that typing and Enter go to the chat.
void LobbyDialog::onSelectionTimer()
{
    selection_.start(2000);
    if (games_->selectedItems().isEmpty()) {
        connectButton_->setEnabled(false);
        chatLine_->setFocus();
    }
}

// Only asks the server; the dialog stays open until the host's address comes back in onMessage().
void LobbyDialog::connectToSelectedGame()
{
    const auto selected = games_->selectedItems();
    if (selected.isEmpty()) {
        showMessage_("You Must Select a Game to Connect to First");
        return;
    }
    const QString id = selected.first()->text(3);
    if (id == ownId_) {
        showMessage_("Please Choose a Game Other Than Your Own!");
        return;
    }
    chosenHostName_ = selected.first()->text(0);
    choiceMade_ = true;
    send(lobby::kJoinGame + id.toLatin1());
}

void LobbyDialog::startNewGame()
{
    send(lobby::kHostGame + ownId_.toLatin1());
}

void LobbyDialog::sendChat()
{
    // "<" would start a new message on the wire.
    const QString text = chatLine_->text().section('<', 0, 0);
    // Text that starts with "<" is cut to nothing; it is not sent and stays in the line.
    if (text.isEmpty())
        return;
    send(lobby::kChat + name_.toLatin1() + ": " + text.toLatin1());
    chatLine_->clear();
}

// Enter sends the chat line when it has text and otherwise joins the selected game. Returning here
// keeps QDialog from clicking a default button.
void LobbyDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (chatLine_->text().isEmpty())
            connectToSelectedGame();
        else
            sendChat();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LobbyDialog::finish(LobbyOutcome::Kind kind)
{
    outcome_.kind = kind;
    accept();
}

// accept() and reject() pass here, so the connection and timers end with the dialog.
// connectingFinished() may repeat an earlier one, so receivers must accept it more than once.
void LobbyDialog::done(int result)
{
    keepalive_.stop();
    selection_.stop();
    connection_.cancel();
    emit connectingFinished();
    // Details noted earlier must not survive a rejected dialog: outcome() then reports None.
    if (result != QDialog::Accepted)
        outcome_ = LobbyOutcome{};
    QDialog::done(result);
}

} // namespace lexigrab::net
