// The window driven as a player drives it: mouse clicks and keys through QTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>

#include <gtest/gtest.h>

#include "FittedLabel.h"
#include "FormatNumber.h"
#include "Main.h"
#include "PictureBox.h"
#include "RecordFile.h"
#include "ScoreStore.h"

using namespace quadrel;

namespace {

// The directory is fixed when the tests are built, through a macro, so they do not depend on the
// directory they are started from.
QString ContentDir()
{
    return QStringLiteral(QUADREL_CONTENT_DIR);
}

// Opens the settings the window's high scores are kept in, for looking at them from outside. They
// outlive a window, which is why SetUp clears them before each test.
QSettings Store()
{
    return QSettings(QStringLiteral("Quadrel"), QStringLiteral("Quadrel"));
}

// Board rows from the top; '.' empty, R Y G B blocks. Rows not given are empty
// and sit above the ones given.
std::array<int, kCells + 1> Board(const std::vector<std::string>& bottomRows)
{
    // Cells count from 1, so slot 0 stays unused and the array has one element more than the board
    // has cells.
    std::array<int, kCells + 1> codes{};
    // Two rows given on a board of ten start at row 10 - 2 + 1 = 9 and fill rows 9 and 10.
    const int firstRow = kRows - static_cast<int>(bottomRows.size()) + 1;
    for (std::size_t r = 0; r < bottomRows.size(); ++r) {
        for (int column = 1; column <= kColumns; ++column) {
            // The position in the string is the colour code: '.' is 0 for empty, R is 1, Y 2, G 3
            // and B 4. Each row must therefore have a letter or a dot for each column.
            const auto at = std::string(".RYGB").find(bottomRows[r][static_cast<std::size_t>(column - 1)]);
            codes[CellIndex(firstRow + static_cast<int>(r), column)] = static_cast<int>(at);
        }
    }
    return codes;
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b)
{
    // Each channel is turned from its stored value into linear light before the weighting; without
    // that step the ratio would be wrong for mid-tones such as the greys of a dark theme.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black and white (1 + 0.05) / 0.05 = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a label's text as the player sees it: its most frequent
// colour is the background, the colour farthest from that in luminance is
// the text.
double TextContrast(QWidget* window, QLabel* label)
{
    // Grabs the whole window instead of the label alone, so that the background painted by the
    // label's parents is in the picture. The label's rectangle is then used directly as pixel
    // positions, which needs one image pixel per widget unit.
    const QImage image = window->grab().toImage();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The start value need not occur in the picture: value() gives 0 for an absent colour, so the
    // first colour visited replaces it.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    // 1.0 is the lowest ratio there is, so a label painted in a single colour, with no text to be
    // seen, reports 1.0 and fails a readability check.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor(background), QColor(it.key())));
    return best;
}

// What a message box showed, and how readable its texts were.
struct ShownMessage {
    QString text;
    QString details;
    // Stays 0 when the label is not found or, for the details, not visible. A measured ratio is at
    // least 1, so 0 cannot be mistaken for one, and it fails the same lower bound.
    double textContrast = 0;
    double detailsContrast = 0;
};

// Answers every message box that opens while it lives, noting what it showed.
class MessageCatcher {
public:
    // A message box runs an event loop of its own, and the click that opened it does not return
    // until the box is closed. The test cannot answer it afterwards, so a timer firing inside that
    // loop has to do it. The catcher must therefore exist before the click.
    MessageCatcher()
    {
        // The lambda holds a bare this pointer. That works because the timer is a member: it dies
        // with the catcher, and the connection with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer also fires while no box is open, or while some other kind of modal window
            // is; then there is nothing to note yet.
            if (!box)
                return;
            // Texts and contrasts are taken while the box is still on the screen; accept() comes
            // last because it closes the box.
            ShownMessage shown{box->text(), box->informativeText()};
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown.textContrast = TextContrast(box, label);
            auto* details = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            // The details label can exist without being shown, and measuring a hidden one would
            // say nothing about what the player reads.
            if (details && details->isVisible())
                shown.detailsContrast = TextContrast(box, details);
            messages.push_back(shown);
            box->accept();
        });
        timer_.start(10);
    }
    std::vector<ShownMessage> messages;

private:
    // Declared after messages and so destroyed before it: no tick can reach a list that is already
    // gone.
    QTimer timer_;
};

