#pragma once
// The program as a player starts it: the settings store, the message boxes,
// and the main frame with the game view over the screen's work area. main()
// builds one and runs the event loop; the start-up benchmark builds the same.
#include "PlayerInteraction.h"
#include "QtSettingsStore.h"

#include <QString>

#include <memory>

class CLexigrabView;
class CMainFrame;
class NetworkPlay;

class LexigrabProgram {
public:
    // Sets the application's names; call before building a LexigrabProgram.
    static void describeApplication();
    // The read-only content beside the executable (<exe dir>/../share/lexigrab).
    static QString contentDir();

    explicit LexigrabProgram(const QString& content = contentDir());
    ~LexigrabProgram();

    CMainFrame& frame() { return *frame_; }
    CLexigrabView& view() { return *view_; }
    NetworkPlay& network() { return *network_; }

private:
    QtSettingsStore store_;
    QtPlayerInteraction ui_;
    CLexigrabView* view_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<NetworkPlay> network_;
};
