/*
 * Draws each frame of the game with fixed-function OpenGL and finds what a click hit. draw() reads
 * the game flow and paints the background, the blocks of the current screen, then the status
 * panels; while one screen slides to another, slideOffset() places both blocks. Lit boxes are
 * gathered in cubes_ and drawn by flushCubes(); flat pictures are added as glowing overlays
 * between beginOverlay() and endOverlay(). Textures other than the background load on first use.
 * init() and resize() have to run before draw() or pick(), with the OpenGL context current.
 */
#include "Scene.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "BitmapLoader.h"

namespace cubrix_ui {

using cubrix::BoardGame;
using cubrix::BoxColour;
using cubrix::Cell;
using cubrix::CellPhase;
using cubrix::CellState;
using cubrix::GameFlow;
using cubrix::Outcome;
using cubrix::RunState;
using cubrix::Screen;
using cubrix::Transition;

namespace {

// Indexed by texture id, so the order has to follow the Tex ids. The ten digits must stay
// together, since drawNumber() adds a digit to TexDigit0. A null entry gets an empty path in
// init(), and its texture name stays 0.
const char* const FixedFiles[TexFixedCount] = {
    nullptr,
    "particle.bmp",
    "smoke.bmp",
    "FrontEndT.bmp",
    "TextPuzzle.bmp",
    "TextContin.bmp",
    "TextHelp.bmp",
    "NewLevel.bmp",
    "TextCongratulations.bmp",
    "TextGameOver.bmp",
    "TextFast.bmp",
    "TextSlow.bmp",
    "TextSolve.bmp",
    "TextPuzzlesDone.bmp",
    "PickSpeed.bmp",
    "TextRestarting.bmp",
    "TextNoTime.bmp",
    "TextPaused.bmp",
    "TextToBegin.bmp",
    nullptr,
    "TextPiecesDone.bmp",
    "TextRedNeeded.bmp",
    "TextGreenNeeded.bmp",
    "TextBlueNeeded.bmp",
    "Text0.bmp",
    "Text1.bmp",
    "Text2.bmp",
    "Text3.bmp",
    "Text4.bmp",
    "Text5.bmp",
    "Text6.bmp",
    "Text7.bmp",
    "Text8.bmp",
    "Text9.bmp",
    "TextDone.bmp",
};

const GLfloat Grey[4] = {0.6f, 0.6f, 0.6f, 1.f};
// The light is white and fairly strong; the boxes' own colour comes through
// their material, so that their faces shade in their colour and the bevels
// catch the highlight.
const GLfloat Diffuse[4] = {0.75f, 0.75f, 0.75f, 1.f};
const GLfloat Specular[4] = {0.75f, 0.75f, 0.75f, 1.f};
const GLfloat MaterialSpecular[4] = {0.55f, 0.55f, 0.55f, 1.f};
const GLfloat LightPosition[4] = {60.f, 60.f, 30.f, 1.f};
const GLfloat NoEmission[4] = {0.f, 0.f, 0.f, 1.f};

// The face colour of each box colour (-1 None .. 6 Cyan) and of the walls (7).
struct Rgb {
    float r, g, b;
};
// Entry 0 belongs to colour -1, so the index is the colour plus one: colour 1 reads entry 2, and
// the walls' 7 reads entry 8.
constexpr Rgb FaceColours[9] = {
    {0.16f, 0.16f, 0.2f},  {0.16f, 0.16f, 0.2f}, {0.9f, 0.14f, 0.12f},  {0.16f, 0.8f, 0.22f}, {0.2f, 0.36f, 1.f},
    {0.98f, 0.86f, 0.14f}, {0.9f, 0.2f, 0.9f},   {0.12f, 0.86f, 0.92f}, {0.42f, 0.46f, 0.6f},
};
Rgb faceColour(int colour)
{
    return FaceColours[colour >= -1 && colour <= 7 ? colour + 1 : 0];
}
// The walls are lit by a dim slate light rather than a box colour.
constexpr GLfloat WallAmbient[4] = {0.22f, 0.24f, 0.32f, 1.f};

// How far the merge lift and the menu zoom move a box towards the viewer per
// unit of lift or per frame.
constexpr float LiftDepth = 0.04f;
constexpr float ZoomDepth = 0.3f;

// The particle buffer is this many times smaller than the view on each side.
constexpr int ParticleScale = 3;

void plainQuad(float left, float top, float right, float bottom, float z)
{
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, z);
    glVertex3f(right, bottom, z);
    glVertex3f(right, top, z);
    glVertex3f(left, top, z);
    glEnd();
}

} // namespace

// Both directions move down as slide grows, 9 units apart: at slide 3 the incoming block sits at 6
// and the outgoing one at -3. At slide 9 the incoming block is in place. Incoming wins if both
// flags are set.
float slideOffset(bool incoming, bool outgoing, float slide)
{
    if (incoming)
        return 9.f - slide;
    if (outgoing)
        return -slide;
    return 0.f;
}

Scene::Scene(Reporter report) : report_(std::move(report)) {}

// The particle buffer is released with the textures while the context is current.
Scene::~Scene() = default;

