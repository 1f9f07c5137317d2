// The name entry after a score made the table: at most 30 characters.
#pragma once

#include <QDialog>

class QLineEdit;

namespace cubrix_ui {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxName = 30;
    explicit NameDialog(QWidget* parent = nullptr);
    QString name() const;
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};

} // namespace cubrix_ui