TEST(FormatNumber, GroupsDigitsByTheLocale)
{
    // The last case matters most: Qt's C locale leaves out group separators by default, and
    // FormatNumber is still expected to give 10,000 there.
    const struct {
        QLocale locale;
        std::int64_t value;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 10000, "10,000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 160100, "160,100"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 999, "999"},
        {QLocale(QLocale::German, QLocale::Germany), 1234567, "1.234.567"},
        {QLocale::c(), 10000, "10,000"},
    };
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process, so it is put back at the end, or later tests would format numbers the German way or
    // the C way.
    const QLocale saved;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(saved);
}

// Gives each test a window of its own over emptied settings. Tests reach controls by object name,
// act through mouse and key events, and mostly call the timer handlers directly instead of waiting
// for real time to pass.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the window is built, because the window reads the stored table while
        // it is constructed.
        Store().clear();
        window = std::make_unique<Main>(ContentDir(), &random);
        window->show();
        window->activateWindow();
        // Key and focus checks depend on an active window. If it does not become active, the
        // assertion fails here and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks a control up by object name and type. A wrong name is reported as a failure, but the
    // null pointer is still returned, so callers that use the result at once need the name to
    // exist.
    template <typename T = QWidget>
    T* Child(const QString& name) const
    {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QString Text(const QString& name) const { return Child<QLabel>(name)->text(); }
    // Qt counts a widget as visible only when its parents are shown too, so this is also false for
    // a control on a hidden frame.
    bool Visible(const QString& name) const { return Child(name)->isVisible(); }
    PictureBox* Block(int cell) const { return Child<PictureBox>(QStringLiteral("Block%1").arg(cell)); }
    void Click(const QString& name) const { QTest::mouseClick(Child(name), Qt::LeftButton); }

    // The button starts a game only while it reads New Game; during a game the same click would
    // end it. The game deals its own board first, which the given rows then replace.
    void NewGameWith(const std::vector<std::string>& rows)
    {
        Click(QStringLiteral("GameButton"));
        window->game().LoadBoard(Board(rows));
    }

    // Runs the countdown out; the "Time's up!" box is answered as it appears.
    QStringList RunOutTheClock()
    {
        QStringList messages;
        QTimer answer;
        // The last tick opens the box and does not return until the box is closed, so the answer
        // has to come from a timer running inside the box's own event loop.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                messages << modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                modal->close();
            }
        });
        answer.start(10);
        // Stops as soon as the game-over picture shows. The limit of one full round keeps a game
        // that fails to end from looping forever, and it is enough from any time on the clock.
        for (int tick = 0; tick < Game::kRoundSeconds && !Visible(QStringLiteral("GameOver")); ++tick)
            window->GameTimerTick();
        return messages;
    }

    // Plays to game over with the given score and clicks the game-over picture.
    void FinishWithScore(std::int32_t score)
    {
        // Starts from the high-score panel, where the button begins a new game. The score is added
        // directly, so the final value is exact and decides the rank.
        Click(QStringLiteral("GameButton"));
        window->game().AddToScore(score);
        // Comparing the whole list also proves that the box appeared once and that no other
        // message came with it.
        EXPECT_EQ(RunOutTheClock(), QStringList{QStringLiteral("Time's up!")});
        ASSERT_TRUE(Visible(QStringLiteral("GameOver")));
        Click(QStringLiteral("GameOver"));
    }

    // The window keeps a pointer to this generator. Declared first, it is destroyed last and
    // outlives the window; the fixed seed makes the deals repeatable.
    RuntimeRandom random{3};
    std::unique_ptr<Main> window;
};

TEST_F(MainTest, StartsOnTheHighScorePanel)
{
    EXPECT_EQ(window->windowTitle(), "Quadrel");
    EXPECT_EQ(window->size(), QSize(438, 260));
    EXPECT_TRUE(Visible("TitleScreen"));
    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_FALSE(Visible("InfoFrame"));
    EXPECT_FALSE(Visible("HelpFrame"));
    EXPECT_FALSE(Visible("NewHighScoreFrame"));
    EXPECT_EQ(Text("sName1"), QString::fromStdString(HighScoreTable::FixedName(HighScoreTable::DefaultName(1))));
    EXPECT_EQ(Text("sScore1"), "10,000");
    EXPECT_EQ(Text("sScore10"), "1,000");
    EXPECT_EQ(Text("VersionLabel"), "1.0");
    // A mix-up makes sense only during a game, while help is offered only outside one; the two
    // buttons swap when a game starts.
    EXPECT_FALSE(Child("MixButton")->isEnabled());
    EXPECT_TRUE(Child("HelpButton")->isEnabled());
    EXPECT_TRUE(Child("ExitButton")->isEnabled());
    EXPECT_EQ(Child<QPushButton>("GameButton")->text(), "&New Game");
}