// Sets the state that draw() relies on and rebuilds the picture slots. Only the background is
// loaded here; a missing file is not an error, and the result is always true. The slots start with
// no texture name, so textures held from before have to go through release() first.
bool Scene::init(const GameFlow& flow, const cubrix::GamePaths& paths, const std::string& textureDir)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);
    glLightfv(GL_LIGHT0, GL_AMBIENT, Grey);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, Diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, Specular);
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, MaterialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 28.f);
    // The drawing colour is the material's diffuse colour while lit.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    // The tracked property is chosen before tracking starts: the default also follows ambient,
    // which would overwrite the grey set above with the current colour.
    glEnable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, NoEmission);
    glEnable(GL_NORMALIZE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    help_.clear();
    for (const cubrix::ScriptEntry& e : flow.helpScript().entries) {
        if (e.kind == cubrix::ScriptEntry::Picture && !help_.count(e.pictureId))
            help_[e.pictureId].path = paths.readPath(e.picture);
    }
    for (int id = 0; id < TexFixedCount; ++id)
        fixed_[id] = TextureSlot{FixedFiles[id] ? textureDir + "/" + FixedFiles[id] : std::string()};
    textureFor(TexBackground);
    return true;
}

unsigned Scene::uploadTexture(const std::string& path)
{
    // The decoded picture lives only until the upload.
    std::optional<RgbImage> image = path.empty() ? std::nullopt : loadBitmap24(path);
    if (!image)
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are read without padding. With the default alignment of 4, a row of 5 pixels (15 bytes)
    // would be read as 16, and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->rgb.data());
    return name;
}

// Ids from TexHelpFirst up come from the help script and are looked up in a map; lower ones index
// the fixed table. Id 0, negative ids and unknown ones give null.
Scene::TextureSlot* Scene::slotFor(int id)
{
    if (id >= TexHelpFirst) {
        auto it = help_.find(id);
        return it == help_.end() ? nullptr : &it->second;
    }
    return id > 0 && id < TexFixedCount ? &fixed_[id] : nullptr;
}

unsigned Scene::textureFor(int id)
{
    TextureSlot* slot = slotFor(id);
    if (!slot)
        return 0;
    // tried is set before the load, so a missing file costs one attempt rather than one in every
    // frame. release() clears it, which lets the picture load again in a new context.
    if (!slot->tried) {
        slot->tried = true;
        slot->name = uploadTexture(slot->path);
    }
    return slot->name;
}

// Only reports and never loads: a picture that textureFor() has not been asked for yet counts as
// not loaded.
bool Scene::textureLoaded(int id) const
{
    if (id >= TexHelpFirst) {
        auto it = help_.find(id);
        return it != help_.end() && it->second.name != 0;
    }
    return id > 0 && id < TexFixedCount && fixed_[id].name != 0;
}

// Needs the context that made the textures to be current. Paths stay in the slots, so later
// drawing loads the pictures again; emptied panel records make panelTexture() paint afresh.
void Scene::release()
{
    particleBuffer_.reset();
    for (PanelPicture& p : panelPictures_) {
        if (p.texture)
            glDeleteTextures(1, &p.texture);
        p = PanelPicture{};
    }
    auto drop = [](TextureSlot& slot) {
        if (slot.name)
            glDeleteTextures(1, &slot.name);
        slot.name = 0;
        slot.tried = false;
    };
    for (TextureSlot& slot : fixed_)
        drop(slot);
    for (auto& [id, slot] : help_)
        drop(slot);
}

// Multiplies the perspective onto the current matrix, so the caller loads the identity first;
// pick() puts its pick matrix in between. The cast keeps the aspect ratio fractional: 800 by 600
// gives 1.33, not 1.
void Scene::projection()
{
    gluPerspective(FieldOfView, static_cast<double>(width_) / std::max(1, height_), NearPlane, FarPlane);
}

