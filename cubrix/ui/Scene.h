// The OpenGL scene: textures, lights, and the drawing of every screen from the
// game flow's state, plus picking of what lies under the mouse. Uses OpenGL 1.x
// fixed-function calls and GLU; every method expects the caller to have made
// the view's context current.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <cubrix/GameFlow.h>

#include "CubeBatch.h"
#include "ParticleField.h"
#include "StatusPanel.h"
#include "TitleCubes.h"

class QOpenGLFramebufferObject;

namespace cubrix_ui {

// Texture numbers; pictures of the help script take 1000 and up.
enum TextureId : int {
    TexParticle = 1,
    TexSmoke = 2,
    TexBackground = 3,
    TexMenuPuzzle = 4,
    TexMenuChain = 5,
    TexMenuHelp = 6,
    TexNewLevel = 7,
    TexCongratulations = 8,
    TexGameOver = 9,
    TexFast = 10,
    TexSlow = 11,
    TexSolve = 12,
    TexPuzzlesDone = 13,
    TexPickSpeed = 14,
    TexRestarting = 15,
    TexNoTime = 16,
    TexPaused = 17,
    TexToBegin = 18,
    TexPiecesDone = 20,
    TexRedNeeded = 21,
    TexGreenNeeded = 22,
    TexBlueNeeded = 23,
    TexDigit0 = 24,
    TexDone = 34,
    TexFixedCount = 35,
    TexHelpFirst = 1000,
};

// Names returned by picking.
enum PickName : int {
    PickNothing = 0,
    PickPuzzle = 1,
    PickChain = 2,
    PickHelp = 3,
    PickFast = 1123,
    PickSlow = 1124,
    PickSolve = 1125,
};

// Cells are picked by the name 1 + y * 10 + x (0 <= x, y < 10), so that no
// cell's name is PickNothing or a menu option's.
constexpr int cellPickName(int x, int y)
{
    return y * cubrix::BoardGame::Size + x + 1;
}
constexpr bool isCellPick(int name)
{
    return name >= 1 && name <= cubrix::BoardGame::CellCount;
}
constexpr int pickedCellX(int name)
{
    return (name - 1) % cubrix::BoardGame::Size;
}
constexpr int pickedCellY(int name)
{
    return (name - 1) / cubrix::BoardGame::Size;
}

// Scene constants.
inline constexpr float BoardZ = -10.f;
inline constexpr float OverlayZ = -10.1f;
inline constexpr float HelpZ = -9.f;
inline constexpr float BannerZ = -6.f;
inline constexpr double FieldOfView = 45.0;
inline constexpr double NearPlane = 0.1;
inline constexpr double FarPlane = 310.0;

class Scene {
public:
    using Reporter = std::function<void(const std::string&)>;

    explicit Scene(Reporter report);
    ~Scene();

    // Lights, material and the texture table: the help script's pictures (found
    // through paths) and the fixed pictures under textureDir. Only the
    // background is loaded here; every other picture is loaded the first time
    // it is drawn, once, so that start-up holds only what the welcome screen
    // shows. A missing picture leaves its texture empty. Returns false after
    // reporting a failure.
    bool init(const cubrix::GameFlow& flow, const cubrix::GamePaths& paths, const std::string& textureDir);
    // Viewport and projection for a client area in device pixels; false (after
    // reporting) when the graphics library refuses.
    bool resize(int width, int height);
    // One frame's drawing of everything the flow shows, and the visible status
    // panels over it (their places in logical pixels, pixelRatio device pixels each).
    void draw(const cubrix::GameFlow& flow, const ParticleField& particles, const TitleCubes& title,
              const StatusPanels& panels, double pixelRatio);
    // The name of the first object hit at a window point (device pixels, origin
    // top left): left clicks pick by screen, right clicks pick cells only.
    int pick(const cubrix::GameFlow& flow, int x, int y, bool rightClick);
    // Deletes the textures.
    void release();

    // True when the picture of a texture id has been loaded into an image
    // (loading nothing itself).
    bool textureLoaded(int id) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct TextureSlot {
        std::string path;  // empty: no picture for this id
        unsigned name = 0; // the texture, 0 while not loaded or missing
        bool tried = false;
    };
    static unsigned uploadTexture(const std::string& path);
    TextureSlot* slotFor(int id);
    // The texture of an id, loading its picture on first use; 0 without one.
    unsigned textureFor(int id);
    void beginOverlay(bool depthTest = false);
    void endOverlay();
    void quad(int texture, float left, float top, float right, float bottom, float z, float r, float g, float b,
              float a);
    void drawBackground();
    void drawTitle(const TitleCubes& title, float dy);
    void drawMenu(const cubrix::GameFlow& flow, const TitleCubes& title, float dy);
    void drawResult(const cubrix::GameFlow& flow, float dy);
    void drawPlayBlock(const cubrix::GameFlow& flow, const ParticleField& particles, float dy);
    void drawGrid();
    void drawQueue(const cubrix::BoardGame& board);
    void drawCellSquares(const cubrix::BoardGame& board);
    void drawBoxes(const cubrix::BoardGame& board);
    void drawBox(const cubrix::Cell& c);
    void drawParticles(const ParticleField& particles);
    void drawParticleQuads(const ParticleField& particles, unsigned texture);
    void drawSideButtons(const cubrix::GameFlow& flow);
    void drawGoals(const cubrix::GameFlow& flow);
    void drawNumber(int n, float x, float y, float r, float g, float b, float a);
    void drawHelpPictures(const cubrix::GameFlow& flow);
    void drawHelpPicture(int id, float x, float y);
    void drawPauseCover(const cubrix::GameFlow& flow);
    void drawWall(const cubrix::Cell& c);
    void drawGlow(float x, float y, float z, float size, cubrix::BoxColour colour, float strength);
    void drawPanels(const StatusPanels& panels, double pixelRatio);
    // The picture of a panel, drawn again only when its texts or size change.
    unsigned panelTexture(int index, const StatusPanel& panel, int width, int height);
    void flushCubes();
    void setBoxLight(cubrix::BoxColour colour);
    void resetBoxLight();
    float shakeStep();
    void projection();

    Reporter report_;
    std::array<TextureSlot, TexFixedCount> fixed_{};
    std::map<int, TextureSlot> help_;
    std::unique_ptr<QOpenGLFramebufferObject> particleBuffer_;
    struct PanelPicture {
        QString label, value;
        int width = 0, height = 0;
        unsigned texture = 0;
    };
    std::array<PanelPicture, StatusPanelCount> panelPictures_{};
    int width_ = 0, height_ = 0;
    std::uint32_t shakeSeed_ = 77;
    CubeBatch cubes_;
};

// Offset along y of content while a slide runs: outgoing content moves down by
// the slide, incoming content comes down from 9 units above its place.
float slideOffset(bool incoming, bool outgoing, float slide);

} // namespace cubrix_ui