TEST_F(MainTest, SelectAndRemoveGroupsWithTheMouse)
{
    NewGameWith({"..........", "RRYYGGBBRY"});
    EXPECT_EQ(window->windowTitle(), "Quadrel - Round 1");
    EXPECT_TRUE(Visible("InfoFrame"));
    EXPECT_FALSE(Visible("TitleScreen"));
    EXPECT_FALSE(Child("HelpButton")->isEnabled());
    EXPECT_TRUE(Child("MixButton")->isEnabled());
    EXPECT_EQ(Child<QPushButton>("GameButton")->text(), "&End Game");
    EXPECT_EQ(Text("GameTime"), "1:00");

    const int red = CellIndex(10, 1);
    // Kept from before the click, to show afterwards that selecting changes the block's picture.
    const QImage plain = Block(red)->picture().toImage();
    QTest::mouseClick(Block(red), Qt::LeftButton);
    EXPECT_EQ(Text("AddScore"), " +202");
    EXPECT_NE(Block(red)->picture().toImage(), plain); // shown selected
    // The neighbour belongs to the selected group, so this click removes both reds.
    QTest::mouseClick(Block(red + 1), Qt::LeftButton);
    EXPECT_EQ(Text("PlayerScore"), "202");
    EXPECT_EQ(Text("AddScore"), "");
    EXPECT_EQ(Text("BlockCountLabel"), "92%");                                 // ten blocks were loaded, eight are left
    // Cell 1, the top left corner, was loaded empty and serves as the pattern for an empty cell.
    EXPECT_EQ(Block(red)->picture().toImage(), Block(1)->picture().toImage()); // empty now

    // A double-click selects and removes in one go. It arrives as press,
    // release, double-click, release.
    QTest::mouseClick(Block(CellIndex(10, 3)), Qt::LeftButton);
    // The earlier click has already selected the yellow pair, so the double-click removes it: 202
    // + 202 = 404 points, and 8 - 2 = 6 blocks left.
    QTest::mouseDClick(Block(CellIndex(10, 3)), Qt::LeftButton);
    QTest::mouseRelease(Block(CellIndex(10, 3)), Qt::LeftButton);
    EXPECT_EQ(Text("PlayerScore"), "404");
    EXPECT_EQ(window->game().BlocksLeft(), 6);
}

// Two quick clicks on different pictures are two clicks, though the system
// may report the second as a double-click on the picture under the mouse.
TEST_F(MainTest, DoubleClickStartedElsewhereIsAClick)
{
    NewGameWith({"..........", "RRYYGGBBRY"});
    const int red = CellIndex(10, 1), yellow = CellIndex(10, 3);
    QTest::mouseClick(Block(red), Qt::LeftButton);
    ASSERT_TRUE(window->game().IsSelected(red));
    // Yellow gets a double-click event without a click of its own before it. It must count as a
    // first click: the selection moves from red to yellow and all ten blocks stay.
    QTest::mouseDClick(Block(yellow), Qt::LeftButton);
    QTest::mouseRelease(Block(yellow), Qt::LeftButton);
    EXPECT_TRUE(window->game().IsSelected(yellow));
    EXPECT_FALSE(window->game().IsSelected(red));
    EXPECT_EQ(window->game().BlocksLeft(), 10);

    // The first click takes the round banner away; the second lands on the
    // new board.
    Click("MixButton");
    // Four single colours cannot pair, so one scramble tick ends the round and brings up the
    // banner for the second half of the test.
    window->game().LoadBoard(Board({"......RYGB"}));
    window->ScrambleTimerTick();
    ASSERT_TRUE(Visible("Round2"));
    Click("Round2");
    window->game().LoadBoard(Board({"........GG"}));
    // The click that took the banner away was not on this block, so the double-click may only
    // select the pair. Treated as a real double-click it could not leave two blocks selected.
    QTest::mouseDClick(Block(CellIndex(10, 10)), Qt::LeftButton);
    QTest::mouseRelease(Block(CellIndex(10, 10)), Qt::LeftButton);
    EXPECT_EQ(window->game().SelectedCount(), 2);
    EXPECT_EQ(Text("AddScore"), " +202");
}

