// A GamePlatform for tests: records everything the core asks of the window,
// runs timers on a simulated clock and queues posted tasks until the test
// (playing the window thread) runs them.
#pragma once

#include "GamePlatform.h"
#include "GameState.h"
#include "LettersEverywhere.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lexigrab::test {

struct SentMessage {
    int to; // -1: broadcast
    std::string tag;
    std::string payload;
    bool operator==(const SentMessage&) const = default;
};

class RecorderPlatform : public GamePlatform {
public:
    struct Timer {
        int intervalMs;
        long long dueMs;
    };

    // The state whose OnTimer the simulated timers call, and whose LeaveGame
    // a successful Disconnect runs.
    GameState* state = nullptr;

    std::vector<SentMessage> sent;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers; // answers to AskYesNo, in order; then `defaultAnswer`
    bool defaultAnswer = true;
    bool disconnectGoesThrough = true;
    int disconnects = 0;
    int redraws = 0;
    std::vector<int> clockDraws;
    std::vector<std::pair<ChatKind, std::string>> chat;
    int chatClears = 0;
    bool enterWordEnabled = true;
    TurnButton turnButton = TurnButton::None;
    std::map<int, PlayerInfo> players;
    std::map<int, Timer> timers;
    long long nowMs = 0;

    // Simulated time at which each timer was last started.
    std::map<int, long long> startedAt;

    void StartTimer(int id, int intervalMs) override
    {
        timers[id] = Timer{intervalMs, nowMs + intervalMs};
        startedAt[id] = nowMs;
    }
    void StopTimer(int id) override { timers.erase(id); }
    void Broadcast(std::string_view tag, std::string_view payload) override
    {
        sent.push_back({-1, std::string(tag), std::string(payload)});
    }
    void SendTo(int id, std::string_view tag, std::string_view payload) override
    {
        sent.push_back({id, std::string(tag), std::string(payload)});
    }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    // Called when a question is asked, before it is answered.
    std::function<void()> onQuestion;

    bool AskYesNo(std::string_view question, std::string_view title) override
    {
        questions.push_back(std::string(title) + ": " + std::string(question));
        if (onQuestion)
            onQuestion();
        if (answers.empty())
            return defaultAnswer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Redraw() override { ++redraws; }
    void DrawClock(int seconds) override { clockDraws.push_back(seconds); }
    void AddChatLine(ChatKind kind, std::string_view text) override { chat.emplace_back(kind, std::string(text)); }
    void ClearChatLines() override { ++chatClears; }
    void SetEnterWordEnabled(bool enabled) override { enterWordEnabled = enabled; }
    void ShowTurnButton(TurnButton b) override { turnButton = b; }
    std::optional<PlayerInfo> FindPlayer(int id) override
    {
        const auto it = players.find(id);
        if (it == players.end())
            return std::nullopt;
        return it->second;
    }
    bool Disconnect() override
    {
        ++disconnects;
        if (disconnectGoesThrough && state)
            state->LeaveGame();
        return disconnectGoesThrough;
    }
    std::int64_t NowMs() override { return nowMs; }
    void PostToWindowThread(std::function<void()> task) override
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }

    // Runs the queued tasks; returns how many ran.
    int RunPosted()
    {
        int n = 0;
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(postedMutex_);
                if (posted_.empty())
                    return n;
                task = std::move(posted_.front());
                posted_.pop_front();
            }
            task();
            ++n;
        }
    }

    bool TimerRunning(int id) const { return timers.contains(id); }
    int Interval(int id) const { return timers.at(id).intervalMs; }

    // Moves the simulated clock on by `ms`, firing due timers in order.
    void Advance(long long ms)
    {
        const long long target = nowMs + ms;
        for (;;) {
            int id = 0;
            long long due = target + 1;
            for (const auto& [tid, t] : timers) {
                if (t.dueMs < due) {
                    due = t.dueMs;
                    id = tid;
                }
            }
            if (due > target)
                break;
            nowMs = due;
            Timer& t = timers[id];
            t.dueMs += t.intervalMs > 0 ? t.intervalMs : 1;
            state->OnTimer(id);
        }
        nowMs = target;
    }

    // The tags sent, in order (broadcasts and sends alike).
    std::vector<std::string> Tags() const
    {
        std::vector<std::string> tags;
        for (const auto& m : sent)
            tags.push_back(m.tag);
        return tags;
    }
    // The last message with this tag, or nullptr.
    const SentMessage* Last(std::string_view tag) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->tag == tag)
                return &*it;
        return nullptr;
    }
    void ClearRecords()
    {
        sent.clear();
        messages.clear();
        questions.clear();
        chat.clear();
        clockDraws.clear();
    }

private:
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

} // namespace lexigrab::test
