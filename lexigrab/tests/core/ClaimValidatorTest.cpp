// The rule book: which claims are accepted, how the sides and the table
// change, and what each source is told when a claim is refused.
#include "CoreFixture.h"

namespace lexigrab::test {
namespace {

using Strings = std::vector<std::string>;

// One claim as a table row: the position before it, the word, and the position expected after it.
// A refused claim repeats its starting position in the After fields, which is how the test tells
// the two outcomes apart.
struct RuleCase {
    const char* name;
    std::string table;
    Strings own, other; // side 0 (credited), side 1
    std::string word;
    Strings ownAfter, otherAfter;
    // Order matters here: the letters left over keep their places.
    std::string tableAfter;
};

class ClaimRules : public CoreFixture, public ::testing::WithParamInterface<RuleCase> {};

// Plays one row as a claim for side 0, then checks the lists, the table, the stored counts and the
// message against the row.
TEST_P(ClaimRules, AcceptsOrRefuses)
{
    const RuleCase& c = GetParam();
    Table(c.table);
    Hold(0, c.own);
    Hold(1, c.other);
    state.Claims().Validate(true, c.word, kLocalPlayer);
    EXPECT_EQ(Words(0), c.ownAfter);
    EXPECT_EQ(Words(1), c.otherAfter);
    EXPECT_EQ(state.TableLetters, c.tableAfter);
    // The counts are fields of their own beside the letters and words, so they are checked
    // separately for having kept step.
    EXPECT_EQ(state.tableCount, static_cast<int>(c.tableAfter.size()));
    EXPECT_EQ(state.sides[0].count, static_cast<int>(c.ownAfter.size()));
    EXPECT_EQ(state.sides[1].count, static_cast<int>(c.otherAfter.size()));
    // An accepted claim adds, moves or replaces a word, so unchanged lists on both sides mean a
    // refusal.
    const bool accepted = c.ownAfter != c.own || c.otherAfter != c.other;
    // A refusal gives exactly one message and an accepted claim gives none.
    EXPECT_EQ(platform.messages, accepted ? Strings{} : Strings{kWordNotValid});
}

// Most rows set two rules against each other. SPOTS could extend the player's STOP or steal TOPS,
// and the steal wins, so STOP stays and SPOTS is appended. PRATE needs TRAP plus one E: the first
// E of EAER goes, leaving AER. TEARS takes the place of RATE at index 1. POSTRATES has all its
// letters in TOPS and ASTER, but that adds five where four is the limit. The row names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimRules,
    ::testing::Values(
        RuleCase{"PluralOfStolenWordRefused", "S", {}, {"STOP"}, "STOPS", {}, {"STOP"}, "S"},
        RuleCase{"StealWithRearrangement", "S", {}, {"STOP"}, "POSTS", {"POSTS"}, {}, ""},
        RuleCase{"StealByPureRearrangement", "", {}, {"TEAS"}, "EATS", {"EATS"}, {}, ""},
        RuleCase{"ReErRuleRefusesRecheat", "", {"CHEATER"}, {}, "RECHEAT", {"CHEATER"}, {}, ""},
        RuleCase{"ReErRuleRefusesStealToo", "", {}, {"CHEATER"}, "RECHEAT", {}, {"CHEATER"}, ""},
        RuleCase{"LastLetterErRefusedAsSteal", "TER", {}, {"SLOT"}, "SLOTTER", {}, {"SLOT"}, "TER"},
        RuleCase{"LastLetterErRefusedAsExtension", "TER", {"SLOT"}, {}, "SLOTTER", {"SLOT"}, {}, "TER"},
        RuleCase{"NessRefusedAsSteal", "NESS", {}, {"DARK"}, "DARKNESS", {}, {"DARK"}, "NESS"},
        RuleCase{"NessRefusedAsExtension", "NESS", {"DARK"}, {}, "DARKNESS", {"DARK"}, {}, "NESS"},
        RuleCase{"EnedRefusedAsSteal", "ENED", {}, {"DARK"}, "DARKENED", {}, {"DARK"}, "ENED"},
        RuleCase{"EnedRefusedAsExtension", "ENED", {"DARK"}, {}, "DARKENED", {"DARK"}, {}, "ENED"},
        RuleCase{"StealBeatsNewWord", "SPOT", {}, {"TOPS"}, "SPOT", {"SPOT"}, {}, "SPOT"},
        RuleCase{"OlderWordIsStolen", "", {}, {"TOPS", "STOP"}, "SPOT", {"SPOT"}, {"STOP"}, ""},
        RuleCase{"StealBeatsExtension", "S", {"STOP"}, {"TOPS"}, "SPOTS", {"STOP", "SPOTS"}, {}, ""},
        RuleCase{"EarliestCopyOfRepeatedLetterUsed", "EAER", {}, {"TRAP"}, "PRATE", {"PRATE"}, {}, "AER"},
        RuleCase{"ExtensionReplacesInPlace", "XS", {"ABCD", "RATE"}, {}, "TEARS", {"ABCD", "TEARS"}, {}, "X"},
        RuleCase{"NewWordFromTable", "XSEATX", {}, {}, "SEAT", {"SEAT"}, {}, "XX"},
        RuleCase{"MissingLetterRefused", "SEA", {}, {}, "SEAT", {}, {}, "SEA"},
        RuleCase{"MoreThanFourAddedLettersRefused", "ASTER", {"TOPS"}, {}, "POSTRATES", {"TOPS"}, {}, "ASTER"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreFixture, HistoriesFollowStolenWordsAndBlockEarlierForms)
{
    Hold(1, {"TEAS"});
    state.Claims().Validate(true, "EATS", kLocalPlayer);
    // ASSERT, because histories[0] is read next and must exist.
    ASSERT_EQ(Words(0), Strings{"EATS"});
    // Oldest form first, current form last; the whole chain moves to the side that now holds the
    // word.
    EXPECT_EQ(state.sides[0].histories[0], (WordHistory{"TEAS", "EATS"}));
    EXPECT_TRUE(state.sides[1].histories.empty());

    // Neither side can turn EATS back into TEAS.
    state.Claims().Validate(true, "TEAS", kLocalPlayer);
    // The first try would change the player's own word, the second would steal it; the chain holds
    // TEAS, so both are refused.
    state.Claims().Validate(false, "TEAS", kComputer);
    EXPECT_EQ(Words(0), Strings{"EATS"});
    EXPECT_TRUE(Words(1).empty());

    // Stolen back and extended, the history keeps growing with the word.
    Table("S");
    // SEAT rearranges EATS and uses no table letter, so the S is still there when SEATS is tried.
    // That one is refused for its ending, and the chain stops at three forms.
    state.Claims().Validate(false, "SEAT", kComputer);
    state.Claims().Validate(false, "SEATS", kComputer); // O + "S"
    EXPECT_EQ(Words(1), Strings{"SEAT"});
    EXPECT_EQ(state.sides[1].histories[0], (WordHistory{"TEAS", "EATS", "SEAT"}));
}

TEST_F(CoreFixture, SuccessBroadcastsStateClaimerAndWordInOrder)
{
    // POSTS is STOP plus the S, which leaves X and a table count of 1.
    Table("XS");
    Hold(1, {"STOP"});
    // Distinct pool contents make the second and fourth payloads recognisable.
    state.pool.letters = "AB";
    state.pool.remaining = 2;
    state.Claims().Validate(true, "POSTS", kLocalPlayer);
    // The indexes into sent below rely on this order.
    EXPECT_EQ(platform.Tags(), (Strings{"<00", "<02", "<03", "<04", "<01", "<90", "<92", "<91", "<93", "<05", "<06"}));
    EXPECT_EQ(platform.sent[0].payload, "X");
    EXPECT_EQ(platform.sent[1].payload, "AB");
    EXPECT_EQ(platform.sent[2].payload, "1");
    EXPECT_EQ(platform.sent[3].payload, "2");
    // Side 1's list goes first and is empty after the steal; side 0's follows, with a space after
    // its word.
    EXPECT_EQ(platform.sent[5].payload, "");
    EXPECT_EQ(platform.sent[6].payload, "POSTS ");
    EXPECT_EQ(platform.sent[7].payload, "0");
    EXPECT_EQ(platform.sent[8].payload, "1");
    EXPECT_EQ(platform.sent[9].payload, "-1");
    EXPECT_EQ(platform.sent[10].payload, "POSTS");
    // The claim was made with kLocalPlayer but is announced under kHostPlayer.
    EXPECT_EQ(state.LastClaim.claimer, kHostPlayer);
    EXPECT_EQ(state.LastClaim.word, "POSTS");
    // Claimer and word are cleared by separate timers, so both are checked here and again after
    // they fire.
    EXPECT_EQ(platform.Interval(kClaimerTimer), 3000);
    EXPECT_EQ(platform.Interval(kClaimWordTimer), 3000);

    // The announcement clears itself three seconds later.
    platform.Advance(3000);
    EXPECT_EQ(state.LastClaim.claimer, kNobody);
    EXPECT_EQ(state.LastClaim.word, "");
    EXPECT_FALSE(platform.TimerRunning(kClaimerTimer));
    EXPECT_FALSE(platform.TimerRunning(kClaimWordTimer));
}

TEST_F(CoreFixture, ComputerClaimsQuietlyAndOnlyThroughItsGate)
{
    Table("STOP");
    // SPOTS needs a second S. The failed try leaves no message, broadcast or refused-word record.
    state.Claims().ComputerClaim("SPOTS"); // cannot be made
    EXPECT_TRUE(platform.sent.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(state.sides[1].invalidWords.empty());

    state.ComputerGate = false;
    state.Claims().ComputerClaim("STOP");
    EXPECT_TRUE(Words(1).empty());

    // The gate is opened again so that the level None is the sole obstacle.
    state.ComputerGate = true;
    state.SetCpuLevel("None");
    state.Claims().ComputerClaim("STOP");
    EXPECT_TRUE(Words(1).empty());

    // Same table, same word: success now shows that the gate and the level caused the earlier
    // refusals.
    state.SetCpuLevel("Master");
    state.Claims().ComputerClaim("STOP");
    EXPECT_EQ(Words(1), Strings{"STOP"});
    EXPECT_EQ(state.LastClaim.claimer, kComputer);
    EXPECT_EQ(platform.Last("<05")->payload, "997");
}

TEST_F(CoreFixture, LocalRefusalPenalisesThePlayer)
{
    // Both settings lock the entry and record the word; with 1 the refusal is also announced in
    // the chat and to the other players.
    for (int penaltyWord : {0, 1}) {
        SCOPED_TRACE(penaltyWord);
        platform.ClearRecords();
        // Each pass starts without a record or a lock, as leftovers from the first would change
        // the second.
        state.sides[0].invalidWords.clear();
        state.penaltyWord = penaltyWord;
        state.PenaltyLock = false;
        Table("S");
        state.Claims().EnterLocalWord("STOPS");
        EXPECT_EQ(platform.messages, Strings{kWordNotValid});
        EXPECT_EQ(state.sides[0].invalidWords, Strings{"STOPS"});
        EXPECT_TRUE(state.PenaltyLock);
        EXPECT_FALSE(platform.enterWordEnabled);
        EXPECT_EQ(platform.Interval(kPenaltyTimer), 5000);
        const auto announce = std::pair{ChatKind::Public, std::string("ANNA typed invalid word STOPS")};
        if (penaltyWord) {
            EXPECT_EQ(platform.chat, (std::vector{announce}));
            EXPECT_EQ(platform.Last("<M0")->payload, announce.second);
        } else {
            EXPECT_TRUE(platform.chat.empty());
            EXPECT_EQ(platform.Last("<M0"), nullptr);
        }
        // Locked: further words are ignored until timer 3 fires.
        state.Claims().EnterLocalWord("STOP");
        EXPECT_TRUE(Words(0).empty());
        // When the five seconds are up the entry opens again and the timer stops itself.
        platform.Advance(5000);
        EXPECT_FALSE(state.PenaltyLock);
        EXPECT_TRUE(platform.enterWordEnabled);
        EXPECT_FALSE(platform.TimerRunning(kPenaltyTimer));
    }
}

TEST_F(CoreFixture, LocalEntryChecksLengthAndDictionaryFirst)
{
    // Without a penalty time no lock follows a refusal, so the three entries can be typed one
    // after another.
    state.penaltyTime = 0;
    Table("ABCDEFG");
    state.Claims().EnterLocalWord("ABC");
    EXPECT_EQ(platform.messages, Strings{kWordTooShort});
    EXPECT_TRUE(state.sides[0].invalidWords.empty());

    // All four letters are on the table, so the dictionary alone turns this word away. Unlike the
    // short word, it is recorded.
    state.Claims().EnterLocalWord("BCDE");
    EXPECT_EQ(platform.messages.back(), kWordNotInDictionary);
    EXPECT_EQ(state.sides[0].invalidWords, Strings{"BCDE"});
    EXPECT_FALSE(state.PenaltyLock); // individual penalty off

    state.Claims().EnterLocalWord("ABCD");
    EXPECT_EQ(Words(0), Strings{"ABCD"});
    EXPECT_EQ(state.TableLetters, "EFG");
}

TEST_F(CoreFixture, TeamRecordBlocksWordsInsideRefusedOnes)
{
    state.penaltyWord = 1;
    state.penaltyTime = 0;
    // The record blocks any word contained in a refused one: STOP sits inside XSTOPX.
    state.sides[0].invalidWords = {"XSTOPX"};
    Table("STOP");
    state.Claims().Validate(true, "STOP", kLocalPlayer); // the claiming side's own record
    EXPECT_TRUE(Words(0).empty());
    // The refused claim took nothing from the table, so STOP can still be made.
    state.Claims().Validate(false, "STOP", kComputer); // the other side is not bound by it
    EXPECT_EQ(Words(1), Strings{"STOP"});

    state.penaltyWord = 0;
    Table("SPOT");
    state.Claims().Validate(true, "SPOT", kLocalPlayer); // setting off: no record consulted
    EXPECT_EQ(Words(0), Strings{"SPOT"});
}

// The host's view of a network game. Player 3 is on the other team and so claims for side 1,
// player 4 shares the host's team and claims for side 0, and player 5 belongs to neither.
class ClientClaims : public CoreFixture {
protected:
    ClientClaims()
    {
        state.vsComputer = false;
        state.connected = true;
        state.ownTeam = "Team 1";
        platform.players[3] = {"BOB", "Team 2"};
        platform.players[4] = {"CARL", "Team 1"};
        platform.players[5] = {"WATCHER", "Spectator"};
    }
};

TEST_F(ClientClaims, ShortOrUnknownWordsAreTurnedAwayWithoutPenalty)
{
    state.Claims().ClientClaim(3, "CAT");
    // A sent message lists its recipient, tag and payload.
    EXPECT_EQ(platform.sent, (std::vector<SentMessage>{{3, "<8", kWordTooShort}}));
    platform.ClearRecords();
    state.Claims().ClientClaim(3, "QQQQ");
    // An unknown word brings the penalty notice "<P0" ahead of the text; a short word brings the
    // text alone. The host records neither.
    EXPECT_EQ(platform.sent, (std::vector<SentMessage>{{3, "<P0", ""}, {3, "<8", kWordNotInDictionary}}));
    EXPECT_TRUE(state.sides[0].invalidWords.empty());
    EXPECT_TRUE(state.sides[1].invalidWords.empty());
}

TEST_F(ClientClaims, StrangersAndSpectatorsClaimNothing)
{
    Table("STOP");
    state.Claims().ClientClaim(9, "STOP");
    state.Claims().ClientClaim(5, "STOP");
    // Even a word that is too short gets no answer, so the sender's standing is checked before the
    // word.
    state.Claims().ClientClaim(5, "CAT");
    EXPECT_TRUE(platform.sent.empty());
    EXPECT_EQ(state.TableLetters, "STOP");
}

TEST_F(ClientClaims, CreditsTheClientsTeam)
{
    Table("STOPSPOT");
    state.Claims().ClientClaim(3, "STOP");
    EXPECT_EQ(Words(1), Strings{"STOP"});
    EXPECT_EQ(platform.Last("<05")->payload, "3");
    // SPOT also rearranges side 1's STOP, and a steal goes before a new word, so this claim takes
    // STOP and leaves the table letters alone.
    state.Claims().ClientClaim(4, "SPOT");
    EXPECT_EQ(Words(0), Strings{"SPOT"});
    EXPECT_EQ(state.LastClaim.claimer, 4);
}

TEST_F(ClientClaims, RefusalsPerSide)
{
    state.penaltyWord = 1;
    // With STOP on both sides and an S on the table, STOPS has its letters for either team and
    // falls to the ending rule.
    Table("S");
    Hold(0, {"STOP"});
    Hold(1, {"STOP"});

    // Other team: announced, told, recorded for side 1, nobody locked.
    state.Claims().ClientClaim(3, "STOPS");
    // Recipient -1 addresses everyone. For the other team the penalty notice comes last.
    EXPECT_EQ(platform.sent,
              (std::vector<SentMessage>{
                  {-1, "<M0", "BOB typed invalid word STOPS"}, {3, "<8", kWordNotValid}, {3, "<P0", ""}}));
    EXPECT_EQ(state.sides[1].invalidWords, Strings{"STOPS"});
    EXPECT_EQ(platform.chat.back().second, "BOB typed invalid word STOPS");

    // Host's team: "<P0" first, recorded for side 0, the host's entry stays open.
    platform.ClearRecords();
    state.Claims().ClientClaim(4, "STOPS");
    EXPECT_EQ(platform.sent,
              (std::vector<SentMessage>{
                  {4, "<P0", ""}, {-1, "<M0", "CARL typed invalid word STOPS"}, {4, "<8", kWordNotValid}}));
    EXPECT_EQ(state.sides[0].invalidWords, Strings{"STOPS"});
    // A team mate's mistake goes on the shared record of side 0 but must not lock the host's own
    // entry.
    EXPECT_FALSE(state.PenaltyLock);
    EXPECT_FALSE(platform.TimerRunning(kPenaltyTimer));
}

TEST_F(CoreFixture, ClientSideEntrySendsTheWordAndTakesItsPenalty)
{
    state.isHost = false;
    state.vsComputer = false;
    state.connected = true;
    state.ownTeam = "Team 2";
    // The host's penalty settings apply on a client: 7 seconds become the 7000 ms timer below.
    state.hostPenaltyTime = 1;
    state.hostPenaltyTimeSeconds = 7;
    state.Claims().EnterLocalWord("ZZZZ");
    EXPECT_EQ(platform.sent, (std::vector<SentMessage>{{-1, "<1", "ZZZZ"}}));
    // The notice carries no word, so the client has to record the one it sent last.
    state.ApplyPenaltyNotice();
    EXPECT_EQ(state.sides[0].invalidWords, Strings{"ZZZZ"});
    EXPECT_TRUE(state.PenaltyLock);
    EXPECT_EQ(platform.Interval(kPenaltyTimer), 7000);

    // A spectator sends nothing.
    platform.ClearRecords();
    // The lock is lifted by hand so that the silence below comes from being a spectator.
    state.PenaltyLock = false;
    state.ownTeam = "Spectator";
    state.Claims().EnterLocalWord("ZZZZ");
    EXPECT_TRUE(platform.sent.empty());
}

} // namespace
} // namespace lexigrab::test
