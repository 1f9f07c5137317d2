// The game's screens on the engine, without a window: texts and where they
// go, the keys and buttons, the name entry and score file, the closing screen.

#include "HeadlessGame.h"
#include "StonesTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>

namespace glimmerock::testing {
namespace {

// Rows in [top, bottom) of x range [left, right) where a differs from b.
std::vector<int> changedRows(const Surface& a, const Surface& b, int left, int right, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                // One differing pixel is enough, and the break leaves only the x loop, so a row is
                // listed once and the list rises. Callers read front() and back() as the top and
                // bottom of the change, and must first check that the list is not empty, as it is
                // for equal pictures.
                rows.push_back(y);
                break;
            }
    return rows;
}

// Both ranges are half-open and the y range comes first, unlike changedRows, which takes x first.
// The match is exact, so a blended edge pixel does not count as the colour asked for.
bool rowHasPixel(const Surface& s, int y0, int y1, int x0, int x1, uint16_t pixel)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (s.PixelAt(x, y) == pixel)
                return true;
    return false;
}

class Screens_ : public ::testing::Test {
protected:
    // This must stay the first member. Members are built in the order they are declared, and the
    // two references below reach into the screens of the game that this one starts.
    HeadlessGame game;
    tMainMode& main = *Screens().main;
    StonesGame& rules = Screens().main->Game();

    // key() only queues the key; pump() lets the start screen handle it. The ASSERT leaves this
    // helper alone, not the calling test, so a failure here is recorded but the caller goes on.
    void enterGame()
    {
        HeadlessGame::key(32);
        HeadlessGame::pump();
        ASSERT_EQ(CurrentMode(), &main);
    }
};

