#include <gtest/gtest.h>

#include <algorithm>

#include "MessageFramer.h"
#include "Protocol.h"
#include "WireFormat.h"

using namespace lexigrab::net;

namespace {

using Messages = std::vector<std::string>;

struct SplitCase {
    const char* read;
    Messages expected;
};

TEST(MessageFramer, OneReadSplitsLikeThePeerExpects)
{
    const SplitCase cases[] = {
        {"<00ABC<04", {"<00ABC", "<04"}},     // joined messages, second without payload
        {"xx<72", {"<72"}},                   // stray bytes before the first "<"
        {"<M0Bob: a<b", {"<M0Bob: a", "<b"}}, // a "<" in chat starts a new message
        {"", {}},
        {"no message at all", {}},
        {"<<", {"<", "<"}},
        {"<5 12", {"<5 12"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitMessages(c.read), c.expected) << c.read;
}

TEST(MessageFramer, ReassemblesAcrossReads)
{
    MessageFramer f;
    EXPECT_TRUE(f.feed("junk<0").empty());
    EXPECT_TRUE(f.feed("0AB").empty());            // still pending: could go on
    EXPECT_EQ(f.feed("C<04"), Messages{"<00ABC"}); // the next "<" completes it
    EXPECT_TRUE(f.hasPending());
    EXPECT_EQ(f.flush(), Messages{"<04"}); // quiet connection releases the last one
    EXPECT_FALSE(f.hasPending());
    EXPECT_TRUE(f.feed("trailing bytes after a flush are not a message").empty());
    EXPECT_TRUE(f.flush().empty());
}

TEST(MessageFramer, ByteByByteGivesTheSameMessages)
{
    const std::string stream = "ab<00TABLE<01 7 2 3 <90CAT DOG <M1Ann: hi there<6";
    MessageFramer f;
    Messages got;
    for (char c : stream)
        for (auto& m : f.feed(std::string(1, c)))
            got.push_back(m);
    for (auto& m : f.flush())
        got.push_back(m);
    EXPECT_EQ(got, SplitMessages(stream));
}

TEST(MessageFramer, ReleasesCompleteDataWithoutWaiting)
{
    // Each case feeds pieces; "|" after a piece means the receive queue was then
    // found empty (atRest). `expected` is what came out before any quiet flush.
    struct Case {
        std::vector<std::string> pieces; // a trailing "|" marks an empty queue
        Messages expected;
        bool pendingAfter;
    };
    const std::string longChat = "<M0Ann: " + std::string(600, 'x');
    const Case cases[] = {
        {{"<S4|"}, {"<S4"}, false},                         // a keepalive: no waiting
        {{"<M0Ann: hi<73|"}, {"<M0Ann: hi", "<73"}, false}, // the last of a short read too
        // Cut by the reader's read size: the rest was already queued, so no
        // release between the pieces, and the message comes out whole.
        {{"<1CA", "TS|"}, {"<1CATS"}, false},
        // Long data might continue in the next TCP segment: held for the quiet flush.
        {{longChat + "|"}, {}, true},
        // ... and when the next segment is short, the write ended there.
        {{longChat.substr(0, 550) + "|", longChat.substr(550) + "|"}, {longChat}, false},
    };
    for (const Case& c : cases) {
        MessageFramer f;
        Messages got;
        for (std::string piece : c.pieces) {
            const bool rest = !piece.empty() && piece.back() == '|';
            if (rest)
                piece.pop_back();
            for (auto& m : f.feed(piece))
                got.push_back(m);
            if (rest)
                for (auto& m : f.atRest())
                    got.push_back(m);
        }
        EXPECT_EQ(got, c.expected) << c.pieces.front().substr(0, 20);
        EXPECT_EQ(f.hasPending(), c.pendingAfter) << c.pieces.front().substr(0, 20);
    }
}

TEST(MessageFramer, AFloodBeyondItsAllowanceIsNotFramed)
{
    MessageFramer f;
    std::size_t dropped = 0;
    EXPECT_EQ(f.feed("<S4<S4<S4<SAhi<S4", 2, dropped), (Messages{"<S4", "<S4"}));
    EXPECT_EQ(dropped, 8u); // "<SAhi<S4"; the third "<S4" goes with them
    EXPECT_FALSE(f.hasPending());
    EXPECT_EQ(f.feed("A tail of the dropped message<S4", 5, dropped), Messages{}); // framing starts again at "<"
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(f.flush(), Messages{"<S4"});
}

TEST(MessageFramer, OversizedRunIsCutNotBuffered)
{
    MessageFramer f(16);
    auto out = f.feed("<M0" + std::string(100, 'x') + "<04");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 16u);
    EXPECT_EQ(f.flush(), Messages{"<04"});
}

TEST(WireFormat, NumbersReadLikeAtoi)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12},
        {"-5", -5},
        {"  7x", 7},
        {"+3", 3},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"0042|x", 42},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(ParseNumber(text), value) << text;
}

