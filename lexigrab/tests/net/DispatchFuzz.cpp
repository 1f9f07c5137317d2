// Arbitrary bytes from a peer, framed as they would be and fed to the host's and a
// client's dispatcher: nothing crashes, and the host never creates or loses a letter.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameMessageDispatcher.h"
#include "MainDictionary.h"
#include "MessageFramer.h"
#include "RandomSource.h"

using namespace lexigrab;
using namespace lexigrab::net;

namespace {

// Stands in for both the window and the network of one side. Sending, drawing and timers do
// nothing, so a change of state can only come from the dispatched messages. The player list is
// real, because FindPlayer and the dispatcher look players up in it.
struct Quiet : GamePlatform, NetSession {
    PlayerList players;
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void Broadcast(std::string_view, std::string_view) override {}
    void SendTo(int, std::string_view, std::string_view) override {}
    void ShowMessage(std::string_view) override {}
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void Redraw() override {}
    void DrawClock(int) override {}
    void AddChatLine(ChatKind, std::string_view) override {}
    void ClearChatLines() override {}
    void SetEnterWordEnabled(bool) override {}
    void ShowTurnButton(TurnButton) override {}
    std::optional<PlayerInfo> FindPlayer(int id) override
    {
        if (const PlayerRow* r = players.find(std::to_string(id)))
            return PlayerInfo{r->name, r->third};
        return std::nullopt;
    }
    bool Disconnect() override { return true; }
    // The task runs at once, inside the dispatch that posted it, so its effect is part of the
    // letter count taken at the end.
    void PostToWindowThread(std::function<void()> task) override { task(); }
    PlayerList& Players() override { return players; }
    void PlayersChanged() override {}
    std::string OwnId() const override { return "0"; }
    std::string OwnName() const override { return "Me"; }
    std::string OwnSkill() const override { return "Expert"; }
    void SendTo(int, const std::string&) override {}
    void SendToAll(const std::string&) override {}
    void BroadcastPlayersLater(int) override {}
    void AddTeamDialogChat(const std::string&) override {}
    void Greeted(const std::string&) override {}
    void Launched() override {}
    void HostDisconnected() override {}
    // Time enough between any two messages that no rate limit hides a path.
    int64_t ClockMs() const override { return clock += 60000; }
    // Mutable because ClockMs is const and still moves it on: each reading is a minute later than
    // the one before.
    mutable int64_t clock = 0;
};

// A letter is in the pool, on the table or in a word of one of the sides. Turning or claiming
// moves letters between these places, so the sum must stay the same.
int LettersHeld(const GameState& s)
{
    std::size_t n = s.pool.letters.size() + s.TableLetters.size();
    for (const auto& side : s.sides)
        for (const auto& w : side.words)
            n += w.size();
    return int(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MainDictionary dict;
    // The fuzzer calls this function many times in one process, so the dictionary is filled once
    // and kept. The games are built anew for each input.
    static bool filled = false;
    if (!filled) {
        dict.SetEntries({"CATS", "SCAT", "CAST", "CASTS", "DOGS", "GODS", "TACOS", "COATS"});
        filled = true;
    }
    Quiet hostSide, clientSide;
    // Fixed seeds make the same input play out the same way, so a failing input can be run again.
    SeededRandom r1(1), r2(2);
    GameState host(hostSide, r1, dict), client(clientSide, r2, dict);
    hostSide.players.insertTop({"Host", "Expert", "Team 1", "-1"});
    host.ownTeam = "Team 1";
    host.StartNetworkGame(true);
    // Letters are laid out first so that claims in the input have something to work with. The
    // reference count is taken after this.
    for (int i = 0; i < 30; ++i)
        host.TurnLetter();
    GameMessageDispatcher onHost(host, hostSide), onClient(client, clientSide);
    const int before = LettersHeld(host);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MessageFramer framer;
    auto messages = framer.feed(bytes);
    // feed keeps back what may still go on. flush hands out that rest, so an unfinished last
    // message is dispatched as well.
    for (auto& m : framer.flush())
        messages.push_back(m);
    for (const auto& m : messages) {
        // The sender's id, 0 to 2, is derived from the message length, so it varies but repeats
        // for the same input: "<1CATS" has 6 bytes and comes from 0, "<Z10|Team 1" has 11 and
        // comes from 2.
        onHost.DispatchOnHost(int(m.size() % 3), m);
        onClient.DispatchOnClient(m);
    }
    // The trap ends the process, which the fuzzer records as a crash. Unlike assert, it also works
    // in builds with NDEBUG.
    if (LettersHeld(host) != before)
        __builtin_trap();
    host.LeaveGame();
    client.LeaveGame();
    return 0;
}
