// A small label-and-value panel laid over the view, drawn by the scene in its
// own style. Plain data: where it stands (logical pixels of the view), whether it
// shows, and its two texts.
#pragma once

#include <QRect>

#include <array>
#include <QString>

namespace cubrix_ui {

class StatusPanel {
public:
    StatusPanel() = default;
    explicit StatusPanel(const QString& label) : label_(label) {}

    void setLabel(const QString& text) { label_ = text; }
    void setValue(const QString& text) { value_ = text; }
    QString label() const { return label_; }
    QString value() const { return value_; }

    void setGeometry(const QRect& r) { geometry_ = r; }
    void setGeometry(int x, int y, int w, int h) { geometry_ = QRect(x, y, w, h); }
    QRect geometry() const { return geometry_; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool isVisible() const { return visible_; }

    friend bool operator==(const StatusPanel&, const StatusPanel&) = default;

private:
    QString label_, value_;
    QRect geometry_;
    bool visible_ = false;
};

// The view's panels, by the view's panel ids.
inline constexpr int StatusPanelCount = 9;
using StatusPanels = std::array<StatusPanel, StatusPanelCount>;

} // namespace cubrix_ui