TEST(WireFormat, LetterCountsRoundTrip)
{
    const std::array<int, 26> fresh = {7, 2, 3, 4, 10, 2, 3, 2, 6, 1, 1, 4, 2, 5, 6, 2, 1, 5, 5, 5, 3, 1, 2, 1, 2, 1};
    const std::string payload = EncodeCounts(fresh);
    EXPECT_EQ(payload.substr(0, 12), "7 2 3 4 10 2");
    EXPECT_EQ(DecodeCounts(payload), fresh);
    // A short or garbled payload leaves the rest at 0 instead of failing.
    auto partial = DecodeCounts("5 x 9");
    EXPECT_EQ(partial[0], 5);
    EXPECT_EQ(partial[1], 0);
    EXPECT_EQ(partial[2], 9);
    EXPECT_EQ(partial[25], 0);
}

TEST(WireFormat, PlayerRowsInPayloadOrder)
{
    const std::vector<PlayerRow> rows = {
        {"Host", "Expert", "Team 1", "-1"}, {"Ann", "Novice", "Spectator", "0"}, {"Bo", "Master", "Team 2", "1"}};
    const std::string payload = EncodeRows(rows);
    EXPECT_EQ(payload, "Host|Expert|Team 1|-1|Ann|Novice|Spectator|0|Bo|Master|Team 2|1|");
    EXPECT_EQ(DecodeRows(payload), rows);
    EXPECT_EQ(DecodeRows(payload + "Cut|Off|"), rows); // a trailing partial row is dropped
    EXPECT_TRUE(DecodeRows("").empty());
}

TEST(WireFormat, WordListsAndChatText)
{
    EXPECT_EQ(DecodeWordList("CATS DOGS "), (std::vector<std::string>{"CATS", "DOGS"}));
    EXPECT_EQ(DecodeWordList("LAST"), (std::vector<std::string>{"LAST"}));
    EXPECT_TRUE(DecodeWordList("").empty());
    EXPECT_EQ(EncodeWordList({"CATS", "DOGS"}), "CATS DOGS ");
    EXPECT_EQ(CutAtMessageStart("a <b> c"), "a ");
    // A name with "|" would split its row and shift every row after it.
    EXPECT_EQ(FieldText("Ann|Team 1|-1"), "AnnTeam 1-1");
    EXPECT_EQ(FieldText("Bo<Z4"), "Bo");
    const std::vector<PlayerRow> rows = {{FieldText("A|b"), "Expert", "Team 1", "0"}, {"Cy", "Novice", "Team 2", "1"}};
    EXPECT_EQ(DecodeRows(EncodeRows(rows)), rows);
}

TEST(WireFormat, ClientKeepsItsOwnTeamOnSideZero)
{
    namespace game = lexigrab::protocol::game;
    struct Case {
        const char* tag;
        bool sameTeam;
        int side;
    };
    const Case cases[] = {
        {game::kHostSide1Words, true, 1},  {game::kHostSide1Count, true, 1},  {game::kHostSide0Words, true, 0},
        {game::kHostSide0Count, true, 0},  {game::kHostSide1Words, false, 0}, {game::kHostSide1Count, false, 0},
        {game::kHostSide0Words, false, 1}, {game::kHostSide0Count, false, 1},
    };
    for (auto c : cases)
        EXPECT_EQ(lexigrab::protocol::ClientSideFor(c.tag, c.sameTeam), c.side) << c.tag << c.sameTeam;
}

