#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cubrix/FlowDialogs.h"
#include "cubrix/Outlets.h"

namespace cubrix::test {

class RecordingSound : public SoundOutlet {
public:
    void play(SoundCue cue) override { played.push_back(cue); }
    void stop(SoundCue cue) override { stopped.push_back(cue); }
    int count(SoundCue cue) const
    {
        int n = 0;
        for (SoundCue c : played)
            n += c == cue;
        return n;
    }
    std::vector<SoundCue> played, stopped;
};

class RecordingParticles : public ParticleOutlet {
public:
    struct Burst {
        int x, y, count;
        BoxColour colour;
        int life;
    };
    void burst(int x, int y, int count, float, float, BoxColour colour, int life) override
    {
        bursts.push_back({x, y, count, colour, life});
    }
    std::vector<Burst> bursts;
};

// Dialog answers queued by the test; an empty queue gives the default answer.
class ScriptedDialogs : public FlowDialogs, public FlowPanels {
public:
    bool askRestartPuzzle() override
    {
        ++questions;
        if (restartAnswers.empty())
            return false;
        const bool a = restartAnswers.front();
        restartAnswers.pop_front();
        return a;
    }
    LevelChoice chooseLevel(int maxLevel) override
    {
        ++levelDialogs;
        lastMaxLevel = maxLevel;
        if (levelChoices.empty())
            return levelChoice;
        const LevelChoice c = levelChoices.front();
        levelChoices.pop_front();
        return c;
    }
    std::string askHighScoreName() override
    {
        ++nameDialogs;
        return name;
    }
    void showHighScores(const HighScoreTable&) override { ++tableDialogs; }
    void showBrokenLevel(const std::string& path, const std::string& reason) override
    {
        brokenLevels.push_back(path + ": " + reason);
    }
    void recordNotSaved(const RecordFailure& failure) override { notSaved.push_back(failure); }
    void layoutPanels() override { ++layouts; }
    void hidePanels() override { ++hides; }
    void setPauseChecked(bool checked) override { pauseChecked = checked; }

    std::deque<bool> restartAnswers;
    // Answers to the level dialog in turn; then levelChoice every time.
    std::deque<LevelChoice> levelChoices;
    LevelChoice levelChoice;
    std::vector<std::string> brokenLevels; // "path: reason"
    std::vector<RecordFailure> notSaved;
    std::string name = "Tester";
    int questions = 0, levelDialogs = 0, lastMaxLevel = 0, nameDialogs = 0, tableDialogs = 0;
    int layouts = 0, hides = 0;
    bool pauseChecked = false;
};

// A directory under the system's temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    // Writes text (or bytes) to a relative path, creating folders.
    void write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::string& path);

// A puzzle file broken in one way, and the words that name what is wrong.
struct BrokenLevel {
    const char* kind;
    std::string text;
    const char* reason;
};
// Every kind of broken puzzle file: missing or malformed cells, time limit,
// goals and boxes, and values a puzzle cannot use.
std::vector<BrokenLevel> brokenLevels();
// A whole puzzle file: a free board, 60 seconds, one red large box, boxes R G B.
std::string wholeLevel();

// The repository's source directory (from the test environment or the build).
std::filesystem::path sourceDir();

} // namespace cubrix::test