bool Scene::resize(int width, int height)
{
    // An empty size keeps the old one and is not a failure.
    if (width <= 0 || height <= 0)
        return true;
    width_ = width;
    height_ = height;
    // Errors left by earlier calls are thrown away, so the checks below report only on this
    // method's own calls.
    while (glGetError() != GL_NO_ERROR) {}
    glViewport(0, 0, width, height);
    if (glGetError() != GL_NO_ERROR) {
        report_("Error while trying to set viewport.");
        return false;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projection();
    if (glGetError() != GL_NO_ERROR) {
        report_("Error while trying to set viewing frustum.");
        return false;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

// ---- drawing states -----------------------------------------------------

void Scene::beginOverlay(bool depthTest)
{
    glDisable(GL_LIGHTING);
    if (!depthTest)
        glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Source alpha scales what is added, and nothing is darkened: with colour 1 and alpha 0.7, a
    // black texel adds 0.7 and a white one adds nothing.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    // Blend mode with a black environment colour: colour times (1 - texel).
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
}

// Turns depth testing on whether or not beginOverlay() turned it off. Lighting stays off, so code
// that draws lit boxes enables it itself.
void Scene::endOverlay()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Expects the state of beginOverlay(). The first row of the decoded picture goes to the bottom
// edge. A picture that could not be loaded is left out, and the rest of the frame goes on.
void Scene::quad(int texture, float left, float top, float right, float bottom, float z, float r, float g, float b,
                 float a)
{
    const unsigned name = textureFor(texture);
    if (!name)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(left, bottom, z);
    glTexCoord2f(1, 0), glVertex3f(right, bottom, z);
    glTexCoord2f(1, 1), glVertex3f(right, top, z);
    glTexCoord2f(0, 1), glVertex3f(left, top, z);
    glEnd();
}

// Two things carry the colour: glColor4f() sets the diffuse material through colour tracking, and
// the light's ambient part is tinted as well. Walls take a fixed ambient and return early, so
// lightColour() is not asked about them.
void Scene::setBoxLight(BoxColour colour)
{
    const int value = cubrix::toInt(colour);
    const Rgb face = faceColour(value);
    glColor4f(face.r, face.g, face.b, 1.f);
    if (value == CubeBatch::Wall) {
        glLightfv(GL_LIGHT0, GL_AMBIENT, WallAmbient);
        return;
    }
    const cubrix::LightColour c = cubrix::lightColour(colour);
    const GLfloat ambient[4] = {c.r, c.g, c.b, 1.f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}

void Scene::resetBoxLight()
{
    glLightfv(GL_LIGHT0, GL_AMBIENT, Grey);
}

// Gives 0 to 0.1125 in steps of 0.0125. The value is never negative, so a shake pushes a box one
// way from its place.
float Scene::shakeStep()
{
    shakeSeed_ = shakeSeed_ * 1103515245u + 12345u;
    return 0.0125f * static_cast<float>(((shakeSeed_ >> 16) & 0x7fff) % 10);
}

// ---- the frame ------------------------------------------------------------

void Scene::draw(const GameFlow& flow, const ParticleField& particles, const TitleCubes& title,
                 const StatusPanels& panels, double pixelRatio)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The light is given in eye coordinates.
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);

    drawBackground();
    // During GameToResult, for example, the result gets the incoming offset and the play block the
    // outgoing one from this same slide, so they move as one strip.
    const Transition t = flow.transition();
    const float slide = flow.slide();

    if (flow.screen() == Screen::Welcome || t == Transition::WelcomeToMenu)
        drawTitle(title, slideOffset(false, t == Transition::WelcomeToMenu, slide));

    if (flow.screen() == Screen::GameOver) {
        glPushMatrix();
        glTranslatef(0, slideOffset(t == Transition::IntoGameOver, t == Transition::GameOverToMenu, slide), 0);
        beginOverlay();
        quad(TexGameOver, -2, 2, 2, -2, OverlayZ, 1, 1, 1, 0.7f);
        endOverlay();
        glPopMatrix();
    }
    if (flow.resultOnScreen())
        drawResult(flow, slideOffset(t == Transition::GameToResult, t == Transition::ResultToGame, slide));
    if (flow.menuOnScreen())
        drawMenu(flow, title, slideOffset(flow.slidingToMenu(), t == Transition::MenuToGame, slide));
    if (flow.playBlockOnScreen()) {
        const bool incoming = t == Transition::MenuToGame || t == Transition::ResultToGame;
        const bool outgoing =
            t == Transition::GameToMenu || t == Transition::GameToResult || t == Transition::IntoGameOver;
        drawPlayBlock(flow, particles, slideOffset(incoming, outgoing, slide));
    }
    // Last, because the panels are drawn without a depth test on top of the scene.
    drawPanels(panels, pixelRatio);
}

void Scene::drawBackground()
{
    // Opaque: the view is composed with the window, so alpha must stay 1.
    glClearColor(0.1f, 0.1f, 0.15f, 1.f);
    // The depth clear obeys the depth mask, which is why drawGlow() has to turn depth writing back
    // on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const unsigned name = textureFor(TexBackground);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (name) {
        // Behind everything: no depth to test or keep (a software renderer
        // saves a read and a write for each of the picture's pixels).
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        // Overlays leave another texture mode behind; with white as the colour, modulating shows
        // the picture unchanged.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, name);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex3f(-5.2f, -4.8f, -11.f);
        glTexCoord2f(1, 0), glVertex3f(5.2f, -4.8f, -11.f);
        glTexCoord2f(1, 1), glVertex3f(5.2f, 4.8f, -11.f);
        glTexCoord2f(0, 1), glVertex3f(-5.2f, 4.8f, -11.f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }
}

void Scene::drawTitle(const TitleCubes& title, float dy)
{
    glEnable(GL_LIGHTING);
    for (const TitleCube& c : title.cubes())
        cubes_.add(c.colour, {c.x, c.y + dy, BoardZ, static_cast<float>(c.angle), 1, 1, 1, TitleCubes::Size});
    flushCubes();
    glDisable(GL_LIGHTING);
}

// Draws the three options as additive text, then their cubes. The cubes are queued, so
// flushCubes() has to run before the matrix is popped, or they would miss the slide.
void Scene::drawMenu(const GameFlow& flow, const TitleCubes& title, float dy)
{
    glPushMatrix();
    glTranslatef(0, dy, 0);
    beginOverlay();
    quad(TexMenuPuzzle, -1.9f, 0.1f, 1.1f, -1.5f, OverlayZ, 1, 1, 1, 0.7f);
    quad(TexMenuChain, -1.6f, -0.5f, 2.035f, -3.2f, OverlayZ, 1, 1, 1, 0.7f);
    quad(TexMenuHelp, -2.25f, -2.2f, 1.4f, -3.7f, OverlayZ, 1, 1, 1, 0.7f);
    endOverlay();

    // Each option has three small cubes at its left: red for puzzle, green for
    // chain, blue for help. The chosen one's cubes fly at the viewer and come
    // back as one larger cube.
    const float rowY[3] = {-0.78f, -1.775f, -2.775f};
    // The sign tells two cases apart: a positive choice plays the flight, a negative one shows the
    // single cube at rest. 0 matches no option.
    const int chosen = std::abs(flow.choice());
    glEnable(GL_LIGHTING);
    for (int option = 1; option <= 3; ++option) {
        const bool isChosen = option == chosen;
        const int frames = flow.chooseFrames();
        // Up to frame 10 three cubes move forward, and from 11 on one cube comes back: the depth
        // gained is 3.0 at frame 10, 2.7 at 11 and 0 at 20.
        const bool single = isChosen && (flow.choice() < 0 || frames > 10);
        if (single) {
            const float z = flow.choice() > 0 ? ZoomDepth * static_cast<float>(20 - frames) : 0.f;
            const float angle = static_cast<float>(title.cubes()[(option - 1) * 4].angle);
            cubes_.add(option, {-2.05f, rowY[option - 1], BoardZ + z, angle, 1, 1, 1, 0.36f});
            continue;
        }
        const float z = isChosen && flow.choice() > 0 ? ZoomDepth * static_cast<float>(frames) : 0.f;
        for (int k = 0; k < 3; ++k) {
            // Each option borrows its spin from its own group of four title cubes, so the title
            // has to hold at least 11 (option 3 reads 8 to 10).
            const TitleCube& c = title.cubes()[(option - 1) * 4 + k];
            cubes_.add(option,
                       {-2.3f + 0.25f * k, rowY[option - 1], BoardZ + z, static_cast<float>(c.angle), 1, 1, 1, 0.17f});
        }
    }
    flushCubes();
    glDisable(GL_LIGHTING);
    glPopMatrix();
}

void Scene::drawResult(const GameFlow& flow, float dy)
{
    glPushMatrix();
    glTranslatef(0, dy, 0);
    beginOverlay();
    const Outcome o = flow.outcome();
    // Replay counts as failed but gets no reason picture; the two others add one higher up.
    const bool failed = o == Outcome::TimeUp || o == Outcome::Replay || o == Outcome::PiecesDone;
    quad(failed ? TexRestarting : TexCongratulations, -2, 2, 2, -2, OverlayZ, 1, 1, 1, 0.7f);
    if (o == Outcome::TimeUp)
        quad(TexNoTime, -2, 3, 2, -1, OverlayZ, 1, 1, 1, 0.7f);
    else if (o == Outcome::PiecesDone)
        quad(TexPiecesDone, -2, 4, 2, 0, OverlayZ, 1, 1, 1, 0.7f);
    if (flow.puzzleCount() == flow.board().level())
        quad(TexPuzzlesDone, -1, -1, 1, -3, OverlayZ, 1, 1, 1, 0.7f);
    endOverlay();
    glPopMatrix();
}

// Order matters: drawCellSquares() queues the walls that drawBoxes() then draws with the boxes,
// and the additive parts need the solid ones in place beneath them. The pause cover comes last so
// that it hides the board.
void Scene::drawPlayBlock(const GameFlow& flow, const ParticleField& particles, float dy)
{
    const BoardGame& board = flow.board();
    glPushMatrix();
    glTranslatef(0, dy, 0);
    drawGrid();
    drawQueue(board);
    drawCellSquares(board);
    drawBoxes(board);
    if (flow.newLevelBanner()) {
        beginOverlay();
        // The banner crosses from right to left: its centre is at 6 on frame 0, in the middle on
        // frame 60 and at -6 on frame 120.
        const float x = 6.f - 0.1f * static_cast<float>(flow.bannerFrames());
        quad(TexNewLevel, x - 1.95f, 1.2f, x + 1.95f, -1.2f, BannerZ, 1, 1, 1, 1);
        endOverlay();
    }
    drawParticles(particles);
    if (board.puzzleMode() && flow.screen() == Screen::Playing) {
        drawSideButtons(flow);
        drawGoals(flow);
    }
    if (flow.screen() == Screen::Help)
        drawHelpPictures(flow);
    if (flow.boardCovered())
        drawPauseCover(flow);
    glPopMatrix();
}

// Drawn before the squares at the same depth: GL_LESS rejects an equal depth, so the squares do
// not paint over the lines. The outer lines meet only if ten cell widths make 6.5 and ten heights
// make 6.
void Scene::drawGrid()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_LINES);
    for (int i = 0; i <= 10; ++i) {
        const float x = static_cast<float>(i) * cubrix::CellWidth - 3.25f;
        const float y = static_cast<float>(i) * cubrix::CellHeight - 3.f;
        glVertex3f(x, -3.f, BoardZ), glVertex3f(x, 3.f, BoardZ);
        glVertex3f(-3.25f, y, BoardZ), glVertex3f(3.25f, y, BoardZ);
    }
    glEnd();
}

