// A small label-and-value panel laid over the view.
#pragma once

#include <QFrame>

class QLabel;

namespace cubrix_ui {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(const QString &label, QWidget *parent = nullptr);
    void setLabel(const QString &text);
    void setValue(const QString &text);
    QString label() const;
    QString value() const;

private:
    QLabel *label_;
    QLabel *value_;
};

} // namespace cubrix_ui
