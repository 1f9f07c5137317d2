#pragma once
// The two protocols of lexigrab on the wire, and the name of every message tag.
// Everything that builds or reads a message uses these names; nothing spells a
// tag out. Depends on the C++ standard library only, so that the rules (core),
// the codec and the lobby server can all include it.
//
// Grammar (both protocols)
//   stream   = { noise } { message }
//   message  = "<" tag payload
//   tag      = family [ member ]      one character: the families "1" "5" "6" "8";
//                                     two characters: every other family ("00",
//                                     "M1", "S7"...). All lobby tags are "S" + member.
//   payload  = { any byte but "<" }   the text as typed, 8-bit characters
//   noise    = bytes before the first "<" of a stream; ignored
// There is no length field and no terminator: a message ends where the next "<"
// begins (see MessageFramer for how a receiver finds that end). So no payload may
// contain "<": text from a player is cut at it before it is sent.
//
// Fields inside payloads
//   number   decimal with an optional "-"; read like C's atoi (0 when no digits)
//   row      name "|" skill "|" third "|" id, where third is the team in the game's
//            player list ("Spectator", "Team 1", "Team 2") and the version in the
//            lobby's lists, and id the connection id ("-1": the host's own row)
//   rows     { row "|" }              each row followed by "|"; receivers insert
//                                     each row at the top of their list
//   words    { word " " }             each word followed by one space
//   counts   26 × ( number " " )      the undrawn letters, A to Z
//   chat     name ": " text
//
// Directions below: H->C host to client, C->H client to host, both.
// Lobby: S->C server to client, C->S client to server.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lexigrab::protocol {

// The byte that starts every message.
inline constexpr char kMessageStart = '<';

// ---------------------------------------------------------------------------
// The game protocol: TCP port 4202, one host and its clients. The host is
// authoritative; clients send claims, chat and requests, the host sends the
// whole state a client draws.
namespace game {

inline constexpr std::uint16_t kPort = 4202;

// Letter state: sent by the host after every turned letter and every claim, in
// the order kTable, kPool, kTableCount, kRemaining, kLetterCounts.
inline constexpr char kTable[] = "<00";        // H->C  the table letters in turning order
inline constexpr char kLetterCounts[] = "<01"; // H->C  counts: the undrawn letters A..Z
inline constexpr char kPool[] = "<02";         // H->C  the undrawn letters
inline constexpr char kTableCount[] = "<03";   // H->C  number: letters on the table
inline constexpr char kRemaining[] = "<04";    // H->C  number: undrawn letters
// After a claim, last: who claimed and what.
inline constexpr char kLastClaimer[] = "<05"; // H->C  number: -1 host player, 997 computer, else connection id
inline constexpr char kLastWord[] = "<06";    // H->C  the claimed word

inline constexpr char kClaim[] = "<1"; // C->H  the word a client's player typed

inline constexpr char kJoin[] = "<30"; // C->H  row: the client's own row, answering kWelcome

inline constexpr char kPoolExhausted[] = "<40"; // H->C  none: the bag is empty, the game is over
inline constexpr char kHostRestarted[] = "<41"; // H->C  none: the host abandoned the game for a new one

inline constexpr char kWelcome[] = "<5"; // H->C  number: the client's connection id (600 ms after accepting it)
inline constexpr char kGoodbye[] = "<6"; // both  none: the sender leaves the game

inline constexpr char kPaused[] = "<71";         // H->C  none: the host paused the game
inline constexpr char kUnpaused[] = "<72";       // H->C  none: the host unpaused it
inline constexpr char kPauseRequest[] = "<73";   // C->H  none: a client pressed Pause
inline constexpr char kUnpauseRequest[] = "<74"; // C->H  none: a client pressed Unpause

inline constexpr char kNotice[] = "<8"; // H->C  text for a message box (a refused claim)

// Word lists: sent by the host after a claim, in the order kHostSide1Words,
// kHostSide0Words, kHostSide1Count, kHostSide0Count. The host's side 0 is the
// host's own team; a client files them with ClientSideFor.
inline constexpr char kHostSide1Words[] = "<90"; // H->C  words of the host's side 1
inline constexpr char kHostSide1Count[] = "<91"; // H->C  number: their count
inline constexpr char kHostSide0Words[] = "<92"; // H->C  words of the host's side 0
inline constexpr char kHostSide0Count[] = "<93"; // H->C  number: their count

inline constexpr char kPublicChat[] = "<M0"; // both  chat: to everybody (the host relays it to all)
inline constexpr char kTeamChat[] = "<M1";   // both  chat: to the sender's team (the host routes it)

inline constexpr char kInvalidWord[] = "<P0";    // H->C  none: the client's last word was invalid
inline constexpr char kPenaltyTime[] = "<P1";    // H->C  number: the host's "PenaltyTime" (0 or 1)
inline constexpr char kPenaltySeconds[] = "<P2"; // H->C  number: the host's "PenaltyTimeSeconds"

inline constexpr char kClock[] = "<T0";      // H->C  number: seconds to the next letter (turn method 0)
inline constexpr char kTurnMethod[] = "<T1"; // H->C  number: the host's turn method

inline constexpr char kListRequest[] = "<Z0"; // C->H  none: send me the player list (Refresh)
inline constexpr char kTeamChoice[] = "<Z1";  // C->H  id "|" team: the client's team
inline constexpr char kPlayerList[] = "<Z2";  // H->C  rows: the whole player list
inline constexpr char kLaunch[] = "<Z4";      // H->C  none: the game starts (or a late joiner joins it)

inline constexpr char kTeamDialogChat[] = "<SA"; // both  chat in the Team Selection dialog

} // namespace game

