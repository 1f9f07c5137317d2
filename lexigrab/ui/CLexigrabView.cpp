/*
 * Runs the main game widget: it owns the game state, gives that state its timers, messages and
 * network sends, and paints the board from it. Input comes through the buttons, the entry field
 * and an application-wide key filter, and ends in calls on the state; the state answers through
 * callbacks such as Redraw, DrawClock and ShowTurnButton. Between games the welcome dialog is the
 * hub: it is scheduled on the first paint and after a game is left, and its result starts a game
 * or asks to exit. The network layer is optional, so network_ is tested before use. finished_ and
 * counted_ follow one game and are cleared together.
 */
#include "CLexigrabView.h"

#include "GameNetwork.h"
#include "LetterTiles.h"
#include "OptionsDialog.h"
#include "PlayerInteraction.h"
#include "ScoreBoard.h"
#include "ScoreBoardDialog.h"
#include "SettingsStore.h"
#include "SmallDialogs.h"
#include "WelcomeDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

using lexigrab::ChatKind;
using lexigrab::TurnButton;

namespace game = lexigrab::protocol::game;

namespace {

const QString kTitle = QStringLiteral("Lexigrab");
// AskYesNo detects the end of a game by comparing the incoming question with this text, so the two
// wordings must match exactly. A mismatch would skip the review snapshot and the score board.
const QString kPlayAgainQuestion = QStringLiteral("Do You Want to Play Again?");
const QString kNotConnected = QStringLiteral("You Are Not Currently Connected to a Game");
const QString kNameRule =
    QStringLiteral("Before joining a Multiplayer Game, you must enter your name in the Options Menu");

// Reads one character per byte and takes the length from the view, so the text needs no
// terminating zero.
QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The three spaces follow the last name too, and an empty list gives an empty string.
QString withSpaces(const QStringList& names)
{
    QString out;
    for (const QString& n : names)
        out += n + QStringLiteral("   ");
    return out;
}

// The strict comparison keeps the earliest word on a tie: CAT, TREE, BIRD gives TREE. An empty
// list gives an empty string.
QString firstLongest(const std::vector<std::string>& words)
{
    std::string best;
    for (const std::string& w : words)
        if (w.size() > best.size())
            best = w;
    return QString::fromStdString(best);
}

} // namespace

// The settings are loaded before the state is built and then copied into it, so the state starts
// with the stored choices. A given seed is passed to the random source; without one it is
// default-constructed.
CLexigrabView::CLexigrabView(SettingsStore& store, PlayerInteraction& ui, QString contentDir,
                             std::optional<std::uint32_t> seed, QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), contentDir_(std::move(contentDir)),
      random_(seed ? std::make_unique<lexigrab::SeededRandom>(*seed) : std::make_unique<lexigrab::SeededRandom>()),
      tiles_(std::make_unique<LetterTiles>(QDir(contentDir_).filePath(QStringLiteral("tiles"))))
{
    LoadSettings(store_, ui_, settings_);
    state_ = std::make_unique<lexigrab::GameState>(*this, *random_, dictionary_);
    copySettingsToState();
    state_->ApplyTurnSettings(settings_.turnMethod, settings_.turnSpeedMs);

    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background before a paint. That holds because render fills the
    // whole area first; a paint path that left pixels untouched would show leftovers.
    setAttribute(Qt::WA_OpaquePaintEvent);

    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("control1"));
    entry_->setMaxLength(40);
    // Words are upper-case letters; anything else could never be claimed.
    entry_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]*")), entry_));
    // textEdited fires for the user's typing but not for setText, so the handler does not call
    // itself. setText moves the cursor to the end, hence the restore: typing "a" between C and T
    // gives "CaT" with the cursor at 2, and it is put back at 2 in "CAT".
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = entry_->cursorPosition();
            entry_->setText(upper);
            entry_->setCursorPosition(cursor);
        }
    });
    QFont entryFont = entry_->font();
    entryFont.setBold(true);
    entry_->setFont(entryFont);

    // Buttons take no focus, so a click leaves the keyboard with the entry field. They start
    // hidden until a game shows them, and the id becomes part of the object name.
    auto makeButton = [this](const QString& text, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("control%1").arg(id));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        return b;
    };
    enterWord_ = makeButton(QStringLiteral("Enter Word"), kEnterWord);
    pause_ = makeButton(QStringLiteral("Pause Game"), kPauseGame);
    unpause_ = makeButton(QStringLiteral("Unpause Game"), kUnpauseGame);
    nextLetter_ = makeButton(QStringLiteral("Next Letter"), kNextLetter);
    entry_->hide();
    connect(enterWord_, &QPushButton::clicked, this, &CLexigrabView::enterWord);
    connect(pause_, &QPushButton::clicked, this, [this] {
        state_->Pause();
        entry_->setFocus();
    });
    connect(unpause_, &QPushButton::clicked, this, [this] {
        state_->Unpause();
        entry_->setFocus();
    });
    connect(nextLetter_, &QPushButton::clicked, this, [this] {
        state_->NextLetter();
        entry_->setFocus();
    });

    // The game's copy of the player list; the network layer fills it.
    playerList_ = new QTreeWidget(this);
    playerList_->setObjectName(QStringLiteral("control10"));
    playerList_->setHeaderLabels({QStringLiteral("Player Name"), QStringLiteral("Skill Level"), QStringLiteral("Team"),
                                  QStringLiteral("Socket Number")});
    playerList_->setGeometry(0, 0, 0, 0);
    playerList_->hide();

    // Slot 0 gets no timer: ids start at 1, and StartTimer and StopTimer ignore ids outside the
    // array. Each handler captures its own id by value and passes it to the rules.
    for (int id = 1; id < int(timers_.size()); ++id) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { state_->OnTimer(id); });
        timers_[size_t(id)] = timer;
    }

    // A filter on the application sees key presses before the focused widget does, so game keys
    // work while the entry field has the focus.
    qApp->installEventFilter(this);
}

