// What a claim did: the host's record from the claim search, and a client's
// reading of the same claim from the word lists alone.
#include "ClaimRecord.h"
#include "CoreFixture.h"
#include "RandomClaimStates.h"

namespace lexigrab::test {
namespace {

// Each row goes through DescribeClaim, which is given the word lists on both sides of a claim and
// the claimed word but not who claimed it, so the side is part of the answer it has to work out.
TEST(ClaimRecordTest, ClientReadsTheClaimFromTheWordLists)
{
    using W = std::vector<std::string>;
    // fromIndex is the place of the stolen word in the losing side's list before the claim,
    // ownIndex the place of the claimer's own word that was changed; -1 means it does not apply.
    // Taking PLANE out of SLAT, PLANE, DARK gives fromIndex 1, ownIndex -1 and added "T". A pure
    // rearrangement such as TEAS to EATS leaves added empty.
    const struct {
        const char* what;
        SideWords before, after;
        std::string word;
        int side;
        ClaimKind kind;
        std::string base;
        int fromIndex, ownIndex;
        std::string added;
    } cases[] = {
        {"new word", {W{"STOP"}, W{}}, {W{"STOP", "TEAR"}, W{}}, "TEAR", 0, ClaimKind::NewWord, "", -1, -1, "TEAR"},
        {"new word, other side",
         {W{"STOP"}, W{"SLAT"}},
         {W{"STOP"}, W{"SLAT", "TEAR"}},
         "TEAR",
         1,
         ClaimKind::NewWord,
         "",
         -1,
         -1,
         "TEAR"},
        {"extension",
         {W{"PLANE", "STOP"}, W{"SLAT"}},
         {W{"PLANET", "STOP"}, W{"SLAT"}},
         "PLANET",
         0,
         ClaimKind::Extend,
         "PLANE",
         -1,
         0,
         "T"},
        {"rearrangement",
         {W{"STOP"}, W{"TEAS"}},
         {W{"STOP"}, W{"EATS"}},
         "EATS",
         1,
         ClaimKind::Extend,
         "TEAS",
         -1,
         0,
         ""},
        {"steal from the middle",
         {W{"RATE"}, W{"SLAT", "PLANE", "DARK"}},
         {W{"RATE", "PLANET"}, W{"SLAT", "DARK"}},
         "PLANET",
         0,
         ClaimKind::Steal,
         "PLANE",
         1,
         -1,
         "T"},
        {"steal by the other side",
         {W{"TEAS", "STOP"}, W{}},
         {W{"STOP"}, W{"EATS"}},
         "EATS",
         1,
         ClaimKind::Steal,
         "TEAS",
         0,
         -1,
         ""},
        {"steal of one of two equal words takes the older",
         {W{}, W{"STOP", "STOP"}},
         {W{"POSTS"}, W{"STOP"}},
         "POSTS",
         0,
         ClaimKind::Steal,
         "STOP",
         0,
         -1,
         "S"},
        {"lists that changed in between",
         {W{}, W{}},
         {W{"STOP", "TEAR"}, W{"SLAT"}},
         "TEAR",
         0,
         ClaimKind::None,
         "",
         -1,
         -1,
         ""},
        {"a word that is not where the lists say",
         {W{"STOP"}, W{}},
         {W{"STOP", "TEAR"}, W{}},
         "RATE",
         0,
         ClaimKind::None,
         "",
         -1,
         -1,
         ""},
    };
    for (const auto& c : cases) {
        const ClaimRecord r = DescribeClaim(c.before, c.after, c.word);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        // A row that expects None is compared by kind alone; its other columns are filler.
        if (c.kind == ClaimKind::None)
            continue;
        EXPECT_EQ(r.side, c.side) << c.what;
        EXPECT_EQ(r.base, c.base) << c.what;
        EXPECT_EQ(r.fromIndex, c.fromIndex) << c.what;
        EXPECT_EQ(r.ownIndex, c.ownIndex) << c.what;
        EXPECT_EQ(r.added, c.added) << c.what;
    }
}

// Every claim the host makes on random states, read back by a client from the
// lists before and after it, gives the host's own record and histories.
TEST_F(CoreFixture, AClientReadsEveryClaimAsTheHostMadeIt)
{
    // A fixed seed repeats the same states, so a failure can be found again by its round number.
    Generator gen(4202);
    // Indexed by the numeric value of ClaimKind, so the array has to grow if the enum does.
    int kinds[4] = {};
    for (int round = 0; round < 1500; ++round) {
        RandomState s = gen.State();
        // The reset comes before the state is filled, because it also empties the move log.
        state.ResetGame();
        Table(s.table);
        // Words and histories are parallel lists: entry i of one belongs to entry i of the other,
        // so they are pushed in pairs.
        for (std::size_t i = 0; i < s.own.size(); ++i) {
            state.sides[0].words.push_back(s.own[i]);
            state.sides[0].histories.push_back(s.ownHistory[i]);
        }
        for (std::size_t i = 0; i < s.other.size(); ++i) {
            state.sides[1].words.push_back(s.other[i]);
            state.sides[1].histories.push_back(s.otherHistory[i]);
        }
        // The loop does not copy an accepted claim back into s, so the second and third words are
        // drawn from the starting lists while the game has moved on. The search below drops those
        // that no longer work.
        for (int k = 0; k < 3; ++k) {
            const std::string w = gen.Claim(s);
            const bool side0 = gen.Chance(50);
            // Words that are too short or that the search cannot place are skipped, so Validate is
            // expected to accept what gets past here and to log it.
            if (w.size() < kMinWordLength || state.Claims().Find(side0, w).kind == ClaimKind::None)
                continue;
            // Lists and histories are taken before Validate changes them; the client's reading
            // starts from these.
            const SideWords before{state.sides[0].words, state.sides[1].words};
            const std::array<std::vector<WordHistory>, 2> historiesBefore{state.sides[0].histories,
                                                                          state.sides[1].histories};
            state.Claims().Validate(side0, w, side0 ? kLocalPlayer : kComputer);
            // ASSERT rather than EXPECT, since back() on an empty log is undefined.
            ASSERT_FALSE(state.moveLog.empty());
            const ClaimRecord& host = state.moveLog.back();
            const SideWords after{state.sides[0].words, state.sides[1].words};
            // The client gets no hint of side or kind, so comparing every field with the host's
            // record tests the whole deduction.
            const ClaimRecord client = DescribeClaim(before, after, w);
            const std::string where = "round " + std::to_string(round) + " word " + w;
            EXPECT_EQ(client.side, host.side) << where;
            EXPECT_EQ(client.kind, host.kind) << where;
            EXPECT_EQ(client.base, host.base) << where;
            EXPECT_EQ(client.fromIndex, host.fromIndex) << where;
            EXPECT_EQ(client.ownIndex, host.ownIndex) << where;
            EXPECT_EQ(client.added, host.added) << where;
            // Built from the client's own record, not the host's, so a wrong index would also show
            // up as a wrong history.
            const auto histories = HistoriesAfter(before, historiesBefore, after, client);
            EXPECT_EQ(histories[0], state.sides[0].histories) << where;
            EXPECT_EQ(histories[1], state.sides[1].histories) << where;
            ++kinds[static_cast<int>(host.kind)];
        }
    }
    // At most 1500 x 3 = 4500 claims are compared; these floors keep the agreement above from
    // resting on a handful of cases of one kind.
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Steal)], 200);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Extend)], 200);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::NewWord)], 200);
}

