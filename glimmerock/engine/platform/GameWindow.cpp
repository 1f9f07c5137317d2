#include "engine/platform/GameWindow.h"

#include "engine/Display.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <QTimer>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define GLIMMEROCK_HAS_XCB 1
#endif

namespace glimmerock::engine {

GameWindow::GameWindow()
{
    setWindowTitle(QStringLiteral("Glimmerock"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_KeyCompression, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    // One palette for the active and the inactive window: Qt repaints a
    // widget whose palette changes with activation, and the picture does not.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        pal.setBrush(QPalette::Inactive, r, pal.brush(QPalette::Active, r));
    }
    setPalette(pal);
    resize(ScreenWidth, ScreenHeight);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GameWindow::~GameWindow()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GameWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef GLIMMEROCK_HAS_XCB
    if (eventType != "xcb_generic_event_t" || !testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == xcb_window_t(winId()))
        WindowDestroyed();
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

QRect GameWindow::PictureRect() const
{
    const int w = width(), h = height();
    // The largest 4:3 rectangle that fits, centred.
    int pw = w, ph = w * ScreenHeight / ScreenWidth;
    if (ph > h) {
        ph = h;
        pw = h * ScreenWidth / ScreenHeight;
    }
    return QRect((w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1));
}

QPoint GameWindow::ToScreen(const QPointF& p) const
{
    const QRect r = PictureRect();
    const int x = static_cast<int>((p.x() - r.x()) * ScreenWidth / r.width());
    const int y = static_cast<int>((p.y() - r.y()) * ScreenHeight / r.height());
    return QPoint(std::clamp(x, 0, ScreenWidth - 1), std::clamp(y, 0, ScreenHeight - 1));
}

void GameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = PictureRect();
    if (!TheDisplay().PrimarySurface) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The bars beside or above and below the picture.
    const QRegion bars = QRegion(rect()) - QRegion(r);
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    // The picture goes straight into the window's buffer when it is a plain
    // 32-bit image at this widget's own scale; otherwise QPainter scales it,
    // to the same pixels.
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (device && device->devType() == QInternal::Image && toDevice.type() <= QTransform::TxTranslate) {
        QImage& buffer = *static_cast<QImage*>(device);
        const QRect at = r.translated(int(toDevice.dx()), int(toDevice.dy()));
        if (scaler_.Draw(*TheDisplay().PrimarySurface, buffer, at))
            return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(r, TheDisplay().PrimarySurface->Image());
}

uint16_t GameWindow::Buttons(Qt::MouseButtons b) const
{
    return static_cast<uint16_t>((b.testFlag(Qt::LeftButton) ? 1 : 0) | (b.testFlag(Qt::RightButton) ? 2 : 0));
}

void GameWindow::QueueMouse(InputMessage m, QMouseEvent* e)
{
    ++arrived_;
    const QPoint p = ToScreen(e->position());
    // The pointer position travels with the press, as the move before it did.
    MoveCursor(p.x(), p.y());
    QueueInput({m, Buttons(e->buttons()), uint32_t(uint16_t(p.x())) | (uint32_t(uint16_t(p.y())) << 16)});
}

void GameWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        QueueMouse(InputMessage::LeftDown, e);
    else if (e->button() == Qt::RightButton)
        QueueMouse(InputMessage::RightDown, e);
}

void GameWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click is just a second press.
    mousePressEvent(e);
}

void GameWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        QueueMouse(InputMessage::LeftUp, e);
    else if (e->button() == Qt::RightButton)
        QueueMouse(InputMessage::RightUp, e);
}

void GameWindow::mouseMoveEvent(QMouseEvent* e)
{
    ++arrived_;
    const QPoint p = ToScreen(e->position());
    WindowMouseMove(p.x(), p.y(), Buttons(e->buttons()));
}

void GameWindow::QueueKey(QKeyEvent* e, bool pressed)
{
    ++arrived_;
    keyboard_.KeyEvent(e->key(), e->modifiers(), pressed, e->text());
    const int code = VirtualKeyFromQt(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
    if (code == 0)
        return;
    QueueInput({pressed ? InputMessage::KeyDown : InputMessage::KeyUp, static_cast<uint16_t>(code), 0});
}

void GameWindow::keyPressEvent(QKeyEvent* e)
{
    QueueKey(e, true);
}

void GameWindow::keyReleaseEvent(QKeyEvent* e)
{
    // Held keys repeat their presses only, as the modes expect.
    if (e->isAutoRepeat())
        return;
    QueueKey(e, false);
}

void GameWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        ++arrived_;
        if (!isActiveWindow())
            keyboard_.ReleaseAll();
        WindowActivated(isActiveWindow());
    }
    QWidget::changeEvent(e);
}

void GameWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    WindowDestroyed();
}

bool GameWindow::ProcessWindowEvents()
{
    arrived_ = 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return arrived_ > 0;
}

void GameWindow::WaitForEvents(int timeoutMs)
{
    if (timeoutMs == 0)
        return;
    // A precise single-shot timer ends the wait on time (the fall's steps
    // keep their millisecond timing); any window event ends it earlier.
    QTimer wake;
    if (timeoutMs > 0) {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(timeoutMs);
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void GameWindow::SleepMs(int ms)
{
    QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
}

} // namespace glimmerock::engine
