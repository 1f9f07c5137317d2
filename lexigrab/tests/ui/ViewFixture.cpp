/*
 * Prepares a game view that tests can drive without a person. SetUp writes the word files and
 * settings and scripts the dialog answers; openView or startGame must then create the view before
 * the other helpers are used, since they reach through it. Table and word changes are made under
 * the game lock.
 */
#include "ViewFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

void writeLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty list produces an empty file; the file is closed when f goes out of scope.
    f.write(lines.join(u'\n').toLatin1());
}

} // namespace

void ViewFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    content = dir.filePath(QStringLiteral("content"));
    QDir().mkpath(content);
    writeLines(content + QStringLiteral("/dictionary.txt"), {"STOP", "POTS", "POSTS", "SPOT", "TOPS", "STOPS", "TEAS",
                                                             "EATS", "SEAT", "RATE", "TEAR", "PLANET", "PLANETS"});
    // The computer finds nothing to try: it never claims in these tests.
    writeLines(content + QStringLiteral("/computerdictionary.txt"), {});
    // Timers of a few seconds would slow the tests down; none is needed.
    store = std::make_unique<QtSettingsStore>(settingsFile());
    // Stored before openView hands the store to the view.
    store->writeString(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Cpu Level"), QStringLiteral("None"));
    store->flush();
    ui.onDialog = [this](QDialog& dialog) {
        if (qobject_cast<WelcomeDialog*>(&dialog)) {
            ++welcomes;
            return welcomeChoice;
        }
        // Dialogs other than the welcome dialog are accepted at once and not counted.
        return int(QDialog::Accepted);
    };
}

void ViewFixture::TearDown()
{
    // Destroys the view while the store and ui it was given still exist.
    view.reset();
}

void ViewFixture::openView()
{
    view = std::make_unique<CLexigrabView>(*store, ui, content, 1234u);
    view->resize(640, 480);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
}

void ViewFixture::startGame()
{
    openView();
    // Keeps processing events while it waits, up to five seconds, for the game to start.
    QTRY_VERIFY_WITH_TIMEOUT(view->gameRunning(), 5000);
    ASSERT_TRUE(view->dictionary().WaitUntilLoaded());
    ASSERT_TRUE(view->entryBox()->isVisible());
}

void ViewFixture::setTable(const std::string& letters)
{
    auto lock = view->state().Lock();
    view->state().TableLetters = letters;
    // The count is set with the letters under one lock, so they stay in step: "STOP" gives 4.
    view->state().tableCount = int(letters.size());
    view->update();
}

void ViewFixture::setWords(int side, const std::vector<std::string>& words)
{
    auto lock = view->state().Lock();
    auto& s = view->state().sides[size_t(side)];
    s.words = words;
    s.count = int(words.size());
    // Rebuilt so that each word has a history holding just itself, replacing those of earlier
    // words.
    s.histories.clear();
    for (const auto& w : words)
        s.histories.push_back({w});
}

void ViewFixture::type(const QString& text)
{
    view->entryBox()->setFocus();
    QTest::keyClicks(view->entryBox(), text);
}