TEST_F(Screens_, StartScreenTakesAnyKeyOrEitherMouseButton)
{
    ASSERT_EQ(CurrentMode(), Screens().init);
    EXPECT_FALSE(TheDisplay().CursorShown);
    // Entering the start screen loads the game screen; the windows and the
    // closing screen wait for their first use.
    EXPECT_TRUE(main.Loaded);
    // These three load late, so a test that needs their sizes or fields before they are shown has
    // to call Load() itself, as the tests of the window positions and of the destroyed window do.
    EXPECT_FALSE(Screens().newName->Loaded);
    EXPECT_FALSE(Screens().hiScores->Loaded);
    EXPECT_FALSE(Screens().nagScreen->Loaded);

    // The last field packs two 16-bit numbers, 300 in the high half and 100 in the low half. The
    // right button is tried here because enterGame() already takes the key path in the other
    // tests.
    QueueInput(InputEvent{InputMessage::RightDown, 2, (300u << 16) | 100u});
    HeadlessGame::pump();
    EXPECT_EQ(CurrentMode(), &main);
    EXPECT_TRUE(TheDisplay().CursorShown);
    EXPECT_EQ(TheDisplay().CursorPictureIndex, 1);
    // Buttons are numbered from 1, so a count of 8 means slots 1 to 8, and the loop starts at 1.
    EXPECT_EQ(main.ButtonCount, 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(main.Buttons[i].HandCursor, i == 8) << "only the web button shows the hand";
}

TEST_F(Screens_, MainScreenDrawsStonesPieceAndCounters)
{
    enterGame();
    // Everything the frame depends on is set by hand before the redraw, so the pixels can be
    // predicted. Only the next piece is left as the game chose it.
    rules.clearBoard();
    rules.setCell(16, 5, 3);
    rules.setPiece(GameRig::horizontal(1, 2, 4));
    rules.setLevel(4);
    rules.setScore(12345);
    main.Redraw(true);
    const Surface& back = *TheDisplay().PrimarySurface; // the frame just presented
    // Compares the whole rectangle of the picture with the frame at (x, y), pixel for pixel. It
    // makes no allowance for transparency or blending, so one odd pixel gives false.
    auto sameAs = [&](const Surface& pic, int x, int y) {
        for (int j = 0; j < pic.Height(); ++j)
            for (int i = 0; i < pic.Width(); ++i)
                if (back.PixelAt(x + i, y + j) != pic.PixelAt(i, j))
                    return false;
        return true;
    };
    // A cell is 30 pixels wide and high, with column 0 at x 235 and row 0 at y 31. Row 16, column
    // 5 therefore starts at (385, 511).
    EXPECT_TRUE(sameAs(*main.Stones[3], 30 * 5 + 235, 30 * 16 + 31)) << "settled stone at its cell";
    // The piece's cells (2, 1..3) at board row 3, columns 4..6.
    EXPECT_TRUE(sameAs(*main.Stones[1], 30 * 4 + 235, 30 * 3 + 31));
    // The piece holds stones 1, 2, 4 from left to right. Columns 4, 5 and 6 give x 355, 385 and
    // 415, all at y 30 * 3 + 31 = 121.
    EXPECT_TRUE(sameAs(*main.Stones[2], 30 * 5 + 235, 30 * 3 + 31));
    EXPECT_TRUE(sameAs(*main.Stones[4], 30 * 6 + 235, 30 * 3 + 31));
    // The next piece is read from the rules and its cell values pick the stone pictures, so the
    // check holds whatever piece came up. Cells 1 and 3 are two columns apart, hence 355 and 415.
    const Piece& next = rules.nextPiece();
    EXPECT_TRUE(sameAs(*main.Stones[next.cells[2][1]], 355, 25)) << "preview";
    EXPECT_TRUE(sameAs(*main.Stones[next.cells[2][3]], 415, 25));
    // Counters: white text at y 100 and 140, yellow at 180.
    const uint16_t white = RGBToPixel(255, 255, 255), yellow = RGBToPixel(255, 255, 140);
    EXPECT_TRUE(rowHasPixel(back, 100, 120, 580, 780, white));
    EXPECT_TRUE(rowHasPixel(back, 140, 160, 580, 780, white));
    EXPECT_TRUE(rowHasPixel(back, 180, 200, 580, 780, yellow));
    // Finding yellow alone would not show that the third counter has a colour of its own; this
    // also rules out white in the same band.
    EXPECT_FALSE(rowHasPixel(back, 180, 200, 580, 780, white));
}

TEST_F(Screens_, FallingStonesSlideDownOneRowAndRemovalsFlash)
{
    enterGame();
    rules.clearBoard();
    // Stones of kind 1 lie at columns 4 and 6 of the floor row. The one above column 5 drops a
    // single row into the gap and makes three in line, which gives the removed count of 3 checked
    // at the end.
    rules.setCell(16, 4, 1);
    rules.setCell(16, 6, 1);
    rules.setCell(15, 5, 1); // floats over an empty cell, then completes the row
    // An empty piece lets land() run the fall and the removal without adding stones of its own.
    rules.setPiece(Piece{});
    const Surface& stone = *main.Stones[1];
    const Surface& flash = *main.RemovalImage;
    auto pictureAt = [](const Surface& screen, const Surface& pic, int x, int y) {
        for (int j = 0; j < pic.Height(); ++j)
            for (int i = 0; i < pic.Width(); ++i)
                if (screen.PixelAt(x + i, y + j) != pic.PixelAt(i, j))
                    return false;
        return true;
    };
    struct Frame {
        int progress;
        int stoneY; // -1 when the stone is not in column 5 between rows 15 and 16
        bool flashing;
    };
    std::vector<Frame> frames;
    // The handler runs for each frame presented while land() is working, which is the only way to
    // see the steps in between. It refers to local variables, so it has to be taken off again
    // before they go out of scope.
    SetPresentHandler([&](bool) {
        Frame f{rules.fallProgress(), -1,
                pictureAt(*TheDisplay().PrimarySurface, flash, tMainMode::CellX(5), tMainMode::CellY(16))};
        // The stone can be at any height between its old and new cell, so every y from one to the
        // other is tried, both ends included. If no position matches, stoneY keeps its -1.
        for (int y = tMainMode::CellY(15); y <= tMainMode::CellY(16); ++y)
            if (pictureAt(*TheDisplay().PrimarySurface, stone, tMainMode::CellX(5), y))
                f.stoneY = y;
        frames.push_back(f);
    });
    HeadlessGame::asDispatched([&] { rules.land(); });
    SetPresentHandler(nullptr);

    int sliding = 0;
    bool flashed = false;
    for (const Frame& f : frames) {
        // At 0 and 60 the stone is at rest in a cell, so only the values between count as sliding.
        if (f.progress > 0 && f.progress < 60) {
            ++sliding;
            // Sixty steps of progress cover the 30 pixels of a row, two steps to a pixel. At
            // progress 20 the stone is at 480 + 10 + 1 = 491; at 0 the formula gives row 15's top,
            // 481, and at 60 row 16's top, 511.
            EXPECT_EQ(f.stoneY, 30 * 16 + f.progress / 2 + 1) << "progress " << f.progress;
        }
        flashed = flashed || f.flashing;
    }
    // Without this count the height check in the loop would pass when no sliding frame was ever
    // shown.
    EXPECT_GT(sliding, 0) << "the fall is animated";
    EXPECT_TRUE(flashed) << "the removal picture shows where the stones vanish";
    EXPECT_EQ(rules.removed(), 3);
    EXPECT_FALSE(pictureAt(*TheDisplay().PrimarySurface, flash, tMainMode::CellX(5), tMainMode::CellY(16)))
        << "the flash is gone after the removal";
}

TEST_F(Screens_, KeysAndButtonsMoveThePiece)
{
    enterGame();
    rules.clearBoard();
    rules.setPiece(GameRig::horizontal(1, 2, 3));
    struct Step {
        std::function<void()> act;
        int px, py;
    };
    // The piece starts at px 5 and the steps build on each other: 4, 3, 4, 5, 4, 5. Moving or
    // dropping one step changes what all later ones must expect. The py of 3 shows that sideways
    // moves do not lower the piece.
    const Step steps[] = {
        {[] { HeadlessGame::key(37); }, 4, 3},
        {[] { HeadlessGame::key(100); }, 3, 3},
        {[] { HeadlessGame::key(102); }, 4, 3},
        {[] { HeadlessGame::key(39); }, 5, 3},
        {[] { HeadlessGame::click(591 + 20, 474 + 20); }, 4, 3}, // button 5: left
        {[] { HeadlessGame::click(703 + 20, 474 + 20); }, 5, 3}, // button 7: right
    };
    for (const auto& s : steps) {
        s.act();
        HeadlessGame::pump();
        EXPECT_EQ(rules.piece().px, s.px);
        EXPECT_EQ(rules.piece().py, s.py);
    }
    // The piece lies in cells[2][1..3] as 1, 2, 3. A turn takes the right-hand stone to the top,
    // so 3 moves from [2][3] to [1][2]; the second turn takes it on to the left, [2][1].
    HeadlessGame::key(104); // keypad 8 turns
    HeadlessGame::pump();
    EXPECT_EQ(rules.piece().cells[1][2], 3);
    HeadlessGame::click(647 + 20, 416 + 20); // button 4 turns too
    HeadlessGame::pump();
    EXPECT_EQ(rules.piece().cells[2][1], 3);
    HeadlessGame::key(40); // hard drop to the floor
    HeadlessGame::pump();
    // The piece lies flat in row 3 and lands in row 16, so it falls 16 - 3 = 13 rows. The three
    // stones differ, so no removal adds to the score.
    EXPECT_EQ(rules.score(), 13) << "13 rows at level 1";
    // Two turns have reversed the order of the stones to 3, 2, 1. The sum checks that all three
    // reached the floor without depending on that order.
    EXPECT_EQ(rules.cell(16, 4) + rules.cell(16, 5) + rules.cell(16, 6), 1 + 2 + 3);
}

TEST_F(Screens_, MessageLinesArePlacedByTheirCount)
{
    enterGame();
    tMesMode& mes = *Screens().message;
    struct Case {
        std::string lines[3];
        int firstTop; // where the first line starts
        int lastTop;  // where the last line starts
    };
    // One line starts at 220. Two lines start at 210 and 236, 26 apart; three start at 200 and end
    // at 244, which is 22 from line to line.
    const Case cases[] = {
        {{"GAME OVER", "", ""}, 220, 220},
        {{"Congratulations!", "You complete level 3", ""}, 210, 236},
        {{"One", "Two", "Three"}, 200, 244},
    };
    for (const auto& c : cases) {
        // All three lines are written each time, with empty strings for those not used, because
        // the number of lines with text decides the placing.
        for (int i = 0; i < 3; ++i)
            mes.Lines[i] = c.lines[i];
        mes.TextColor = RGBToPixel(250, 250, 160);
        mes.OutlineColor = RGBToPixel(100, 100, 50);
        HeadlessGame::asDispatched([&] { PushMode(&mes); });
        // The backdrop holds the window without its text, so the rows that differ from it are the
        // rows the text covers.
        const auto rows = changedRows(*TheDisplay().ComposeSurface, *mes.Backdrop, mes.X, mes.X + mes.Width, 0, 600);
        ASSERT_FALSE(rows.empty());
        // FontHeight() answers for the font selected last, so font 1 is selected before the height
        // is used below.
        SelectFont(1);
        EXPECT_GE(rows.front(), c.firstTop);
        // Glyphs need not touch the top of their line, so the first coloured row may lie up to
        // five rows lower: 220 to 225 for the single line.
        EXPECT_LT(rows.front(), c.firstTop + 6);
        EXPECT_GE(rows.back(), c.lastTop);
        EXPECT_LT(rows.back(), c.lastTop + FontHeight());
        EXPECT_TRUE(rowHasPixel(*TheDisplay().ComposeSurface, c.firstTop, c.firstTop + FontHeight(), mes.X,
                                mes.X + mes.Width, RGBToPixel(250, 250, 160)));
        HeadlessGame::key(13); // OK
        HeadlessGame::pump();
        EXPECT_EQ(CurrentMode(), &main);
        EXPECT_TRUE(mes.Lines[0].empty()) << "closing empties the lines";
    }
}

TEST_F(Screens_, CompletedLevelShowsTheMessageOverTheNextLevel)
{
    enterGame();
    rules.clearBoard();
    // With 58 stones removed before, the column of four brings the count to 62, and that takes the
    // game from level 1 to level 2.
    rules.setRemoved(58);
    for (int r = 13; r <= 16; ++r)
        rules.setCell(r, 5, 4);
    rules.setPiece(Piece{});
    HeadlessGame::key(37); // queued during the landing: dropped afterwards
    HeadlessGame::asDispatched([&] { rules.land(); });
    tMesMode& mes = *Screens().message;
    ASSERT_EQ(CurrentMode(), &mes);
    EXPECT_EQ(mes.Lines[0], "Congratulations!");
    EXPECT_EQ(mes.Lines[1], "You complete level 1");
    EXPECT_EQ(mes.TextColor, RGBToPixel(250, 250, 160));
    EXPECT_EQ(mes.OutlineColor, RGBToPixel(100, 100, 50));
    // A key pressed during the landing animation must not reach the message window or move the
    // first piece of the next level.
    EXPECT_TRUE(PendingInput().empty());
    EXPECT_EQ(rules.level(), 2);
    EXPECT_EQ(rules.score(), 140);

    // The button starts 140 across and 112 down in the window. With the window at (220, 170) the
    // click lands at (400, 298), on the window's middle line.
    HeadlessGame::click(mes.X + 140 + 40, mes.Y + 112 + 16); // OK
    HeadlessGame::pump();
    EXPECT_EQ(CurrentMode(), &main);
    // Two modes are left, the start screen and the game above it, so closing the message took off
    // nothing but itself.
    EXPECT_EQ(ModeDepth(), 2);
}

TEST_F(Screens_, WindowsAreCentredFromTheirSizeFiles)
{
    struct Case {
        tWindowedMode* mode;
        int x, y, w, h;
    };
    // All three windows share the centre (400, 250). The message, for example, has 220 + 360 / 2 =
    // 400 and 170 + 160 / 2 = 250. A new size in a size file has to move x and y here along with
    // it.
    const Case cases[] = {
        {Screens().message, 220, 170, 360, 160},
        {Screens().newName, 250, 175, 300, 150},
        {Screens().hiScores, 200, 85, 400, 330},
    };
    // The sizes come from files read on loading, and these windows are not loaded until they are
    // first used.
    for (const auto& c : cases)
        c.mode->Load();
    for (const auto& c : cases) {
        EXPECT_EQ(c.mode->X, c.x) << c.mode->Name;
        EXPECT_EQ(c.mode->Y, c.y) << c.mode->Name;
        EXPECT_EQ(c.mode->Width, c.w) << c.mode->Name;
        EXPECT_EQ(c.mode->Height, c.h) << c.mode->Name;
    }
    // Input fields are numbered from 1, like buttons. The position is in screen coordinates: 265
    // and 279 are 15 and 104 pixels inside a window that starts at (250, 175).
    const tinputfield& f = Screens().newName->Inputs[1];
    EXPECT_EQ(Screens().newName->InputCount, 1);
    EXPECT_EQ(f.X, 265);
    EXPECT_EQ(f.Y, 279);
    EXPECT_EQ(f.Width, 210);
    EXPECT_EQ(f.Height, 29);
    EXPECT_EQ(f.MaxLength, 20);
    EXPECT_TRUE(f.EnterEnds);
    EXPECT_EQ(f.Text, "Player");
}

TEST_F(Screens_, LostGameWithAHighScoreAsksForTheNameAndShowsTheTable)
{
    enterGame();
    rules.clearBoard();
    rules.setScore(12000);
    // This stone sits where the middle of the piece is, as the piece covers row 3, columns 4 to 6.
    // The next fallStep() therefore ends the game at once.
    rules.setCell(3, 5, 1);
    rules.setPiece(GameRig::horizontal(2, 3, 4));
    // Escape does not close the name entry; "A" is typed onto the preset
    // name; Enter (the OK button) closes it; Escape closes the table.
    for (int k : {27, 65, 13, 27})
        HeadlessGame::key(k);
    HeadlessGame::asDispatched([&] { rules.fallStep(); });

    EXPECT_TRUE(rules.gameOver());
    EXPECT_EQ(HighScores().entry(3).name, "Playera");
    EXPECT_EQ(HighScores().entry(3).score, 12000);
    // The former third place, 10000, has moved down one row instead of being overwritten.
    EXPECT_EQ(HighScores().entry(4).score, 10000);
    // The rank is back to 0 once the table has been shown, so a later look at the table highlights
    // no row.
    EXPECT_EQ(rules.newRank(), 0);
    EXPECT_EQ(CurrentMode(), &main);
    EXPECT_EQ(ModeDepth(), 3) << "the name entry returns by pushing the game again";

    std::ifstream in(game.writable() + "/Inf/scores.inf", std::ios::binary);
    ASSERT_TRUE(in) << "the Inf directory is created for the score file";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is ten records of 40 bytes. Place 3 starts at (3 - 1) * 40 = 80, with the length of
    // the name in the first byte and its characters after it.
    ASSERT_EQ(bytes.size(), 400u);
    EXPECT_EQ(bytes[80], 7);
    EXPECT_EQ(std::string(&bytes[81], 7), "Playera");

    // A second entry starts with the name typed the first time; the first
    // Backspace clears it whole.
    rules.newGame();
    rules.clearBoard();
    rules.setScore(600);
    rules.setCell(3, 5, 1);
    rules.setPiece(GameRig::horizontal(2, 3, 4));
    // Backspace, B, Enter, Escape. Had Backspace removed one letter only, the name would come out
    // as "Playerb" and not "b".
    for (int k : {8, 66, 13, 27})
        HeadlessGame::key(k);
    HeadlessGame::asDispatched([&] { rules.fallStep(); });
    // On the default table 600 would take place 9. The 12000 entered above has pushed the lower
    // rows down by one and the last score, 250, off the table, so here it is place 10.
    EXPECT_EQ(HighScores().entry(10).name, "b");
    EXPECT_EQ(HighScores().entry(10).score, 600);
}

TEST_F(Screens_, LostGameWithoutHighScoreShowsGameOver)
{
    enterGame();
    rules.clearBoard();
    rules.setCell(3, 5, 1);
    rules.setPiece(GameRig::horizontal(2, 3, 4));
    // One Enter is enough, as the only window to open is the message. The new game's score stays
    // below the lowest entry, 250, so no name is asked for.
    HeadlessGame::key(13);
    HeadlessGame::asDispatched([&] { rules.fallStep(); });
    EXPECT_TRUE(rules.gameOver());
    EXPECT_EQ(CurrentMode(), &main);
    EXPECT_EQ(HighScores().entry(10).score, 250);
    // Keys no longer move anything; button 1 starts a new game.
    const int px = rules.piece().px;
    HeadlessGame::key(37);
    HeadlessGame::pump();
    EXPECT_EQ(rules.piece().px, px);
    HeadlessGame::key(113); // F2: New Game
    HeadlessGame::pump();
    EXPECT_FALSE(rules.gameOver());
}

TEST_F(Screens_, HighScoreWindowHighlightsTheNewRankAndResets)
{
    enterGame();
    tHiScoresMode& hi = *Screens().hiScores;
    HighScores().insert(3, "Newcomer", 11111);
    // Inserting an entry does not mark it. The highlighted row comes from the rank kept in the
    // rules, which must be set before the window is drawn.
    rules.setNewRank(3);
    HeadlessGame::asDispatched([&] { PushMode(&hi); });
    // The two colours differ in blue alone, 200 against 222. The checks need them to stay apart in
    // a 16-bit pixel; with five bits for blue they become 25 and 27.
    const uint16_t highlight = RGBToPixel(255, 255, 200), plain = RGBToPixel(255, 255, 222);
    const int top3 = hi.Y + tHiScoresMode::RowOffset(3), top2 = hi.Y + tHiScoresMode::RowOffset(2);
    EXPECT_TRUE(rowHasPixel(*TheDisplay().ComposeSurface, top3, top3 + 19, hi.X, hi.X + hi.Width, highlight));
    // No plain pixel in the band means the whole row is highlighted, the score as well as the
    // name.
    EXPECT_FALSE(rowHasPixel(*TheDisplay().ComposeSurface, top3, top3 + 19, hi.X, hi.X + hi.Width, plain));
    EXPECT_TRUE(rowHasPixel(*TheDisplay().ComposeSurface, top2, top2 + 19, hi.X, hi.X + hi.Width, plain));

    // Reset (button 2) restores and stores the default table.
    HeadlessGame::click(hi.X + 210 + 30, hi.Y + 282 + 10);
    HeadlessGame::pump();
    EXPECT_EQ(HighScores().entry(3).score, 10000);
    EXPECT_EQ(rules.newRank(), 0);
    QFile f(QString::fromStdString(game.writable() + "/Inf/scores.inf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ScoreTable read;
    // Spoils the table before reading. If readBytes() left it as it was, place 1 would hold the
    // score 1 and the check for 50000 would fail, so the defaults must come from the file.
    read.insert(1, "x", 1);
    read.readBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    EXPECT_EQ(read.entry(1).score, 50000);
    EXPECT_EQ(read.entry(10).score, 250);

    HeadlessGame::key(27); // Close
    HeadlessGame::pump();
    EXPECT_EQ(CurrentMode(), &main);
}

// Where two pictures of one mode differ inside its window: the changed
// pixels' bounding box.
struct Extent {
    // The limits start out inverted, so the first differing pixel replaces all four. Equal
    // pictures leave minY at 1 << 20, which fails the upper bound on minY in the checks below
    // instead of passing unnoticed.
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    int midX() const { return (minX + maxX) / 2; }
};

std::vector<uint16_t> windowPixels(const tmode& m)
{
    // Takes a copy, row by row, because the next window drawn overwrites the compose surface.
    // difference() relies on this order when it computes y * Width + x.
    std::vector<uint16_t> px;
    for (int y = m.Y; y < m.Y + m.Height; ++y)
        for (int x = m.X; x < m.X + m.Width; ++x)
            px.push_back(TheDisplay().ComposeSurface->PixelAt(x, y));
    return px;
}

// Both pictures must come from this same window at the same size, as the lengths are not checked.
// The window's corner is added to each position, so the result is in screen coordinates.
Extent difference(const tmode& m, const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    Extent e;
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x)
            if (a[static_cast<size_t>(y * m.Width + x)] != b[static_cast<size_t>(y * m.Width + x)]) {
                e.minX = std::min(e.minX, m.X + x);
                e.maxX = std::max(e.maxX, m.X + x);
                e.minY = std::min(e.minY, m.Y + y);
                e.maxY = std::max(e.maxY, m.Y + y);
            }
    return e;
}

TEST_F(Screens_, NameEntryAndScoreTableTextPositions)
{
    enterGame();
    // The values are set before the window is pushed, as it draws them when it opens. The pixels
    // are copied while it is on top, and PopMode() then removes it without sending keys, so no
    // name is entered.
    auto shown = [&](tmode& m, const std::function<void()>& setUp) {
        setUp();
        HeadlessGame::asDispatched([&] { PushMode(&m); });
        auto px = windowPixels(m);
        HeadlessGame::asDispatched([&] { PopMode(); });
        return px;
    };
    SelectFont(1);
    const int lineHeight = FontHeight();
    // Expects the change to start within the first six rows of the line and end inside it. The
    // middle may be 4 pixels off, since glyph edges do not fill their cells evenly.
    auto expectLine = [&](const Extent& e, int top, int centreX, const char* what) {
        EXPECT_GE(e.minY, top) << what;
        EXPECT_LT(e.minY, top + 6) << what;
        EXPECT_LT(e.maxY, top + lineHeight) << what;
        EXPECT_NEAR(e.midX(), centreX, 4) << what;
    };

    // Name entry: the score line and the place line, both centred on x 401.
    tnewnamemode& entry = *Screens().newName;
    auto withScore = [&](int score, int rank) {
        return shown(entry, [&] {
            rules.setScore(score);
            rules.setNewRank(rank);
        });
    };
    // Each comparison changes one value against this base, so only one line of text differs. A
    // longer number widens a centred line on both sides, and the box around old and new text
    // together still has its middle on the line's centre.
    const auto base = withScore(5, 1);
    expectLine(difference(entry, base, withScore(77777, 1)), entry.Y + 36, 401, "You have got ... scores");
    expectLine(difference(entry, base, withScore(5, 10)), entry.Y + 56, 401, "and gain ... place!");

    // Score table row 4: the name from x + 110, the score centred on x + 310.
    tHiScoresMode& hi = *Screens().hiScores;
    auto withEntry = [&](const std::string& name, int score) {
        return shown(hi, [&] {
            // Without the reset each call would push the entries of the one before further down,
            // and those rows would show up as differences too.
            HighScores().resetToDefaults();
            HighScores().insert(4, name, score);
        });
    };
    // The base has an empty name and the same score, so what "Garnet" adds is exactly the pixels
    // of the name, and minX is its left edge.
    const auto plain = withEntry("", 4444);
    const Extent name = difference(hi, plain, withEntry("Garnet", 4444));
    EXPECT_GE(name.minX, hi.X + 110);
    EXPECT_LT(name.minX, hi.X + 113);
    EXPECT_GE(name.minY, hi.Y + tHiScoresMode::RowOffset(4));
    EXPECT_LT(name.maxY, hi.Y + tHiScoresMode::RowOffset(4) + lineHeight);
    expectLine(difference(hi, plain, withEntry("", 4444444)), hi.Y + tHiScoresMode::RowOffset(4), hi.X + 310, "score");
}

TEST_F(Screens_, LongNamesStopShortOfTheScoreColumn)
{
    enterGame();
    tHiScoresMode& hi = *Screens().hiScores;
    // Row 1 drawn with the given name; the pixels of the row's band.
    auto rowWith = [&](const std::string& name) {
        // Each call moves the former entries down a row. That does no harm here, because only the
        // band of row 1 is compared.
        HighScores().insert(1, name, 1234567);
        HeadlessGame::asDispatched([&] { PushMode(&hi); });
        const int top = hi.Y + tHiScoresMode::RowOffset(1);
        std::vector<uint16_t> band;
        for (int y = top; y < top + 19; ++y)
            for (int x = hi.X; x < hi.X + hi.Width; ++x)
                band.push_back(TheDisplay().ComposeSurface->PixelAt(x, y));
        HeadlessGame::asDispatched([&] { PopMode(); });
        return band;
    };
    const auto without = rowWith("");
    SelectFont(1);
    // TextWidth() depends on the font and spacing set at the time, so both are set before
    // measuring. Half the width to the left of the centre, x + 310, is where the score begins.
    SetTextSpacing(0);
    const int scoreLeft = hi.X + 310 - TextWidth("1234567") / 2;
    // Twenty letters is the most the name field accepts; 32 is longer than a player can type and
    // tests the shortening itself.
    for (const std::string& name : {std::string(20, 'W'), std::string(32, 'M')}) {
        const auto with = rowWith(name);
        bool drawn = false;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < hi.Width; ++x) {
                const size_t i = static_cast<size_t>(y * hi.Width + x);
                if (with[i] == without[i])
                    continue;
                drawn = true;
                // The last column a name may touch is scoreLeft - NameGap; the + 1 only turns that
                // into a strict comparison.
                ASSERT_LT(hi.X + x, scoreLeft - tHiScoresMode::NameGap + 1) << name << ": the name runs into the score";
            }
        // Guards against a pass with nothing drawn: a name left out altogether would never run
        // into the score.
        EXPECT_TRUE(drawn) << name;
    }
    EXPECT_EQ(HighScores().entry(1).name, std::string(32, 'M')) << "only the drawing is shortened";
}

TEST_F(Screens_, ScoreFileIsReadFromTheWritableDirectory)
{
    ScoreTable t;
    t.insert(1, "Saved", 99999);
    const auto image = t.toBytes();
    // A fresh writable directory has no Inf folder, and an ofstream does not create one.
    std::filesystem::create_directories(game.writable() + "/Inf");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadHighScores() reads it.
    std::ofstream(game.writable() + "/Inf/scores.inf", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), 400);
    // The fixture has already started the game, so the table has to be loaded again to see the new
    // file.
    LoadHighScores();
    EXPECT_EQ(HighScores().entry(1).name, "Saved");
    EXPECT_EQ(HighScores().entry(2).score, 50000);
}