// The bytes of every tag are what peers of other builds speak: a renamed or
// mistyped constant must fail here, not on the wire.
TEST(Protocol, TagsKeepTheirBytes)
{
    namespace game = lexigrab::protocol::game;
    namespace lobby = lexigrab::protocol::lobby;
    const std::pair<std::string_view, std::string_view> tags[] = {
        {game::kTable, "<00"},
        {game::kLetterCounts, "<01"},
        {game::kPool, "<02"},
        {game::kTableCount, "<03"},
        {game::kRemaining, "<04"},
        {game::kLastClaimer, "<05"},
        {game::kLastWord, "<06"},
        {game::kClaim, "<1"},
        {game::kJoin, "<30"},
        {game::kPoolExhausted, "<40"},
        {game::kHostRestarted, "<41"},
        {game::kWelcome, "<5"},
        {game::kGoodbye, "<6"},
        {game::kPaused, "<71"},
        {game::kUnpaused, "<72"},
        {game::kPauseRequest, "<73"},
        {game::kUnpauseRequest, "<74"},
        {game::kNotice, "<8"},
        {game::kHostSide1Words, "<90"},
        {game::kHostSide1Count, "<91"},
        {game::kHostSide0Words, "<92"},
        {game::kHostSide0Count, "<93"},
        {game::kPublicChat, "<M0"},
        {game::kTeamChat, "<M1"},
        {game::kInvalidWord, "<P0"},
        {game::kPenaltyTime, "<P1"},
        {game::kPenaltySeconds, "<P2"},
        {game::kClock, "<T0"},
        {game::kTurnMethod, "<T1"},
        {game::kListRequest, "<Z0"},
        {game::kTeamChoice, "<Z1"},
        {game::kPlayerList, "<Z2"},
        {game::kLaunch, "<Z4"},
        {game::kTeamDialogChat, "<SA"},
        {lobby::kJoinGame, "<S0"},
        {lobby::kHostGame, "<S1"},
        {lobby::kIdAnswer, "<S3"},
        {lobby::kRegister, "<S7"},
        {lobby::kPresence, "<SR"},
        {lobby::kKeepalive, "<S4"},
        {lobby::kChat, "<SA"},
        {lobby::kConnected, "<S0"},
        {lobby::kAskId, "<S1"},
        {lobby::kGames, "<S3"},
        {lobby::kPlayers, "<S5"},
        {lobby::kGreeting, "<S6"},
        {lobby::kHostAddress, "<S7"},
        {lobby::kHostAccepted, "<SC"},
        {lobby::kServerAddresses, "<SD"},
        {lobby::kMessage, "<SM"},
        {lobby::kMessageAndClose, "<SN"},
        {lobby::kClose, "<SO"},
        {lobby::kWebPage, "<SP"},
        {lobby::kAskPresence, "<SY"},
    };
    for (const auto& [tag, bytes] : tags) {
        EXPECT_EQ(tag, bytes);
        // Every tag splits back out of a message that carries it.
        const std::string message = std::string(tag) + "7|x";
        EXPECT_EQ(lexigrab::protocol::SplitTag(message).tag, tag) << message;
        EXPECT_EQ(lexigrab::protocol::SplitTag(message).payload, "7|x") << message;
    }
    EXPECT_EQ(game::kPort, 4202);
    EXPECT_EQ(lobby::kPort, 4302);
    // Too short for its tag: matches no name and carries nothing.
    EXPECT_EQ(lexigrab::protocol::SplitTag("<0").tag, "<0");
    EXPECT_EQ(lexigrab::protocol::SplitTag("<0").payload, "");
}

} // namespace

#include "PlayerList.h"
#include "RateLimit.h"