// Team names of the player list (the third field of a game row).
inline constexpr const char* kSpectator = "Spectator";
inline constexpr const char* kTeam1 = "Team 1";
inline constexpr const char* kTeam2 = "Team 2";
// The id of the host's own row.
inline constexpr const char* kHostId = "-1";

// Which side of a client's replica a word-list message (tag kHostSide1Words,
// kHostSide1Count, kHostSide0Words or kHostSide0Count) fills. A client keeps its
// own team's words on its side 0: on a client of the host's team the sides stay
// as the host has them, on a client of the other team they swap.
//   sameTeamAsHost: whether the host's row has the client's own team
constexpr int ClientSideFor(std::string_view tag, bool sameTeamAsHost)
{
    const int hostSide = tag == game::kHostSide1Words || tag == game::kHostSide1Count ? 1 : 0;
    return sameTeamAsHost ? hostSide : 1 - hostSide;
}

// ---------------------------------------------------------------------------
// The lobby protocol: TCP port 4302, between a lobby server and the players
// looking for a game. The same tag can mean different things in the two
// directions, so each name below belongs to one direction.
namespace lobby {

inline constexpr std::uint16_t kPort = 4302;

// Client to server.
inline constexpr char kJoinGame[] = "<S0"; // C->S  the "Player ID" of the chosen game
inline constexpr char kHostGame[] = "<S1"; // C->S  own id: start a new game
inline constexpr char kIdAnswer[] = "<S3"; // C->S  own id, answering kAskId
inline constexpr char kRegister[] = "<S7"; // C->S  name|skill|version|id|key, answering kGreeting
inline constexpr char kPresence[] = "<SR"; // C->S  own id, answering kAskPresence

// Both ways.
inline constexpr char kKeepalive[] = "<S4"; // both  none: every 3 s from the client, echoed by the server
inline constexpr char kChat[] = "<SA";      // both  chat: lobby chat (the server relays it to everybody)

// Server to client.
inline constexpr char kConnected[] = "<S0";       // S->C  none: the connection stands
inline constexpr char kAskId[] = "<S1";           // S->C  none: answer with kIdAnswer
inline constexpr char kGames[] = "<S3";           // S->C  rows: the games waiting for players
inline constexpr char kPlayers[] = "<S5";         // S->C  rows: the players online
inline constexpr char kGreeting[] = "<S6";        // S->C  id "|" key: the client's id, and a key it echoes in kRegister
inline constexpr char kHostAddress[] = "<S7";     // S->C  the address of the chosen game's host: join it
inline constexpr char kHostAccepted[] = "<SC";    // S->C  none: host the game now
inline constexpr char kServerAddresses[] = "<SD"; // S->C  four addresses separated by "|" to remember
inline constexpr char kMessage[] = "<SM";         // S->C  text for a message box
inline constexpr char kMessageAndClose[] = "<SN"; // S->C  text for a message box, then leave the lobby
inline constexpr char kClose[] = "<SO";           // S->C  none: leave the lobby
inline constexpr char kWebPage[] = "<SP";         // S->C  a web page address to open
inline constexpr char kAskPresence[] = "<SY";     // S->C  none: answer with kPresence

} // namespace lobby

// A message split into its tag (with its "<") and its payload.
struct TaggedMessage {
    std::string_view tag;
    std::string_view payload;
};

// Splits a message that starts with kMessageStart by the grammar above: the tag is
// "<" and one character for the families "1", "5", "6" and "8", "<" and two
// characters for all others. A message shorter than its tag is all tag and
// matches no name.
constexpr TaggedMessage SplitTag(std::string_view message)
{
    const bool oneCharacter =
        message.size() > 1 && (message[1] == '1' || message[1] == '5' || message[1] == '6' || message[1] == '8');
    const std::size_t length = std::min<std::size_t>(message.size(), oneCharacter ? 2 : 3);
    return {message.substr(0, length), message.substr(length)};
}

} // namespace lexigrab::protocol