// The order matters. The filter and the timers go first, so that no key or timeout reaches a state
// being taken apart. The goodbye is sent while the state still says it is connected, and
// quitRequested is set before the state is destroyed.
CLexigrabView::~CLexigrabView()
{
    qApp->removeEventFilter(this);
    for (QTimer* t : timers_)
        if (t)
            t->stop();
    if (state_->connected)
        Broadcast(game::kGoodbye, "");
    state_->quitRequested = true;
    state_.reset(); // stops the computer opponent before anything it uses goes
}

// Returns null for an id that is not one of the four buttons.
QPushButton* CLexigrabView::control(ControlId id) const
{
    switch (id) {
    case kEnterWord: return enterWord_;
    case kPauseGame: return pause_;
    case kUnpauseGame: return unpause_;
    case kNextLetter: return nextLetter_;
    default: return nullptr;
    }
}

// A connection alone is not enough: while players wait for the start, inProgress is false and this
// returns false.
bool CLexigrabView::gameRunning() const
{
    return (state_->connected || state_->vsComputer) && state_->inProgress;
}

// ---------------------------------------------------------------- settings

// The settings the rules read, but the turn method and speed: those go
// through GameState::ApplyTurnSettings, which carries a change into a game.
void CLexigrabView::copySettingsToState()
{
    // applySettings already holds this lock when it calls here, so the code relies on a lock that
    // the same thread can take twice.
    auto lock = state_->Lock();
    lexigrab::GameState& s = *state_;
    s.ownName = settings_.name.toStdString();
    s.showClock = settings_.showClock;
    s.penaltyTime = settings_.penaltyTime ? 1 : 0;
    s.penaltyTimeSeconds = settings_.penaltyTimeSeconds;
    s.penaltyWord = settings_.penaltyWord ? 1 : 0;
    s.SetCpuLevel(settings_.cpuLevel.toStdString());
    s.computerDictionaryPath = QDir(contentDir_).filePath(QStringLiteral("computerdictionary.txt")).toStdString();
}

// One lock spans the whole change, so another thread that takes it cannot see half of the new
// settings. The rules' copies are updated before AnnouncePenalties and ApplyTurnSettings run, and
// the choice is then saved.
void CLexigrabView::applySettings(const LexigrabSettings& chosen)
{
    auto lock = state_->Lock();
    settings_ = chosen;
    copySettingsToState();
    state_->AnnouncePenalties();
    state_->ApplyTurnSettings(settings_.turnMethod, settings_.turnSpeedMs);
    SaveSettings(store_, ui_, settings_);
    update();
}

// ---------------------------------------------------------------- commands

void CLexigrabView::startSinglePlayerGame()
{
    copySettingsToState();
    state_->ApplyTurnSettings(settings_.turnMethod, settings_.turnSpeedMs);
    // A new game may be counted on the score board again, so both flags go back before it starts.
    finished_ = counted_ = false;
    state_->StartSinglePlayerGame();
    showGameControls(true);
    entry_->setFocus();
    update();
}

// Hiding also clears half-typed text and removes the turn button. Showing leaves the turn button
// alone, since the state picks it through ShowTurnButton. Enter Word stays disabled while a
// penalty lock is in force.
void CLexigrabView::showGameControls(bool shown)
{
    // A spectator of a network game watches: it has no words to enter.
    const bool spectating = state_->connected && state_->ownTeam == lexigrab::kSpectator;
    entry_->setVisible(shown && !spectating);
    enterWord_->setVisible(shown && !spectating);
    enterWord_->setEnabled(!state_->PenaltyLock);
    if (!shown) {
        entry_->clear();
        ShowTurnButton(TurnButton::None);
    }
}

void CLexigrabView::networkGameStarted()
{
    finished_ = counted_ = false;
    showGameControls(true);
    entry_->setFocus();
    update();
}

void CLexigrabView::networkGameEnded()
{
    finished_ = counted_ = false;
    // A negative value means no clock figure is held, which keeps clockVisible from showing the
    // old game's last number to a client.
    lastClock_ = -1;
    showGameControls(false);
    update();
    scheduleWelcome();
}

// The word is read before the field is cleared, and the field is emptied whatever becomes of the
// claim. Blank input ends here, so the claim code is not called with an empty word.
void CLexigrabView::enterWord()
{
    const QString word = entry_->text().trimmed().toUpper();
    entry_->clear();
    entry_->setFocus();
    if (word.isEmpty())
        return;
    state_->Claims().EnterLocalWord(word.toStdString());
}