void Scene::drawQueue(const BoardGame& board)
{
    glEnable(GL_LIGHTING);
    for (int i = 0; i < BoardGame::QueueLength; ++i)
        cubes_.add(cubrix::toInt(board.queue()[i]),
                   {-5.25f, 3.3f - 0.4625f * static_cast<float>(i), BoardZ, board.queueSpin()[i], 0, 1, 0, 0.3f});
    flushCubes();
    glDisable(GL_LIGHTING);
}

void Scene::drawCellSquares(const BoardGame& board)
{
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    for (const Cell& c : board.cells()) {
        if (c.phase == CellPhase::Falling)
            glColor3f(1, 0, 0);
        else if (c.state == CellState::Empty)
            glColor3f(0.08f, 0.08f, 0.18f);
        else if (c.state == CellState::Blocked)
            glColor3f(0.05f, 0.05f, 0.09f); // the floor under a wall block
        else
            glColor3f(0, 0, 0);
        // Cell positions have the opposite sign to the drawing coordinates; negated, they give the
        // left and bottom edges.
        const float l = -c.homeX, b = -c.homeY;
        glVertex3f(l, b, BoardZ), glVertex3f(l + cubrix::CellWidth, b, BoardZ);
        glVertex3f(l + cubrix::CellWidth, b + cubrix::CellHeight, BoardZ),
            glVertex3f(l, b + cubrix::CellHeight, BoardZ);
    }
    glEnd();
    for (const Cell& c : board.cells())
        if (c.state == CellState::Blocked && c.phase != CellPhase::Falling)
            drawWall(c);
}

