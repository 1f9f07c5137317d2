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
glimmerock::ScoreTable g_scores;
std::function<void(const std::string&)> g_opener;

const char* const kScoreFile = "Inf\\scores.inf";

}  // namespace

void CreateGameScreens()
{
    // The modes live for the whole run.
    g_screens.message = new tMesMode();
    g_screens.newName = new tnewnamemode();
    g_screens.hiScores = new tHiScoresMode();
    g_screens.nagScreen = new tNagScrMode();
    g_screens.main = new tMainMode();
    g_screens.init = new tInitMode();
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
    // The engine hands out its queue read-only; the queue itself is not const.
    const_cast<std::deque<InputEvent>&>(PendingInput()).clear();
}