void CLexigrabView::showOptions()
{
    OptionsDialog::Context context;
    context.gameRunning = gameRunning();
    // Connected without being the host is what makes this player a client.
    context.isClient = state_->connected && !state_->isHost;
    OptionsDialog dialog(settings_, context, store_, ui_, this);
    if (ui_.runDialog(dialog) == QDialog::Accepted)
        applySettings(dialog.chosen());
}

// A game is tallied at most once: counted_ goes in as alreadyCounted and is set when the tally
// reports that it counted. Opening the board again for the same game then shows figures without
// adding to them.
void CLexigrabView::showScoreBoard(bool offerReview)
{
    ScoreBoardGame game;
    {
        // The lock covers just the copying of figures. It is released before the dialog runs,
        // because holding it there would block other users of the state for as long as the board
        // stays open.
        auto lock = state_->Lock();
        const lexigrab::GameState& s = *state_;
        game.exists = s.vsComputer || s.connected;
        // When the board opens ahead of the play-again question, the state may still say the game
        // is in progress; finished_ overrides that.
        game.inProgress = s.inProgress && !finished_;
        game.vsComputer = s.vsComputer;
        game.result = int(s.Result());
        game.ownWords = s.OwnCount();
        game.opponentWords = s.OtherCount();
        game.ownLongest = firstLongest(s.sides[0].words);
        game.opponentLongest = firstLongest(s.sides[1].words);
    }
    game.ownName = settings_.name;
    game.opponentName = opponentName();
    game.alreadyCounted = counted_;
    const ScoreBoardFigures figures = TallyScoreBoard(store_, ui_, game, settings_.overall, computerOverall_);
    if (figures.counted)
        counted_ = true;
    ScoreBoardDialog dialog(figures, this);
    if (offerReview && lastReview_)
        dialog.offerReview([this] { showReview(); });
    ui_.runDialog(dialog);
}

// Collects what the review needs under the lock and returns it by value, so the result can outlive
// a reset of the state. Against the computer the sides carry player names, otherwise team names.
GameReview CLexigrabView::reviewNow() const
{
    const lexigrab::GameState& s = *state_;
    auto lock = s.Lock();
    GameReview review;
    if (s.vsComputer)
        review.sideNames = {settings_.name, QString::fromLatin1(lexigrab::kComputerName)};
    else
        review.sideNames = {sideTeam(true), sideTeam(false)};
    review.wordCounts = {int(s.sides[0].words.size()), int(s.sides[1].words.size())};
    review.moves = s.moveLog;
    review.position = s.Position();
    return review;
}

// Works from the snapshot AskYesNo stored at the end of the last game, not from the running game.
// It therefore stays available while the next game is played.
void CLexigrabView::showReview()
{
    if (!lastReview_) {
        ui_.message(QStringLiteral("There is no finished game to review yet."), kTitle);
        return;
    }
    GameReviewDialog dialog(*lastReview_, dictionary_, this);
    ui_.runDialog(dialog);
}

void CLexigrabView::showAbout()
{
    AboutDialog dialog(ui_, this);
    ui_.runDialog(dialog);
}

void CLexigrabView::showHelp()
{
    const QString page = QDir(contentDir_).filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(page)) {
        ui_.message(QStringLiteral("The help file could not be found."), kTitle);
        return;
    }
    // If no browser can be started, the message gives the page's path in the platform's own
    // notation, so the player can open it by hand.
    if (!ui_.openUrl(QUrl::fromLocalFile(page))) {
        ui_.message(QStringLiteral("Lexigrab could not open its help: no web browser was found."
                                   "\n\nThe help is the page\n%1\nOpen it in any web browser to read it.")
                        .arg(QDir::toNativeSeparators(page)),
                    kTitle);
    }
}

void CLexigrabView::disconnectFromGame()
{
    Disconnect();
}

void CLexigrabView::startNewGame()
{
    // In a network game the network layer has the say: the local state is reset when restartGame
    // reports success and left alone otherwise.
    if (state_->connected) {
        if (network_ && network_->restartGame()) {
            finished_ = counted_ = false;
            state_->ResetGame();
        }
        return;
    }
    if (!gameRunning()) {
        ui_.message(kNotConnected, kTitle);
        return;
    }
    // Only a running game against the computer gets this far, and the player must confirm before
    // it is thrown away.
    if (ui_.askYesNo(QStringLiteral("Are You Sure You Want to Abandon Game and Play Again?"),
                     QStringLiteral("Play Again?"))) {
        finished_ = counted_ = false;
        state_->ResetGame();
    }
}

// The zero-length timer waits until control is back in the event loop, so the dialog does not open
// inside a paint or a callback from the rules. Several requests before then collapse into one, and
// the timer is dropped if this widget is destroyed.
void CLexigrabView::scheduleWelcome()
{
    if (welcomePending_)
        return;
    welcomePending_ = true;
    QTimer::singleShot(0, this, [this] {
        welcomePending_ = false;
        showWelcome();
    });
}

