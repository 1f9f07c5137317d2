// GoogleTest entry point for the widget suites: one QApplication for the run,
// Qt's test paths under a home folder of this process's own, so that nothing
// touches the player's own directories and suites running side by side keep
// apart their settings and records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  // Widgets are tested off screen, also when ctest lists the tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The icons and sounds are staged beside the programs of this build.
  if (qEnvironmentVariableIsEmpty("STUDIO_STAGE")) qputenv("STUDIO_STAGE", STUDIO_STAGE_DIR);
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("HOME", QFile::encodeName(home.path()));
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
