// The short help text of the Help menu.
#pragma once

#include <QDialog>
#include <QStringList>

namespace cubrix_ui {

class HelpTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit HelpTextDialog(QWidget* parent = nullptr);
    static QStringList texts();
};

} // namespace cubrix_ui