void CLexigrabView::showWelcome()
{
    // Tested when the dialog is due, not when it was scheduled, because a game may have started in
    // between. welcomeOpen_ stops a second welcome from opening over the first while its event
    // loop runs.
    if (welcomeOpen_ || gameRunning())
        return;
    welcomeOpen_ = true;
    WelcomeDialog::Commands commands;
    commands.options = [this] { showOptions(); };
    commands.about = [this] { showAbout(); };
    commands.help = [this] { showHelp(); };
    commands.mayPlayMultiplayer = [this] {
        if (settings_.name == kDefaultName || !network_) {
            ui_.message(kNameRule, kTitle);
            return false;
        }
        return true;
    };
    WelcomeDialog dialog(commands, this);
    const int choice = ui_.runDialog(dialog);
    // Cleared before the choice is acted on, so that a game which ends later can bring the welcome
    // back.
    welcomeOpen_ = false;
    switch (choice) {
    case WelcomeDialog::SinglePlayer: startSinglePlayerGame(); break;
    case WelcomeDialog::Multiplayer:
        if (network_)
            network_->startMultiplayer();
        break;
    // Any result other than the two game choices, such as closing the dialog, asks the program to
    // exit.
    default: emit exitRequested(); break;
    }
}

void CLexigrabView::finishGameOnBoard()
{
    // Set before the board opens, since showScoreBoard uses it to report the game as no longer in
    // progress.
    finished_ = true;
    // The result is taken now: the computer must not claim behind the question.
    state_->ComputerGate = false;
    showScoreBoard(true);
}

// ---------------------------------------------------------------- keys

bool CLexigrabView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key; false lets it travel on to the widget.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // isAncestorOf stays within one window, so keys typed in a dialog pass through even though the
    // dialog is parented to this view. Objects that are not widgets fail the cast above, which
    // keeps a key from being handled at the window level as well.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    return handleKey(key->key());
}

bool CLexigrabView::handleKey(int key)
{
    lexigrab::GameState& s = *state_;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With an empty field or during a penalty lock, Enter is passed on unhandled.
        if (gameRunning() && !s.PenaltyLock && !entry_->text().isEmpty()) {
            enterWord();
            return true;
        }
        return false;
    case Qt::Key_Space:
        // Space belongs to the host of a running game. With timed turns it toggles the pause, with
        // manual turns it draws the next letter, and under any other method it is passed on.
        if (!gameRunning() || !s.isHost)
            return false;
        if (s.TurnMethod == lexigrab::kTurnAtInterval) {
            if (s.paused)
                s.Unpause();
            else
                s.Pause();
            return true;
        }
        if (s.TurnMethod == lexigrab::kTurnManually) {
            s.NextLetter();
            return true;
        }
        return false;
    case Qt::Key_F2:
    case Qt::Key_F3:
        if (!s.connected)
            return false;
        sendChat(key == Qt::Key_F3);
        return true;
    default:
        if (key >= Qt::Key_F4 && key <= Qt::Key_F12 && s.connected) {
            // Qt numbers the function keys consecutively, so F4 gives 3 + 1 = 4 and F12 gives 11 +
            // 1 = 12, the range sendMessageKey accepts.
            sendMessageKey(key - Qt::Key_F1 + 1);
            return true;
        }
        return false;
    }
}

void CLexigrabView::sendChat(bool team)
{
    ChatDialog dialog(team ? ChatDialog::Audience::OwnTeam : ChatDialog::Audience::AllPlayers, this);
    if (ui_.runDialog(dialog) != QDialog::Accepted || !network_)
        return;
    network_->sendChat(team, dialog.text());
}

// The F-key number is itself the index into fKeys, so entries 0 to 3 are not reached from here.
// The text goes to all players, not just the team.
void CLexigrabView::sendMessageKey(int fKey)
{
    if (!network_ || fKey < 4 || fKey > 12)
        return;
    network_->sendChat(false, settings_.fKeys[size_t(fKey)]);
}

// ---------------------------------------------------------------- platform

void CLexigrabView::StartTimer(int id, int intervalMs)
{
    if (id < 1 || id >= int(timers_.size()))
        return;
    // Starting a running timer restarts it with the new interval, and it then repeats until
    // StopTimer. Qt requires this call on the widget's own thread. A negative interval becomes 0,
    // which fires as often as the event loop comes round.
    timers_[size_t(id)]->start(std::max(0, intervalMs));
}

void CLexigrabView::StopTimer(int id)
{
    if (id < 1 || id >= int(timers_.size()))
        return;
    timers_[size_t(id)]->stop();
}

bool CLexigrabView::timerActive(int id) const
{
    return id >= 1 && id < int(timers_.size()) && timers_[size_t(id)]->isActive();
}

// Without a network layer this does nothing, so the rules can broadcast in the same way in a game
// against the computer.
void CLexigrabView::Broadcast(std::string_view tag, std::string_view payload)
{
    if (network_)
        network_->broadcast(tag, payload);
}

void CLexigrabView::SendTo(int connectionId, std::string_view tag, std::string_view payload)
{
    if (network_)
        network_->sendTo(connectionId, tag, payload);
}

void CLexigrabView::ShowMessage(std::string_view text)
{
    ui_.message(qs(text), kTitle);
}

