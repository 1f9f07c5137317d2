#pragma once
// Scripted surroundings for the stones rules: a view that records what the
// game asked of it, a random source that plays a script before falling back
// to a seeded generator, and a hand-driven clock.

#include "StonesGame.h"

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace glimmerock::testing {

class ScriptedRandom : public StonesRandom {
public:
    explicit ScriptedRandom(unsigned seed = 1) : gen_(seed) {}
    std::deque<int> script; // values handed out first, in order
    int below(int n) override
    {
        if (!script.empty()) {
            const int v = script.front();
            script.pop_front();
            return v;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(gen_);
    }

private:
    std::mt19937 gen_;
};

class ManualClock : public StonesClock {
public:
    std::int64_t now = 100000;
    std::int64_t nowMs() override { return now; }
};

class RecordingView : public StonesView {
public:
    const StonesGame* game = nullptr;
    int fullRedraws = 0;
    int partialRedraws = 0;
    int fallAnimations = 0;
    int dropPauses = 0;
    int flushes = 0;
    std::vector<int> advanceAtFullRedraw;
    std::vector<std::vector<Cell>> removals;
    struct Shown {
        GameMessage message;
        bool modal;
    };
    std::vector<Shown> messages;
    std::string playerName = "Tester";
    int nameRequests = 0;
    int rankWhenAsked = 0;
    int saves = 0;
    int tableShows = 0;

    void redraw(bool full) override
    {
        if (full) {
            ++fullRedraws;
            if (game)
                advanceAtFullRedraw.push_back(game->advancePercent());
        } else {
            ++partialRedraws;
        }
    }
    void animateFall() override { ++fallAnimations; }
    void showRemoval(const std::vector<Cell>& cells) override { removals.push_back(cells); }
    void hardDropPause() override { ++dropPauses; }
    void hardDropFinished() override {}
    void showMessage(const GameMessage& m, bool modal) override { messages.push_back({m, modal}); }
    std::string askPlayerName() override
    {
        ++nameRequests;
        if (game)
            rankWhenAsked = game->newRank();
        return playerName;
    }
    void saveScores() override { ++saves; }
    void showHighScores() override { ++tableShows; }
    void flushInput() override { ++flushes; }
};

// A game on an empty board with scripted surroundings.
struct GameRig {
    RecordingView view;
    ScriptedRandom random;
    ManualClock clock;
    ScoreTable scores;
    StonesGame game{view, random, clock, scores};

    GameRig()
    {
        view.game = &game;
        game.clearBoard();
    }

    // Rows of the board from `firstRow` down, one string per row holding
    // columns 1..9: '1'..'6' a stone, anything else empty.
    void setRows(int firstRow, const std::vector<std::string>& rows)
    {
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int c = 1; c <= kBoardCols; ++c) {
                const char ch = rows[k][c - 1];
                game.setCell(firstRow + static_cast<int>(k), c,
                             ch >= '1' && ch <= '6' ? static_cast<std::uint8_t>(ch - '0') : 0);
            }
    }

    // The same rows as strings: walls '#', empty '.', stones their colour.
    std::vector<std::string> rows(int firstRow, int lastRow) const
    {
        std::vector<std::string> out;
        for (int r = firstRow; r <= lastRow; ++r) {
            std::string s;
            for (int c = 1; c <= kBoardCols; ++c)
                s += isWall(r, c) ? '#' : game.cell(r, c) ? char('0' + game.cell(r, c)) : '.';
            out.push_back(s);
        }
        return out;
    }

    static Piece horizontal(int a, int b, int c, int px = 5, int py = 3)
    {
        Piece p;
        p.cells[2][1] = static_cast<std::uint8_t>(a);
        p.cells[2][2] = static_cast<std::uint8_t>(b);
        p.cells[2][3] = static_cast<std::uint8_t>(c);
        p.px = px;
        p.py = py;
        return p;
    }
};

} // namespace glimmerock::testing