TEST_F(Screens_, ClosingScreenLinksAndQuit)
{
    enterGame();
    // Queued together with the next click; the single page counted below shows that this one
    // opened nothing.
    HeadlessGame::click(700, 110);          // off every button: nothing
    HeadlessGame::click(34 + 50, 514 + 20); // button 8: the publisher's page
    HeadlessGame::pump();
    ASSERT_EQ(game.opened.size(), 1u);
    EXPECT_EQ(game.opened[0], WebPage(0));

    HeadlessGame::key(27); // Exit: the closing screen replaces everything
    HeadlessGame::pump();
    tNagScrMode& nag = *Screens().nagScreen;
    ASSERT_EQ(CurrentMode(), &nag);
    // A depth of 1 means that neither the game nor the start screen is left below, so there is
    // nothing to return to.
    EXPECT_EQ(ModeDepth(), 1);
    EXPECT_FALSE(nag.Buttons[1].HandCursor);
    for (int i = 2; i <= 6; ++i)
        EXPECT_TRUE(nag.Buttons[i].HandCursor) << i;
    // Button i opens page i - 1, so buttons 2 to 6 follow page 0 in the list as pages 1 to 5, in
    // the order clicked.
    for (int i = 2; i <= 6; ++i)
        HeadlessGame::click(nag.Buttons[i].X + 10, nag.Buttons[i].Y + 10);
    HeadlessGame::pump();
    ASSERT_EQ(game.opened.size(), 6u);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(game.opened[i], WebPage(i));
        // rfind with start position 0 can match only at the beginning, so this tests what the
        // address starts with.
        EXPECT_EQ(game.opened[i].rfind("https://", 0), 0u);
    }
    EXPECT_EQ(CurrentMode(), &nag) << "the screen stays";
    // The end of the program arrives as an exception here, so the test can go on and check that an
    // ordinary exit writes no error report.
    EXPECT_THROW(nag.ButtonAction(1), ProgramEnded);
    EXPECT_FALSE(std::filesystem::exists(game.writable() + "/Error.rep"));
}

