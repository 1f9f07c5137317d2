// Test entry for the window layer: a QApplication with the game's surface
// format, and the standard paths in test mode so nothing touches the real home.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "CubrixApp.h"

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    cubrix_ui::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cubrix-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
