// The game's view: owns the game flow, the scene, the particles and the status
// panels; runs the game's logic every 30 ms, draws only when the picture would
// change, and turns mouse clicks into picks and game actions. It is also the
// platform the flow talks to: the clock, the particle outlet, the dialogs and the
// panels. An OpenGL window of its own, shown in the main window through a
// window container: a software renderer draws it at a fraction of the cost of
// an OpenGL widget composed with the other widgets.
#pragma once

#include <QElapsedTimer>
#include <QOpenGLWindow>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

#include <cubrix/FlowDialogs.h>
#include <cubrix/GameFlow.h>
#include <cubrix/Outlets.h>
#include <cubrix/Platform.h>

#include "FrameClock.h"
#include "ParticleField.h"
#include "Scene.h"
#include "StatusPanel.h"
#include "TitleCubes.h"

class QDialog;
class QWidget;

namespace cubrix_ui {

class SoundBoard;

class CubrixView : public QOpenGLWindow,
                   public cubrix::TickClock,
                   public cubrix::ParticleOutlet,
                   public cubrix::FlowDialogs,
                   public cubrix::FlowPanels {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString&)>;

    enum PanelId {
        ScorePanel,
        FramesPanel,
        ChainPanel,
        CoordsPanel,
        RedPanel,
        GreenPanel,
        BluePanel,
        LevelPanel,
        TimePanel,
        PanelCount
    };

    static_assert(PanelCount == StatusPanelCount);
    static constexpr int FrameIntervalMs = 30;

    // Reads the records and the help script and plays the intro; the scene is
    // set up when the window first shows. report shows set-up failures.
    CubrixView(const cubrix::GamePaths& paths, const QString& contentDir, SoundBoard& sound, Reporter report);
    ~CubrixView() override;

    cubrix::GameFlow& flow() { return *flow_; }
    const ParticleField& particles() const { return particles_; }
    const Scene& scene() const { return scene_; }
    const StatusPanel* panel(PanelId id) const { return &panels_[id]; }
    bool sceneReady() const { return sceneReady_; }
    double lastSpeedFactor() const { return frameClock_.factor(); }
    // Frames of logic run since the scene was set up, and pictures drawn.
    long framesRun() const { return framesRun_; }
    long framesDrawn() const { return framesDrawn_; }
    // Times the window system asked for the picture again: an expose, or a
    // paint of a window already shown (another window on the screen coming
    // or going). Each may draw the picture once more.
    long repaintsAsked() const { return repaintsAsked_; }
    // The widget dialogs and messages are shown over (the window's container).
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }
    QWidget* dialogParent() const { return dialogParent_; }
    QRect rect() const { return QRect(QPoint(0, 0), size()); }
    // The main window was minimised or hidden (true), or shows again: nothing
    // is drawn meanwhile, and a game in progress pauses.
    void setWindowHidden(bool hidden);
    FrameClock& frameClock() { return frameClock_; }

    // One frame: the speed factor, the flow's logic, particles, panels, and a
    // repaint when the picture changed. May run nested inside a dialog that an
    // earlier frame opened.
    void runFrame();
    // Runs a frame with a given tick (tests and the benchmark).
    void runFrameAt(double tickMs);

    // Draws the current state into the view's framebuffer; the caller has made
    // the context current (the benchmark).
    void drawFrameNow();

    // "Right Click Numbers": shows or hides the cell-coordinates panel.
    void setCoordinatesShown(bool shown);
    bool coordinatesShown() const { return coordsShown_; }
    // The music switch; turning it on starts the current screen's music.
    void setMusicOn(bool on);

    // The name of the scene object under a window point (logical pixels).
    int pickAt(const QPoint& p, bool rightClick);

    // Window point (logical pixels) of the centre of a cell, and of a spot in
    // scene units at the board plane: for tests and tools.
    QPoint cellCentre(int x, int y) const;
    QPoint scenePoint(float sx, float sy) const;

    // cubrix::TickClock
    std::uint32_t nowMs() override;
    // cubrix::ParticleOutlet
    void burst(int cellX, int cellY, int count, float sceneX, float sceneY, cubrix::BoxColour colour,
               int life) override;
    // cubrix::FlowDialogs
    bool askRestartPuzzle() override;
    cubrix::LevelChoice chooseLevel(int maxLevelReached) override;
    std::string askHighScoreName() override;
    void showHighScores(const cubrix::HighScoreTable& table) override;
    void showBrokenLevel(const std::string& path, const std::string& reason) override;
    void recordNotSaved(const cubrix::RecordFailure& failure) override;
    // cubrix::FlowPanels
    void layoutPanels() override;
    void hidePanels() override;
    void setPauseChecked(bool checked) override;

    // Runs a modal dialog; when it was opened from inside a frame, frames go on
    // behind it from a timer of its own.
    int runModal(QDialog& dialog);

    // Messages waiting to be shown from the event loop (a failed save, a broken
    // layout found at start-up), oldest first.
    const QStringList& pendingNotices() const { return notices_; }

signals:
    void titleChanged(const QString& title);
    // A key the game does not use, typed while its window has the focus: the
    // main window's menu shortcuts (F2) are not seen by a window of its own.
    void keyNotUsed(QKeyCombination key);
    void pauseCheckChanged(bool checked);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void stepFrame(double tickMs);
    void writePanels();
    void showFramesPerSecond();
    void placeCoordinates();
    void shutdownScene();
    // Queues a warning for the player, shown once the current frame is over.
    void notify(const QString& text, const QString& details);
    void showNotices();

    cubrix::GamePaths paths_;
    QString contentDir_;
    SoundBoard& sound_;
    Reporter report_;
    QElapsedTimer clock_;
    cubrix::StdRandom random_;
    ParticleField particles_;
    TitleCubes title_;
    FrameClock frameClock_;
    Scene scene_;
    std::unique_ptr<cubrix::GameFlow> flow_;
    StatusPanels panels_{};
    QTimer frameTimer_;
    QTimer fpsTimer_;
    int frameCounter_ = 0;
    long framesRun_ = 0;
    long framesDrawn_ = 0;
    long repaintsAsked_ = 0;
    std::uint64_t drawnSignature_ = 0;
    bool hidden_ = false;
    QWidget* dialogParent_ = nullptr;
    int frameDepth_ = 0;
    bool sceneReady_ = false;
    bool coordsShown_ = false;
    bool pauseChecked_ = false;
    bool contextChecked_ = false;
    QString lastTitle_;
    QMetaObject::Connection contextGone_;
    QStringList notices_, noticeDetails_;
    QSet<QString> told_;
    bool showingNotice_ = false;
    // After a chosen puzzle could not be played, the level dialog opens again
    // with that choice.
    bool askAgain_ = false;
    cubrix::LevelChoice lastChoice_;
};

} // namespace cubrix_ui