TEST_F(CoreFixture, TheMoveLogTimesEveryClaimFromTheStartOfTheGame)
{
    // The clock is set before ResetGame because atMs counts from there: 7500 - 5000 = 2500 and
    // 9000 - 5000 = 4000.
    platform.nowMs = 5000;
    state.ResetGame();
    // STOP takes the first four letters and leaves SEAT. EATS could then be a new word from the
    // table, but stealing TEAS comes first, hence the Steal below.
    Table("STOPSEAT");
    Hold(1, {"TEAS"});
    platform.nowMs = 7500;
    state.Claims().Validate(true, "STOP", kLocalPlayer);
    platform.nowMs = 9000;
    state.Claims().Validate(true, "EATS", kLocalPlayer);
    ASSERT_EQ(state.moveLog.size(), 2u);
    EXPECT_EQ(state.moveLog[0].atMs, 2500);
    EXPECT_EQ(state.moveLog[0].kind, ClaimKind::NewWord);
    EXPECT_EQ(state.moveLog[0].claimerName, "ANNA");
    EXPECT_EQ(state.moveLog[1].atMs, 4000);
    EXPECT_EQ(state.moveLog[1].kind, ClaimKind::Steal);
    EXPECT_EQ(state.moveLog[1].base, "TEAS");
    EXPECT_EQ(state.lastRecord, state.moveLog[1]);

    // The record goes with the claimed word; the log stays until the next game.
    platform.Advance(3000);
    // Three seconds after the last claim the current record is back to None, while both log
    // entries remain.
    EXPECT_EQ(state.lastRecord.kind, ClaimKind::None);
    EXPECT_EQ(state.moveLog.size(), 2u);
    state.ResetGame();
    EXPECT_TRUE(state.moveLog.empty());
}

// A client's replica learns each claim from the host's messages in their
// order: letter state, word lists, claimer, word.
TEST_F(CoreFixture, AClientLogsTheHostsClaims)
{
    // These flags turn the fixture's state into a client's replica in a network game.
    state.isHost = false;
    state.vsComputer = false;
    state.connected = true;
    // The player has to be known before the claim arrives, or the record could not carry the name.
    platform.players[3] = PlayerInfo{"GUS", "Team 2"};
    // own is side 0's list and other is side 1's, as the host numbers them. The word is applied
    // last, when the lists and the claimer are already in place.
    auto claim = [&](std::vector<std::string> own, std::vector<std::string> other, int claimer, std::string w) {
        state.ApplyWordList(protocol::game::kHostSide1Words, true, std::move(other));
        state.ApplyWordList(protocol::game::kHostSide0Words, true, std::move(own));
        state.ApplyLastClaimer(claimer);
        state.ApplyLastWord(std::move(w));
    };
    claim({"PLANE"}, {}, -1, "PLANE");
    // PLANE leaves side 0 as PLANET appears on side 1, which reads as a steal with T added.
    claim({}, {"PLANET"}, 3, "PLANET");
    ASSERT_EQ(state.moveLog.size(), 2u);
    EXPECT_EQ(state.moveLog[0].kind, ClaimKind::NewWord);
    const ClaimRecord& steal = state.moveLog[1];
    EXPECT_EQ(steal.kind, ClaimKind::Steal);
    EXPECT_EQ(steal.side, 1);
    EXPECT_EQ(steal.base, "PLANE");
    EXPECT_EQ(steal.claimerName, "GUS");
    // No history was passed in: the replica builds the chain from the lists and the claimed words.
    EXPECT_EQ(state.sides[1].histories, (std::vector<WordHistory>{{"PLANE", "PLANET"}}));
    EXPECT_EQ(state.lastRecord, steal);
}

} // namespace
} // namespace lexigrab::test
