#pragma once

#include <QMessageBox>
#include <QWidget>

#include <array>
#include <memory>

#include "Pictures.h"
#include "ScoreStore.h"
#include "quadrel/Model.h"

class PictureBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The game's one window: the board on the left; on the right the high-score
// table, the playing information or the new-high-score entry, over the
// buttons. It shows the Game, routes clicks and timer ticks to it, and keeps
// the high-score table in the settings store.
//
// Controls carry their form names as object names ("Block1".."Block100",
// "GameButton", "NewHighScoreName", "sName1", ...).
class Main final : public QWidget, private quadrel::GameView, private quadrel::Timers {
    Q_OBJECT
public:
    // contentDirectory holds the pictures/ directory. random, when given, is
    // used instead of the runtime's generator and must outlive the window.
    explicit Main(const QString& contentDirectory, quadrel::RandomSource* random = nullptr, QWidget* parent = nullptr);
    ~Main() override;

    quadrel::Game& game() { return game_; }
    const quadrel::HighScoreTable& highScores() const { return table_; }

    // Timer handlers, public so that tests can tick without waiting.
    void GameTimerTick() { game_.GameTimerTick(); }
    void BonusTimerTick() { game_.BonusTimerTick(); }
    void ScrambleTimerTick() { game_.ScrambleTimerTick(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GameView
    void ShowBlock(int cell, int code) override;
    void ShowScore(std::int32_t score) override;
    void ShowPreview(const std::string& text) override;
    void ShowCleared(const std::string& text) override;
    void ShowTime(const std::string& text) override;
    void ShowBonusText(const std::string& text) override;
    void SetBonusColour(quadrel::BonusColour colour) override;
    void SetCaption(const std::string& text) override;
    void EnableButton(quadrel::Button button, bool enabled) override;
    void SetGameButtonCaption(const std::string& text) override;
    void SetPictureVisible(quadrel::Picture picture, bool visible) override;
    void ShowPanel(quadrel::Panel panel) override;
    void MessageBox(const std::string& text) override;
    // A message box in the form's own colours, readable in any desktop theme.
    void ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& details = QString());
    void Repaint() override;
    // Timers
    void StartTimer(quadrel::TimerId id) override;
    void StopTimer(quadrel::TimerId id) override;

    void BuildBoardArea();
    void BuildHelpFrame();
    void BuildScoreFrame();
    void BuildInfoFrame();
    void BuildNewHighScoreFrame();
    void BuildControlFrame();
    QTimer* TimerFor(quadrel::TimerId id) const;

    void HelpButtonClick();
    void GameOverClick();
    void OKButtonClick();
    void CancelButtonClick();
    void ShowHighScores();

    std::unique_ptr<quadrel::RandomSource> ownRandom_;
    quadrel::RandomSource& random_;
    quadrel::Game game_;
    Pictures pictures_;
    ScoreStore store_;
    quadrel::HighScoreTable table_;
    int highScoreRank_ = 0;

    QFrame* gameFrame_ = nullptr;
    std::array<PictureBox*, quadrel::kCells + 1> blocks_{};
    PictureBox* titleScreen_ = nullptr;
    PictureBox* round2_ = nullptr;
    PictureBox* round3_ = nullptr;
    PictureBox* gameOver_ = nullptr;

    QFrame* helpFrame_ = nullptr;
    QPlainTextEdit* instructions_ = nullptr;

    QFrame* scoreFrame_ = nullptr;
    std::array<QLabel*, quadrel::HighScoreTable::kEntries + 1> sName_{};
    std::array<QLabel*, quadrel::HighScoreTable::kEntries + 1> sScore_{};

    QFrame* infoFrame_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* playerScore_ = nullptr;
    QLabel* addScore_ = nullptr;
    QLabel* blockCountLabel_ = nullptr;
    QLabel* gameTime_ = nullptr;
    QLabel* bonusLabel_ = nullptr;

    QFrame* newHighScoreFrame_ = nullptr;
    QLabel* highScore_ = nullptr;
    QLabel* rankLabel_ = nullptr;
    QLineEdit* newHighScoreName_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    QFrame* controlFrame_ = nullptr;
    QPushButton* mixButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* gameButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;

    QTimer* gameTimer_ = nullptr;
    QTimer* bonusTimer_ = nullptr;
    QTimer* scrambleTimer_ = nullptr;
};
