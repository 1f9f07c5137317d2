// What the rules need from the window and network layers. The window layer
// implements it once (timers on the window thread, the game connections'
// send operations, message boxes); the tests implement it with a recorder.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lexigrab {

// Kinds of chat line in the game view's chat pane.
enum class ChatKind : int { Public = 0, Team = 1 };

// Which of the turn buttons (Pause Game, Unpause Game, Next Letter) is shown.
enum class TurnButton : int { None, Pause, Unpause, NextLetter };

// One row of the host's player list, as ClaimValidator needs it.
struct PlayerInfo {
    std::string name;
    std::string team; // "Spectator", "Team 1" or "Team 2"
};

// Threading contract: every method is called on the window thread, with the
// game lock (GameState::Lock) held, except PostToWindowThread, which workers
// call from their own threads without the lock.
class GamePlatform {
public:
    virtual ~GamePlatform() = default;

    // Starts timer `id` (TimerId) firing every intervalMs milliseconds, or
    // restarts it with the new interval when it is running. Called when a
    // turn, the clock, a penalty or a claim announcement begins. Each firing
    // must call GameState::OnTimer(id) on the window thread.
    virtual void StartTimer(int id, int intervalMs) = 0;
    // Stops timer `id`; stopping a stopped timer does nothing. Called when a
    // game ends or pauses, and by the one-shot timers' own handlers.
    virtual void StopTimer(int id) = 0;

    // Sends the message tag + payload to all (the host: every client; a
    // client: the host; a single-player game: nobody). `tag` is one of the
    // game tags of Protocol.h, e.g. kTable, kClock, kPublicChat. Called after
    // every turn and claim, at clock (re)starts, pause, unpause and the end
    // of the pool.
    virtual void Broadcast(std::string_view tag, std::string_view payload) = 0;
    // Sends the message tag + payload to one client connection. Called by the
    // host when a client's claim is refused (kNotice, kInvalidWord).
    virtual void SendTo(int connectionId, std::string_view tag, std::string_view payload) = 0;

    // Shows a modal message box with this exact text. Called for refused
    // claims, pause notices and word-list load failures.
    virtual void ShowMessage(std::string_view text) = 0;
    // Asks a modal Yes/No question; true for Yes. Called at the end of the
    // pool ("Do You Want to Play Again?") and when the host restarts.
    virtual bool AskYesNo(std::string_view question, std::string_view title) = 0;

    // Invalidates the whole game view. Called after every change it shows.
    virtual void Redraw() = 0;
    // Draws the "Next Letter in:" clock with this value, outside a full
    // repaint. Called every second when the clock is shown.
    virtual void DrawClock(int seconds) = 0;
    // Adds a chat line at the bottom of the chat pane (the oldest falls off).
    // Called for "typed invalid word" notices.
    virtual void AddChatLine(ChatKind kind, std::string_view text) = 0;
    // Empties the four chat lines. Called by GameState::ResetGame.
    virtual void ClearChatLines() = 0;

    // Enables or disables the Enter Word button. Called when the penalty lock
    // starts and ends.
    virtual void SetEnterWordEnabled(bool enabled) = 0;
    // Shows exactly one of the turn buttons (or none). Called at pause,
    // unpause, game start and when the host's turn method arrives.
    virtual void ShowTurnButton(TurnButton button) = 0;

    // The player-list row of a client connection, or nothing when the id is
    // not in the list. Called by the host for every claim a client sends.
    virtual std::optional<PlayerInfo> FindPlayer(int connectionId) = 0;

    // Runs the disconnect of the game connections (which asks for
    // confirmation in a network game and ends with GameState::LeaveGame).
    // Returns false when the player declined. Called when the player answers
    // No to "Do You Want to Play Again?".
    virtual bool Disconnect() = 0;

    // Queues `task` to run later on the window thread (and then under the
    // game lock, which the task takes itself). Called from worker threads:
    // the dictionary loader (to report a failure) and the computer opponent
    // (to apply a claim it found). Must not wait for the window thread.
    virtual void PostToWindowThread(std::function<void()> task) = 0;

    // A monotonic clock in milliseconds. Read when a game begins and at every
    // claim, to time the moves of the game's log.
    virtual std::int64_t NowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace lexigrab
