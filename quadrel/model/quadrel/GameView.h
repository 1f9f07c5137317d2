#pragma once

#include <cstdint>
#include <string>

namespace quadrel {

enum class Button { MixUp, Help, Game };
enum class Picture { Round2Banner, BonusRoundBanner, GameOver };
enum class Panel { Game, Scores, Help };
enum class BonusColour { Yellow, White, Background };

// What the model shows. The window implements it; every call is a plain
// display update that must not call back into Game, except MessageBox, which
// may run the window's event loop until the player dismisses it.
class GameView {
public:
    virtual ~GameView() = default;
    // Cell 1..100 now shows colour code 0..9.
    virtual void ShowBlock(int cell, int code) = 0;
    virtual void ShowScore(std::int32_t score) = 0;
    // The points the current selection would earn, as " +202", or "".
    virtual void ShowPreview(const std::string& text) = 0;
    // The cleared share, as "37%".
    virtual void ShowCleared(const std::string& text) = 0;
    // The time left, as "0:59".
    virtual void ShowTime(const std::string& text) = 0;
    virtual void ShowBonusText(const std::string& text) = 0;
    virtual void SetBonusColour(BonusColour colour) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void EnableButton(Button button, bool enabled) = 0;
    virtual void SetGameButtonCaption(const std::string& text) = 0;
    virtual void SetPictureVisible(Picture picture, bool visible) = 0;
    virtual void ShowPanel(Panel panel) = 0;
    // A modal message with an OK button.
    virtual void MessageBox(const std::string& text) = 0;
    virtual void Repaint() = 0;
};

} // namespace quadrel
