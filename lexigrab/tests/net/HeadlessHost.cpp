// lexigrab-headless-host: a game host without a window, for the host's abuse
// benchmark. It hosts a game the way the program does (NetworkGame with its Team
// Selection dialog, on Qt's offscreen platform) and stays in the team selection,
// where anybody may come and join; the host's log goes to standard output.
//
//   lexigrab-headless-host [--port N] [--name NAME] [--seats N]
#include <QApplication>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

#include "DialogBanner.h"
#include "MainDictionary.h"
#include "NetworkGame.h"
#include "RandomSource.h"

using namespace lexigrab;
using namespace lexigrab::net;

namespace {

// Timers and drawing do nothing: the host only talks.
struct Platform : GamePlatform {
    NetworkGame* net = nullptr;
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void Broadcast(std::string_view tag, std::string_view payload) override { net->Send(tag, payload); }
    void SendTo(int id, std::string_view tag, std::string_view payload) override
    {
        net->SendToConnection(id, tag, payload);
    }
    void ShowMessage(std::string_view text) override { std::printf("message: %.*s\n", int(text.size()), text.data()); }
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    void Redraw() override {}
    void DrawClock(int) override {}
    void AddChatLine(ChatKind, std::string_view) override {}
    void ClearChatLines() override {}
    void SetEnterWordEnabled(bool) override {}
    void ShowTurnButton(TurnButton) override {}
    std::optional<PlayerInfo> FindPlayer(int id) override
    {
        if (const PlayerRow* r = net->Players().find(std::to_string(id)))
            return PlayerInfo{r->name, r->third};
        return std::nullopt;
    }
    bool Disconnect() override { return net->disconnectFromGame(); }
    void PostToWindowThread(std::function<void()> task) override { QMetaObject::invokeMethod(net, task); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption portOption("port", "Game port (0: any free one).", "N", "0");
    QCommandLineOption nameOption("name", "The host's name.", "NAME", "Hanna");
    QCommandLineOption seatsOption("seats", "Connections open at once (default 1000).", "N", "1000");
    parser.addOption(portOption);
    parser.addOption(nameOption);
    parser.addOption(seatsOption);
    parser.process(app);

    MainDictionary dict;
    dict.SetEntries({"CATS", "SCAT", "DOGS", "TACOS"});
    Platform platform;
    SeededRandom random(1);
    GameState state(platform, random, dict);
    state.ownName = parser.value(nameOption).toStdString();
    NetworkGame net(state, nullptr);
    platform.net = &net;
    const QString name = parser.value(nameOption);
    net.setIdentity([name] { return name; }, [] { return QStringLiteral("Expert"); });
    net.setMessageSink([](const QString& text) { std::printf("message: %s\n", qPrintable(text)); });
    net.setQuestion([](const QString&, const QString&) { return true; });
    net.setLogSink([](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    net.setGamePort(quint16(parser.value(portOption).toUInt()));
    net.server().setMaxClients(std::max(1, parser.value(seatsOption).toInt()));
    if (!net.hostGame())
        return 1;
    // What the host's window says when the seats run out (and come free).
    QObject::connect(&net.server(), &GameHostServer::fullChanged, [&net] {
        if (net.teamDialog())
            std::printf("team dialog: %s\n", qPrintable(net.teamDialog()->banner()->status()));
        std::fflush(stdout);
    });
    std::printf("listening on port %u\n", net.server().port());
    std::fflush(stdout);
    return app.exec();
}