std::string slurp(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so comparing with a known text also
    // fails when the file is not there.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A surface's pixels, row by row.
std::string PictureBytes(const Surface& s)
{
    std::string bytes;
    // Each row is fetched through Line(), so the result does not depend on how rows are spaced in
    // memory. A pixel takes two bytes.
    for (int y = 0; y < s.Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(s.Line(y)), size_t(s.Width()) * 2);
    return bytes;
}

// Remembers every message-window text on the screen when a frame is shown.
struct MessageWatch {
    std::vector<std::vector<std::string>> seen;
    MessageWatch()
    {
        // The handler keeps a pointer to this object, so a watch must stay where it was made; the
        // destructor takes the handler off. The texts are copied because closing the window
        // empties the lines.
        SetPresentHandler([this](bool) {
            const tMesMode* mes = Screens().message;
            // The same message stays up for many frames and is noted once, when its first line
            // differs from the last one noted. Two messages in a row with the same first line
            // therefore count as one.
            if (CurrentMode() == mes && (seen.empty() || seen.back()[0] != mes->Lines[0]))
                seen.push_back({mes->Lines[0], mes->Lines[1], mes->Lines[2]});
        });
    }
    ~MessageWatch() { SetPresentHandler(nullptr); }
};

const std::vector<std::string> kNotSaved = {"The score table was not saved!", "The disk is full.",
                                            "The saved table is unchanged."};

TEST_F(Screens_, AFullDiskKeepsTheOldTableAndTellsThePlayer)
{
    ScoreTable old;
    old.insert(1, "Keeper", 90000);
    const auto image = old.toBytes();
    std::filesystem::create_directories(game.writable() + "/Inf");
    std::ofstream(game.writable() + "/Inf/scores.inf", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), 400);
    LoadHighScores();
    // Read back before the fault is set, so the later comparison is byte for byte with what was
    // really on the disk.
    const std::string before = slurp(game.writable() + "/Inf/scores.inf");

    enterGame();
    rules.clearBoard();
    rules.setScore(12000);
    rules.setCell(3, 5, 1);
    rules.setPiece(GameRig::horizontal(2, 3, 4));
    // The disk fills up when the file is flushed and closed.
    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Close ? ENOSPC : 0; });
    MessageWatch watch;
    // One key more than in an ordinary name entry: the second Enter closes the message about the
    // failed save, which comes between the name and the table.
    for (int k : {65, 13, 13, 27}) // a name, OK; OK on the message; Close on the table
        HeadlessGame::key(k);
    HeadlessGame::asDispatched([&] { rules.fallStep(); });

    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0], kNotSaved);
    EXPECT_EQ(slurp(game.writable() + "/Inf/scores.inf"), before) << "the old table is kept";
    // The score file must be the only thing in the folder, so a failed save leaves no half-written
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.writable() + "/Inf"),
                            std::filesystem::directory_iterator()),
              1);
    // Place 4 and not 3, because "Keeper" on top has moved the default entries down by one.
    EXPECT_EQ(HighScores().entry(4).score, 12000) << "this run still shows the new entry";
    EXPECT_EQ(CurrentMode(), &main);
    EXPECT_NE(slurp(game.writable() + "/Log.txt").find("close: No space left on device"), std::string::npos);
}

