// A host and two clients wired together in memory through their dispatchers:
// the messages, their order and what each side's state ends up holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "GameMessageDispatcher.h"
#include "MainDictionary.h"
#include "MessageFramer.h"
#include "RandomSource.h"

using namespace lexigrab;
using namespace lexigrab::net;
namespace game = lexigrab::protocol::game;

namespace {

// Node holds a reference to Network, and Network calls into Node's dispatcher. So Network is only
// declared here, and the sending methods of Node are defined after both types.
struct Network;

// One machine: its play state, platform and session.
struct Node : GamePlatform, NetSession {
    // Members are built in the order of their declaration, so state and dispatcher receive *this
    // before players and the lists below it exist. They may keep the reference but must not use
    // those members while being built.
    Node(Network& n, bool host, std::string name, const MainDictionary& dict)
        : net(n), isHostNode(host), name(std::move(name)), random(42), state(*this, random, dict),
          dispatcher(state, *this)
    {
        // The parameter of the same name has been moved from, so the member has to be named
        // through this.
        state.ownName = this->name;
        state.isHost = host;
    }

    Network& net;
    bool isHostNode;
    std::string name;
    // The initializer reads isHostNode, which is declared above it and so already set. A client
    // has no id until Greeted stores one. Sending before that would make std::stoi throw on the
    // empty string.
    std::string ownId = isHostNode ? "-1" : "";
    SeededRandom random;
    GameState state;
    GameMessageDispatcher dispatcher;
    PlayerList players;
    std::vector<std::string> shown, chat, teamChat;
    // Holds the first three characters of each message, once for each recipient: a broadcast by
    // the host to two clients adds two equal entries.
    std::vector<std::string> sentTags; // every message this node sent, in order
    bool launched = false, hostGone = false;
    bool listPending = false; // a "<Z2" broadcast is due (one, however many asked)
    int64_t now = 0;
    std::vector<std::string> logged;

    // GamePlatform
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void Broadcast(std::string_view tag, std::string_view payload) override;
    void SendTo(int id, std::string_view tag, std::string_view payload) override;
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    void Redraw() override {}
    void DrawClock(int) override {}
    void AddChatLine(ChatKind kind, std::string_view text) override
    {
        chat.push_back((kind == ChatKind::Team ? "team:" : "all:") + std::string(text));
    }
    void ClearChatLines() override { chat.clear(); }
    void SetEnterWordEnabled(bool) override {}
    void ShowTurnButton(TurnButton) override {}
    std::optional<PlayerInfo> FindPlayer(int id) override
    {
        if (const PlayerRow* r = players.find(std::to_string(id)))
            return PlayerInfo{r->name, r->third};
        return std::nullopt;
    }
    bool Disconnect() override { return true; }
    // Runs at once, so that when a dispatch returns, the work it posted is done too.
    void PostToWindowThread(std::function<void()> task) override { task(); }

    // NetSession
    PlayerList& Players() override { return players; }
    void PlayersChanged() override {}
    std::string OwnId() const override { return ownId; }
    std::string OwnName() const override { return name; }
    std::string OwnSkill() const override { return "Expert"; }
    void SendTo(int id, const std::string& message) override;
    void SendToAll(const std::string& message) override;
    // No time passes here. The request just sets a flag, and pump sends the list when nothing else
    // is left to deliver, so several requests end in one broadcast.
    void BroadcastPlayersLater(int delayMs) override
    {
        EXPECT_TRUE(delayMs == 0 || delayMs == 400) << delayMs;
        listPending = true;
    }
    // Time stands still until a test changes now, which makes limits that depend on the clock
    // exact.
    int64_t ClockMs() const override { return now; }
    void Log(const std::string& line) override { logged.push_back(line); }
    // The newest line goes to the front, so tests read teamChat.front() but chat.back().
    void AddTeamDialogChat(const std::string& text) override { teamChat.insert(teamChat.begin(), text); }
    void Greeted(const std::string& id) override { ownId = id; }
    void Launched() override { launched = true; }
    void HostDisconnected() override { hostGone = true; }
};

// Delivers messages in order, one at a time, like the window thread does.
struct Network {
    Node* host = nullptr;
    // Keyed by the id the host knows the client by. Delivery looks it up with at(), so a message
    // for an id not entered here throws and fails the test.
    std::map<int, Node*> clients;
    std::deque<std::pair<int, std::string>> toHost;   // (source id, message)
    std::deque<std::pair<int, std::string>> toClient; // (client id, message)

