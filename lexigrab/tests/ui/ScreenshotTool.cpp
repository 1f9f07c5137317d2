// Takes the pictures of lexigrab's screens for the documentation: the welcome
// dialog, a game in progress in each letter display, a steal, the end of the
// game with its Score Board and review, the whole bag on the table in each
// display at 1280 by 800 and 1920 by 1080, the Options and About dialogs, and
// a network game with computer players (NetworkScreenshots.cpp).
//
// Usage: lexigrab_ui_screenshots <content dir> <output dir>
// Plays a real game position: letters are turned from a fixed seed and words
// are claimed through the rules, alternating between the two sides.
#include "CLexigrabView.h"
#include "CMainFrame.h"
#include "GameReviewDialog.h"
#include "NetworkScreenshots.h"
#include "OptionsDialog.h"
#include "QtSettingsStore.h"
#include "ScoreBoardDialog.h"
#include "ScriptedInteraction.h"
#include "WelcomeDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

QImage withDialog(QWidget& frame, QWidget& dialog)
{
    dialog.adjustSize();
    return FrameWithDialog(frame, dialog);
}

QStringList readWords(const QString& path)
{
    QStringList out;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd())
            out << in.readLine();
    }
    return out;
}

// Turns letters and claims words until each side holds `perSide` words.
void playPosition(CLexigrabView& view, const QStringList& candidates, int perSide)
{
    lexigrab::GameState& s = view.state();
    auto lock = s.Lock();
    int side = 0;
    for (int turn = 0; turn < 80 && (s.sides[0].count < perSide || s.sides[1].count < perSide); ++turn) {
        s.TurnLetter();
        if (s.tableCount < 8)
            continue;
        for (const QString& w : candidates) {
            if (w.size() < 4 || w.size() > 6)
                continue;
            const std::string word = w.toStdString();
            if (s.sides[size_t(side)].count >= perSide)
                side = 1 - side;
            if (s.Claims().Find(side == 0, word).kind == lexigrab::ClaimKind::None)
                continue;
            s.Claims().Validate(side == 0, word, side == 0 ? lexigrab::kLocalPlayer : lexigrab::kComputer);
            side = 1 - side;
            break;
        }
    }
    // Leave a few letters on the table for the picture.
    for (int i = 0; i < 4; ++i)
        s.TurnLetter();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: lexigrab-screenshots [<content dir>] <output dir>\n");
        return 2;
    }
    // Without a content directory, the staged content of this build tree.
    const QString content = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LEXIGRAB_STAGED_CONTENT);
    const QDir out(QString::fromLocal8Bit(argv[argc - 1]));
    QDir().mkpath(out.path());

    QtSettingsStore store(home.filePath(QStringLiteral("Lexigrab.conf")));
    {
        // A first run, then the player's name.
        ScriptedInteraction first;
        LexigrabSettings settings;
        LoadSettings(store, first, settings);
    }
    store.writeString(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Name"), QStringLiteral("Ada"));
    store.writeString(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Cpu Level"), QStringLiteral("None"));
    store.flush();
    ScriptedInteraction ui;
    auto* view = new CLexigrabView(store, ui, content, 20261217u);
    CMainFrame frame(view);
    frame.setGeometry(0, 0, 1280, 800);

    bool welcomed = false;
    ui.onDialog = [&](QDialog& dialog) {
        if (qobject_cast<WelcomeDialog*>(&dialog)) {
            withDialog(frame, dialog).save(out.filePath(QStringLiteral("lexigrab-welcome.png")));
            welcomed = true;
            return int(WelcomeDialog::SinglePlayer);
        }
        return int(QDialog::Rejected);
    };
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    if (!QTest::qWaitFor([&] { return welcomed && view->gameRunning(); }, 5000))
        return 1;
    view->dictionary().WaitUntilLoaded();

    const QStringList candidates = readWords(content + QStringLiteral("/computerdictionary.txt"));
    playPosition(*view, candidates, 5);
    view->entryBox()->setText(QStringLiteral("PLANE"));
    view->AddChatLine(lexigrab::ChatKind::Public, "Ada: Good luck!");

    const struct {
        int display;
        const char* file;
    } displays[] = {{0, "lexigrab.png"}, {1, "lexigrab-dirty.png"}, {2, "lexigrab-random.png"}};
    for (const auto& d : displays) {
        view->settings().lettersTidy = d.display;
        view->repaint();
        frame.grab().save(out.filePath(QLatin1String(d.file)));
    }
    view->settings().lettersTidy = 0;

    // A steal, as the claim lines tell it and the stolen word is marked.
    {
        lexigrab::GameState& s = view->state();
        auto lock = s.Lock();
        s.sides[0].words.insert(s.sides[0].words.begin() + 1, "PLANE");
        s.sides[0].histories.insert(s.sides[0].histories.begin() + 1, {"PLANE"});
        ++s.sides[0].count;
        s.TableLetters += 'T';
        ++s.tableCount;
        s.Claims().Validate(false, "PLANET", lexigrab::kComputer);
    }
    view->repaint();
    frame.grab().save(out.filePath(QStringLiteral("lexigrab-steal.png")));
    view->state().OnTimer(lexigrab::kClaimerTimer);
    view->state().OnTimer(lexigrab::kClaimWordTimer);

    // The end of the game: the Score Board, and from it the review of the game.
    ui.onDialog = [&](QDialog& dialog) {
        if (auto* board = qobject_cast<ScoreBoardDialog*>(&dialog)) {
            withDialog(frame, dialog).save(out.filePath(QStringLiteral("lexigrab-scoreboard.png")));
            if (auto* review = board->findChild<QPushButton*>(QStringLiteral("review")))
                review->click();
            return int(QDialog::Accepted);
        }
        if (qobject_cast<GameReviewDialog*>(&dialog)) {
            withDialog(frame, dialog).save(out.filePath(QStringLiteral("lexigrab-review.png")));
            if (auto* tabs = dialog.findChild<QTabWidget*>())
                tabs->setCurrentIndex(1);
            withDialog(frame, dialog).save(out.filePath(QStringLiteral("lexigrab-review-left.png")));
        }
        return int(QDialog::Rejected);
    };
    ui.answers = {true};
    {
        lexigrab::GameState& s = view->state();
        auto lock = s.Lock();
        while (s.pool.remaining > 0)
            s.TurnLetter();
        s.TurnLetter(); // the bag is empty: the game ends
    }

    // The whole bag on the table, in each display, on two screen sizes.
    {
        lexigrab::GameState& s = view->state();
        auto lock = s.Lock();
        s.ResetGame();
        while (s.pool.remaining > 0)
            s.TurnLetter();
    }
    view->entryBox()->clear();
    for (QSize screen : {QSize(1280, 800), QSize(1920, 1080)}) {
        frame.setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        for (const auto& d : displays) {
            view->settings().lettersTidy = d.display;
            view->repaint();
            QString name = QLatin1String(d.file);
            name.replace(QStringLiteral(".png"), QStringLiteral("-full-%1.png").arg(screen.width()));
            frame.grab().save(out.filePath(name));
        }
    }
    view->settings().lettersTidy = 0;
    frame.setGeometry(0, 0, 1280, 800);
    QApplication::processEvents();

    OptionsDialog options(view->settings(), {true, false}, store, ui, &frame);
    withDialog(frame, options).save(out.filePath(QStringLiteral("lexigrab-options.png")));

    ui.onDialog = [&](QDialog& dialog) {
        withDialog(frame, dialog).save(out.filePath(QStringLiteral("lexigrab-about.png")));
        return int(QDialog::Accepted);
    };
    view->showAbout();

    // Network play with computer players, through a lobby of this build.
    return TakeNetworkScreenshots(content, out, QStringLiteral(LEXIGRAB_STAGED_BIN "/lexigrab-lobby")) ? 0 : 1;
}