TEST_F(Screens_, AResetThatCannotBeSavedIsReported)
{
    // With a plain file called Inf in place the folder cannot be created, so saving fails without
    // any fault hook.
    std::ofstream(game.writable() + "/Inf") << "a file where the folder belongs";
    enterGame();
    HighScores().insert(1, "Someone", 77777);
    // The window is opened before the watch starts, and both inputs below are queued before the
    // one pump() that handles the click, the message and its OK.
    HeadlessGame::asDispatched([&] { PushMode(Screens().hiScores); });
    MessageWatch watch;
    tHiScoresMode& hi = *Screens().hiScores;
    HeadlessGame::click(hi.X + 210 + 30, hi.Y + 282 + 10); // Reset
    HeadlessGame::key(13);                                 // OK on the message that follows
    HeadlessGame::pump();
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0][1], "A file stands in the folder's way.");
    // Closing the message leads back to the score table it came from, not to the game.
    EXPECT_EQ(CurrentMode(), &hi);
    EXPECT_EQ(slurp(game.writable() + "/Inf"), "a file where the folder belongs");
}

class Stop_ : public Screens_ {
protected:
    std::vector<std::string> shown;
    void SetUp() override
    {
        // SetUp() runs once the game is built. From here on fatal messages are collected in the
        // list instead of being shown, so a test can check both their text and that there were
        // none.
        SetFatalMessageHandler([this](const std::string& m) { shown.push_back(m); });
        enterGame();
    }
    std::string scores() { return slurp(game.writable() + "/Inf/scores.inf"); }
};

