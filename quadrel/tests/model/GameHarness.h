// A Game wired to a recording view, scriptable timers and a seeded random
// source, with boards written as ASCII: ten rows of ten characters,
// '.' empty, R Y G B plain blocks, r y g b selected blocks.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "quadrel/Model.h"

namespace quadrel::test {

class RecordingView final : public GameView {
public:
    std::array<int, kCells + 1> shown{};
    std::int32_t score = 0;
    std::string preview, cleared, time, bonusText, caption = "Quadrel", gameCaption = "&New Game";
    std::vector<std::string> times;
    std::vector<BonusColour> bonusColours;
    std::map<Button, bool> enabled{{Button::MixUp, false}, {Button::Help, true}, {Button::Game, true}};
    std::map<Picture, bool> visible;
    Panel panel = Panel::Scores;
    std::vector<std::string> messages;
    int repaints = 0;

    void ShowBlock(int cell, int code) override { shown[cell] = code; }
    void ShowScore(std::int32_t s) override { score = s; }
    void ShowPreview(const std::string& text) override { preview = text; }
    void ShowCleared(const std::string& text) override { cleared = text; }
    void ShowTime(const std::string& text) override
    {
        time = text;
        times.push_back(text);
    }
    void ShowBonusText(const std::string& text) override { bonusText = text; }
    void SetBonusColour(BonusColour colour) override { bonusColours.push_back(colour); }
    void SetCaption(const std::string& text) override { caption = text; }
    void EnableButton(Button b, bool on) override { enabled[b] = on; }
    void SetGameButtonCaption(const std::string& text) override { gameCaption = text; }
    void SetPictureVisible(Picture p, bool on) override { visible[p] = on; }
    void ShowPanel(Panel p) override { panel = p; }
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    void Repaint() override { ++repaints; }

    int VisiblePictures() const
    {
        int n = 0;
        for (const auto& [picture, on] : visible)
            n += on;
        return n;
    }
};

class ManualTimers final : public Timers {
public:
    std::map<TimerId, bool> running{{TimerId::Game, false}, {TimerId::Bonus, false}, {TimerId::Scramble, false}};
    void StartTimer(TimerId id) override { running[id] = true; }
    void StopTimer(TimerId id) override { running[id] = false; }
    bool Any() const
    {
        return running.at(TimerId::Game) || running.at(TimerId::Bonus) || running.at(TimerId::Scramble);
    }
};

struct GameHarness {
    RecordingView view;
    ManualTimers timers;
    RuntimeRandom random{7};
    Game game{view, timers, random};

    // Starts a game (New Game) and replaces its board.
    void NewGameWith(const std::string& ascii)
    {
        game.GameButtonClick();
        Load(ascii);
    }

    void Load(const std::string& ascii)
    {
        std::array<int, kCells + 1> codes{};
        int cell = 1;
        for (char c : ascii) {
            const std::string letters = ".RYGB";
            const auto at = letters.find(c);
            if (at == std::string::npos)
                continue;
            codes[cell++] = static_cast<int>(at);
        }
        if (cell != kCells + 1)
            throw std::invalid_argument("a board needs 100 cells");
        game.LoadBoard(codes);
    }

    // The board as the model holds it, one row per line.
    std::string Ascii() const
    {
        const std::string letters = ".RYGB.rygb";
        std::string out;
        for (int cell = 1; cell <= kCells; ++cell) {
            out += letters[game.BlockColour(cell)];
            if (ColumnOf(cell) == kColumns)
                out += '\n';
        }
        return out;
    }

    // Runs scramble ticks while the scramble timer runs (bounded).
    int RunScramble()
    {
        int ticks = 0;
        while (timers.running[TimerId::Scramble] && ticks < 100) {
            game.ScrambleTimerTick();
            ++ticks;
        }
        return ticks;
    }

    bool ShownMatchesModel() const
    {
        for (int cell = 1; cell <= kCells; ++cell) {
            if (view.shown[cell] != game.BlockColour(cell))
                return false;
        }
        return true;
    }
};

// A board of ten rows; rows given are placed at the bottom, the rest empty.
inline std::string Bottom(std::vector<std::string> rows)
{
    std::string out;
    for (std::size_t r = rows.size(); r < static_cast<std::size_t>(kRows); ++r)
        out += "..........\n";
    for (const auto& row : rows)
        out += row + "\n";
    return out;
}

} // namespace quadrel::test