// An ordinary question just returns its answer. The play-again question first records the review,
// shows the score board and then asks, so this call can stay open across two dialogs before the
// caller hears back.
bool CLexigrabView::AskYesNo(std::string_view question, std::string_view title)
{
    const bool gameOver = qs(question) == kPlayAgainQuestion;
    if (!gameOver)
        return ui_.askYesNo(qs(question), qs(title));
    // The game ended under the player's fingers: what comes up now answers
    // only keys pressed after it appeared.
    ui_.setFreshKeysOnly(true);
    // Taken before the score board opens, because the board offers a review when lastReview_ is
    // set, and before the answer, after which the caller may reset the game.
    lastReview_ = reviewNow();
    // A finished game goes on the Score Board (once) before the player decides.
    finishGameOnBoard();
    const bool yes = ui_.askYesNo(qs(question), qs(title));
    ui_.setFreshKeysOnly(false);
    // Cleared for either answer; the game these flags described is over.
    finished_ = counted_ = false;
    return yes;
}

void CLexigrabView::Redraw()
{
    update();
}

void CLexigrabView::DrawClock(int seconds)
{
    // Clients paint this remembered figure, while a host paints the state's countdown. Just the
    // clock's own area is repainted each time.
    lastClock_ = seconds;
    update(clockRect());
}

void CLexigrabView::AddChatLine(ChatKind kind, std::string_view text)
{
    // Moves each line up one place and the oldest to the back, where the new one overwrites it: A,
    // B, C, D becomes B, C, D, A and then B, C, D, E.
    std::rotate(chat_.begin(), chat_.begin() + 1, chat_.end());
    chat_.back() = {kind, qs(text)};
    update();
}

void CLexigrabView::ClearChatLines()
{
    chat_.fill({});
    update();
}

void CLexigrabView::SetEnterWordEnabled(bool enabled)
{
    enterWord_->setEnabled(enabled);
}

// The three buttons occupy the same spot, so at most one is visible. TurnButton::None hides them
// all.
void CLexigrabView::ShowTurnButton(TurnButton button)
{
    pause_->setVisible(button == TurnButton::Pause);
    unpause_->setVisible(button == TurnButton::Unpause);
    nextLetter_->setVisible(button == TurnButton::NextLetter);
}

std::optional<lexigrab::PlayerInfo> CLexigrabView::FindPlayer(int connectionId)
{
    if (!network_)
        return std::nullopt;
    return network_->findPlayer(connectionId);
}

// Returns true when a game was really left. The network layer is asked first; if it does not
// disconnect, the state and the controls stay as they were. Otherwise the state leaves the game
// and the welcome is scheduled.
bool CLexigrabView::Disconnect()
{
    lexigrab::GameState& s = *state_;
    if (!s.connected && !s.vsComputer) {
        ui_.message(kNotConnected, kTitle);
        return false;
    }
    if (s.connected && (!network_ || !network_->disconnect()))
        return false;
    s.LeaveGame();
    finished_ = counted_ = false;
    lastClock_ = -1;
    showGameControls(false);
    update();
    scheduleWelcome();
    return true;
}