TEST_F(MainTest, RoundBannerStartsTheNextRound)
{
    NewGameWith({"......RYGB"});
    Click("MixButton");
    // Calls the timer's handler directly, so the test does not have to wait for the real interval.
    window->ScrambleTimerTick(); // four lone colours: the round ends
    EXPECT_TRUE(Visible("Round2"));
    EXPECT_FALSE(Child("MixButton")->isEnabled());
    // The clock must not run while the player looks at the banner; the click on it starts the
    // clock again from 1:00.
    EXPECT_FALSE(Child<QTimer>("GameTimer")->isActive());

    Click("Round2");
    EXPECT_FALSE(Visible("Round2"));
    EXPECT_EQ(window->windowTitle(), "Quadrel - Round 2");
    EXPECT_EQ(Text("GameTime"), "1:00");
    EXPECT_EQ(Text("BlockCountLabel"), "0%");
    EXPECT_TRUE(Child("MixButton")->isEnabled());
    EXPECT_TRUE(Child<QTimer>("GameTimer")->isActive());
}

// A whole game: two all-clear rounds, the bonus round with a mix-up, time out,
// game over and the name entry, every player action a mouse click or a key.
TEST_F(MainTest, WholeGameWithTheBonusRound)
{
    const int left = CellIndex(10, 9), right = CellIndex(10, 10);
    // Plays the end of a round from a board with a single pair. The click on the left block
    // selects both and the one on the right removes them; then all the blinks are ticked through,
    // since the last one stops the timer and ends the round.
    auto clearTheLastPair = [&] {
        window->game().LoadBoard(Board({"........GG"}));
        QTest::mouseClick(Block(left), Qt::LeftButton);
        QTest::mouseClick(Block(right), Qt::LeftButton);
        EXPECT_EQ(Text("BonusLabel"), "All Clear bonus: 25,000!");
        EXPECT_FALSE(Child<QTimer>("GameTimer")->isActive());
        EXPECT_TRUE(Child<QTimer>("BonusTimer")->isActive());
        for (int tick = 0; tick < Game::kBonusBlinks; ++tick)
            window->BonusTimerTick();
        EXPECT_FALSE(Child<QTimer>("BonusTimer")->isActive());
    };

    Click("GameButton");
    EXPECT_EQ(window->windowTitle(), "Quadrel - Round 1");
    clearTheLastPair();
    // 202 for the pair and 25,000 for the empty board. During a game the score is shown without
    // separators, unlike in the high-score table.
    EXPECT_EQ(Text("PlayerScore"), "25202");
    ASSERT_TRUE(Visible("Round2"));
    Click("Round2");
    EXPECT_EQ(window->windowTitle(), "Quadrel - Round 2");

    // The score is 25202 here and the second all-clear adds as much again. Adding 100000 - 50404 =
    // 49596 first makes the round end on exactly 100000, the lowest score that earns the bonus
    // round.
    window->game().AddToScore(100000 - 2 * 25202); // a strong second round
    clearTheLastPair();
    ASSERT_TRUE(Visible("Round3"));
    EXPECT_FALSE(Visible("Round2"));
    Click("Round3");
    EXPECT_EQ(window->windowTitle(), "Quadrel - Round 3");
    EXPECT_EQ(Text("GameTime"), "1:00");

    // A removal leaves R Y R Y: the board is mixed up on its own.
    window->game().LoadBoard(Board({"....RYGGRY"}));
    QTest::mouseClick(Block(CellIndex(10, 7)), Qt::LeftButton);
    QTest::mouseClick(Block(CellIndex(10, 7)), Qt::LeftButton);
    EXPECT_TRUE(Child<QTimer>("ScrambleTimer")->isActive());
    // The handler stops the timer once the mix-up is done, which ends the loop without the test
    // knowing the number of steps.
    while (Child<QTimer>("ScrambleTimer")->isActive())
        window->ScrambleTimerTick();
    EXPECT_FALSE(window->game().CheckBoard());
    EXPECT_FALSE(Child("MixButton")->isEnabled());

    EXPECT_EQ(RunOutTheClock(), QStringList{"Time's up!"});
    ASSERT_TRUE(Visible("GameOver"));
    Click("GameOver");
    // The pair removed in round three was worth 202 more, so the game ends on 100,202.
    EXPECT_EQ(Text("HighScore"), "100,202");
    EXPECT_EQ(Text("RankLabel"), "You ranked 1st!");
    QTest::keyClicks(Child("NewHighScoreName"), "Champion");
    Click("OKButton");
    // The name is stored padded to twelve characters, and the score as plain digits without the
    // separators shown on the panel.
    EXPECT_EQ(Store().value("Settings/Name1").toString(), "Champion    ");
    EXPECT_EQ(Store().value("Settings/Score1").toString(), "100202");
    EXPECT_EQ(Text("sScore1"), "100,202");
    EXPECT_TRUE(Visible("TitleScreen"));
}

