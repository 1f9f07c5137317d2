// lexigrab: a real-time word game against the computer or over the network.
#include "CLexigrabView.h"
#include "CMainFrame.h"
#include "PlayerInteraction.h"
#include "QtSettingsStore.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lexigrab"));
  QApplication::setApplicationDisplayName(QStringLiteral("Lexigrab"));
  QApplication::setOrganizationName(QStringLiteral("Lexigrab"));
  QApplication::setDesktopFileName(QStringLiteral("lexigrab"));

  const QString content =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/lexigrab"));
  QtSettingsStore store;
  QtPlayerInteraction ui;
  auto* view = new CLexigrabView(store, ui, QDir::cleanPath(content));
  CMainFrame frame(view);
  ui.setParent(&frame);
  frame.show();
  return app.exec();
}