namespace {

TEST(RateLimit, BucketLetsBurstsThroughAndLogsDropsOncePerInterval)
{
    TokenBucket chat({2.0, 3.0}, 0);
    int passed = 0;
    for (int i = 0; i < 10; ++i)
        passed += chat.take(0);
    EXPECT_EQ(passed, 3);         // the burst
    EXPECT_FALSE(chat.take(499)); // 0.998 of a token
    EXPECT_TRUE(chat.take(500));  // one token per 500 ms
    EXPECT_TRUE(chat.take(5000));
    EXPECT_TRUE(chat.take(5000));
    EXPECT_TRUE(chat.take(5000));
    EXPECT_FALSE(chat.take(5000)); // never more than the burst saved up

    DropCounter drops;
    int lines = 0;
    for (int64_t t = 0; t < 25000; t += 10)
        lines += drops.drop(t, 10000);
    EXPECT_EQ(lines, 3); // at 0, 10000 and 20000 ms
    EXPECT_EQ(drops.take(), 2500u);
    EXPECT_EQ(drops.take(), 0u);
}

TEST(PlayerList, BroadcastRebuildsInReverseOrder)
{
    PlayerList l;
    l.insertTop({"Old", "Novice", kSpectator, "7"});
    l.applyBroadcast("Host|Expert|Team 1|-1|Ann|Novice|Spectator|0|Bo|Master|Team 2|1|");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l.rows()[0].name, "Bo");
    EXPECT_EQ(l.rows()[2].name, "Host");
    // Sending the list and applying it on the other side gives the same rows
    // in the same order, so every player sees one list.
    PlayerList copy;
    copy.applyBroadcast(l.encode());
    EXPECT_EQ(copy.rows(), l.rows());
    EXPECT_EQ(l.encode(), "Host|Expert|Team 1|-1|Ann|Novice|Spectator|0|Bo|Master|Team 2|1|");
}

TEST(PlayerList, NewNamesNeverRepeatAnother)
{
    PlayerList l;
    l.insertTop({"Hanna", "Expert", kTeam1, kHostId});
    l.insertTop({"Gus", "Novice", kSpectator, "0"});
    const std::string long32(32, 'L');
    l.insertTop({long32, "Novice", kSpectator, "1"});
    struct Case {
        const char* name;
        const char* ownId;
        std::string expected;
    };
    const Case cases[] = {
        {"Ida", "2", "Ida"},
        {"Hanna", "2", "Hanna (2)"}, // the host's name is taken too
        {"HANNA", "2", "HANNA (2)"}, // whatever the case
        {"Gus", "0", "Gus"},         // a row may keep its own name
        {long32.c_str(), "2", std::string(28, 'L') + " (2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniqueName(l, c.name, c.ownId), c.expected) << c.name;
    l.insertTop({"Hanna (2)", "Novice", kSpectator, "2"});
    EXPECT_EQ(UniqueName(l, "hanna", "3"), "hanna (3)");
    EXPECT_EQ(UniqueName(l, "Hanna (2)", "3"), "Hanna (3)");
    EXPECT_EQ(UniqueName(l, "Hanna (2)", "2"), "Hanna (2)");

    EXPECT_EQ(CleanName("  Bo\tb\n  "), "Bob");
    EXPECT_EQ(CleanName(std::string(16384, 'n')).size(), kMaxNameLength);
    EXPECT_EQ(CleanName("   "), "");
}

TEST(PlayerList, RoutingNeverIncludesTheHost)
{
    PlayerList l;
    l.insertTop({"Host", "Expert", kTeam1, kHostId});
    l.insertTop({"Ann", "Novice", kTeam1, "0"});
    l.insertTop({"Bo", "Master", kTeam2, "1"});
    l.insertTop({"Cy", "Expert", kSpectator, "2"});
    auto recipients = [&](Route r) {
        std::vector<int> ids;
        ForEachRecipient(l, r, kTeam1, [&](int id) { ids.push_back(id); });
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(recipients(Route::All), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(recipients(Route::OwnTeam), (std::vector<int>{0}));
    EXPECT_EQ(recipients(Route::OtherTeams), (std::vector<int>{1, 2}));

    EXPECT_TRUE(l.setTeam("2", kTeam2));
    EXPECT_EQ(l.find("2")->third, kTeam2);
    EXPECT_EQ(l.removeId("1"), 1);
    EXPECT_EQ(l.find("1"), nullptr);
    EXPECT_FALSE(IsTeamName("Team 3"));
}

} // namespace
