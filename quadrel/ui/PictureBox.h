#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that reacts to the mouse like a form's picture box: clicked() when
// the left button is released over it, doubleClicked() for the second press of
// a double-click (which then gives no clicked()). A double-click whose first
// click landed on another picture is a plain click here. The picture is drawn
// to fill the box.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
    bool afterDoubleClick_ = false;
    // The picture that gave the last clicked(); only compared, never used.
    static const PictureBox* lastClicked_;
};