    // Delivers everything, then the host's list broadcast that came due, and so on.
    void pump()
    {
        // Delivering can make a list due, and sending that list fills the queue again. The loop
        // ends when both queues are empty and no list is due.
        do
            deliver();
        while (sendDueList());
    }
    bool sendDueList();

    void deliver()
    {
        // The host's queue comes first, so a client's reply is handled before further messages go
        // out to clients.
        while (!toHost.empty() || !toClient.empty()) {
            if (!toHost.empty()) {
                // The pair is copied and taken off the queue before the dispatch, because handling
                // it may add to this same queue.
                auto [from, m] = toHost.front();
                toHost.pop_front();
                host->dispatcher.DispatchOnHost(from, m);
            } else {
                auto [to, m] = toClient.front();
                toClient.pop_front();
                // Whatever arrives in one piece is framed the same way.
                for (auto& msg : SplitMessages(m))
                    clients.at(to)->dispatcher.DispatchOnClient(msg);
            }
        }
    }
};

bool Network::sendDueList()
{
    if (!host->listPending)
        return false;
    // Cleared before sending, and the rows are encoded only now, so the list shows the changes
    // made since it was asked for.
    host->listPending = false;
    host->SendToAll(game::kPlayerList + host->players.encode());
    return true;
}

void Node::SendTo(int id, const std::string& message)
{
    sentTags.push_back(message.substr(0, 3));
    net.toClient.emplace_back(id, message);
}

// A client has one way out, to the host, and its own id goes along as the source. The host sends
// one copy to each recipient found in its player list, so a client without a row there gets
// nothing.
void Node::SendToAll(const std::string& message)
{
    if (!isHostNode) {
        sentTags.push_back(message.substr(0, 3));
        net.toHost.emplace_back(std::stoi(ownId), message);
        return;
    }
    ForEachRecipient(players, Route::All, state.ownTeam, [&](int id) { SendTo(id, message); });
}

void Node::Broadcast(std::string_view tag, std::string_view payload)
{
    SendToAll(std::string(tag) + std::string(payload));
}

void Node::SendTo(int id, std::string_view tag, std::string_view payload)
{
    SendTo(id, std::string(tag) + std::string(payload));
}

// Starts each test with a host and two clients that have already joined. A test queues messages
// with SendToAll or through the game state, calls pump to deliver them and then compares the three
// states.
class NetworkGame : public ::testing::Test {
protected:
    NetworkGame()
    {
        dict.SetEntries({"CATS", "SCAT", "CAST", "DOGS", "CASTS", "TACOS"});
        net.host = &host;
        // The host has no connection to itself, so it enters its own row by hand, under kHostId.
        // The clients' rows come from their answers to the greeting.
        host.players.insertTop({"Hanna", "Expert", kTeam1, kHostId});
        host.state.ownTeam = kTeam1;
        host.state.isHost = true;
        host.state.connected = true;
        for (auto [id, node] : {std::pair{0, &ann}, std::pair{1, &bo}})
            net.clients[id] = node;
        // The greeting, 600 ms after acceptance.
        host.SendTo(0, game::kWelcome + std::string("0"));
        host.SendTo(1, game::kWelcome + std::string("1"));
        // Runs the whole join: the greeting gives each client its id, the client answers with its
        // row, and the host then sends the list to both. Ann's greeting is queued first, so she
        // joins first.
        net.pump();
    }