void Scene::drawWall(const Cell& c)
{
    // A slate block filling its cell, standing out of the board towards the
    // viewer; drawn with the boxes, lit.
    const float x = -c.homeX + cubrix::CellWidth / 2, y = -c.homeY + cubrix::CellHeight / 2;
    // The centre is 0.12 in front of the board and the half depth is also 0.12, so the block
    // reaches from the board to 0.24 in front of it. The half extents set below give the shape,
    // with a gap of 0.015 on each side.
    CubeInstance block{x, y, BoardZ + 0.12f, 0, 0, 0, 1, 0};
    block.hx = cubrix::CellWidth / 2 - 0.015f;
    block.hy = cubrix::CellHeight / 2 - 0.015f;
    block.hz = 0.12f;
    cubes_.add(CubeBatch::Wall, block);
}

void Scene::drawBoxes(const BoardGame& board)
{
    glEnable(GL_LIGHTING);
    for (const Cell& c : board.cells())
        drawBox(c);
    flushCubes();
    glDisable(GL_LIGHTING);
}

// Turns one cell into at most one box. A falling cell draws a small box whatever its state;
// otherwise Single gives a small one and Anchor a large one that reaches over the neighbouring
// cells. Cells in other states draw nothing.
void Scene::drawBox(const Cell& c)
{
    const bool falling = c.phase == CellPhase::Falling;
    const bool single = falling || c.state == CellState::Single;
    const bool large = !falling && c.state == CellState::Anchor;
    if (!single && !large)
        return;
    float x = -c.posX, y = -c.posY, z = BoardZ + 0.001f;
    if (single) {
        // lift scales the distance from the cell: at 20 the factor 0.05 * 20 is 1 and the box's
        // corner is at (-4.9, 3) for every cell; at 0 the box is in its place.
        if (falling) {
            // Flies in from beside the head of the queue.
            x += 0.05f * (c.posX - 4.9f) * c.lift;
            y += 0.05f * (3.f + c.posY) * c.lift;
        } else {
            if (c.phase == CellPhase::RisingAnchor || c.phase == CellPhase::RisingMember ||
                c.phase == CellPhase::MemberDone)
                z += c.lift * LiftDepth;
            if (c.timer != 0.f) {
                // The timer may have either sign; its size alone sets the strength of the shake.
                const float a = std::abs(c.timer);
                x += shakeStep() * a, y += shakeStep() * a, z += shakeStep() * a;
            }
        }
        cubes_.add(cubrix::toInt(c.colour), {x + 0.3f, y + 0.3f, z + 0.15f, falling ? 0.f : c.spin, 1, 1, 1, 0.3f});
        return;
    }
    const bool charging = cubrix::isCharging(c);
    if (c.phase == CellPhase::Merging)
        z += c.lift * LiftDepth;
    if (c.dissolving) {
        const float a = std::abs(c.timer);
        x += shakeStep() * a, y += shakeStep() * a;
    }
    const CubeInstance cube{x + 0.6f, y + 0.6f, z + 0.3f, c.spin, 1, 1, 1, 0.6f};
    if (!(charging && c.lift > 0)) {
        cubes_.add(cubrix::toInt(c.colour), cube);
        return;
    }
    // A charging box jitters and glows brighter in its own colour, so that it
    // keeps its colour to the end; a halo in its target's colour says what it
    // will strike. It is drawn on its own for its emission.
    CubeInstance shaken = cube;
    shaken.x += shakeStep() * c.lift;
    shaken.y += shakeStep() * c.lift;
    // Reaches 1 at a lift of 1.8 and stays there. The square below keeps the glow low at first: a
    // lift of 0.9 gives charge 0.5 and strength 0.245, full charge gives 0.62.
    const float charge = std::clamp(c.lift / 1.8f, 0.f, 1.f);
    const Rgb face = faceColour(cubrix::toInt(c.colour));
    const float strength = 0.12f + 0.5f * charge * charge;
    const GLfloat glow[4] = {face.r * strength, face.g * strength, face.b * strength, 1.f};
    setBoxLight(c.colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, glow);
    CubeBatch::drawCube(shaken);
    // Emission is material state shared with the batched boxes, so it is cleared before they are
    // flushed.
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, NoEmission);
    resetBoxLight();
    // The halo uses the unshaken place, so it stays still while the box jitters. It lies close to
    // the board, so the box hides its middle and it shows around the edges.
    drawGlow(cube.x, cube.y, BoardZ + 0.002f, 0.55f + 0.35f * charge, cubrix::targetColour(c.colour),
             0.25f + 0.55f * charge);
    // drawGlow() turns lighting off, but the remaining boxes of the loop and the flush need it.
    glEnable(GL_LIGHTING);
}

