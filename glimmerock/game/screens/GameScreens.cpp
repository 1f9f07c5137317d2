#include "GameScreens.h"

#include "tHiScoresMode.h"
#include "tInitMode.h"
#include "tMainMode.h"
#include "tMesMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/Pump.h"
#include "engine/Runtime.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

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
std::function<void(const std::string&)> g_opener;

const char* const kScoreFile = "Inf\\scores.inf";

}  // namespace

void CreateGameScreens()
{
    g_message = std::make_unique<tMesMode>();
    g_newName = std::make_unique<tnewnamemode>();
    g_hiScores = std::make_unique<tHiScoresMode>();
    g_nagScreen = std::make_unique<tNagScrMode>();
    g_main = std::make_unique<tMainMode>();
    g_init = std::make_unique<tInitMode>();
    g_screens = GameScreens{g_message.get(), g_newName.get(), g_hiScores.get(),
                            g_nagScreen.get(), g_main.get(),    g_init.get()};
}

const GameScreens& Screens() { return g_screens; }

glimmerock::ScoreTable& HighScores() { return g_scores; }

void LoadHighScores()
{
    g_scores.resetToDefaults();
    if (const auto bytes = ReadGameFile(kScoreFile))
        g_scores.readBytes(bytes->data(), bytes->size());
}

bool SaveHighScores()
{
    const auto image = g_scores.toBytes();
    if (WriteGameFile(kScoreFile, std::vector<uint8_t>(image.begin(), image.end())))
        return true;
    LogLine("Cannot write the score file " + WritablePath(kScoreFile));
    return false;
}

std::string WebPage(int index)
{
    const auto lines = ReadGameTextLines("inf\\links.inf");
    if (!lines || index < 0 || index >= static_cast<int>(lines->size()))
        return std::string();
    std::string url = (*lines)[static_cast<size_t>(index)];
    while (!url.empty() && (url.back() == ' ' || url.back() == '\t'))
        url.pop_back();
    return url;
}

void SetWebPageOpener(std::function<void(const std::string&)> opener) { g_opener = std::move(opener); }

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