    // Brings all three into a running game. Each side's team is read from its player list, so team
    // choices have to be queued and pumped before this is called.
    void launch()
    {
        host.SendToAll(game::kLaunch);
        net.pump();
        host.state.ownTeam = host.players.find(kHostId)->third;
        // The host starts first. What it sends stays in the queue until the last pump, when the
        // clients have started their own games too.
        host.state.StartNetworkGame(true);
        for (Node* c : {&ann, &bo}) {
            ASSERT_TRUE(c->launched);
            c->state.ownTeam = c->players.find(c->ownId)->third;
            c->state.StartNetworkGame(false);
        }
        net.pump();
    }

    // The order matters: the nodes below keep references to dict and net, so these two are built
    // before them and destroyed after them.
    MainDictionary dict;
    Network net;
    Node host{net, true, "Hanna", dict};
    Node ann{net, false, "Ann", dict};
    Node bo{net, false, "Bo", dict};
};

TEST_F(NetworkGame, JoiningBuildsTheSameListEverywhere)
{
    EXPECT_EQ(ann.ownId, "0");
    EXPECT_EQ(bo.ownId, "1");
    ASSERT_EQ(host.players.size(), 3u);
    // Every player sees the same list in the same order as the host.
    EXPECT_EQ(host.players.rows()[0].name, "Bo");
    for (Node* c : {&ann, &bo})
        EXPECT_EQ(c->players.rows(), host.players.rows());
    EXPECT_TRUE(ann.state.connected);
    EXPECT_FALSE(ann.state.isHost);
}

TEST_F(NetworkGame, TeamsAreChosenOnlyForOneself)
{
    // The tag "<Z1" is followed by the player's id, a bar and the team, so this reads as player 0
    // choosing "Team 1". The host compares that id with the connection the message came from.
    ann.SendToAll("<Z10|Team 1");
    bo.SendToAll("<Z10|Team 2"); // Bo tries to move Ann: ignored
    bo.SendToAll("<Z11|Team 9"); // not a team: ignored
    bo.SendToAll("<Z11|Team 2");
    net.pump();
    EXPECT_EQ(host.players.find("0")->third, kTeam1);
    EXPECT_EQ(host.players.find("1")->third, kTeam2);
    EXPECT_EQ(bo.players.find("0")->third, kTeam1);
    EXPECT_EQ(bo.players.find("1")->third, kTeam2);

    // "<30" cannot claim another id either.
    ann.SendToAll("<30Mallory|Expert|Team 2|1");
    net.pump();
    EXPECT_EQ(host.players.find("1")->name, "Bo");
    // The row gave id 1 but came over Ann's connection. The name therefore lands on her own row,
    // 0, and Bo's stays as it was.
    EXPECT_EQ(host.players.find("0")->name, "Mallory");
}

TEST_F(NetworkGame, ClientClaimIsBroadcastInOrderAndLandsOnTheRightSide)
{
    ann.SendToAll("<Z10|Team 1");
    bo.SendToAll("<Z11|Team 2");
    net.pump();
    launch();
    {
        auto lock = host.state.Lock();
        // The table is set by hand so that the result is known: taking C, A, T and S out of
        // "TXCASQ" leaves "XQ". tableCount has to agree with the number of letters.
        host.state.TableLetters = "TXCASQ";
        host.state.tableCount = 6;
    }
    // Joining and launching have filled this list, so it is emptied just before the claim.
    host.sentTags.clear();
    ann.SendToAll("<1CATS");
    net.pump();

    // What the host sent to Ann, in order, after her claim.
    const std::vector<std::string> expected = {"<00", "<02", "<03", "<04", "<01", "<90",
                                               "<92", "<91", "<93", "<05", "<06"};
    std::vector<std::string> firstEleven;
    for (std::size_t i = 0; i < host.sentTags.size(); i += 2) // every message goes to Ann and Bo
        firstEleven.push_back(host.sentTags[i]);
    // More messages may follow, so only the first eleven are compared. If fewer were sent,
    // std::min keeps resize from padding with empty strings, and the comparison shows what is
    // lacking.
    firstEleven.resize(std::min<std::size_t>(firstEleven.size(), expected.size()));
    EXPECT_EQ(firstEleven, expected);

    EXPECT_EQ(host.state.sides[0].words, std::vector<std::string>{"CATS"});
    EXPECT_EQ(ann.state.sides[0].words, std::vector<std::string>{"CATS"}); // her own team
    // Each machine keeps its own team in sides[0] and the opponents in sides[1], so one claim is
    // stored at different places on Ann's and Bo's machines.
    EXPECT_EQ(bo.state.sides[1].words, std::vector<std::string>{"CATS"});  // the other team
    EXPECT_EQ(bo.state.sides[1].count, 1);
    EXPECT_EQ(ann.state.TableLetters, "XQ");
    EXPECT_EQ(ann.state.LastClaim.word, "CATS");
    EXPECT_EQ(ann.state.LastClaim.claimer, 0);
}

TEST_F(NetworkGame, LateJoinerGetsTheRunningGame)
{
    ann.SendToAll("<Z10|Team 1");
    net.pump();
    launch(); // Bo is still watching
    {
        auto lock = host.state.Lock();
        host.state.TableLetters = "TXCASQ";
        host.state.tableCount = 6;
        // An unusual value, so that finding 9 at Bo's side later shows that it came from the host.
        host.state.penaltyTimeSeconds = 9;
    }
    ann.SendToAll("<1CATS");
    // Ann's claim is only queued so far. It reaches the host after Pause has run, and the word
    // still counts, as the checks on Bo's side show.
    host.state.Pause();
    net.pump();
    // launch() has already set this to true, so without the reset the check below would prove
    // nothing.
    bo.launched = false;
    {
        // Forget what Bo saw while watching, as a newcomer would.
        auto lock = bo.state.Lock();
        bo.state.sides = {};
        bo.state.TableLetters.clear();
        bo.state.pool = {};
        bo.state.hostPenaltyTimeSeconds = 0;
        // Set to something other than the method expected below, so that a match must come from
        // the host's message.
        bo.state.hostTurnMethod = kTurnRandomly;
        bo.state.paused = false;
    }
    host.sentTags.clear();

    // Choosing a team while a game runs is what makes the host send Bo the launch and the state of
    // that game.
    bo.SendToAll("<Z11|Team 2");
    net.pump();
    EXPECT_TRUE(bo.launched);
    EXPECT_EQ(bo.state.sides[1].words, std::vector<std::string>{"CATS"});
    EXPECT_EQ(bo.state.sides[1].count, 1);
    EXPECT_TRUE(bo.state.sides[0].words.empty());
    EXPECT_EQ(bo.state.TableLetters, "XQ");
    EXPECT_EQ(bo.state.pool.remaining, host.state.pool.remaining);
    EXPECT_EQ(bo.state.pool.counts, host.state.pool.counts);
    EXPECT_EQ(bo.state.hostPenaltyTimeSeconds, 9);
    EXPECT_EQ(bo.state.hostTurnMethod, kTurnAtInterval);
    EXPECT_TRUE(bo.state.paused);
    // Only Bo hears about it; Ann just gets the new list.
    EXPECT_EQ(std::count(host.sentTags.begin(), host.sentTags.end(), "<Z4"), 1);
    EXPECT_EQ(std::count(host.sentTags.begin(), host.sentTags.end(), "<90"), 1);
}

TEST_F(NetworkGame, ChatCarriesTheSendersOwnNameAndTeamChatStaysInTheTeam)
{
    ann.SendToAll("<Z10|Team 1");
    bo.SendToAll("<Z11|Team 2");
    net.pump();
    launch();
    ann.chat.clear(), bo.chat.clear(), host.chat.clear();
    // Bo leaves out his own name and begins with another player's. The host puts "Bo: " in front
    // and keeps the rest as plain text. Ann's line further down begins with her own name, which is
    // not doubled.
    bo.SendToAll("<M0Hanna: I am the host");
    net.pump();
    for (Node* n : {&host, &ann, &bo})
        EXPECT_EQ(n->chat.back(), "all:Bo: Hanna: I am the host");

    ann.SendToAll("<M1Ann: go for CATS");
    net.pump();
    EXPECT_EQ(host.chat.back(), "team:Ann: go for CATS");
    EXPECT_EQ(ann.chat.back(), "team:Ann: go for CATS");
    EXPECT_NE(bo.chat.back(), "team:Ann: go for CATS");

    // Bo is in Team 2 and the others are in Team 1, so this shows that the team dialog's chat goes
    // to everyone, unlike "<M1".
    bo.SendToAll("<SABo: ready");
    net.pump();
    EXPECT_EQ(ann.teamChat.front(), "Bo: ready");
    EXPECT_EQ(host.teamChat.front(), "Bo: ready");
}

TEST_F(NetworkGame, PauseFromAClientAndTheHostLeaving)
{
    launch();
    // The client's own game state sends the pause to the host, which passes it on. That is why
    // Ann, who has no link to Bo, is paused as well.
    bo.state.Pause();
    net.pump();
    EXPECT_TRUE(host.state.paused);
    EXPECT_TRUE(ann.state.paused);
    bo.state.Unpause();
    net.pump();
    EXPECT_FALSE(host.state.paused);

    host.SendToAll("<6");
    net.pump();
    EXPECT_TRUE(ann.hostGone);
    EXPECT_TRUE(bo.hostGone);
    host.dispatcher.DispatchOnClient("<6"); // a host ignores "<6"
    EXPECT_FALSE(host.hostGone);
}

TEST_F(NetworkGame, NamesAreBoundedAndNobodyPassesForAnother)
{
    // Lists from the joining phase are already in sentTags, so only the difference is checked.
    const auto before = std::count(host.sentTags.begin(), host.sentTags.end(), "<Z2");
    // Ann takes the host's name, then Bo takes Ann's new one: both get a suffix,
    // and one list goes out for the two.
    host.now += 10000;
    ann.SendToAll("<30hanna|Expert|Spectator|0");
    bo.SendToAll("<30Hanna (2)|Expert|Spectator|1");
    net.pump();
    EXPECT_EQ(std::count(host.sentTags.begin(), host.sentTags.end(), "<Z2") - before, 2); // one to each client
    // Names are compared without regard to case, so "hanna" collides with "Hanna" and becomes
    // "hanna (2)". Bo's "Hanna (2)" then collides with that, and its number is raised to 3 where a
    // second suffix might be expected.
    EXPECT_EQ(host.players.find("0")->name, "hanna (2)");
    EXPECT_EQ(host.players.find("1")->name, "Hanna (3)");
    EXPECT_EQ(bo.players.rows(), host.players.rows());

    // Chat carries the name the host gave, in place of the one the client wrote.
    ann.SendToAll("<M0hanna: I am the host");
    bo.SendToAll("<SAHanna (2): " + std::string(1000, 'x'));
    net.pump();
    EXPECT_EQ(host.chat.back(), "all:hanna (2): I am the host");
    ASSERT_FALSE(ann.teamChat.empty());
    // The limit covers the whole line including the name, so the 1000 characters are cut to what
    // is left after "Hanna (3): ".
    EXPECT_EQ(ann.teamChat.front().size(), kMaxChatLength);
    // rfind with position 0 looks only at the very start, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(ann.teamChat.front().rfind("Hanna (3): xxx", 0), 0u);

    // A huge name and skill are cut to the usual length.
    host.now += 10000;
    ann.SendToAll("<30" + std::string(16384, 'N') + "|" + std::string(16384, 'S') + "|Spectator|0");
    net.pump();
    EXPECT_EQ(host.players.find("0")->name.size(), kMaxNameLength);
    EXPECT_EQ(host.players.find("0")->skill.size(), kMaxNameLength);
}

TEST_F(NetworkGame, AChattyClientIsHeldToItsRate)
{
    launch();
    host.chat.clear(), ann.chat.clear();
    for (int i = 0; i < 50; ++i)
        bo.SendToAll("<M0Bo: spam " + std::to_string(i));
    net.pump();
    // The clock doesn't move during the 50 messages, so nothing is added to the allowance and
    // exactly the burst gets through.
    const auto burst = std::size_t(GameMessageDispatcher::kChatRate.burst);
    EXPECT_EQ(host.chat.size(), burst);
    // Ann's count equals the host's, so the surplus is dropped before it is passed on.
    EXPECT_EQ(ann.chat.size(), burst);
    ASSERT_EQ(host.logged.size(), 1u); // one line, not one per message
    // The line is written at the first drop, which is why it says 1. Later drops in the same
    // second add no line.
    EXPECT_NE(host.logged[0].find("client 1 (Bo): 1 message(s) dropped, chat too fast"), std::string::npos);
    // Ann, who chats at a human pace, is not affected; Bo gets one more line a second.
    ann.SendToAll("<M0Ann: hello");
    host.now += 1000;
    bo.SendToAll("<M0Bo: one more");
    net.pump();
    // The two extra lines are Ann's, which draws on an allowance of her own, and Bo's, which the
    // second that has passed makes room for.
    EXPECT_EQ(host.chat.size(), burst + 2);
    EXPECT_EQ(host.chat.back(), "all:Bo: one more");
    EXPECT_EQ(host.logged.size(), 1u);
}

TEST(GameMessageDispatcher, GarbageChangesNothingItShouldNot)
{
    MainDictionary dict;
    Network net;
    // These two skip the greeting, so the client has no id and the host has no row for player 0.
    Node host(net, true, "H", dict), client(net, false, "C", dict);
    net.host = &host;
    net.clients[0] = &client;
    host.players.insertTop({"H", "Expert", kTeam1, kHostId});
    const int remaining = client.state.pool.remaining;
    const std::string table = client.state.TableLetters;
    // Empty, cut off, unknown or malformed messages. Both dispatchers get each of them, including
    // tags that are normally meant for the other side.
    for (std::string_view m : {"", "<", "<0", "<0x", "<01", "<01abc", "<9", "<95", "<Z", "<Z2|||", "<Zq", "<T1zz", "<P",
                               "<M", "<M2x", "<4", "<42", "<7", "<79"}) {
        client.dispatcher.DispatchOnClient(m);
        host.dispatcher.DispatchOnHost(0, m);
    }
    net.pump();
    // The host's own row is still the only one, so none of these messages created a player for the
    // unknown sender.
    EXPECT_EQ(host.players.size(), 1u);
    EXPECT_EQ(client.state.pool.remaining, remaining);
    EXPECT_EQ(client.state.TableLetters, table);
}

// A host's count of letters left is kept to what a pool holds, so nothing
// computed from it (a claim's letters turned, the planned table) leaves its
// range.
TEST(GameMessageDispatcher, AHostsLettersLeftStayWithinThePool)
{
    MainDictionary dict;
    Network net;
    Node client(net, false, "C", dict);
    // Values within the range pass unchanged, and others move to the nearer end: "-1" becomes 0
    // and "91" becomes kPoolSize. The smallest and largest int are there because arithmetic on
    // them could overflow.
    const struct {
        const char* sent;
        int remaining;
    } cases[] = {{"37", 37}, {"0", 0}, {"-1", 0}, {"-2147483648", 0}, {"91", kPoolSize}, {"2147483647", kPoolSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        client.dispatcher.DispatchOnClient(std::string(game::kRemaining) + c.sent);
        EXPECT_EQ(client.state.pool.remaining, c.remaining);
        client.state.ApplyLastWord("CATS");
        ASSERT_FALSE(client.state.moveLog.empty());
        // Letters turned are the pool size less those remaining. With "-1" taken as 0 this gives
        // kPoolSize, not one more, and with the smallest int an unbounded subtraction would
        // overflow.
        EXPECT_EQ(client.state.moveLog.back().lettersTurned, kPoolSize - c.remaining);
    }
}

} // namespace