TEST_F(Stop_, AFatalStopInTheMiddleOfAGameSavesTheEarnedScoreFirst)
{
    // On the default table 30000 comes second, below 50000. No name has been typed in this run, so
    // the entry is saved under the preset name.
    rules.setScore(30000);
    // FAIL() is reached only if the call returns, which a stop must never do.
    try {
        FatalStop("Damaged picture X");
        FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Damaged picture X"}) << "the player sees the message";
    EXPECT_EQ(slurp(game.writable() + "/Error.rep"), "Damaged picture X\n");
    ScoreTable saved;
    const std::string bytes = scores();
    saved.readBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(saved.entry(2).name, "Player");
    EXPECT_EQ(saved.entry(2).score, 30000);
    const std::string log = slurp(game.writable() + "/Log.txt");
    // If the first text were not in the log, find() would give npos, the largest value, and the
    // comparison would fail.
    EXPECT_LT(log.find("interrupted game"), log.find("DxClose launched")) << "saved before the end";
}

TEST_F(Stop_, ADestroyedWindowSavesTheScoreUnderTheNameTypedLast)
{
    // Loading puts the preset name into the field, so the typed name has to be set after it.
    // Without this call the field is not there yet, since the window loads on first use.
    Screens().newName->Load();
    Screens().newName->Inputs[1].Text = "Quick";
    rules.setScore(600);
    try {
        WindowDestroyed();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
        // Closing the window is an ordinary end: exit code 0, no message and no error report,
        // unlike FatalStop() with its code 1. The score is saved all the same.
        EXPECT_EQ(e.exitCode, 0);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(std::filesystem::exists(game.writable() + "/Error.rep"));
    ScoreTable saved;
    const std::string bytes = scores();
    saved.readBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(saved.entry(9).name, "Quick");
    EXPECT_EQ(saved.entry(9).score, 600);
}

TEST_F(Stop_, NothingIsSavedWithoutAScoreToKeep)
{
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    // The cases run one after another in the same game. The one that leaves for the closing screen
    // comes last, because the others need the game on the screen.
    const Case cases[] = {
        {"a score below the table", [&] { rules.setScore(100); }},
        {"a score entered already",
         [&] {
             rules.clearBoard();
             rules.setScore(12000);
             rules.setCell(3, 5, 1);
             rules.setPiece(GameRig::horizontal(2, 3, 4));
             for (int k : {13, 27})
                 HeadlessGame::key(k);
             HeadlessGame::asDispatched([&] { rules.fallStep(); });
             // Entering the name has just saved the table. That file is removed so that one found
             // afterwards could only come from the stop.
             std::filesystem::remove(game.writable() + "/Inf/scores.inf");
         }},
        {"a game the player left",
         [&] {
             // 40000 would earn a place, so it is leaving the game, not the size of the score,
             // that keeps it from being saved.
             rules.setScore(40000);
             HeadlessGame::key(27); // Exit: to the closing screen
             HeadlessGame::pump();
         }},
    };
    for (const Case& c : cases) {
        rules.newGame();
        c.before();
        EXPECT_THROW(FatalStop("stop"), ProgramEnded) << c.what;
        EXPECT_FALSE(std::filesystem::exists(game.writable() + "/Inf/scores.inf")) << c.what;
    }
}

// The start screen checks every screen's files; damage stops the program
// there, naming the file, before a game can begin.
TEST(StartUp, DamagedScreensStopTheStartWithTheFileNamed)
{
    QTemporaryDir copies;
    struct Case {
        const char* what;
        std::function<void(const std::string& content, const std::string& writable)> damage;
        std::string message;
        bool copy = false;
    };
    // Both helpers return the damage as a function to be run later, when the directories are
    // known. They keep the plain pointer to the file name, which is fine for string literals as
    // these last for the whole program.
    auto removeFile = [](const char* file) {
        return
            [file](const std::string& content, const std::string&) { std::filesystem::remove(content + "/" + file); };
    };
    auto writeFile = [](const char* file, std::string text) {
        return [file, text](const std::string&, const std::string& writable) {
            std::filesystem::create_directories(std::filesystem::path(writable + "/" + file).parent_path());
            std::ofstream(writable + "/" + file) << text;
        };
    };
    // The expected texts are complete and must match letter for letter. Removing but4.lnk is
    // reported under the name but4.dat. The buttons file says 2 and then has a single row, so
    // reading runs into its end; the card has a word where a number belongs.
    const Case cases[] = {
        {"missing window size", removeFile("Modes/NewName/size.inf"), "File not found: Modes\\NewName\\size.inf", true},
        {"damaged score panel",
         [](const std::string&, const std::string& writable) {
             // A copy in the writable directory, which wins, with a byte
             // flipped inside WinScore.jpg, the package's fifth and last entry.
             std::filesystem::copy_file(StagedContent() + "/game.dat", writable + "/game.dat");
             // Opened for reading and writing without truncation, so the length stays the same.
             // peek() does not move on, but a seek is still needed between reading and writing.
             // The XOR with 0x40 always yields a different byte.
             std::fstream f(writable + "/game.dat", std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(-100, std::ios::end);
             const char c = static_cast<char>(f.peek() ^ 0x40);
             f.seekp(-100, std::ios::end);
             f.put(c);
         },
         "Ошибка чтения файла данных: game.dat\nНеверный код или повреждена запись 5"},
        {"missing link button", removeFile("Modes/NagScreen/but4.lnk"),
         "Resource file modes\\NagScreen\\but4.dat not found!", true},
        {"short buttons file", writeFile("Modes/Hiscores/buttons.inf", "2\n50 282 140 36 27 0\n"),
         "Unexpected end of file modes\\Hiscores\\buttons.inf"},
        {"bad number in the message card",
         writeFile("Modes/Message/but1.txt", "80 32\n96 66 blue\n0 0 0\n9 9 9\n40 7\nOK\n"),
         "Invalid numeric value in modes\\Message\\but1.txt: \"blue\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files are removed from a copy of the content; others are damaged
        // through the writable directory.
        std::string content = StagedContent();
        // Every case that removes a file gets a numbered copy of its own, so the shipped content
        // stays whole and no case sees the damage of another.
        if (c.copy) {
            content = copies.filePath(QString::number(++n)).toStdString();
            std::filesystem::copy(StagedContent(), content, std::filesystem::copy_options::recursive);
        }
        HeadlessGame::Options options;
        options.content = content;
        // The damage is done through prepare so that it is in place before the start screen checks
        // the files. The function refers to content and c, which both outlive the game built on
        // the next line.
        options.prepare = [&](const std::string& writable) { c.damage(content, writable); };
        HeadlessGame game(options);
        ASSERT_TRUE(game.startFailure);
        EXPECT_EQ(game.startFailure->exitCode, 1);
        EXPECT_EQ(game.startFailure->what(), c.message);
        EXPECT_EQ(slurp(game.writable() + "/Error.rep"), c.message + "\n");
        EXPECT_EQ(CurrentMode(), Screens().init) << "found on the start screen, before any game";
    }
}

// The program loads the start screen on a thread of its own while it makes
// its window. The screen must come out the same; what that thread may not do
// (a stop, a picture read by the window system's libraries) is done again on
// the main thread, where a stop is shown with the same message.
TEST(StartUp, TheStartScreenLoadedAheadIsTheSameAndItsStopsComeFromTheMainThread)
{
    // Creates the folders above the file and hands back the full path, so it can be used right
    // where a file is opened.
    auto place = [](const std::string& writable, const std::string& file) {
        const std::string path = writable + "/" + file;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    };
    struct Case {
        const char* what;
        std::function<void(const std::string& writable)> prepare;
        bool aheadWorks;
        bool stops = false;
    };
    const Case cases[] = {
        {"the shipped start screen", nullptr, true},
        {"an 8-bit picture on it, which only the main thread reads",
         [&](const std::string& writable) {
             QImage spot(40, 30, QImage::Format_Indexed8);
             // Three colours, so valid indexes are 0 to 2. The table has to be set before the
             // pixels, since an index outside it is refused. The pattern below keeps to it: x 20,
             // y 13 gives (2 + 2) % 3 = 1.
             spot.setColorTable({qRgb(0, 0, 0), qRgb(250, 40, 40), qRgb(40, 250, 40)});
             for (int y = 0; y < spot.height(); ++y)
                 for (int x = 0; x < spot.width(); ++x)
                     spot.setPixel(x, y, uint((x / 8 + y / 6) % 3));
             ASSERT_TRUE(spot.save(QString::fromStdString(place(writable, "Modes/Init/Spot.bmp")), "BMP"));
             // A file in the writable directory replaces the shipped one as a whole, so the
             // shipped layout is copied first and the extra picture added at its end.
             std::ofstream(place(writable, "Modes/Init/Image.lay"), std::ios::binary)
                 << slurp(StagedContent() + "/Modes/Init/Image.lay") << "SRC=modes\\Init\\Spot X=20 Y=20\n";
         },
         false},
        {"a damaged start picture",
         [&](const std::string& writable) {
             // The first 600 bytes keep the beginning of the picture and cut off the rest, so the
             // file is found but cannot be read to its end.
             const std::string jpeg = slurp(StagedContent() + "/Modes/Init/Back.jpg");
             std::ofstream(place(writable, "Modes/Init/Back.jpg"), std::ios::binary) << jpeg.substr(0, 600);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame::Options options;
        options.prepare = c.prepare;
        std::string plainPicture, plainFailure;
        {
            // The plain start runs in a block of its own, so it is gone before the second game
            // starts; both use the same global display and screens. What is compared later is
            // therefore copied out as strings.
            HeadlessGame plain(options);
            if (plain.startFailure)
                plainFailure = plain.startFailure->what();
            else
                plainPicture = PictureBytes(*TheDisplay().PrimarySurface);
        }
        // Settles first that the plain start behaves as the case says. Otherwise two starts that
        // are wrong in the same way would agree.
        ASSERT_EQ(!plainFailure.empty(), c.stops) << plainFailure;

        options.loadAhead = true;
        HeadlessGame ahead(options);
        // False does not mean that the start failed: with the 8-bit picture the work is done again
        // on the main thread and the same screen must appear.
        EXPECT_EQ(ahead.loadedAhead, c.aheadWorks);
        if (!plainFailure.empty()) {
            ASSERT_TRUE(ahead.startFailure) << plainFailure;
            EXPECT_EQ(ahead.startFailure->what(), plainFailure);
            EXPECT_EQ(slurp(ahead.writable() + "/Error.rep"), plainFailure + "\n");
            // A start that was stopped has no finished picture to compare.
            continue;
        }
        ASSERT_FALSE(ahead.startFailure) << ahead.startFailure->what();
        EXPECT_EQ(CurrentMode(), Screens().init);
        // The comparison is made inside EXPECT_TRUE, so a difference prints the short text and not
        // the bytes of two whole pictures.
        EXPECT_TRUE(PictureBytes(*TheDisplay().PrimarySurface) == plainPicture) << "the start screen differs";
    }
}

TEST(WebPages, OnlyWebAddressesAreOpened)
{
    std::vector<std::string> opened;
    // The opener refers to the local list and is taken off again before the list goes away.
    SetWebPageOpener([&](const std::string& u) { opened.push_back(u); });
    for (const char* u :
         {"https://example.org/a", "http://example.org/", "file:///etc/passwd", "javascript:x", "", "https://"})
        OpenWebPage(u);
    SetWebPageOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "http://example.org/"}));
}

} // namespace
} // namespace glimmerock::testing
