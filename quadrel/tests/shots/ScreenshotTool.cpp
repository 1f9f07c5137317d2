// Plays a scripted game in the real window and saves a picture of each screen:
// the start, a game with a selection (quadrel.png), a round banner, game over,
// the name entry, the high-score table and the help, each as quadrel-<screen>.png.
// For looking at the game and for the pictures in docs/screenshots.
//
// usage: quadrel-screenshots <output dir>   (run on a display, e.g. xvfb-run)
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include "Main.h"
#include "PictureBox.h"
#include "RecordFile.h"

using namespace quadrel;

namespace {

void Save(Main& window, const QString& dir, const char* name)
{
    QTest::qWait(50);
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!window.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void Click(Main& window, const char* name)
{
    QTest::mouseClick(window.findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton);
}

PictureBox* Block(Main& window, int cell)
{
    return window.findChild<PictureBox*>(QStringLiteral("Block%1").arg(cell));
}

// Clicks the biggest group on the board twice (select, remove).
int BiggestGroupCell(Main& window)
{
    Game& game = window.game();
    int best = 0, bestSize = 0;
    for (int cell = 1; cell <= kCells; ++cell) {
        if (game.BlockColour(cell) <= 0)
            continue;
        game.ClearSelection(); // a click on a selected block would remove it
        game.BlockClick(cell);
        if (game.SelectedCount() > bestSize) {
            bestSize = game.SelectedCount();
            best = cell;
        }
    }
    game.ClearSelection();
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // The window is small: pictures are taken at twice its size unless the
    // caller sets a scale of its own.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quadrel-screenshots <output dir>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    QSettings(QStringLiteral("Quadrel"), QStringLiteral("Quadrel")).clear();

    RuntimeRandom random(11);
    Main window(QStringLiteral(QUADREL_CONTENT_DIR), &random);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    Save(window, dir, "quadrel-start");

    Click(window, "HelpButton");
    Save(window, dir, "quadrel-help");
    Click(window, "HelpButton");

    Click(window, "GameButton");
    for (int move = 0; move < 3; ++move) {
        const int cell = BiggestGroupCell(window);
        QTest::mouseClick(Block(window, cell), Qt::LeftButton);
        QTest::mouseClick(Block(window, cell), Qt::LeftButton);
    }
    for (int tick = 0; tick < 17; ++tick)
        window.GameTimerTick();
    QTest::mouseClick(Block(window, BiggestGroupCell(window)), Qt::LeftButton);
    Save(window, dir, "quadrel");

    // Clear the board down to a lone pair and take it: the all-clear bonus.
    std::array<int, kCells + 1> pair{};
    pair[CellIndex(10, 9)] = kGreen;
    pair[CellIndex(10, 10)] = kGreen;
    window.game().LoadBoard(pair);
    QTest::mouseClick(Block(window, CellIndex(10, 10)), Qt::LeftButton);
    QTest::mouseClick(Block(window, CellIndex(10, 10)), Qt::LeftButton);
    window.BonusTimerTick();
    Save(window, dir, "quadrel-allclear");
    for (int tick = 1; tick < Game::kBonusBlinks; ++tick)
        window.BonusTimerTick();
    Save(window, dir, "quadrel-banner");

    Click(window, "Round2");
    window.game().AddToScore(24000);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            window.grab(); // keep the board painted behind the box
            box->grab().save(dir + QStringLiteral("/quadrel-timesup.png"));
            box->accept();
        }
    });
    answer.start(50);
    for (int tick = 0; tick < Game::kRoundSeconds; ++tick)
        window.GameTimerTick();
    answer.stop();
    Save(window, dir, "quadrel-gameover");

    Click(window, "GameOver");
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("NewHighScoreName")), QStringLiteral("Player One"));
    Save(window, dir, "quadrel-entry");
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("NewHighScoreName")), Qt::Key_Return);
    Save(window, dir, "quadrel-scores");

    // Twelve wide letters beside a long score, and the warning of a save that
    // failed on a full disk, under the desktop's light and a dark theme.
    RecordFile::SetFaultHook([](RecordFile::Step step) { return step == RecordFile::Step::Write ? ENOSPC : 0; });
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    const struct {
        const char* name;
        std::int32_t score;
        const char* picture;
        QPalette palette;
    } failures[] = {{"WWWWWWWWWWWW", 1234567, "quadrel-save-failed", QApplication::palette()},
                    {"Maximilianus", 987654, "quadrel-save-failed-dark", dark}};
    for (const auto& failure : failures) {
        QApplication::setPalette(failure.palette);
        Click(window, "GameButton");
        window.game().AddToScore(failure.score);
        const QString picture = dir + QLatin1Char('/') + QLatin1String(failure.picture) + QStringLiteral(".png");
        QTimer answerAll;
        QObject::connect(&answerAll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (box->text() != QLatin1String("Time's up!")) {
                    window.grab();
                    box->grab().save(picture);
                    std::printf("%s\n", qPrintable(picture));
                }
                box->accept();
            }
        });
        answerAll.start(50);
        for (int tick = 0; tick < Game::kRoundSeconds; ++tick)
            window.GameTimerTick();
        Click(window, "GameOver");
        QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("NewHighScoreName")), QLatin1String(failure.name));
        QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("NewHighScoreName")), Qt::Key_Return);
    }
    RecordFile::SetFaultHook({});
    Save(window, dir, "quadrel-long-names");
    return 0;
}
