#pragma once
// The main window: menu, toolbar and status bar around the puzzle view, and
// the help commands (instructions, more games). The caption is the program's
// name only; the document has no name to show.

#include <QLabel>
#include <QMainWindow>

class CQuorvaneDoc;
class CQuorvaneView;
class QAction;
class QPrinter;
class QToolBar;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CQuorvaneDoc* doc, QWidget* parent = nullptr);

  CQuorvaneView* View() const { return m_view; }
  QToolBar* ToolBar() const { return m_toolBar; }
  // Looks up a command by its object name ("actionGenerate", ...).
  QAction* Command(const char* name) const;

  void OnHelpInstructions();
  void OnHelpMoreGames();
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrint();
  // Prints the drawing area scaled to the page.
  void PrintView(QPrinter& printer);
  // Makes the window just large enough for the whole canvas without scroll
  // bars, or as large as the screen allows. Called before and after the first
  // show, when the bars have their final sizes.
  void FitCanvas();
  // The window size FitCanvas asks for: the frame's size grown by what the
  // view lacks of the canvas (room is the view's space without scroll bars),
  // kept within limit. Where one side has to stay short of the canvas, its
  // scroll bar's breadth (bars: vertical width, horizontal height) is added
  // across, so that the other side needs no bar of its own.
  static QSize FittedSize(QSize frame, QSize room, QSize bars, QSize limit);
  // Reads the keyboard's lock states into the status bar.
  void RefreshIndicators();

 signals:
  // The About command, handled by the application.
  void aboutRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const QString& text, const QString& statusTip);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();

  CQuorvaneDoc* m_doc;
  CQuorvaneView* m_view;
  QToolBar* m_toolBar = nullptr;
  QLabel* m_caps = nullptr;
  QLabel* m_num = nullptr;
  QLabel* m_scroll = nullptr;
};
