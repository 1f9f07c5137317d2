// The full-screen window: shows PrimarySurface scaled to the screen with its
// aspect kept (black bars) and sharp pixels, maps the pointer back to
// 800 x 600 coordinates, and hands input to the pump's queue. It does nothing
// else: every mode operation runs from PumpMessages. The program ends when
// the window is closed or destroyed.
#pragma once

#include "engine/PictureScaler.h"
#include "engine/Pump.h"
#include "engine/platform/KeyMap.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace glimmerock::engine {

class GameWindow : public QWidget, public PumpPlatform, private QAbstractNativeEventFilter {
public:
    GameWindow();
    ~GameWindow() override;

    // Window position to screen coordinates, clamped to 800 x 600.
    QPoint ToScreen(const QPointF& windowPos) const;
    // Where the 800 x 600 picture is drawn inside the window.
    QRect PictureRect() const;

    const KeyboardState& Keyboard() const { return keyboard_; }

    bool ProcessWindowEvents() override;
    void SleepMs(int ms) override;
    void WaitForEvents(int timeoutMs) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    // Another client may destroy the window without asking: the X server's
    // notice ends the program as a close does.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    uint16_t Buttons(Qt::MouseButtons b) const;
    void QueueMouse(InputMessage m, QMouseEvent* e);
    void QueueKey(QKeyEvent* e, bool pressed);

    KeyboardState keyboard_;
    PictureScaler scaler_;
    int arrived_ = 0; // input or activation events since ProcessWindowEvents began
};

} // namespace glimmerock::engine