void CLexigrabView::PostToWindowThread(std::function<void()> task)
{
    // A queued call can be made from any thread and runs later on the widget's thread, even when
    // the caller is already there. If the widget is destroyed first, the task is discarded.
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- layout

double CLexigrabView::xs() const
{
    // Positions are designed for a 640 by 480 area and scaled to the real one: a width of 1280
    // gives 2.0. The lower limit of 1 keeps the factor above zero for an empty widget.
    return std::max(1, width()) / 640.0;
}
double CLexigrabView::ys() const
{
    return std::max(1, height()) / 480.0;
}

QPoint CLexigrabView::toView(double x, double y) const
{
    return QPoint(int(x * xs()), int(y * ys()));
}

void CLexigrabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void CLexigrabView::placeControls()
{
    // A QRect built from two points includes both corners, so one pixel comes off the right and
    // the bottom. At 640 by 480 the entry field is then 180 by 20 pixels.
    auto rect = [this](int l, int t, int r, int b) { return QRect(toView(l, t), toView(r, b)).adjusted(0, 0, -1, -1); };
    entry_->setGeometry(rect(40, 325, 220, 345));
    enterWord_->setGeometry(rect(230, 320, 330, 350));
    for (QPushButton* b : {pause_, unpause_, nextLetter_})
        b->setGeometry(rect(350, 320, 480, 350));
    QFont f = font();
    // Text grows with the height but stops shrinking at 10 pixels: a height of 960 gives 22, while
    // 240 would give 5 and is raised to 10.
    f.setPixelSize(std::max(10, int(11 * ys())));
    for (QWidget* w : std::initializer_list<QWidget*>{enterWord_, pause_, unpause_, nextLetter_})
        w->setFont(f);
    QFont e = f;
    e.setBold(true);
    e.setPixelSize(std::max(10, int(12 * ys())));
    entry_->setFont(e);
}

QRect CLexigrabView::clockRect() const
{
    // DrawClock repaints nothing outside this area, so all the clock's text has to fall inside it.
    return layout(size()).clockArea().adjusted(0, -2, 2, 2);
}

// A host shows the clock while its own clock timer runs. A client goes by what it was told
// instead: the host's turn method, the pause flag and a figure that is not negative.
bool CLexigrabView::clockVisible() const
{
    const lexigrab::GameState& s = *state_;
    if (!settings_.showClock)
        return false;
    if (s.isHost)
        return gameRunning() && s.TurnMethod == lexigrab::kTurnAtInterval && timerActive(lexigrab::kClockTimer);
    return s.connected && s.hostTurnMethod == lexigrab::kTurnAtInterval && !s.paused && lastClock_ >= 0;
}

std::optional<int> CLexigrabView::clockShown() const
{
    if (!clockVisible())
        return std::nullopt;
    return state_->isHost ? state_->countdown : lastClock_;
}

QString CLexigrabView::opponentName() const
{
    if (state_->vsComputer)
        return QStringLiteral("COMPUTER");
    return withSpaces(teamNames(false));
}

// Side 0 is the own side. For a player on Team 2, true gives Team 2 and false gives Team 1. For a
// client watching a host on Team 1, true gives Team 2 and false gives Team 1.
QString CLexigrabView::sideTeam(bool ownSide) const
{
    const QString team1 = QStringLiteral("Team 1");
    const QString team2 = QStringLiteral("Team 2");
    const QString own = QString::fromStdString(state_->ownTeam);
    if (own == QLatin1String(lexigrab::kSpectator) && !state_->isHost && network_) {
        // A watching client gets the host's team on side 1 and the other team on
        // side 0; the names follow the words.
        const auto host = network_->findPlayer(-1);
        // A missing host row leaves an empty string, which matches neither team and falls through
        // to the plain rule below.
        const QString hostTeam = host ? QString::fromStdString(host->team) : QString();
        if (hostTeam == team1 || hostTeam == team2)
            return ownSide ? (hostTeam == team1 ? team2 : team1) : hostTeam;
    }
    if (ownSide)
        return own;
    return own == team2 ? team1 : team2;
}

// Against the computer each side has exactly one name. Otherwise the members come from the network
// layer, and without one the list is empty.
QStringList CLexigrabView::teamNames(bool ownTeam) const
{
    if (state_->vsComputer)
        return {ownTeam ? settings_.name : QStringLiteral("Computer")};
    if (!network_)
        return {};
    return network_->teamMembers(sideTeam(ownTeam));
}

QList<QRect> CLexigrabView::letterRects() const
{
    return layout(size()).tiles();
}

// Built afresh from the current state and settings on each call. Painting, clockRect and
// letterRects all go through here, so they agree on positions for the same size and state.
ViewLayout CLexigrabView::layout(QSize area) const
{
    const lexigrab::GameState& s = *state_;
    ViewLayout::Input in;
    in.area = area;
    in.fonts = ViewLayout::fontsFor(area, font());
    in.names[ViewLayout::kOwn] = withSpaces(teamNames(true));
    in.names[ViewLayout::kOther] = withSpaces(teamNames(false));
    const auto shown = shownWords();
    for (int side = 0; side < 2; ++side)
        for (const std::string& w : shown[size_t(side)].words)
            in.words[size_t(side)] << QString::fromStdString(w);
    in.tableCount = int(s.TableLetters.size());
    // Counts the tiles on the table plus those still to come, so 10 on the table and 20 remaining
    // plan for 30, capped at kPoolSize. A negative remainder counts as none.
    in.plannedCount = std::min(lexigrab::kPoolSize, in.tableCount + std::max(0, int(s.pool.remaining)));
    in.placement = s.RandomPlacement;
    in.display = settings_.lettersTidy;
    in.letterSize = settings_.letterSizeValue();
    in.letterSpacing = settings_.letterSpacingValue();
    in.showTotal = settings_.showTotal;
    in.totalText = QStringLiteral("Remaining Letters: %1").arg(s.pool.remaining);
    in.showIndividual = settings_.showIndividual;
    return ViewLayout(in);
}

// Works on copies, so the word put back for show does not enter the real lists. If side 0 steals
// CAT from index 1 between DOG and TREE, side 1 really holds DOG, TREE but is shown as DOG, CAT,
// TREE with stolen at 1.
std::array<CLexigrabView::ShownWords, 2> CLexigrabView::shownWords() const
{
    const lexigrab::GameState& s = *state_;
    std::array<ShownWords, 2> shown;
    for (int side = 0; side < 2; ++side)
        shown[size_t(side)].words = s.sides[size_t(side)].words;
    // A word just stolen stays a moment where it was, marked.
    const lexigrab::ClaimRecord& r = s.lastRecord;
    // The steal is shown as long as the last claim still names the same word. r.side is the taker,
    // so 1 - r.side is the side that lost it.
    if (r.kind == lexigrab::ClaimKind::Steal && r.word == s.LastClaim.word && (r.side == 0 || r.side == 1)) {
        ShownWords& from = shown[size_t(1 - r.side)];
        // The list may have changed length since the claim, so the index is clamped. An index
        // equal to the size is valid and inserts at the end.
        const int at = std::clamp(r.fromIndex, 0, int(from.words.size()));
        from.words.insert(from.words.begin() + at, r.base);
        from.stolen = at;
    }
    return shown;
}

// ---------------------------------------------------------------- drawing

void CLexigrabView::paintEvent(QPaintEvent*)
{
    // The dictionary starts loading on the first paint, when the window is really on screen. The
    // welcome is scheduled, not opened, because a dialog must not run its event loop inside a
    // paint.
    if (firstPaint_) {
        firstPaint_ = false;
        dictionary_.StartLoading(QDir(contentDir_).filePath(QStringLiteral("dictionary.txt")).toStdString(), *this);
        update();
        scheduleWelcome();
    }
    QPainter painter(this);
    render(painter, size());
}

// Takes the painter and the size as arguments, so drawing depends on them and not on the widget's
// own size. The later parts paint over the earlier ones, starting from the background fill.
void CLexigrabView::render(QPainter& p, QSize area)
{
    const lexigrab::GameState& s = *state_;

    p.fillRect(QRect(QPoint(0, 0), area), BackgroundColour(settings_.backgroundColour));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);

    const ViewLayout::Fonts fonts = ViewLayout::fontsFor(area, font());
    // Measures with the font currently set on the painter, so setFont must come before each call
    // that needs another one. The text box runs from the point to the right edge of the area.
    auto draw = [&](QPoint pt, const QString& str) {
        const int height = QFontMetrics(p.font()).height();
        p.drawText(QRect(pt, QSize(area.width() - pt.x(), height + 4)), Qt::AlignLeft | Qt::AlignTop, str);
    };

    const bool networkGame = s.connected && s.inProgress;
    // A player who is connected but whose game has not started also gets the waiting text.
    if (!networkGame && !s.vsComputer) {
        const double sx = std::max(1, area.width()) / 640.0;
        const double sy = std::max(1, area.height()) / 480.0;
        p.setFont(fonts.bold);
        p.setPen(TeamColour(settings_.nameColour));
        draw(QPoint(int(210 * sx), int(140 * sy)), QStringLiteral("Waiting to Connect to Game..."));
        if (entry_->isVisible())
            entry_->setFocus();
        return;
    }

    // Display mode 2 is given up once either side's count reaches 13. This changes settings_
    // itself, so later paints keep mode 0, and it must happen before the layout below reads the
    // mode.
    if (settings_.lettersTidy == 2 && (s.sides[0].count >= 13 || s.sides[1].count >= 13))
        settings_.lettersTidy = 0;

    const ViewLayout layout = this->layout(area);
    const QColor nameColour = TeamColour(settings_.nameColour);
    const QColor wordColour = TeamColour(settings_.wordColour);
    const QColor claimColour(255, 0, 255);
    const auto shown = shownWords();
    const std::optional<ClaimLines> claim = claimLines();

    auto drawSide = [&](int side) {
        p.setFont(fonts.bold);
        p.setPen(nameColour);
        draw(layout.namesAt(side), withSpaces(teamNames(side == ViewLayout::kOwn)));
        if (claim && claim->side == side) {
            p.setPen(claimColour);
            const QFontMetrics metrics(fonts.bold);
            draw(layout.claimLineAt(side, 0),
                 metrics.elidedText(claim->first, Qt::ElideRight, layout.claimLineWidth()));
            draw(layout.claimLineAt(side, 1),
                 metrics.elidedText(claim->second, Qt::ElideRight, layout.claimLineWidth()));
        }
        const ShownWords& list = shown[size_t(side)];
        p.setFont(fonts.words);
        for (int i = 0; i < int(list.words.size()); ++i) {
            const QRect r = layout.wordRect(side, i);
            const QString word = QString::fromStdString(list.words[size_t(i)]);
            if (i != list.stolen) {
                p.setPen(wordColour);
                draw(r.topLeft(), word);
                continue;
            }
            // Gone to the other side: struck through on a pale mark, for a moment.
            p.fillRect(r.adjusted(-3, 0, 3, 0), QColor(255, 0, 255, 40));
            p.setPen(QColor(150, 150, 150));
            draw(r.topLeft(), word);
            // The strike grows with the text: a row 40 pixels high gets a 4 pixel line, and low
            // rows get at least 2.
            p.setPen(QPen(claimColour, std::max(2, r.height() / 10)));
            p.drawLine(r.left() - 2, r.center().y(), r.right() + 2, r.center().y());
        }
    };

    drawSide(ViewLayout::kOther);

    const QList<QRect>& tiles = layout.tiles();
    // Tiles and letters are paired by index, and the loop stops at the shorter of the two lists.
    for (int i = 0; i < tiles.size() && i < int(s.TableLetters.size()); ++i) {
        const QPixmap& tile = tiles_->tile(s.TableLetters[size_t(i)], settings_.backgroundColour, tiles[i].width());
        if (!tile.isNull())
            p.drawPixmap(tiles[i].topLeft(), tile);
    }

    drawSide(ViewLayout::kOwn);

    p.setFont(fonts.bold);
    p.setPen(QColor(0, 0, 0));
    if (settings_.showTotal)
        draw(layout.totalAt(), QStringLiteral("Remaining Letters: %1").arg(s.pool.remaining));
    if (settings_.showIndividual) {
        p.setFont(fonts.text);
        // Each letter takes three columns: the letter, a colon and its count. Index 0 is A and
        // index 25 is Z.
        for (int k = 0; k < 26; ++k) {
            draw(layout.countAt(k, 0), QString(QChar(char16_t(u'A' + k))));
            draw(layout.countAt(k, 1), QStringLiteral(":"));
            draw(layout.countAt(k, 2), QString::number(s.pool.counts[size_t(k)]));
        }
    }

    p.setFont(fonts.text);
    p.setPen(QColor(0, 0, 255));
    const QFontMetrics chatMetrics(fonts.text);
    for (int line = 0; line < 4; ++line) {
        const ChatLine& c = chat_[size_t(line)];
        if (c.text.isEmpty())
            continue;
        const QString text =
            c.kind == ChatKind::Public ? QString(34, u' ') + c.text : QStringLiteral("Team Message from ") + c.text;
        const QRect r = layout.chatLine(line);
        draw(r.topLeft(), chatMetrics.elidedText(text, Qt::ElideRight, r.width()));
    }

    if (const auto clock = clockShown()) {
        p.setFont(fonts.bold);
        p.setPen(QColor(0, 0, 0));
        draw(layout.clockLabelAt(), QStringLiteral("Next Letter in:"));
        const QString value = QString::number(*clock);
        draw(layout.clockValueAt(), value);
        p.setFont(fonts.text);
        // The label starts where the number ends, so the number is measured in the bold font it
        // was drawn with, although the label itself uses the text font.
        draw(layout.secondsAt(QFontMetrics(fonts.bold).horizontalAdvance(value)), QStringLiteral("Seconds"));
    }
}

