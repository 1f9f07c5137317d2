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
        return levelChoice;
    }
    std::string askHighScoreName() override
    {
        ++nameDialogs;
        return name;
    }
    void showHighScores(const HighScoreTable&) override { ++tableDialogs; }
    void layoutPanels() override { ++layouts; }
    void hidePanels() override { ++hides; }
    void setPauseChecked(bool checked) override { pauseChecked = checked; }

    std::deque<bool> restartAnswers;
    LevelChoice levelChoice;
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

// The repository's source directory (from the test environment or the build).
std::filesystem::path sourceDir();

} // namespace cubrix::test
