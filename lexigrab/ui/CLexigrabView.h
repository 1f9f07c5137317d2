#pragma once
// CLexigrabView: the window in which lexigrab is played. It owns the one
// GameState for the life of the program, draws both sides' words, the table
// letters, the remaining letters, the chat lines and the clock on a 640 by 480
// design grid scaled to its size, hosts the word entry box and the turn
// buttons, turns keys into game actions and runs the game's timers.
//
// It is the GamePlatform of the rules: every call arrives on the window
// thread; the computer opponent's claims are posted to this thread and
// applied here, one at a time, under the game lock.
#include "GamePlatform.h"
#include "GameReviewDialog.h"
#include "GameState.h"
#include "MainDictionary.h"
#include "RandomSource.h"
#include "Settings.h"
#include "ViewLayout.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class GameNetwork;
class LetterTiles;
class PlayerInteraction;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class SettingsStore;

class CLexigrabView : public QWidget, public lexigrab::GamePlatform {
    Q_OBJECT
public:
    // Control ids of the child widgets, kept as their object names' suffixes.
    enum ControlId {
        kEntryBox = 1,
        kEnterWord = 2,
        kPauseGame = 3,
        kUnpauseGame = 4,
        kNextLetter = 5,
        kPlayerList = 10
    };

    struct ChatLine {
        lexigrab::ChatKind kind = lexigrab::ChatKind::Public;
        QString text;
    };

    // `contentDir` holds the word lists, tiles and help page. `seed` fixes the
    // random generator (tests); without it the generator is seeded from the clock.
    CLexigrabView(SettingsStore& store, PlayerInteraction& ui, QString contentDir,
                  std::optional<std::uint32_t> seed = std::nullopt, QWidget* parent = nullptr);
    ~CLexigrabView() override;

    void setNetwork(GameNetwork* network) { network_ = network; }

    lexigrab::GameState& state() { return *state_; }
    lexigrab::MainDictionary& dictionary() { return dictionary_; }
    LexigrabSettings& settings() { return settings_; }
    const std::array<ChatLine, 4>& chatLines() const { return chat_; }
    QLineEdit* entryBox() const { return entry_; }
    QPushButton* control(ControlId id) const;

    // The team whose words side 0 (ownSide) or side 1 shows in a network game;
    // its players' names are drawn above those words.
    QString sideTeam(bool ownSide) const;

    // True while a network or single-player game is being played.
    bool gameRunning() const;

    // Draws the whole view into `painter` over an area of `size` pixels (the
    // view's own paint, and printing).
    void render(QPainter& painter, QSize size);

    // Where the design point (x, y) lands in the view.
    QPoint toView(double x, double y) const;
    // Where everything goes when the view is drawn over an area of this size.
    ViewLayout layout(QSize area) const;
    // The table letters' tiles as drawn in the view, in table order.
    QList<QRect> letterRects() const;

    // The words drawn for side 0 (own) and 1 (other): the held words, and for a
    // moment after a steal the stolen word where it was (`stolen`, else -1).
    struct ShownWords {
        std::vector<std::string> words;
        int stolen = -1;
    };
    std::array<ShownWords, 2> shownWords() const;

    // The two claim lines of the last claim while it is shown: who got which
    // word, and what the claim did; drawn under the names of `side`.
    struct ClaimLines {
        int side = 0;
        QString first;
        QString second;
    };
    std::optional<ClaimLines> claimLines() const;

    // ---- Commands
    void startSinglePlayerGame();
    void enterWord();
    void showOptions();
    // The Score Board; `offerReview` adds its button to open the game's review.
    void showScoreBoard(bool offerReview = false);
    // The review of the last finished game (Game menu, and the Score Board at
    // the end of a game).
    void showReview();
    const std::optional<GameReview>& lastReview() const { return lastReview_; }
    void showAbout();
    void showHelp();
    void disconnectFromGame();
    void startNewGame();
    // Shows the welcome dialog now (when no game runs and none is open).
    void showWelcome();
    // Network play: the launched game begins here (entry box and buttons shown),
    // or the network game is over and the welcome dialog comes back.
    void networkGameStarted();
    void networkGameEnded();
    // Applies settings accepted in the Options dialog: turn method and speed in
    // the middle of a game, penalties, colours, the computer level; then saves.
    void applySettings(const LexigrabSettings& chosen);

    // ---- GamePlatform
    void StartTimer(int id, int intervalMs) override;
    void StopTimer(int id) override;
    void Broadcast(std::string_view tag, std::string_view payload) override;
    void SendTo(int connectionId, std::string_view tag, std::string_view payload) override;
    void ShowMessage(std::string_view text) override;
    bool AskYesNo(std::string_view question, std::string_view title) override;
    void Redraw() override;
    void DrawClock(int seconds) override;
    void AddChatLine(lexigrab::ChatKind kind, std::string_view text) override;
    void ClearChatLines() override;
    void SetEnterWordEnabled(bool enabled) override;
    void ShowTurnButton(lexigrab::TurnButton button) override;
    std::optional<lexigrab::PlayerInfo> FindPlayer(int connectionId) override;
    bool Disconnect() override;
    void PostToWindowThread(std::function<void()> task) override;

    bool timerActive(int id) const;
    // The clock as last drawn, when it is shown.
    std::optional<int> clockShown() const;

signals:
    // The player chose to leave the program.
    void exitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(int key);
    void sendChat(bool team);
    void sendMessageKey(int fKey);
    void placeControls();
    void copySettingsToState();
    void showGameControls(bool shown);
    void scheduleWelcome();
    void finishGameOnBoard();
    QStringList teamNames(bool ownTeam) const;
    QString opponentName() const;
    // Who holds side 0 or 1, as a claim line names them ("you", "Computer", ...).
    QString sideOwnerText(int side) const;
    // The game as it stands now, for its review.
    GameReview reviewNow() const;
    bool clockVisible() const;
    QRect clockRect() const;

    double xs() const;
    double ys() const;

    SettingsStore& store_;
    PlayerInteraction& ui_;
    QString contentDir_;
    LexigrabSettings settings_;
    std::unique_ptr<lexigrab::SeededRandom> random_;
    lexigrab::MainDictionary dictionary_;
    std::unique_ptr<lexigrab::GameState> state_;
    GameNetwork* network_ = nullptr;
    std::unique_ptr<LetterTiles> tiles_;

    QLineEdit* entry_;
    QPushButton* enterWord_;
    QPushButton* pause_;
    QPushButton* unpause_;
    QPushButton* nextLetter_;
    QTreeWidget* playerList_;
    std::array<QTimer*, 8> timers_{};

    std::array<ChatLine, 4> chat_;
    int lastClock_ = -1;
    bool firstPaint_ = true;
    bool welcomeOpen_ = false;
    bool welcomePending_ = false;
    bool finished_ = false; // the game just ended; its result may be counted
    bool counted_ = false;  // the finished game's result is on the Score Board
    SideRecord computerOverall_;
    // The last finished game, as the review shows it.
    std::optional<GameReview> lastReview_;
};
