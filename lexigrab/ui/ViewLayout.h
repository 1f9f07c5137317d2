#pragma once
// ViewLayout: where everything of the game view goes, in pixels of the area
// it is drawn on, worked out from the 640 by 480 design grid, the fonts and
// what there is to show.
//
// Top to bottom: the other side (its names, two claim lines, its words), the
// table, the own side (names, two claim lines, words) resting on the entry
// row, then the clock and the chat lines. The table wraps into as many rows
// as it needs between the two sides, planned for every letter that may
// still land there before the next claim, so that turning a letter moves
// nothing. When the rows do not fit, the layout gives up, in this order: the
// word rows' spare height, the letter spacing, the empty word rows it keeps
// for each side, the Dirty jumble, and last the tile size, down to kMinTile
// (and below that only in a window too small for the letters at all).
// Tiles never overlap each other or any text.
// The Random display scatters the tiles over every free spot between the
// other side's claim lines and the entry row, in a cluster that grows from
// the middle of the free space as letters come.
#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class ViewLayout {
public:
    // The smallest tile that stays readable.
    static constexpr int kMinTile = 20;

    enum Side { kOwn = 0, kOther = 1 };

    struct Fonts {
        QFont text;  // chat, counts, "Seconds"
        QFont bold;  // names, claim lines, labels
        QFont words; // held words
    };
    // The view's fonts for an area of this size, from the widget's base font.
    static Fonts fontsFor(QSize area, const QFont& base);

    struct Input {
        QSize area;
        Fonts fonts;
        // Per side (kOwn, kOther): the names line and the words as drawn (a word
        // just stolen included where it was).
        std::array<QString, 2> names;
        std::array<QStringList, 2> words;
        int tableCount = 0;
        // The most letters the table may come to hold before the next claim (the
        // table and the bag): the rows are planned for them, so that nothing
        // moves as letters are turned.
        int plannedCount = 0;
        // One value 0..25 per table letter (RandomPlacement); missing ones count 0.
        std::vector<std::uint32_t> placement;
        int display = 0; // 0 Tidy, 1 Dirty, 2 Random
        int letterSize = 20;
        double letterSpacing = 1.3;
        bool showTotal = true;
        QString totalText;
        bool showIndividual = true;
    };

    explicit ViewLayout(const Input& input);

    // ---- The two sides
    QPoint namesAt(int side) const { return names_[size_t(side)]; }
    // Claim line 0 (who got which word) and 1 (what the claim did).
    QPoint claimLineAt(int side, int line) const { return claims_[size_t(side)][size_t(line)]; }
    // Room for a claim line's text.
    int claimLineWidth() const { return right_ - left_; }
    QRect wordRect(int side, int index) const { return wordRects_[size_t(side)].value(index); }

    // ---- The table
    const QList<QRect>& tiles() const { return tiles_; }
    int tileSide() const { return tile_; }
    // The band between the two sides where the Tidy and Dirty rows go.
    QRect band() const { return QRect(left_, bandTop_, right_ - left_, bandBottom_ - bandTop_); }

    // ---- Labels, clock and chat
    QPoint totalAt() const { return total_; }
    // Row k (A to Z) of the per-letter counts: letter, colon and count.
    QPoint countAt(int k, int column) const;
    QPoint clockLabelAt() const { return clockLabel_; }
    QPoint clockValueAt() const { return clockValue_; }
    QPoint secondsAt(int valueWidth) const;
    // Where chat line `line` (0 to 3) goes; its text is cut to this width.
    QRect chatLine(int line) const { return chat_[size_t(line)]; }
    QRect entryRow() const { return entryRow_; }
    // The clock's labels and value, wherever they may be drawn.
    QRect clockArea() const { return clockArea_; }
    // The per-letter counts (when they are shown).
    QRect countsColumn() const { return countsColumn_; }

    // Every place text may be drawn, whether or not there is text now: names,
    // claim lines, words, the entry row, the labels, the clock and the chat.
    QList<QRect> textAreas() const;

private:
    struct TableFit {
        int reserved[2]; // word rows kept per side
        double pitch;    // between word rows
        int tile;
        int stepX;  // between tile columns
        int jitter; // Dirty: the most a tile drops below its row
    };
    int wordsHeight(int rows, double pitch) const;
    void placeSides(const TableFit& fit);
    bool tableFits(const TableFit& fit) const;
    int columns(const TableFit& fit) const;
    int rowPitch(const TableFit& fit) const;
    TableFit fitTable() const;
    void placeRows(const TableFit& fit);
    bool scatter(const TableFit& fit);
    void placeLabels();

    Input in_;
    double sx_ = 1, sy_ = 1;
    int lineName_ = 0, lineWord_ = 0, gap_ = 2;
    int left_ = 0, right_ = 0;
    int entryTop_ = 0;
    int otherWordsTop_ = 0, ownWordsTop_ = 0;
    double pitch_ = 0;
    int bandTop_ = 0, bandBottom_ = 0;
    int regionTop_ = 0;
    int tile_ = 0;
    std::array<QPoint, 2> names_;
    std::array<std::array<QPoint, 2>, 2> claims_;
    std::array<QList<QRect>, 2> wordRects_;
    QList<QRect> tiles_;
    QPoint total_, clockLabel_, clockValue_;
    std::array<QRect, 4> chat_;
    QRect entryRow_;
    QRect countsColumn_;
    QRect clockArea_;
};
