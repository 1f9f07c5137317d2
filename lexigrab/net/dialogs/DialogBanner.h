#pragma once
// The strip across the top of the network dialogs: a title and one line that
// says where the player stands, on the same sky gradient as the welcome dialog.
#include <QWidget>

namespace lexigrab::net {

class DialogBanner : public QWidget {
    Q_OBJECT
public:
    DialogBanner(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setStatus(const QString& status);
    QString title() const { return title_; }
    QString status() const { return status_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString status_;
};

} // namespace lexigrab::net
