#pragma once
// The main window: menu, toolbar and status bar around the puzzle view, the
// help commands (instructions, more games), the shape and view choices, and
// the player's records: the puzzle in progress is saved when the window
// closes and offered again at the next start, and the best time for each
// shape and piece count is kept. The caption is the program's name only; the
// document has no name to show.

#include <QLabel>
#include <QMainWindow>

#include "PlayerRecords.h"
#include "PuzzleRecords.h"

class CQuorvaneDoc;
class CQuorvaneView;
class CSnapSound;
class QAction;
class QPrinter;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The piece counts offered in the Shape menu.
    static constexpr int kPieceChoices[] = {4, 6, 9, 12, 16, 20};

    // records: where the player's files are kept (the program's data folder by
    // default).
    explicit CMainFrame(CQuorvaneDoc* doc, QWidget* parent = nullptr, CPlayerRecords records = CPlayerRecords());

    CQuorvaneView* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }
    CSnapSound* Sound() const { return m_sound; }
    CPlayerRecords& Records() { return m_records; }
    const mendora::CBestTimes& BestTimes() const { return m_bestTimes; }
    // Looks up a command by its object name ("actionGenerate", ...).
    QAction* Command(const char* name) const;

    // Reads the best times and brings back the puzzle left unfinished at the
    // last close; a damaged file is set aside with a message. Called once the
    // window is up.
    void LoadRecords();

    void OnHelpInstructions();
    void OnHelpMoreGames();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrint();
    void OnBestTimes();
    // A new puzzle of this shape (a library slot) or piece count.
    void ChooseShape(int slot);
    void ChoosePieces(int pieces);
    // Prints the canvas scaled to the page.
    void PrintView(QPrinter& printer);
    // Makes the window just large enough to show the canvas at full size, or
    // as large as the screen allows (the canvas then shows smaller). Called
    // before and after the first show.
    void FitCanvas();
    // The window size FitCanvas asks for: the frame's size grown by what the
    // view lacks of the canvas (room is the view's present size), kept within limit.
    static QSize FittedSize(QSize frame, QSize room, QSize limit);
    // Reads the keyboard's lock states into the status bar.
    void RefreshIndicators();

    // The shape's name for menus ("Heart") and in a sentence ("heart").
    static QString ShapeTitle(int slot);
    // m:ss, or h:mm:ss from an hour on.
    static QString FormatTime(qint64 ms);

signals:
    // The About command, handled by the application.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& text, const QString& statusTip);
    void CreateMenus();
    void CreateShapeMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void LoadSettings();
    void SyncShapeMenu();
    void UpdateStatus();
    void OnPuzzleSolved();
    // Saves the puzzle in progress; when that fails, asks whether to close all
    // the same. True when the window may close.
    bool SaveOnClose();
    void Warn(const QString& objectName, const QString& text);
    static QString AsideText(const QString& path);

    CQuorvaneDoc* m_doc;
    CQuorvaneView* m_view;
    CPlayerRecords m_records;
    mendora::CBestTimes m_bestTimes;
    CSnapSound* m_sound = nullptr;
    QTimer* m_clockTimer = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_puzzleLabel = nullptr;
    QLabel* m_movesLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_caps = nullptr;
    QLabel* m_num = nullptr;
    QLabel* m_scroll = nullptr;
};
