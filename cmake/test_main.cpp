// The one main() of every test program that needs a Qt application object.
// studio_test(... QT_APP <Core|Gui|Widgets> ...) compiles it into the test with:
//   STUDIO_TEST_APP        1 QCoreApplication, 2 QGuiApplication, 3 QApplication
//   STUDIO_TEST_OFFSCREEN  the offscreen platform unless QT_QPA_PLATFORM says otherwise
//   STUDIO_TEST_HOME       a temporary home, configuration and data folder for the run
//   STUDIO_TEST_SETUP      the suite defines StudioTestSetUp(), called before the
//                          application object is made
// Listing the tests (ctest's discovery) makes no application object, so it needs
// neither a display nor a home.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#if STUDIO_TEST_APP == 3
#include <QApplication>
using StudioTestApplication = QApplication;
#elif STUDIO_TEST_APP == 2
#include <QGuiApplication>
using StudioTestApplication = QGuiApplication;
#else
using StudioTestApplication = QCoreApplication;
#endif

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#ifdef STUDIO_TEST_SETUP
void StudioTestSetUp();
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

#ifdef STUDIO_TEST_OFFSCREEN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

#ifdef STUDIO_TEST_HOME
    // Nothing a test saves reaches the real home of whoever runs it.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "test: no temporary home folder\n");
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
#endif
    QStandardPaths::setTestModeEnabled(true);

#ifdef STUDIO_TEST_SETUP
    StudioTestSetUp();
#endif

    int result = 0;
    {
        StudioTestApplication app(argc, argv);
        result = RUN_ALL_TESTS();
        // Objects the tests left to deleteLater() go before the application does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}