TEST_F(MainTest, GameOverThenNameEntryWithEnter)
{
    const QString oldSecond = Text("sName2");
    // 9500 lies between the default 10000 and 9000, so it takes place 2 and pushes the old second
    // entry down to 3.
    FinishWithScore(9500);
    EXPECT_TRUE(Visible("NewHighScoreFrame"));
    EXPECT_FALSE(Visible("ScoreFrame"));
    EXPECT_FALSE(Visible("InfoFrame"));
    EXPECT_FALSE(Visible("GameOver"));
    EXPECT_EQ(Text("HighScore"), "9,500");
    EXPECT_EQ(Text("RankLabel"), "You ranked 2nd!");
    EXPECT_FALSE(Child("GameButton")->isEnabled());
    EXPECT_FALSE(Child("HelpButton")->isEnabled());
    EXPECT_FALSE(Child("MixButton")->isEnabled());
    auto* name = Child<QLineEdit>("NewHighScoreName");
    // The player can type at once, without clicking into the box first.
    EXPECT_EQ(window->focusWidget(), name);
    // The first and last cells look the same only because both are empty; the board must not keep
    // its blocks behind the name entry.
    EXPECT_EQ(Block(1)->picture().toImage(), Block(kCells)->picture().toImage()); // board emptied

    QTest::keyClicks(name, "Zoe");
    QTest::keyClick(name, Qt::Key_Return);
    QSettings store = Store();
    EXPECT_EQ(store.value("Settings/Name2").toString(), "Zoe         ");
    EXPECT_EQ(store.value("Settings/Score2").toString(), "9500");
    EXPECT_EQ(store.value("Settings/Name3").toString(), oldSecond);
    EXPECT_EQ(store.value("Settings/Score3").toString(), "9000");
    // The 2000 moved down from place 9, and the old last entry of 1000 dropped out.
    EXPECT_EQ(store.value("Settings/Score10").toString(), "2000");
    EXPECT_EQ(store.value("Settings/Score1").toString(), "10000");

    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_FALSE(Visible("NewHighScoreFrame"));
    EXPECT_EQ(Text("sName2"), "Zoe         ");
    EXPECT_EQ(Text("sScore2"), "9,500");
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(Child<QPushButton>("GameButton")->text(), "&New Game");
    EXPECT_EQ(window->focusWidget(), Child("GameButton"));
    EXPECT_TRUE(Child("HelpButton")->isEnabled());
    EXPECT_EQ(Text("PlayerScore"), "0");

    // The table survives a restart.
    window.reset();
    // The old window was destroyed first, so the names and scores seen here can come only from the
    // stored settings.
    window = std::make_unique<Main>(ContentDir(), &random);
    EXPECT_EQ(Text("sName2"), "Zoe         ");
    EXPECT_EQ(Text("sScore3"), "9,000");
}

// New Game is disabled at game over; the keyboard must not fall to Exit, where
// a space typed ahead of the name entry would end the program and lose the
// score.
TEST_F(MainTest, GameOverKeepsTheKeyboardOffExit)
{
    Click(QStringLiteral("GameButton"));
    window->game().AddToScore(5000);
    RunOutTheClock();
    ASSERT_TRUE(Visible(QStringLiteral("GameOver")));
    EXPECT_NE(window->focusWidget(), Child("ExitButton"));
    // A space presses the button that has the focus. When no control has it, the key goes to the
    // window itself; either way the window must stay open.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Space);
    EXPECT_TRUE(window->isVisible());
    Click(QStringLiteral("GameOver"));
    EXPECT_TRUE(Visible("NewHighScoreFrame"));
}