void Scene::drawGlow(float x, float y, float z, float size, BoxColour colour, float strength)
{
    const unsigned name = textureFor(TexParticle);
    if (!name)
        return;
    const Rgb c = faceColour(cubrix::toInt(colour));
    glDisable(GL_LIGHTING);
    // The halo is drawn before the batch is flushed; without depth writes it cannot hide a box
    // drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, name);
    glColor4f(c.r, c.g, c.b, strength);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(x - size, y - size, z);
    glTexCoord2f(1, 0), glVertex3f(x + size, y - size, z);
    glTexCoord2f(1, 1), glVertex3f(x + size, y + size, z);
    glTexCoord2f(0, 1), glVertex3f(x - size, y + size, z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Scene::flushCubes()
{
    // The batch hands over a plain number, which may be the Wall value; setBoxLight() handles that
    // case apart.
    cubes_.flush([this](int colour) { setBoxLight(static_cast<BoxColour>(colour)); });
    resetBoxLight();
}

// Draws into whatever framebuffer is bound, so drawParticles() can use it for both the small
// buffer and the direct path.
void Scene::drawParticleQuads(const ParticleField& particles, unsigned texture)
{
    beginOverlay();
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (int e = 0; e < ParticleField::EmitterCount; ++e) {
        const ParticleEmitter& em = particles.emitter(e);
        for (int i = 0; i < em.inUse; ++i) {
            const Particle& p = em.particles[i];
            if (p.halfSize <= 0)
                continue;
            const float s = p.halfSize;
            glColor4f(p.r, p.g, p.b, p.alpha);
            glTexCoord2f(0, 0), glVertex3f(p.x - s, p.y - s, p.z);
            glTexCoord2f(1, 0), glVertex3f(p.x + s, p.y - s, p.z);
            glTexCoord2f(1, 1), glVertex3f(p.x + s, p.y + s, p.z);
            glTexCoord2f(0, 1), glVertex3f(p.x - s, p.y + s, p.z);
        }
    }
    glEnd();
    endOverlay();
}

void Scene::drawParticles(const ParticleField& particles)
{
    const unsigned name = textureFor(TexParticle);
    if (!name || particles.liveCount() == 0)
        return;
    // Particles are soft, additive and often large: on a software renderer
    // their fill dominates the frame. They are summed into a half-size buffer
    // and added to the picture in one pass, which looks the same for blurry
    // blobs at a quarter of the fill. Adding is order-free, so the result only
    // differs by the resolution.
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    // A view of 900 by 600 gets a buffer of 300 by 200; the lower bound of 1 keeps a tiny view
    // from asking for an empty one.
    const int w = std::max(1, width_ / ParticleScale), h = std::max(1, height_ / ParticleScale);
    // Without a context or framebuffer support the particles go straight into the view, where the
    // depth test can hide them behind boxes. The buffer has no depth, so there they shine through.
    if (!ctx || !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        drawParticleQuads(particles, name);
        return;
    }
    if (!particleBuffer_ || particleBuffer_->size() != QSize(w, h))
        particleBuffer_ = std::make_unique<QOpenGLFramebufferObject>(w, h, QOpenGLFramebufferObject::NoAttachment,
                                                                     GL_TEXTURE_2D, GL_RGBA8);
    GLint previous = 0;
    // The view may itself be drawn into a framebuffer object, so its binding is saved and restored
    // rather than assumed to be 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!particleBuffer_->isValid() || !particleBuffer_->bind()) {
        drawParticleQuads(particles, name);
        return;
    }
    glViewport(0, 0, w, h);
    // Cleared to zero, because whatever is in the buffer gets added to the picture.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    drawParticleQuads(particles, name);
    ctx->functions()->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(0, 0, width_, height_);
    glClearColor(0.1f, 0.1f, 0.15f, 1.f);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // With both matrices at identity, the quad from -1 to 1 covers the view exactly.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, particleBuffer_->texture());
    glEnable(GL_BLEND);
    // The particles' alpha was applied while they were summed, so the sum is added as it stands.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    endOverlay();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void Scene::drawSideButtons(const GameFlow& flow)
{
    const float rate = flow.board().chargeRate();
    beginOverlay();
    quad(TexPickSpeed, -4.6f, 2.6f, -3.4f, 1.4f, OverlayZ, 1, 1, 1, 1);
    // The rate is compared exactly, so a value other than the two constants dims both buttons.
    quad(TexFast, -4.8f, 3.5f, -3.2f, 2.0f, OverlayZ, 1, 1, 1, rate == BoardGame::FastCharge ? 1.f : 0.25f);
    quad(TexSlow, -4.7f, 1.8f, -3.3f, 0.3f, OverlayZ, 1, 1, 1, rate == BoardGame::SlowCharge ? 1.f : 0.25f);
    if (flow.solveAvailable())
        quad(TexSolve, -4.7f, 0.6f, -3.3f, -0.8f, OverlayZ, 1, 1, 1, 1);
    endOverlay();
}

void Scene::drawGoals(const GameFlow& flow)
{
    struct Goal {
        int texture;
        float labelY, numberY;
        float r, g, b, a;
        float digitR, digitG, digitB, digitA;
        BoxColour colour;
    };
    const Goal goals[3] = {
        {TexRedNeeded, 3.2f, 2.5f, 1, 0, 0, 0.7f, 1, 0, 0, 0.7f, BoxColour::Red},
        {TexGreenNeeded, 1.6f, 0.9f, 0, 1, 0, 0.7f, 0, 1, 0, 0.7f, BoxColour::Green},
        {TexBlueNeeded, -0.1f, -1.0f, 0.2f, 0.2f, 1, 0.9f, 0, 0, 1, 0.9f, BoxColour::Blue},
    };
    beginOverlay();
    for (const Goal& g : goals) {
        quad(g.texture, 5.5f - 0.8f, g.labelY + 0.3f, 5.5f + 0.8f, g.labelY - 0.3f, OverlayZ, g.r, g.g, g.b, g.a);
        const int left = flow.stillNeeded(g.colour);
        // Zero or less shows the done picture, which also keeps drawNumber() to positive numbers.
        if (left < 1)
            quad(TexDone, 5.4f - 0.7f, g.numberY + 0.25f, 5.4f + 0.7f, g.numberY - 0.25f, OverlayZ, g.digitR, g.digitG,
                 g.digitB, g.digitA);
        else
            drawNumber(left, 5.5f, g.numberY, g.digitR, g.digitG, g.digitB, g.digitA);
    }
    endOverlay();
}

// Draws from the last digit leftwards. For 12, k is 2 and the right edge starts at x + 0.375; the
// 2 fills x - 0.125 to x + 0.375 and the 1 fills x - 0.5 to x, overlapping by 0.125. n must not be
// negative, as value % 10 would then point below TexDigit0.
void Scene::drawNumber(int n, float x, float y, float r, float g, float b, float a)
{
    const float s = 0.25f;
    int k = 1;
    // p is wider than int, so the last multiplication by ten does not overflow for a large n.
    for (long long p = 10; p <= n; p *= 10)
        ++k;
    float right = x + 0.75f * static_cast<float>(k) * s;
    int value = n;
    for (int i = 0; i < k; ++i) {
        quad(TexDigit0 + value % 10, right - 2 * s, y + s, right, y - s, OverlayZ, r, g, b, a);
        value /= 10;
        right -= 1.5f * s;
    }
}

void Scene::drawHelpPicture(int id, float x, float y)
{
    quad(id, x - 1 + 0.04f, y + 1 - 0.04f, x + 1 + 0.04f, y - 1 - 0.04f, HelpZ - 0.04f, 0.2f, 0.2f, 0.2f, 0.8f);
    quad(id, x - 1, y + 1, x + 1, y - 1, HelpZ, 1, 1, 1, 0.9f);
}

void Scene::drawHelpPictures(const GameFlow& flow)
{
    beginOverlay();
    for (const cubrix::ScriptEntry& p : flow.shownPictures()) {
        const float frames = static_cast<float>(p.slideFrames);
        // The slots form one path: slot 1 goes right from the centre and meets x 4.2 after 21
        // frames, slot 2 climbs from there and meets y 2.2 after 22, and slot 3 goes on upwards
        // from 2.2.
        if (p.slot == 1)
            drawHelpPicture(p.pictureId, 0.2f * frames, 0);
        else if (p.slot == 2)
            drawHelpPicture(p.pictureId, 4.2f, 0.1f * frames);
        else if (p.slot == 3)
            drawHelpPicture(p.pictureId, 4.2f, 2.2f + 0.125f * frames);
    }
    if (const cubrix::ScriptEntry* current = flow.currentHelpPicture())
        drawHelpPicture(current->pictureId, 0, 0);
    endOverlay();
}

void Scene::drawPauseCover(const GameFlow& flow)
{
    // Drawn over whatever the board holds, even a box lifted towards the viewer.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor4f(0, 0, 0, 1);
    plainQuad(-3, 3, 3, -3, HelpZ);
    // beginOverlay() does not turn depth testing on, so the message too is drawn over a lifted
    // box; endOverlay() restores the test. The black cover beneath keeps the added light readable.
    beginOverlay();
    quad(flow.runState() == RunState::Paused ? TexPaused : TexToBegin, -2, 2, 2, -2, HelpZ + 0.01f, 1, 1, 1, 1);
    endOverlay();
}

// ---- status panels --------------------------------------------------------

unsigned Scene::panelTexture(int index, const StatusPanel& panel, int width, int height)
{
    // One cached picture per panel. The label, the value and the size together decide whether it
    // still fits, so an unchanged panel costs no painting or upload.
    PanelPicture& picture = panelPictures_[static_cast<std::size_t>(index)];
    if (picture.texture && picture.label == panel.label() && picture.value == panel.value() && picture.width == width &&
        picture.height == height)
        return picture.texture;
    // A dark glassy plate with a thin blue rim, the label in the scene's pale
    // blue and the value in its gold, in the font of the scene's pictures.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read for the upload.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF plate(0.5, 0.5, width - 1.0, height - 1.0);
        QLinearGradient fill(0, 0, 0, height);
        fill.setColorAt(0, QColor(34, 42, 96, 225));
        fill.setColorAt(1, QColor(12, 14, 42, 225));
        p.setBrush(fill);
        p.setPen(QPen(QColor(112, 132, 232, 210), 1.0));
        const qreal radius = height * 0.3;
        p.drawRoundedRect(plate, radius, radius);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(std::max(7, static_cast<int>(height * 0.68)));
        p.setFont(font);
        const QRectF text = plate.adjusted(height * 0.35, 0, -height * 0.35, 0);
        p.setPen(QColor(214, 222, 255));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, panel.label());
        p.setPen(QColor(255, 214, 120));
        p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, panel.value());
    }
    // A repaint reuses the texture name, so release() has one name per panel to delete.
    if (!picture.texture)
        glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
    picture.label = panel.label();
    picture.value = panel.value();
    picture.width = width;
    picture.height = height;
    return picture.texture;
}

