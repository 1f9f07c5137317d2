/*
 * Builds the game's screen objects, hands out pointers to them and keeps the high-score table,
 * including its file and the rescue of a score when the program stops mid-game.
 * CreateGameScreens() must run first, because Screens() holds null pointers until then. Saving has
 * two layers: WriteHighScores() only logs a failure, while SaveHighScores() also opens a message
 * window. Web addresses come from a text file and are checked before the browser is asked to open
 * them.
 */
#include "GameScreens.h"

#include "tHiScoresMode.h"
#include "tInitMode.h"
#include "tMainMode.h"
#include "tMesMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/Display.h"
#include "engine/Modes.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

using namespace glimmerock::engine;

namespace {

GameScreens g_screens;
// Owners of the mode objects; they live for the whole run.
std::unique_ptr<tMesMode> g_message;
std::unique_ptr<tnewnamemode> g_newName;
std::unique_ptr<tHiScoresMode> g_hiScores;
std::unique_ptr<tNagScrMode> g_nagScreen;
std::unique_ptr<tMainMode> g_main;
std::unique_ptr<tInitMode> g_init;
glimmerock::ScoreTable g_scores;
bool g_gameLeft = false;
std::function<void(const std::string&)> g_opener;

const char* const kScoreFile = "Inf\\scores.inf";

} // namespace

void CreateGameScreens()
{
    g_message = std::make_unique<tMesMode>();
    g_newName = std::make_unique<tnewnamemode>();
    g_hiScores = std::make_unique<tHiScoresMode>();
    g_nagScreen = std::make_unique<tNagScrMode>();
    g_main = std::make_unique<tMainMode>();
    g_init = std::make_unique<tInitMode>();
    // Filled in only when all the objects exist, so on the first call code run by their
    // constructors still sees null pointers in Screens().
    g_screens =
        GameScreens{g_message.get(), g_newName.get(), g_hiScores.get(), g_nagScreen.get(), g_main.get(), g_init.get()};
    g_gameLeft = false;
    SetStopRescue(RescueEarnedScore);
}

const GameScreens& Screens()
{
    return g_screens;
}

glimmerock::ScoreTable& HighScores()
{
    return g_scores;
}

void LoadHighScores()
{
    // Defaults go in first, so when the file cannot be read the table does not keep its previous
    // contents.
    g_scores.resetToDefaults();
    if (const auto bytes = ReadGameFile(kScoreFile))
        g_scores.readBytes(bytes->data(), bytes->size());
}

WriteResult WriteHighScores()
{
    const auto image = g_scores.toBytes();
    const WriteResult result = WriteGameFile(kScoreFile, std::vector<uint8_t>(image.begin(), image.end()));
    if (!result)
        LogLine("Cannot write the score file " + WritablePath(kScoreFile) + ": " + result.Describe());
    return result;
}

bool SaveHighScores()
{
    const WriteResult result = WriteHighScores();
    if (result)
        return true;
    // Without the message screen there is no window to report in, so the log line from
    // WriteHighScores() is the only trace.
    if (!g_screens.message)
        return false;
    SetNotSavedMessage(result);
    RunModal(g_screens.message);
    return false;
}

void SetNotSavedMessage(const WriteResult& result)
{
    tMesMode* mes = g_screens.message;
    mes->TextColor = RGBToPixel(250, 250, 160);
    mes->OutlineColor = RGBToPixel(100, 100, 30);
    // All three lines are set because other messages use the same window object, and their text
    // could otherwise remain.
    mes->Lines[0] = "The score table was not saved!";
    mes->Lines[1] = result.Reason() + ".";
    mes->Lines[2] = "The saved table is unchanged.";
}

void SetGameLeft(bool left)
{
    g_gameLeft = left;
}

void RescueEarnedScore()
{
    if (!g_main || g_gameLeft)
        return;
    glimmerock::StonesGame& game = g_main->Game();
    const std::string name = g_newName ? g_newName->PlayerName() : std::string(tnewnamemode::DefaultName);
    const int rank = game.recordUnsavedScore(name);
    if (rank == 0)
        return;
    LogLine("Saving the score " + std::to_string(game.score()) + " of the interrupted game at rank " +
            std::to_string(rank));
    // The program is stopping, so this takes the variant that only logs a failure;
    // SaveHighScores() would open a window and wait for the player.
    WriteHighScores();
}

std::string WebPage(int index)
{
    const auto lines = ReadGameTextLines("inf\\links.inf");
    // A missing file or an index outside the list gives an empty string, which OpenWebPage()
    // refuses because it has no scheme.
    if (!lines || index < 0 || index >= static_cast<int>(lines->size()))
        return std::string();
    std::string url = (*lines)[static_cast<size_t>(index)];
    while (!url.empty() && (url.back() == ' ' || url.back() == '\t'))
        url.pop_back();
    return url;
}

void SetWebPageOpener(std::function<void(const std::string&)> opener)
{
    g_opener = std::move(opener);
}

void OpenWebPage(const std::string& url)
{
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty()) {
        LogLine("Not a web page: " + url);
        return;
    }
    LogLine("Opening " + url);
    if (g_opener)
        g_opener(url);
    else
        QDesktopServices::openUrl(u);
}

void ClearInputQueue()
{
    ClearPendingInput();
}