TEST_F(MainTest, EscapeInTheNameBoxCancels)
{
    FinishWithScore(20000);
    EXPECT_EQ(Text("RankLabel"), "You ranked 1st!");
    auto* name = Child<QLineEdit>("NewHighScoreName");
    QTest::keyClicks(name, "Nobody");
    QTest::keyClick(name, Qt::Key_Escape);
    // SetUp emptied the settings, so having no keys at all proves that cancelling wrote nothing,
    // not even the unchanged table.
    EXPECT_TRUE(Store().allKeys().isEmpty());
    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_FALSE(Visible("NewHighScoreFrame"));
    EXPECT_EQ(Text("sScore1"), "10,000");
    EXPECT_TRUE(Child("GameButton")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Quadrel");
    // The keyboard is back on New Game, not on a hidden or stray control.
    EXPECT_EQ(window->focusWidget(), Child("GameButton")) << window->focusWidget()->objectName().toStdString();
}

TEST_F(MainTest, EmptyNameIsStoredAsSomebodyAndNamesStopAtTwelve)
{
    // One point more than the last default entry of 1000, the lowest score that still earns a
    // place.
    FinishWithScore(1001);
    EXPECT_EQ(Text("RankLabel"), "You ranked 10th!");
    auto* name = Child<QLineEdit>("NewHighScoreName");
    // The box itself stops at twelve characters: the thirteenth key is sent but leaves the text as
    // it is.
    QTest::keyClicks(name, "Thirteen char");
    EXPECT_EQ(name->text(), "Thirteen cha");
    name->clear();
    Click("OKButton");
    EXPECT_EQ(Store().value("Settings/Name10").toString(), "Somebody    ");
    EXPECT_EQ(Store().value("Settings/Score10").toString(), "1001");
    EXPECT_EQ(Store().value("Settings/Score9").toString(), "2000");
}

TEST_F(MainTest, ScoreOutsideTheTableGoesStraightBack)
{
    // A tie with the last entry earns no place, so the click on the game-over picture skips the
    // name entry and nothing is saved.
    FinishWithScore(1000);
    EXPECT_FALSE(Visible("NewHighScoreFrame"));
    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_TRUE(Visible("TitleScreen"));
    EXPECT_TRUE(Child("GameButton")->isEnabled());
    EXPECT_EQ(window->focusWidget(), Child("GameButton")) << window->focusWidget()->objectName().toStdString();
    EXPECT_TRUE(Store().allKeys().isEmpty());
}

TEST_F(MainTest, StoredValuesAreReadAsTheyCome)
{
    {
        // The inner block ends the life of this object, which writes its pending values before the
        // next window reads them.
        QSettings store = Store();
        store.setValue("Settings/Name1", "A much longer name than twelve");
        store.setValue("Settings/Score1", "lots");
        store.setValue("Settings/Name4", QString::fromUtf8("Zoë"));
        store.setValue("Settings/Score4", "123456");
    }
    window = std::make_unique<Main>(ContentDir(), &random);
    // Read, then put in order: the unreadable score sinks to the bottom.
    EXPECT_EQ(Text("sName1"), QString::fromUtf8("Zoë         "));
    // Place 1 read as 0 and place 4 as 123456 in place of 7000. Sorted, that gives 123456, 9000,
    // 8000, 6000 and so on, with the 0 at place 10.
    EXPECT_EQ(Text("sScore1"), "123,456");
    EXPECT_EQ(Text("sScore2"), "9,000");
    EXPECT_EQ(Text("sScore4"), "6,000");
    EXPECT_EQ(Text("sName10"), "A much longe");
    EXPECT_EQ(Text("sScore10"), "0");
}

// Twelve wide letters beside the longest scores are still shown whole: the
// name never runs under its score.
TEST_F(MainTest, TwelveCharacterNamesAreShownInFull)
{
    // Places not set here keep their default entries. The first row is the hardest case: the
    // widest letters beside the largest 32-bit score.
    quadrel::HighScoreTable table;
    table.Set(1, "WWWWWWWWWWWW", 2147483647);
    table.Set(2, "Maximilianus", 987654);
    table.Set(3, "Zoë Ångström", 9000);
    table.Set(4, "i", 8000);
    ASSERT_TRUE(ScoreStore().Save(table, nullptr));
    window = std::make_unique<Main>(ContentDir(), &random);
    window->show();
    for (int rank = 1; rank <= 4; ++rank) {
        auto* name = Child<FittedLabel>(QStringLiteral("sName%1").arg(rank));
        auto* score = Child<QLabel>(QStringLiteral("sScore%1").arg(rank));
        const QString shown = name->text().trimmed();
        EXPECT_EQ(shown.size(), rank == 4 ? 1 : 12);
        // The name may be drawn in a smaller font and squeezed sideways, so its real width is the
        // text's width times the squeeze. Half a unit is allowed for rounding.
        EXPECT_LE(QFontMetricsF(name->fittedFont()).horizontalAdvance(shown) * name->squeeze(),
                  name->contentsRect().width() + 0.5)
            << rank;
        // Fitting must not be bought with unreadably small letters: below this size the name has
        // to be squeezed instead.
        EXPECT_GE(name->fittedFont().pointSizeF(), 7.0);
        // The score is set against the right edge of its label, so its digits begin one text width
        // to the left of that edge. The name's label has to end before that point.
        const int scoreLeft = score->geometry().right() - score->fontMetrics().horizontalAdvance(score->text());
        EXPECT_LT(name->geometry().right(), scoreLeft) << rank;
        // A short name keeps the table's own size.
        if (rank == 4) {
            EXPECT_EQ(name->fittedFont(), name->font());
            EXPECT_EQ(name->squeeze(), 1.0);
        }
    }
}

// A settings file with damaged lines is still saved over, and no warning
// follows a save that worked.
TEST_F(MainTest, NoWarningWhenTheSaveWorked)
{
    {
        // Nothing has been saved yet in this test, so the directory may not exist, and opening the
        // file would then fail.
        QDir().mkpath(QFileInfo(ScoreStore().fileName()).absolutePath());
        QFile file(ScoreStore().fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The section line lacks its closing bracket and the last line is broken too, but the
        // entry between them is expected to be read: Old keeps place 1 with 20000 and 9500 comes
        // second.
        file.write("[Settings\nName1=Old\nScore1=20000\n[broken\n");
    }
    window = std::make_unique<Main>(ContentDir(), &random);
    window->show();
    FinishWithScore(9500);
    // Created only after FinishWithScore, which answers the time-up box with its own timer and
    // checks the text. With two timers at work the catcher could take that box first.
    MessageCatcher catcher;
    QTest::keyClicks(Child<QLineEdit>("NewHighScoreName"), "Zoe");
    Click("OKButton");
    EXPECT_TRUE(catcher.messages.empty());
    const quadrel::HighScoreTable stored = ScoreStore().Load();
    EXPECT_EQ(stored.At(1).name, "Old         ");
    EXPECT_EQ(stored.At(2).name, "Zoe         ");
}

// A save that fails keeps the table on the disk as it was and tells the
// player why, in a box that is readable under a light and a dark desktop.
TEST_F(MainTest, AFailedSaveIsToldReadably)
{
    // A file that does not exist yet counts as empty, so the later comparison holds whether or not
    // there was one before the failed save.
    const QByteArray before = [] {
        QFile file(ScoreStore().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    const QPalette themes[] = {QApplication::style()->standardPalette(), dark};
    // Palette and fault hook both belong to the whole process, so each is put back once it has
    // served, or later tests would run with them.
    const QPalette saved = QApplication::palette();
    int game = 0;
    for (const QPalette& theme : themes) {
        QApplication::setPalette(theme);
        // The hook is asked at each step of the write. A nonzero answer is taken as that step's
        // error code, so writing fails as on a full disk while the other steps are let through.
        RecordFile::SetFaultHook([](RecordFile::Step step) { return step == RecordFile::Step::Write ? ENOSPC : 0; });
        // Gives 9501 in the first pass and 9502 in the second. Each beats what stands at place 2
        // at that time, so the new entry can be checked there in both passes.
        FinishWithScore(9500 + ++game);
        MessageCatcher catcher;
        QTest::keyClicks(Child<QLineEdit>("NewHighScoreName"), "Zoe");
        Click("OKButton");
        // Cleared before the assertion below, which returns from the test on failure and would
        // leave the hook in place.
        RecordFile::SetFaultHook({});
        ASSERT_EQ(catcher.messages.size(), 1u);
        const ShownMessage& warning = catcher.messages[0];
        EXPECT_EQ(warning.text, "Your high score could not be saved.");
        // The player needs both parts to act on the warning: which file was meant and the system's
        // reason.
        EXPECT_TRUE(warning.details.contains(ScoreStore().fileName())) << warning.details.toStdString();
        EXPECT_TRUE(warning.details.contains(qt_error_string(ENOSPC))) << warning.details.toStdString();
        // The bound also fails for a label that was not found or was hidden, because its contrast
        // stays at 0.
        EXPECT_GE(warning.textContrast, 7.0);
        EXPECT_GE(warning.detailsContrast, 7.0);
        // The old file is untouched; the score stays in the table shown.
        QFile file(ScoreStore().fileName());
        // The bytes must be the same as before the failed write, not merely readable.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        EXPECT_EQ(Text("sName2"), "Zoe         ");
        EXPECT_EQ(Text("sScore2"), FormatNumber(9500 + game));
    }
    QApplication::setPalette(saved);
    // The next save that works stores the scores held since.
    FinishWithScore(9700);
    QTest::keyClicks(Child<QLineEdit>("NewHighScoreName"), "Zed");
    Click("OKButton");
    const quadrel::HighScoreTable stored = ScoreStore().Load();
    EXPECT_EQ(stored.At(2).name, "Zed         ");
    // The two scores whose saves failed were kept in the window's table, so this save writes them
    // too, one place lower each: 9700 at place 2, 9502 at 3 and 9501 at 4.
    EXPECT_EQ(stored.At(3).score, 9502);
    EXPECT_EQ(stored.At(4).score, 9501);
}

TEST_F(MainTest, HelpTogglesWithTheScores)
{
    Click("HelpButton");
    EXPECT_TRUE(Visible("HelpFrame"));
    // Help takes the place of the game frame only; the scores stay beside it.
    EXPECT_FALSE(Visible("GameFrame"));
    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_EQ(window->windowTitle(), "Quadrel - How to Play");
    const QString help = Child<QPlainTextEdit>("Instructions")->toPlainText();
    EXPECT_TRUE(help.startsWith("\nThe goal is to clear all the blocks"));
    // Checks that the blank line between paragraphs survives and that no line break is put inside
    // the sentence.
    EXPECT_TRUE(help.contains("same color-- click once to select a group of blocks, then once again to remove them.\n\n"
                              "The more blocks"));
    EXPECT_TRUE(help.endsWith("A bonus round is awarded at 100,000 points.\n"));
    Click("HelpButton");
    EXPECT_FALSE(Visible("HelpFrame"));
    EXPECT_TRUE(Visible("TitleScreen"));
    EXPECT_EQ(window->windowTitle(), "Quadrel");
}

TEST_F(MainTest, RealTimersDriveTheMixUpAndTheClock)
{
    // R Y R can be dealt into a touching pair, so the mix-up runs its steps; a board that cannot
    // pair would end the round on the first tick.
    NewGameWith({".......RYR"});
    Click("MixButton");
    auto* scramble = Child<QTimer>("ScrambleTimer");
    EXPECT_TRUE(scramble->isActive());
    // Waiting runs the event loop, so here the window's own timers fire and nothing is ticked by
    // hand. The five seconds are only a limit; the wait ends as soon as the timer stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scramble->isActive(); }, 5000));
    EXPECT_EQ(window->game().MixState(), -1);
    EXPECT_FALSE(window->game().CheckBoard());
    EXPECT_FALSE(Child("MixButton")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("GameTime") != "1:00"; }, 5000));
    // The first change seen on the clock has to be a single second.
    EXPECT_EQ(Text("GameTime"), "0:59");
}

TEST_F(MainTest, EndGameReturnsToTheScores)
{
    NewGameWith({"........GG"});
    // Leaves the scramble timer running besides the clock, so that End Game has both to stop. The
    // next click is on the button that started the game, which now ends it.
    Click("MixButton");
    Click("GameButton");
    EXPECT_TRUE(Visible("TitleScreen"));
    EXPECT_TRUE(Visible("ScoreFrame"));
    EXPECT_FALSE(Child<QTimer>("ScrambleTimer")->isActive());
    EXPECT_FALSE(Child<QTimer>("GameTimer")->isActive());
    EXPECT_TRUE(Child("HelpButton")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Quadrel");
}

} // namespace