void Scene::drawPanels(const StatusPanels& panels, double pixelRatio)
{
    bool any = false;
    for (const StatusPanel& p : panels)
        any = any || (p.isVisible() && !p.geometry().isEmpty());
    if (!any)
        return;
    // Window pixels, the origin at the top left.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width_, height_, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the pictures are premultiplied
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (int i = 0; i < StatusPanelCount; ++i) {
        const StatusPanel& p = panels[static_cast<std::size_t>(i)];
        if (!p.isVisible() || p.geometry().isEmpty())
            continue;
        const QRect r = p.geometry();
        // Panel geometry is scaled to the view's pixels: at a ratio of 1.5, x 10 becomes 15.
        const int left = static_cast<int>(std::lround(r.x() * pixelRatio));
        const int top = static_cast<int>(std::lround(r.y() * pixelRatio));
        const int w = static_cast<int>(std::lround(r.width() * pixelRatio));
        const int h = static_cast<int>(std::lround(r.height() * pixelRatio));
        glBindTexture(GL_TEXTURE_2D, panelTexture(i, p, w, h));
        glBegin(GL_QUADS);
        // Row 0 of a QImage is the top one, so texture row 0 goes to the top edge here, the
        // reverse of quad().
        glTexCoord2f(0, 0), glVertex2i(left, top);
        glTexCoord2f(1, 0), glVertex2i(left + w, top);
        glTexCoord2f(1, 1), glVertex2i(left + w, top + h);
        glTexCoord2f(0, 1), glVertex2i(left, top + h);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// ---- picking --------------------------------------------------------------

int Scene::pick(const GameFlow& flow, int x, int y, bool rightClick)
{
    if (width_ <= 0 || height_ <= 0)
        return PickNothing;
    // A record with one name takes 4 numbers, so there is room for 128 hits.
    GLuint buffer[512] = {};
    GLint viewport[4] = {0, 0, width_, height_};
    glViewport(0, 0, width_, height_);
    glSelectBuffer(512, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName() replaces the top name, so the stack needs one to start with.
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Narrows the view to a tiny spot at the click, and has to come before the perspective is
    // multiplied on. OpenGL counts y from the bottom, hence the subtraction.
    gluPickMatrix(x, viewport[3] - y, 0.0001, 0.0001, viewport);
    projection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);

    // glLoadName() is not allowed between glBegin() and glEnd(), so each area is a quad of its
    // own.
    auto named = [](GLuint name, float l, float t, float r, float b, float z) {
        glLoadName(name);
        plainQuad(l, t, r, b, z);
    };
    const BoardGame& board = flow.board();
    if (rightClick) {
        for (const Cell& c : board.cells()) {
            // Right clicks test the pos fields that drawBox() uses, left clicks the home fields of
            // the squares.
            const float l = -c.posX, b = -c.posY;
            named(static_cast<GLuint>(cellPickName(c.x, c.y)), l, b + cubrix::CellHeight, l + cubrix::CellWidth, b,
                  BoardZ + 0.001f);
        }
    } else {
        if (flow.screen() == Screen::Choose && flow.chooseFrames() == 0) {
            named(PickPuzzle, -2.25f, -0.43f, 1.f, -1.13f, -9.9f);
            named(PickChain, -2.25f, -1.4f, 2.035f, -2.15f, -9.9f);
            named(PickHelp, -2.25f, -2.4f, 0.32f, -3.15f, -9.9f);
        }
        if (flow.screen() == Screen::Playing && flow.runState() == RunState::Running) {
            for (const Cell& c : board.cells()) {
                const float l = -c.homeX, b = -c.homeY;
                named(static_cast<GLuint>(cellPickName(c.x, c.y)), l, b + cubrix::CellHeight, l + cubrix::CellWidth, b,
                      BoardZ);
            }
        }
        // These three are tested on every left click, whatever the screen, so a returned PickSolve
        // does not mean that the button is showing.
        named(PickFast, -4.6f, 3.f, -3.4f, 2.6f, OverlayZ);
        named(PickSlow, -4.6f, 1.3f, -3.35f, 0.9f, OverlayZ);
        named(PickSolve, -4.68f, 0.15f, -3.35f, -0.25f, OverlayZ);
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Going back to normal rendering returns the number of hits, or a negative number if the
    // buffer overflowed.
    const GLint hits = glRenderMode(GL_RENDER);
    // A record is: name count, min depth, max depth, the names.
    if (hits <= 0 || buffer[0] < 1)
        return PickNothing;
    // Index 3 is the name in the first record. Records come in drawing order, so where areas
    // overlap, the one drawn first wins, not the nearest.
    return static_cast<int>(buffer[3]);
}

} // namespace cubrix_ui