// Prefers the full claim record, which gives both lines. If the record does not fit the last
// claim, the claimer is looked up by id and just the first line is filled. With no claimer, no
// word or no matching side there is nothing to show.
std::optional<CLexigrabView::ClaimLines> CLexigrabView::claimLines() const
{
    const lexigrab::GameState& s = *state_;
    const lexigrab::LastClaimInfo& last = s.LastClaim;
    if (last.claimer == lexigrab::kNobody || last.word.empty())
        return std::nullopt;
    const lexigrab::ClaimRecord& r = s.lastRecord;
    // The record may belong to an earlier claim, so it is trusted just when its word is the one
    // last claimed.
    const bool known = r.kind != lexigrab::ClaimKind::None && r.word == last.word;
    ClaimLines lines;
    QString name = known ? QString::fromStdString(r.claimerName) : QString();
    if (known) {
        lines.side = r.side;
    } else if (last.claimer == lexigrab::kComputer) {
        lines.side = ViewLayout::kOther;
    } else if (auto row = network_ ? network_->findPlayer(last.claimer) : std::nullopt) {
        name = QString::fromStdString(row->name);
        const QString team = QString::fromStdString(row->team);
        if (team == sideTeam(true))
            lines.side = ViewLayout::kOwn;
        else if (team == sideTeam(false))
            lines.side = ViewLayout::kOther;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Without a recorded or looked-up name, the claimer is either the computer or the local
    // player.
    if (name.isEmpty())
        name = last.claimer == lexigrab::kComputer ? QString::fromLatin1(lexigrab::kComputerName) : settings_.name;
    const QString word = QString::fromStdString(last.word);
    lines.first = name + QStringLiteral(" got word ") + word;
    if (!known)
        return lines;
    const QString base = QString::fromStdString(r.base);
    switch (r.kind) {
    case lexigrab::ClaimKind::NewWord: lines.second = QStringLiteral("A new word from the table"); break;
    case lexigrab::ClaimKind::Extend:
        // With no added letters the word was just reordered: TEA gives "TEA rearranged into EAT",
        // while EAT with an added H gives "EAT extended to HEAT".
        lines.second = r.added.empty() ? base + QStringLiteral(" rearranged into ") + word
                                       : base + QStringLiteral(" extended to ") + word;
        break;
    case lexigrab::ClaimKind::Steal:
        lines.second =
            base + QStringLiteral(" was taken from ") + sideOwnerText(1 - r.side) + QStringLiteral(" to make ") + word;
        break;
    case lexigrab::ClaimKind::None: break;
    }
    return lines;
}

// Names the side as this viewer would: "you" or "your team" for the own side, real names for the
// other. A spectator belongs to neither side, so both get names.
QString CLexigrabView::sideOwnerText(int side) const
{
    const lexigrab::GameState& s = *state_;
    const bool own = side == ViewLayout::kOwn;
    if (s.vsComputer)
        return own ? QStringLiteral("you") : QString::fromLatin1(lexigrab::kComputerName);
    const QStringList names = teamNames(own);
    const bool watching = s.ownTeam == lexigrab::kSpectator;
    if (own && !watching)
        return names.size() > 1 ? QStringLiteral("your team") : QStringLiteral("you");
    // With no member names to show, the team's name stands in.
    if (names.isEmpty())
        return sideTeam(own);
    if (names.size() == 1)
        return names.front();
    // Commas join all but the last name, so A, B, C reads "A, B and C". The empty and single cases
    // returned above, so there are at least two names here.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.back();
}
