// The table and the text around it in full-screen windows: all ninety letters
// readable in every display, nothing drawn over anything else.
#include "CMainFrame.h"
#include "JumbledBag.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QTest>

namespace {

class TableLayoutTest : public ViewFixture {
protected:
    // A single-player game in a main frame covering a screen of `screen`.
    void startOnScreen(QSize screen)
    {
        startGame();
        frame = std::make_unique<CMainFrame>(view.get());
        frame->setGeometry(QRect(QPoint(0, 0), screen));
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void resizeScreen(QSize screen)
    {
        frame->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (frame) {
            frame->takeCentralWidget();
            frame.reset();
        }
        ViewFixture::TearDown();
    }

    // Tiles at least the readable size, inside the view, apart from each
    // other and from every place text goes.
    void expectReadable(const std::string& what)
    {
        const ViewLayout layout = view->layout(view->size());
        const QList<QRect>& tiles = layout.tiles();
        ASSERT_EQ(tiles.size(), int(view->state().TableLetters.size())) << what;
        EXPECT_EQ(view->letterRects(), tiles) << what;
        const QList<QRect> text = layout.textAreas();
        for (int i = 0; i < tiles.size(); ++i) {
            const QRect& t = tiles[i];
            ASSERT_GE(t.width(), ViewLayout::kMinTile) << what << " tile " << i;
            ASSERT_TRUE(view->rect().contains(t)) << what << " tile " << i;
            for (int j = i + 1; j < tiles.size(); ++j)
                ASSERT_FALSE(t.intersects(tiles[j])) << what << " tiles " << i << " and " << j;
            for (const QRect& area : text)
                ASSERT_FALSE(t.intersects(area))
                    << what << " tile " << i << " over text at " << area.x() << "," << area.y();
        }
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(TableLayoutTest, NinetyLettersStayReadableInEveryDisplay)
{
    startOnScreen(QSize(1280, 800));
    const struct {
        const char* what;
        int letters;
        int ownWords;
        int otherWords;
        const char* word;
    } positions[] = {
        {"the whole bag on the table", 90, 0, 0, ""},
        {"eight words held", 58, 4, 4, "WORD"},
        {"long words beside a big table", 40, 3, 3, "STRANGERS"},
        {"twelve words a side", 0, 12, 12, "WORDS"},
        {"most words on one side", 20, 12, 2, "PLANETS"},
    };
    for (QSize screen : {QSize(1280, 800), QSize(1920, 1080)}) {
        resizeScreen(screen);
        for (const auto& p : positions) {
            setTable(JumbledBag().substr(0, size_t(p.letters)));
            {
                auto lock = view->state().Lock();
                view->state().RandomPlacement.clear();
                for (int i = 0; i < p.letters; ++i)
                    view->state().RandomPlacement.push_back(uint32_t(i * 7 % 26));
            }
            setWords(0, std::vector<std::string>(size_t(p.ownWords), p.word));
            setWords(1, std::vector<std::string>(size_t(p.otherWords), p.word));
            for (int display : {0, 1, 2}) {
                view->settings().lettersTidy = display;
                expectReadable(std::to_string(screen.width()) + " " + p.what + " display " + std::to_string(display));
            }
        }
        // The letter size and spacing at their ends of the range.
        setWords(0, {});
        setWords(1, {});
        setTable(JumbledBag());
        for (const auto& [size, spacing] : {std::pair{"35", "3.0"}, std::pair{"01", "1.0"}}) {
            view->settings().letterSize = QString::fromLatin1(size);
            view->settings().letterSpacing = QString::fromLatin1(spacing);
            for (int display : {0, 1, 2}) {
                view->settings().lettersTidy = display;
                expectReadable(std::string("size ") + size + " display " + std::to_string(display));
            }
        }
        view->settings().letterSize = QStringLiteral("20");
        view->settings().letterSpacing = QStringLiteral("1.3");
    }
}

// More letters make more rows of the same tiles; only when the rows need
// more room than the band has do the sides give up their empty rows.
TEST_F(TableLayoutTest, TheTableWrapsIntoRowsBetweenTheSides)
{
    startOnScreen(QSize(1280, 800));
    setWords(0, {"WORD"});
    setWords(1, {"WORD"});
    setTable(JumbledBag().substr(0, 6));
    const ViewLayout few = view->layout(view->size());
    const int tile = few.tileSide();
    EXPECT_GE(tile, 30);                                           // letter size 20 on a grid scaled 1.5 times or more
    EXPECT_EQ(few.tiles().value(5).y(), few.tiles().value(0).y()); // one row

    setTable(JumbledBag().substr(0, 70));
    const ViewLayout many = view->layout(view->size());
    EXPECT_EQ(many.tileSide(), tile);
    QSet<int> rows;
    for (const QRect& t : many.tiles())
        rows << t.y();
    EXPECT_GE(rows.size(), 3);
    // Every row starts at the left edge of the table: wrapped, not squeezed.
    int atLeft = 0;
    for (const QRect& t : many.tiles())
        atLeft += t.x() == many.tiles()[0].x();
    EXPECT_EQ(atLeft, rows.size());
    EXPECT_EQ(many.namesAt(ViewLayout::kOwn), few.namesAt(ViewLayout::kOwn));

    // The largest letters, widest spaced: the own side moves down into the
    // word rows it does not use, and the tiles stay large.
    view->settings().letterSize = QStringLiteral("35");
    view->settings().letterSpacing = QStringLiteral("3.0");
    setTable(JumbledBag());
    const ViewLayout large = view->layout(view->size());
    EXPECT_GE(large.tileSide(), 40);
    EXPECT_GT(large.namesAt(ViewLayout::kOwn).y(), few.namesAt(ViewLayout::kOwn).y());
    EXPECT_GT(large.band().height(), few.band().height());
}

TEST_F(TableLayoutTest, ChatLinesKeepClearOfTheLabels)
{
    startOnScreen(QSize(1280, 800));
    for (QSize screen : {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 800), QSize(1920, 1080)}) {
        resizeScreen(screen);
        for (bool counts : {true, false}) {
            view->settings().showIndividual = counts;
            const ViewLayout layout = view->layout(view->size());
            for (int line = 0; line < 4; ++line) {
                const QRect chat = layout.chatLine(line);
                const std::string where = std::to_string(screen.width()) + " line " + std::to_string(line);
                EXPECT_FALSE(chat.intersects(layout.clockArea())) << where;
                EXPECT_FALSE(chat.intersects(layout.entryRow())) << where;
                if (counts) {
                    EXPECT_FALSE(chat.intersects(layout.countsColumn())) << where;
                }
                EXPECT_LE(chat.right(), view->width()) << where;
            }
        }
    }
}

} // namespace
