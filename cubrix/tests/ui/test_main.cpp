// Test entry for the window layer: a QApplication with the game's surface
// format, and the standard paths in test mode so nothing touches the real home.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "CubrixApp.h"

int main(int argc, char **argv)
{
    // Mesa unloads its driver when the last context goes; leaks it leaves
    // behind would then show as "<unknown module>" and could not be matched by
    // the sanitizer's suppressions. Keep the software driver loaded for the run.
    for (const char *driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            break;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest's discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QStandardPaths::setTestModeEnabled(true);
    cubrix_ui::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cubrix-tests"));
    return RUN_ALL_TESTS();
}
