/*
 * Builds the game's window and ties it to game_, which receives this object twice, as its view and
 * as its timers. Clicks on blocks, banners and buttons go into game_, and the Show, Set and timer
 * methods carry its answers back to the widgets. Three side panels share one rectangle, and so do
 * the board and the help text; ShowPanel decides which of them are seen. After a game,
 * highScoreRank_ links the steps of the name entry: GameOverClick sets it, and OKButtonClick or
 * CancelButtonClick puts it back to 0.
 */
#include "Main.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <algorithm>

#include "FittedLabel.h"
#include "FormatNumber.h"
#include "PictureBox.h"

using namespace quadrel;

namespace {

// Geometry of the form in device-independent pixels.
constexpr int kWidth = 438;
constexpr int kHeight = 260;
constexpr int kCell = 25;
// An inset of 3 on both sides of the 256-pixel board area leaves 250, the size the banner and
// title pictures are drawn at, or ten cells of 25.
constexpr int kBoardInset = 3;
const QRect kBoardArea(3, 2, 256, 256);
// Ends at 264 + 170 = 434, four pixels short of the window's edge. The control area has the same
// left edge and width and starts four pixels below this one.
const QRect kSideArea(264, 2, 170, 184);
const QRect kControlArea(264, 190, 170, 68);
// A row of the high-score table: the name on the left, the score on the right.
constexpr int kScoreRowLeft = 10;
// With 10 pixels free on either side this fills the 170-pixel side area, so a change to kSideArea
// needs one here too.
constexpr int kScoreRowWidth = 150;
constexpr int kNameScoreGap = 6;

const QColor kBackgroundTop(30, 40, 72);
const QColor kBackgroundBottom(10, 14, 30);

// Help text; line breaks as the text box shows them.
const char* const kHelpText =
    "\n"
    "The goal is to clear all the blocks from the playing area in under 60 seconds. You can do this by clicking on "
    "any group of two or more adjacent blocks of the same color-- "
    "click once to select a group of blocks, then once again to remove them.\n\n"
    "The more blocks you select at one time, the more points you will receive.\n\n"
    "You will also get 25,000 bonus points for clearing the playing area 100%.\n\n"
    "You have two rounds, with one chance per round to use the 'Mix-up' button to randomize whichever blocks are "
    "remaining. "
    "This will happen automatically when there are blocks remaining with no grouped colors.\n\n"
    "A bonus round is awarded at 100,000 points.\n";

// The form's font is bold 8.25-point Verdana (or its nearest installed
// relative); a few labels are larger.
const char* const kStyle = R"(
QWidget { font-family: "Verdana", "DejaVu Sans"; font-size: 8.25pt; font-weight: bold; }
#TitleLabel { font-size: 18pt; }
#VersionLabel { font-size: 7pt; font-weight: normal; }
#PlayerScore, #GameTime { font-size: 10pt; }
#ScoreTitle, #NewHighScoreTitle { font-size: 10.5pt; }
#HelpTitle { font-size: 9.5pt; }
#HighScore { font-size: 15pt; }
#BonusLabel { font-size: 9pt; }
#Instructions { font-weight: normal; }
QLabel { color: #e4e9f5; background: transparent; }
QLabel#TitleLabel { color: #ffffff; }
QLabel#VersionLabel { color: #8a96b8; }
QLabel#AddScore { color: #7de38f; }
QLabel#sName1, QLabel#sScore1 { color: #ff6a6a; }
QLabel#ScoreTitle, QLabel#NewHighScoreTitle { color: #ffd54a; }
QLabel#HighScore { color: #ffffff; }
QFrame#ScoreFrame, QFrame#InfoFrame, QFrame#NewHighScoreFrame, QFrame#ControlFrame, QFrame#HelpFrame {
    background: #141b34; border: 1px solid #34406a; border-radius: 7px;
}
QFrame#GameFrame { background: #000000; border: 1px solid #46548a; border-radius: 3px; }
QPushButton {
    color: #f2f5fb; border: 1px solid #52639a; border-radius: 5px; padding: 0px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a5f9e, stop:0.5 #34467c, stop:1 #27365f);
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a71b6, stop:0.5 #40558f, stop:1 #2f4170); }
QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #243256, stop:1 #34467c); }
QPushButton:focus { border: 1px solid #a9bfff; }
QPushButton:disabled { color: #5f6987; border: 1px solid #2b3558; background: #19213d; }
QLineEdit {
    color: #ffffff; background: #0a0e1c; border: 1px solid #52639a; border-radius: 4px; padding: 1px 4px;
    selection-background-color: #3d6ee0;
}
QLineEdit:focus { border: 1px solid #a9bfff; }
QPlainTextEdit {
    color: #e4e9f5; background: #0a0e1c; border: 1px solid #34406a; border-radius: 4px;
    selection-background-color: #3d6ee0;
}
QScrollBar:vertical { background: #0a0e1c; width: 12px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background: #3a4a7a; min-height: 24px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical:hover { background: #4d62a0; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
QMessageBox QPushButton { min-width: 72px; min-height: 24px; }
)";

// The parent owns the new label and deletes it. The name becomes the object name that the #
// selectors in kStyle match; without one the label gets just the general QLabel rules.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setObjectName(QLatin1String(name));
    return button;
}

QFrame* MakeFrame(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

} // namespace

// A null random makes the window own a RuntimeRandom; otherwise the caller's source is used and
// ownRandom_ stays empty. Members are initialised in the order of their declaration, so ownRandom_
// has to be declared before random_, and random_ before game_, which is built from it.
Main::Main(const QString& contentDirectory, RandomSource* random, QWidget* parent)
    : QWidget(parent), ownRandom_(random ? nullptr : std::make_unique<RuntimeRandom>()),
      random_(random ? *random : *ownRandom_), game_(*this, *this, random_),
      pictures_(contentDirectory + QStringLiteral("/pictures"), devicePixelRatioF())
{
    setObjectName(QStringLiteral("Main"));
    // CustomizeWindowHint drops the default window decorations, so title and close button are
    // asked for by name and there is no maximize button to work against the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Quadrel"));
    setWindowIcon(QIcon(pictures_.icon));

    // Set on the form, it reaches all child widgets, also those built later and the message boxes
    // that have the form as parent.
    setStyleSheet(QLatin1String(kStyle));

    BuildBoardArea();
    BuildHelpFrame();
    BuildScoreFrame();
    BuildInfoFrame();
    BuildNewHighScoreFrame();
    BuildControlFrame();

    // The timers are created stopped; StartTimer sets them going. They tick every 1000, 250 and 60
    // milliseconds, the last about 16 times a second.
    gameTimer_ = new QTimer(this);
    gameTimer_->setObjectName(QStringLiteral("GameTimer"));
    gameTimer_->setInterval(1000);
    // Qt's default coarse timer may stray by 5 percent, 50 milliseconds in each second, which
    // would show on a clock counting down a round.
    gameTimer_->setTimerType(Qt::PreciseTimer);
    connect(gameTimer_, &QTimer::timeout, this, [this] { GameTimerTick(); });
    bonusTimer_ = new QTimer(this);
    bonusTimer_->setObjectName(QStringLiteral("BonusTimer"));
    bonusTimer_->setInterval(250);
    connect(bonusTimer_, &QTimer::timeout, this, [this] { BonusTimerTick(); });
    scrambleTimer_ = new QTimer(this);
    scrambleTimer_->setObjectName(QStringLiteral("ScrambleTimer"));
    scrambleTimer_->setInterval(60);
    connect(scrambleTimer_, &QTimer::timeout, this, [this] { ScrambleTimerTick(); });

    // Window load.
    random_.Randomize(QTime::currentTime().second());
    instructions_->setPlainText(QString::fromLatin1(kHelpText));
    helpFrame_->hide();
    gameFrame_->show();
    versionLabel_->setText(QString::number(QUADREL_VERSION_MAJOR) + QLatin1Char('.') +
                           QString::number(QUADREL_VERSION_MINOR));
    // Has to follow all the Build methods: ShowHighScores fills the labels of the score frame and
    // ends in ShowPanel, which touches the frames of every panel.
    table_ = store_.Load();
    ShowHighScores();
    gameButton_->setFocus();
}

Main::~Main() = default;

// ---- building the form ---------------------------------------------------------

void Main::BuildBoardArea()
{
    gameFrame_ = MakeFrame(this, kBoardArea, "GameFrame");
    // Cells count from 1, so blocks_ is indexed by the cell number itself, needs kCells + 1 slots,
    // and slot 0 stays unused here.
    for (int cell = 1; cell <= kCells; ++cell) {
        auto* block = new PictureBox(gameFrame_);
        block->setObjectName(QStringLiteral("Block%1").arg(cell));
        // Column 3 of row 2 lands at x = 3 + 2 * 25 = 53 and y = 3 + 1 * 25 = 28, measured inside
        // gameFrame_.
        block->setGeometry(kBoardInset + (ColumnOf(cell) - 1) * kCell, kBoardInset + (RowOf(cell) - 1) * kCell, kCell,
                           kCell);
        block->setPicture(pictures_.Block(kEmpty));
        // The cell number is captured by value, because the loop variable is long gone when the
        // click arrives.
        connect(block, &PictureBox::clicked, this, [this, cell] { game_.BlockClick(cell); });
        connect(block, &PictureBox::doubleClicked, this, [this, cell] { game_.BlockDoubleClick(cell); });
        blocks_[static_cast<std::size_t>(cell)] = block;
    }
    const QRect board(kBoardInset, kBoardInset, kColumns * kCell, kRows * kCell);
    // The overlays cover exactly the cells. Being later children of the same frame they stack
    // above the blocks, so a visible one also takes the clicks meant for the cells beneath. They
    // start hidden.
    auto makeOver = [&](const char* name, const QPixmap& picture) {
        auto* box = new PictureBox(gameFrame_);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(board);
        box->setPicture(picture);
        box->setCursor(Qt::PointingHandCursor);
        box->hide();
        return box;
    };
    titleScreen_ = makeOver("TitleScreen", pictures_.title);
    // No click is connected to the title picture, so it gives up the pointing hand that the
    // clickable overlays have.
    titleScreen_->setCursor(Qt::ArrowCursor);
    round2_ = makeOver("Round2", pictures_.round2);
    round3_ = makeOver("Round3", pictures_.round3);
    gameOver_ = makeOver("GameOver", pictures_.gameOver);
    // Click focus keeps the picture out of the Tab order, while SetPictureVisible can still hand
    // it the keyboard.
    gameOver_->setFocusPolicy(Qt::ClickFocus);
    connect(round2_, &PictureBox::clicked, this, [this] { game_.RoundBannerClick(); });
    connect(round3_, &PictureBox::clicked, this, [this] { game_.RoundBannerClick(); });
    connect(gameOver_, &PictureBox::clicked, this, &Main::GameOverClick);
}

void Main::BuildHelpFrame()
{
    // Occupies the same rectangle as gameFrame_, so ShowPanel shows one of the two and hides the
    // other.
    helpFrame_ = MakeFrame(this, kBoardArea, "HelpFrame");
    MakeLabel(helpFrame_, QStringLiteral("How to play the game:"), QRect(8, 6, 240, 18),
              Qt::AlignLeft | Qt::AlignVCenter, "HelpTitle");
    instructions_ = new QPlainTextEdit(helpFrame_);
    instructions_->setObjectName(QStringLiteral("Instructions"));
    instructions_->setGeometry(8, 28, 240, 220);
    instructions_->setReadOnly(true);
    instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Main::BuildScoreFrame()
{
    scoreFrame_ = MakeFrame(this, kSideArea, "ScoreFrame");
    MakeLabel(scoreFrame_, QStringLiteral("High Scores"), QRect(0, 5, kSideArea.width(), 20), Qt::AlignCenter,
              "ScoreTitle");
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        // Rows are 15 pixels apart: rank 1 sits at y = 29, rank 2 at 44. As with the blocks, slot
        // 0 of the label arrays is unused.
        const int y = 29 + (rank - 1) * 15;
        const auto r = static_cast<std::size_t>(rank);
        // The name takes the row up to its score (ShowHighScores).
        sName_[r] = new FittedLabel(scoreFrame_);
        // Name and score start out with the same full-width row and would overlap; ShowHighScores
        // narrows the name once the score's width is known.
        sName_[r]->setGeometry(kScoreRowLeft, y, kScoreRowWidth, 15);
        sName_[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        sName_[r]->setObjectName(QStringLiteral("sName%1").arg(rank));
        sScore_[r] = MakeLabel(scoreFrame_, QString(), QRect(kScoreRowLeft, y, kScoreRowWidth, 15),
                               Qt::AlignRight | Qt::AlignVCenter);
        // The number in the name matters to kStyle, which gives sName1 and sScore1, the top row, a
        // colour of their own.
        sScore_[r]->setObjectName(QStringLiteral("sScore%1").arg(rank));
    }
}

void Main::BuildInfoFrame()
{
    infoFrame_ = MakeFrame(this, kSideArea, "InfoFrame");
    const int w = kSideArea.width();
    MakeLabel(infoFrame_, QStringLiteral("Quadrel"), QRect(0, 4, w, 34), Qt::AlignCenter, "TitleLabel");
    versionLabel_ = MakeLabel(infoFrame_, QString(), QRect(0, 36, w, 14), Qt::AlignCenter, "VersionLabel");

    MakeLabel(infoFrame_, QStringLiteral("Score:"), QRect(12, 58, 70, 18));
    // The value boxes end at 70 + 88 = 158, which leaves the same 12 pixels on the right as the
    // captions have on the left.
    playerScore_ = MakeLabel(infoFrame_, QStringLiteral("0"), QRect(70, 58, 88, 18), Qt::AlignRight | Qt::AlignVCenter,
                             "PlayerScore");
    addScore_ = MakeLabel(infoFrame_, QString(), QRect(70, 76, 88, 14), Qt::AlignRight | Qt::AlignVCenter, "AddScore");
    MakeLabel(infoFrame_, QStringLiteral("Cleared:"), QRect(12, 96, 70, 18));
    blockCountLabel_ = MakeLabel(infoFrame_, QStringLiteral("0%"), QRect(70, 96, 88, 18),
                                 Qt::AlignRight | Qt::AlignVCenter, "BlockCountLabel");
    MakeLabel(infoFrame_, QStringLiteral("Time Left:"), QRect(12, 116, 80, 18));
    gameTime_ = MakeLabel(infoFrame_, QStringLiteral("1:00"), QRect(70, 116, 88, 18), Qt::AlignRight | Qt::AlignVCenter,
                          "GameTime");
    bonusLabel_ = MakeLabel(infoFrame_, QString(), QRect(4, 142, w - 8, 36), Qt::AlignCenter, "BonusLabel");
    bonusLabel_->setWordWrap(true);
}

void Main::BuildNewHighScoreFrame()
{
    newHighScoreFrame_ = MakeFrame(this, kSideArea, "NewHighScoreFrame");
    const int w = kSideArea.width();
    MakeLabel(newHighScoreFrame_, QStringLiteral("New High Score!"), QRect(0, 8, w, 20), Qt::AlignCenter,
              "NewHighScoreTitle");
    highScore_ = MakeLabel(newHighScoreFrame_, QString(), QRect(0, 30, w, 26), Qt::AlignCenter, "HighScore");
    rankLabel_ = MakeLabel(newHighScoreFrame_, QString(), QRect(0, 56, w, 16), Qt::AlignCenter, "RankLabel");
    MakeLabel(newHighScoreFrame_, QStringLiteral("Enter your name:"), QRect(12, 84, w - 24, 16));
    newHighScoreName_ = new QLineEdit(newHighScoreFrame_);
    newHighScoreName_->setObjectName(QStringLiteral("NewHighScoreName"));
    newHighScoreName_->setGeometry(12, 102, w - 24, 24);
    // The box itself limits the name, whether typed or set, and OKButtonClick passes it on at that
    // length.
    newHighScoreName_->setMaxLength(HighScoreTable::kNameLength);
    // Lets eventFilter see the keys of the name box before the box does, which is how Escape comes
    // to cancel the entry.
    newHighScoreName_->installEventFilter(this);
    okButton_ = MakeButton(newHighScoreFrame_, QStringLiteral("O&K"), QRect(12, 140, 69, 28), "OKButton");
    // Qt passes Enter to a default button just inside a QDialog, and this form is a plain QWidget,
    // so the returnPressed connection below is what carries Enter here.
    okButton_->setDefault(true);
    cancelButton_ =
        MakeButton(newHighScoreFrame_, QStringLiteral("Ca&ncel"), QRect(w - 81, 140, 69, 28), "CancelButton");
    connect(okButton_, &QPushButton::clicked, this, &Main::OKButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &Main::CancelButtonClick);
    // Enter in the name box reaches the default button.
    connect(newHighScoreName_, &QLineEdit::returnPressed, okButton_, &QPushButton::click);
    newHighScoreFrame_->hide();
}

void Main::BuildControlFrame()
{
    controlFrame_ = MakeFrame(this, kControlArea, "ControlFrame");
    // Two columns and two rows: 6 + 77 + 4 + 77 + 6 fills the width of 170, and 6 + 26 + 4 + 26 +
    // 6 the height of 68.
    mixButton_ = MakeButton(controlFrame_, QStringLiteral("&Mix-Up"), QRect(6, 6, 77, 26), "MixButton");
    helpButton_ = MakeButton(controlFrame_, QStringLiteral("&Help"), QRect(87, 6, 77, 26), "HelpButton");
    gameButton_ = MakeButton(controlFrame_, QStringLiteral("&New Game"), QRect(6, 36, 77, 26), "GameButton");
    exitButton_ = MakeButton(controlFrame_, QStringLiteral("E&xit"), QRect(87, 36, 77, 26), "ExitButton");
    // Off until game_ switches it on through EnableButton, as there are no blocks to mix before a
    // game.
    mixButton_->setEnabled(false);
    connect(mixButton_, &QPushButton::clicked, this, [this] { game_.MixButtonClick(); });
    connect(helpButton_, &QPushButton::clicked, this, &Main::HelpButtonClick);
    connect(gameButton_, &QPushButton::clicked, this, [this] { game_.GameButtonClick(); });
    // The program ends at once; nothing is saved.
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
}

void Main::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, kBackgroundTop);
    background.setColorAt(1, kBackgroundBottom);
    painter.fillRect(rect(), background);
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    // The test on watched comes first, so other objects and other keys go on to the base class
    // untouched.
    if (watched == newHighScoreName_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Going through the button gives Escape the same path as a click on Cancel. Returning true
        // then ends the key's journey, so the line edit does not see it.
        cancelButton_->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- buttons and pictures ----------------------------------------------------------

void Main::HelpButtonClick()
{
    // The one button opens the help and closes it again; closing leads to the high scores.
    ShowPanel(helpFrame_->isVisible() ? Panel::Scores : Panel::Help);
}

// Leaves the game-over picture by one of two ways. Rank 0 means the score has no place in the
// table, and the game stops at once. With any other rank the name entry opens, and StopGame waits
// for OK or Cancel, because OKButtonClick reads the score from game_ once more.
void Main::GameOverClick()
{
    // Game over had left these off. The path without a high score needs them on; the name entry
    // below switches them off again, so that no new game can start while a rank is pending.
    helpButton_->setEnabled(true);
    gameButton_->setEnabled(true);
    game_.DismissGameOver();
    game_.ClearBoard();
    highScoreRank_ = table_.Rank(game_.Score());
    if (highScoreRank_ == 0) {
        game_.StopGame();
        // Game over left the keyboard on Exit, the one button still enabled.
        gameButton_->setFocus();
        return;
    }
    highScore_->setText(FormatNumber(game_.Score()));
    rankLabel_->setText(QString::fromStdString(HighScoreTable::RankText(highScoreRank_)));
    newHighScoreFrame_->show();
    gameButton_->setEnabled(false);
    helpButton_->setEnabled(false);
    mixButton_->setEnabled(false);
    update();
    // Both share their rectangle with the name entry and would otherwise overlap it. ShowPanel
    // brings the right one back when the entry is over.
    scoreFrame_->hide();
    infoFrame_->hide();
    newHighScoreName_->clear();
    newHighScoreName_->setFocus();
}

void Main::OKButtonClick()
{
    // No rank is pending, so there is nothing to enter; this also makes a repeated OK harmless to
    // the table.
    if (highScoreRank_ == 0)
        return;
    if (newHighScoreName_->text().isEmpty())
        newHighScoreName_->setText(QStringLiteral("Somebody"));
    // Must come before highScoreRank_ is cleared and before StopGame, since it uses both the rank
    // and the finished game's score.
    table_.Insert(highScoreRank_, newHighScoreName_->text().toStdString(), game_.Score());
    highScoreRank_ = 0;
    QString where;
    // The result is kept and reported at the end. The table in memory already holds the new entry,
    // so it is shown even if the file could not be written.
    const bool saved = store_.Save(table_, &where);
    ShowHighScores();
    newHighScoreName_->clear();
    gameButton_->setEnabled(true);
    helpButton_->setEnabled(true);
    game_.StopGame();
    ShowPanel(Panel::Scores);
    gameButton_->setFocus();
    // Comes last because the message box waits for the player: by then the panel, buttons and
    // focus behind it are in their final state.
    if (!saved) {
        ShowMessage(QMessageBox::Warning, QStringLiteral("Your high score could not be saved."),
                    where + QStringLiteral("\n\nThe high scores on the disk are as they were. Yours stays in the table "
                                           "until Quadrel is closed and is saved with the next high score."));
    }
}

void Main::CancelButtonClick()
{
    // Drops the pending rank without touching table_ or the store, so the score is not entered
    // anywhere.
    highScoreRank_ = 0;
    ShowHighScores();
    newHighScoreName_->clear();
    helpButton_->setEnabled(true);
    gameButton_->setEnabled(true);
    game_.StopGame();
    ShowPanel(Panel::Scores);
    // Not left in the hidden name box.
    gameButton_->setFocus();
}

void Main::ShowHighScores()
{
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        const auto r = static_cast<std::size_t>(rank);
        sName_[r]->setText(QString::fromStdString(table_.At(rank).name));
        sScore_[r]->setText(FormatNumber(table_.At(rank).score));
        // Style-sheet fonts reach a widget when it is polished, which normally happens when it is
        // first shown. The constructor calls this earlier, and without polishing the width would
        // be measured in the wrong font.
        sScore_[r]->ensurePolished();
        const int scoreWidth = sScore_[r]->fontMetrics().horizontalAdvance(sScore_[r]->text());
        QRect nameArea = sName_[r]->geometry();
        // A score 60 pixels wide leaves 150 - 60 - 6 = 84 for the name, and FittedLabel shrinks a
        // longer name into that. The lower bound of 0 keeps a very wide score from giving a
        // negative width.
        nameArea.setWidth(std::max(0, kScoreRowWidth - scoreWidth - kNameScoreGap));
        sName_[r]->setGeometry(nameArea);
    }
    // Filling the table also brings it into view, so callers end up on the high scores whatever
    // panel was open.
    ShowPanel(Panel::Scores);
}

// ---- GameView ----------------------------------------------------------------------

void Main::ShowBlock(int cell, int code)
{
    // A cell number outside 1 to kCells is ignored, which keeps the index within blocks_.
    if (cell >= 1 && cell <= kCells)
        blocks_[static_cast<std::size_t>(cell)]->setPicture(pictures_.Block(code));
}

void Main::ShowScore(std::int32_t score)
{
    // Written as plain digits, unlike the high scores that go through FormatNumber: 12500 here is
    // 12,500 there in English.
    playerScore_->setText(QString::number(score));
}

// Like ShowCleared, ShowTime and ShowBonusText, this takes a finished text in UTF-8 and shows it
// unchanged; the wording is up to game_.
void Main::ShowPreview(const std::string& text)
{
    addScore_->setText(QString::fromStdString(text));
}

void Main::ShowCleared(const std::string& text)
{
    blockCountLabel_->setText(QString::fromStdString(text));
}

void Main::ShowTime(const std::string& text)
{
    gameTime_->setText(QString::fromStdString(text));
}

void Main::ShowBonusText(const std::string& text)
{
    bonusLabel_->setText(QString::fromStdString(text));
}

void Main::SetBonusColour(BonusColour colour)
{
    // In the line's own background colour the text vanishes.
    const char* style = colour == BonusColour::Yellow  ? "color: #ffd63a;"
                        : colour == BonusColour::White ? "color: #ffffff;"
                                                       : "color: transparent;";
    // A widget's own style sheet wins over the form's, so this changes the colour while the font
    // size from the #BonusLabel rule stays.
    bonusLabel_->setStyleSheet(QLatin1String(style));
}

void Main::SetCaption(const std::string& text)
{
    // ShowPanel sets the title itself for Scores and Help, so a caption meant to last has to be
    // set after such a call.
    setWindowTitle(QString::fromStdString(text));
}

void Main::EnableButton(Button button, bool enabled)
{
    // Exit has no case here, so game_ cannot switch it off through this method.
    switch (button) {
    case Button::MixUp: mixButton_->setEnabled(enabled); break;
    case Button::Help: helpButton_->setEnabled(enabled); break;
    case Button::Game: gameButton_->setEnabled(enabled); break;
    }
}

void Main::SetGameButtonCaption(const std::string& text)
{
    gameButton_->setText(QString::fromStdString(text));
}

void Main::SetPictureVisible(Picture picture, bool visible)
{
    // Whatever is not one of the two banners falls through to the game-over picture, so a new
    // Picture value needs its own branch here.
    PictureBox* box = picture == Picture::Round2Banner       ? round2_
                      : picture == Picture::BonusRoundBanner ? round3_
                                                             : gameOver_;
    box->setVisible(visible);
    // Another overlay, such as the title screen, may have been raised since, and showing a widget
    // does not change its place in the stack.
    if (visible)
        box->raise();
    // Game over disables New Game, which would hand the keyboard to Exit: a
    // stray space would then end the program before the score is entered.
    if (visible && box == gameOver_)
        gameOver_->setFocus();
}

// Each case sets all six parts, shown or hidden, so the result does not depend on the panel before
// it. The banners and the game-over picture are not among them; SetPictureVisible handles those.
void Main::ShowPanel(Panel panel)
{
    switch (panel) {
    case Panel::Game:
        gameFrame_->show();
        titleScreen_->hide();
        scoreFrame_->hide();
        infoFrame_->show();
        helpFrame_->hide();
        newHighScoreFrame_->hide();
        break;
    case Panel::Scores:
        gameFrame_->show();
        titleScreen_->show();
        // The title shares its place with the blocks and the banners and has to lie on top to
        // cover them.
        titleScreen_->raise();
        scoreFrame_->show();
        infoFrame_->hide();
        helpFrame_->hide();
        newHighScoreFrame_->hide();
        setWindowTitle(QStringLiteral("Quadrel"));
        break;
    case Panel::Help:
        gameFrame_->hide();
        // The title is a child of the hidden gameFrame_ and cannot be seen yet; this only marks it
        // to appear together with the frame.
        titleScreen_->show();
        scoreFrame_->show();
        infoFrame_->hide();
        helpFrame_->show();
        newHighScoreFrame_->hide();
        setWindowTitle(QStringLiteral("Quadrel - How to Play"));
        break;
    }
}

void Main::MessageBox(const std::string& text)
{
    ShowMessage(QMessageBox::NoIcon, QString::fromStdString(text));
}

// Returns when the player closes the box. Its event loop keeps delivering timer ticks meanwhile,
// so timers that should rest have to be stopped before the call.
void Main::ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& details)
{
    QMessageBox box(icon, QStringLiteral("Quadrel"), text, QMessageBox::Ok, this);
    // A message without a standard icon carries the program's own picture instead.
    if (icon == QMessageBox::NoIcon)
        box.setIconPixmap(pictures_.icon);
    // With details the main text is at least 340 pixels wide, so a long explanation does not
    // become a narrow column; a short message alone makes do with 140.
    box.setInformativeText(details);
    // The form's light text on the form's own dark colours, whatever the
    // desktop's theme gives a dialog.
    box.setStyleSheet(
        QStringLiteral("QMessageBox { background-color: #141b34; }"
                       "QLabel#qt_msgbox_label { min-width: %1px; font-size: 11pt; color: #e4e9f5; }"
                       "QLabel#qt_msgbox_informativelabel { min-width: 300px; font-weight: normal; color: #e4e9f5; }")
            .arg(details.isEmpty() ? 140 : 340));
    box.exec();
}

void Main::Repaint()
{
    // Asks for a repaint from the event loop rather than painting now, so several calls in a row
    // can merge into one.
    gameFrame_->update();
}

// ---- Timers ------------------------------------------------------------------------

QTimer* Main::TimerFor(TimerId id) const
{
    switch (id) {
    case TimerId::Game: return gameTimer_;
    case TimerId::Bonus: return bonusTimer_;
    case TimerId::Scramble: return scrambleTimer_;
    }
    // Reached by a value outside the enumeration; StartTimer and StopTimer use the pointer at
    // once, so it must not be null.
    return gameTimer_;
}

void Main::StartTimer(TimerId id)
{
    // Starting a timer that already runs begins its interval afresh, so the next tick is a full
    // interval away.
    TimerFor(id)->start();
}

void Main::StopTimer(TimerId id)
{
    // Stopping an idle timer does nothing, so callers need not ask first whether it runs.
    TimerFor(id)->stop();
}
