/*
 * Paints a pixmap stretched over the widget and turns raw mouse events into clicked() and
 * doubleClicked(). A press arms the box and the release decides whether a click took place;
 * lastClicked_, shared by all boxes, tells a real double-click from quick clicks on two
 * neighbours.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

const PictureBox* PictureBox::lastClicked_ = nullptr;

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

PictureBox::~PictureBox()
{
    // A later box could be created at this address and be mistaken for the last one clicked.
    if (lastClicked_ == this)
        lastClicked_ = nullptr;
}

void PictureBox::setPicture(const QPixmap& picture)
{
    if (picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        afterDoubleClick_ = false;
    }
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Dragging off the box before letting go cancels the click.
    const bool click = pressed_ && !afterDoubleClick_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    afterDoubleClick_ = false;
    if (click) {
        lastClicked_ = this;
        emit clicked();
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of the second press, so the release needs pressed_ set here.
    pressed_ = true;
    // Two quick clicks on neighbouring pictures may come as a double-click on
    // the second one: there it is the press of a click.
    afterDoubleClick_ = lastClicked_ == this;
    if (afterDoubleClick_)
        emit doubleClicked();
}
