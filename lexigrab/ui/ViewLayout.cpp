/*
 * Turns the size of the view, its fonts and its contents into fixed positions, all worked out once
 * in the constructor; the public methods afterwards only read or combine them. The scale factors
 * and the other side's header come first, because fitTable() measures the free space from them. It
 * tries ever tighter settings against tableFits() and returns a TableFit, which placeSides() turns
 * into the two sides and the band between them. Only then can the tiles be placed, by scatter() or
 * placeRows(), since both start from that band. The labels and chat come last and depend only on
 * the scale, the fonts and the input.
 */
#include "ViewLayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// Design grid positions (640 by 480).
constexpr int kColumnX[4] = {40, 180, 320, 460};
constexpr int kOtherNamesY = 10;
constexpr int kOtherClaimY = 25;
constexpr int kOtherWordsY = 40;
constexpr int kRowPitch = 30;
constexpr int kEntryRowTop = 320;
constexpr int kEntryRowBottom = 350;
constexpr int kTableLeft = 40;
// Ends the table just left of the counts, whose first column starts at 542.
constexpr int kTableRightBesideCounts = 535;
constexpr int kCountsX[3] = {542, 560, 575};
constexpr int kChatX = 95;
constexpr int kChatY = 355;
constexpr int kChatPitch = 14;
// The spec'd Dirty jumble: up to 25 pixels below the row, whatever the window.
constexpr int kJumble = 25;
// Rows held for each side even while it has no words, so that gaining a word normally shifts
// nothing.
constexpr int kWordRowsKept = 4;

// A fixed scramble of a cell's position, the same on every paint.
std::uint32_t cellHash(int column, int row, std::uint32_t salt)
{
    // Unsigned arithmetic wraps by definition, so the negative rows scatter() uses for cells above
    // the band are fine here. The constant added to the row keeps cell 0,0 from hashing to plain
    // zero before the salt.
    std::uint32_t h = std::uint32_t(column) * 0x9E3779B1u ^ (std::uint32_t(row) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

} // namespace

ViewLayout::Fonts ViewLayout::fontsFor(QSize area, const QFont& base)
{
    // Only the height scales the fonts. At 720 pixels the factor is 1.5, giving 17 pixels for text
    // (16.5 rounded) and 18 for words; neither drops below 8.
    const double sy = std::max(1, area.height()) / 480.0;
    Fonts f;
    f.text = base;
    f.text.setPixelSize(std::max(8, int(std::lround(11 * sy))));
    f.bold = f.text;
    f.bold.setBold(true);
    f.words = f.text;
    f.words.setPixelSize(std::max(8, int(std::lround(12 * sy))));
    f.words.setWeight(QFont::DemiBold);
    return f;
}

ViewLayout::ViewLayout(const Input& input) : in_(input)
{
    const int w = std::max(1, in_.area.width());
    const int h = std::max(1, in_.area.height());
    sx_ = w / 640.0;
    sy_ = h / 480.0;
    lineName_ = QFontMetrics(in_.fonts.bold).height();
    lineWord_ = QFontMetrics(in_.fonts.words).height();
    gap_ = std::max(2, int(3 * sy_));
    left_ = int(kTableLeft * sx_);
    // Without the counts the table runs to 10 design pixels from the right edge.
    right_ = in_.showIndividual ? int(kTableRightBesideCounts * sx_) : w - int(10 * sx_);
    entryTop_ = int(kEntryRowTop * sy_);

    // The other side's header at the top: its names and two claim lines.
    names_[kOther] = QPoint(left_, int(kOtherNamesY * sy_));
    // The design position gives way when the font is taller than the grid allows for. At 640 by
    // 480 with a 14-pixel bold line, the names end at 24, so the claim lines sit at 25 and 39 and
    // the words start at 53 instead of 40.
    claims_[kOther][0] = QPoint(left_, std::max(int(kOtherClaimY * sy_), names_[kOther].y() + lineName_));
    claims_[kOther][1] = claims_[kOther][0] + QPoint(0, lineName_);
    regionTop_ = claims_[kOther][1].y() + lineName_;
    otherWordsTop_ = std::max(int(kOtherWordsY * sy_), regionTop_);

    // This order matters: placeSides() needs the fit, and both tile placers need the band and word
    // rectangles it sets.
    const TableFit fit = fitTable();
    placeSides(fit);
    tile_ = fit.tile;
    // scatter() fails only when even its tightest grid has too few free cells; the tiles then go
    // in rows, as in the other displays.
    if (in_.display != 2 || !scatter(fit))
        placeRows(fit);
    placeLabels();
}

int ViewLayout::wordsHeight(int rows, double pitch) const
{
    // The last row needs only its text height, not a full pitch: 4 rows at pitch 30 with a
    // 15-pixel line take 105.
    return rows <= 0 ? 0 : int((rows - 1) * pitch) + lineWord_;
}

// Both sides and the band between them for `fit`: the other side hangs from
// the top, the own side rests on the entry row.
void ViewLayout::placeSides(const TableFit& fit)
{
    pitch_ = fit.pitch;
    bandTop_ = otherWordsTop_ + wordsHeight(fit.reserved[kOther], fit.pitch) + gap_;
    ownWordsTop_ = entryTop_ - gap_ - wordsHeight(fit.reserved[kOwn], fit.pitch);
    claims_[kOwn][1] = QPoint(left_, ownWordsTop_ - lineName_);
    claims_[kOwn][0] = claims_[kOwn][1] - QPoint(0, lineName_);
    names_[kOwn] = claims_[kOwn][0] - QPoint(0, lineName_);
    bandBottom_ = names_[kOwn].y() - gap_;

    const QFontMetrics metrics(in_.fonts.words);
    for (int side : {kOwn, kOther}) {
        const QStringList& list = in_.words[size_t(side)];
        const int n = int(list.size());
        const int top = side == kOwn ? ownWordsTop_ : otherWordsTop_;
        // Columns of four; the last column takes every word from the 13th on,
        // closing its rows up to stay within the four rows' height.
        const int inLast = std::max(0, n - 12);
        // With 19 words, 7 fall in the last column; at pitch 30 they close up to 30 * 3 / 6 = 15,
        // so the seventh starts where a fourth row would. The test also keeps the divisor above
        // zero.
        const double lastPitch = inLast > kWordRowsKept ? fit.pitch * (kWordRowsKept - 1) / (inLast - 1) : fit.pitch;
        QList<QRect>& rects = wordRects_[size_t(side)];
        rects.clear();
        for (int i = 0; i < n; ++i) {
            const int column = std::min(i / 4, 3);
            const double y = column < 3 ? top + fit.pitch * (i % 4) : top + lastPitch * (i - 12);
            rects << QRect(int(kColumnX[column] * sx_), int(y), metrics.horizontalAdvance(list[i]), lineWord_);
        }
    }
}

int ViewLayout::columns(const TableFit& fit) const
{
    // The last tile needs its own width but no step after it. From 40 to 535 with tile 20 and step
    // 26 that is 475 / 26 + 1 = 19 columns, the last tile ending at 528. A table too narrow for
    // one tile still gets one column.
    return std::max(1, (right_ - left_ - fit.tile) / std::max(1, fit.stepX) + 1);
}

int ViewLayout::rowPitch(const TableFit& fit) const
{
    // The jitter is part of the pitch so that a tile dropped the full distance stays clear of the
    // row below: tile 20 with jitter 25 gives 47, and the lowest tile ends at 45.
    return fit.tile + std::max(2, fit.tile / 8) + fit.jitter;
}

bool ViewLayout::tableFits(const TableFit& fit) const
{
    // The larger count is used, so the plan always covers the letters already on the table.
    const int planned = std::max(in_.tableCount, in_.plannedCount);
    if (planned <= 0)
        return true;
    // Rounded up: 50 letters in 19 columns need 3 rows. With tile 20 and no jitter those are 2 *
    // 22 + 20 = 64 pixels high.
    const int rows = (planned + columns(fit) - 1) / columns(fit);
    const int height = (rows - 1) * rowPitch(fit) + fit.tile + fit.jitter;
    // The same edges placeSides() will give the band, worked out from `fit` alone because this
    // runs before any side is placed. The 3 lines are the own side's names and two claim lines.
    const int top = otherWordsTop_ + wordsHeight(fit.reserved[kOther], fit.pitch) + gap_;
    const int bottom = entryTop_ - gap_ - wordsHeight(fit.reserved[kOwn], fit.pitch) - 3 * lineName_ - gap_;
    return height <= bottom - top;
}

ViewLayout::TableFit ViewLayout::fitTable() const
{
    const double minPitch = lineWord_ + 2;
    TableFit fit;
    fit.reserved[kOwn] = fit.reserved[kOther] = kWordRowsKept;
    fit.pitch = std::max(minPitch, kRowPitch * sy_);
    // The smaller scale factor sizes the tile, so a wide, low window does not blow it up; the
    // column step below follows the width alone.
    fit.tile = std::max(kMinTile, int(std::lround(in_.letterSize * std::min(sx_, sy_))));
    auto tightStep = [](int tile) { return tile + std::max(2, tile / 10); };
    fit.stepX = std::max(tightStep(fit.tile), int(std::lround(in_.letterSize * in_.letterSpacing * sx_)));
    fit.jitter = in_.display == 1 ? kJumble : 0;
    if (tableFits(fit))
        return fit;

    // Give up first what moves nothing about: the air between word rows and
    // between tiles; then the word rows a side does not use yet; then the
    // jumble.
    for (; fit.pitch > minPitch; fit.pitch = std::max(minPitch, fit.pitch - 1))
        if (tableFits(fit))
            return fit;
    for (; fit.stepX > tightStep(fit.tile); --fit.stepX)
        if (tableFits(fit))
            return fit;
    // Words fill a column of four before starting the next, so a side with 2 words needs 2 rows
    // and one with 4 or more needs all four.
    for (int side : {kOwn, kOther})
        fit.reserved[side] = std::min(kWordRowsKept, int(in_.words[size_t(side)].size()));
    if (tableFits(fit))
        return fit;
    for (; fit.jitter > 0; --fit.jitter)
        if (tableFits(fit))
            return fit;
    // The tile itself, down to the readable minimum, then (in a tiny window) below it.
    for (; fit.tile > 4; --fit.tile) {
        // The first pass still has the full tile and, by now, no jitter, so it is also the test of
        // giving up the jumble entirely. kMinTile does not stop this loop; smaller tiles are tried
        // only after that size has failed.
        fit.stepX = tightStep(fit.tile);
        if (tableFits(fit))
            return fit;
    }
    // There is no failure result: when no tried setting fits, the callers get the last one, with a
    // 4-pixel tile.
    return fit;
}

void ViewLayout::placeRows(const TableFit& fit)
{
    tiles_.clear();
    const int perRow = columns(fit);
    // Only the letters present are placed, though the fit was planned for more. A tile's place
    // depends on its index and the fit, so further letters leave the earlier ones where they are.
    for (int i = 0; i < in_.tableCount; ++i) {
        int y = bandTop_ + (i / perRow) * rowPitch(fit);
        if (fit.jitter > 0) {
            const int value = size_t(i) < in_.placement.size() ? int(in_.placement[size_t(i)] % 26) : 0;
            // Scales the drop to the jitter that was left: a value of 20 falls 20 pixels at full
            // jitter but 8 when it was cut to 10. The drop never exceeds fit.jitter, which
            // rowPitch() relies on.
            y += value * fit.jitter / kJumble;
        }
        tiles_ << QRect(left_ + (i % perRow) * fit.stepX, y, fit.tile, fit.tile);
    }
}

// Random: every cell of a grid laid over the free space, taken in an order
// that grows a ragged cluster from the middle of that space; each tile sits
// somewhere inside its cell. The grid starts where the Tidy rows start, so
// with no room to spare its cells are the Tidy places.
bool ViewLayout::scatter(const TableFit& fit)
{
    const int n = in_.tableCount;
    tiles_.clear();
    if (n <= 0)
        return true;
    QList<QRect> obstacles;
    for (int side : {kOwn, kOther})
        for (const QRect& r : wordRects_[size_t(side)])
            obstacles << r.adjusted(-gap_, -gap_, gap_, gap_);
    const int nameWidth = QFontMetrics(in_.fonts.bold).horizontalAdvance(in_.names[kOwn]);
    // The names block only the width of their text, while the claim lines below block the full
    // table width, since a claim of any length may appear there. The other side's header needs no
    // entry, as the grid starts beneath it.
    obstacles << QRect(names_[kOwn], QSize(nameWidth, lineName_)).adjusted(-gap_, -gap_, gap_, gap_);
    obstacles << QRect(claims_[kOwn][0], QSize(right_ - left_, 2 * lineName_)).adjusted(-gap_, -gap_, gap_, gap_);
    const int regionBottom = entryTop_ - gap_;

    int wordsRight = left_;
    for (int side : {kOwn, kOther})
        for (const QRect& r : wordRects_[size_t(side)])
            wordsRight = std::max(wordsRight, r.right());
    // The cluster is centred between the end of the longest-reaching word and the right edge:
    // words ending at 235 and an edge at 535 give 385. The cap keeps the centre at least half a
    // tile inside the edge.
    const double centreX = (std::min(wordsRight, right_ - fit.tile) + right_) / 2.0;
    const double centreY = (bandTop_ + bandBottom_) / 2.0;
    // Distances are measured in half-widths and half-heights, so the cluster takes the shape of
    // the space instead of a circle. The lower bound avoids dividing by zero.
    const double spanX = std::max(1.0, (right_ - left_) / 2.0);
    const double spanY = std::max(1.0, (regionBottom - regionTop_) / 2.0);

    const int rowGap = std::max(2, fit.tile / 8);
    const int columnGap = std::max(2, fit.tile / 10);
    // Tries the loosest grid first. For a 20-pixel tile, slack 0.5 gives 32-pixel cells and slack
    // 0 gives 22, the tightest column step and row pitch used for rows.
    for (double slack : {0.7, 0.5, 0.3, 0.15, 0.0}) {
        const int cellW = fit.tile + columnGap + int(slack * fit.tile);
        const int cellH = fit.tile + rowGap + int(slack * fit.tile);
        struct Cell {
            QRect rect;
            double order;
            std::uint32_t hash;
        };
        std::vector<Cell> cells;
        // Counts whole rows that fit above the band, so the grid stays anchored to bandTop_: 110
        // pixels above it with 32-pixel cells start at row -3.
        const int firstRow = -((bandTop_ - regionTop_) / cellH);
        for (int row = firstRow; bandTop_ + row * cellH + cellH - rowGap <= regionBottom; ++row) {
            for (int column = 0; left_ + column * cellW + cellW - columnGap <= right_; ++column) {
                // The gap is left out of the cell's rectangle. Tiles stay inside these rectangles,
                // so neighbours are kept apart wherever they sit in them.
                const QRect cell(left_ + column * cellW, bandTop_ + row * cellH, cellW - columnGap, cellH - rowGap);
                if (std::any_of(obstacles.begin(), obstacles.end(), [&](const QRect& o) { return o.intersects(cell); }))
                    continue;
                const std::uint32_t h = cellHash(column, row, std::uint32_t(cellW));
                const double dx = (cell.center().x() - centreX) / spanX;
                const double dy = (cell.center().y() - centreY) / spanY;
                // The squared distance is stretched by a factor from 0.75 to just under 1.25, so
                // some farther cells are taken before nearer ones and the edge turns ragged.
                cells.push_back({cell, (dx * dx + dy * dy) * (0.75 + (h & 0xFF) / 512.0), h});
            }
        }
        if (int(cells.size()) < n)
            continue;
        // Equal orders keep their grid order, so the same input always gives the same places. The
        // sorting does not depend on n: while the grid stays the same, a new letter just takes the
        // next cell.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.order < b.order; });
        for (int i = 0; i < n; ++i) {
            const Cell& c = cells[size_t(i)];
            const int roomX = c.rect.width() - fit.tile;
            const int roomY = c.rect.height() - fit.tile;
            // The offset uses other hash bits than the ordering did. With 10 pixels of room it is
            // 0 to 10; the + 1 keeps the modulo valid when there is no room at all.
            tiles_ << QRect(c.rect.x() + int((c.hash >> 8) % std::uint32_t(roomX + 1)),
                            c.rect.y() + int((c.hash >> 20) % std::uint32_t(roomY + 1)), fit.tile, fit.tile);
        }
        return true;
    }
    return false;
}

void ViewLayout::placeLabels()
{
    total_ = QPoint(int(390 * sx_), int(3 * sy_));
    const QFontMetrics bold(in_.fonts.bold);
    const QFontMetrics text(in_.fonts.text);
    // Spans from the letter of the first row to the end of a two-digit count in the row for k =
    // 25, by the same formula as countAt().
    countsColumn_ = QRect(QPoint(int(kCountsX[0] * sx_), int(3 * sy_)),
                          QPoint(int(kCountsX[2] * sx_) + text.horizontalAdvance(QStringLiteral("10")),
                                 int((3 + 14 * 25) * sy_) + text.height()));
    entryRow_ = QRect(QPoint(left_, entryTop_), QPoint(int(480 * sx_), int(kEntryRowBottom * sy_)));

    clockLabel_ = QPoint(int(10 * sx_), int(380 * sy_));
    clockValue_ = QPoint(int(10 * sx_), int(395 * sy_));
    // Measured for a three-digit clock value, so the chat does not shift as the seconds run down.
    // secondsAt() reads clockValue_, which must therefore be set first.
    const int labelRight = std::max(clockLabel_.x() + bold.horizontalAdvance(QStringLiteral("Next Letter in:")),
                                    secondsAt(bold.horizontalAdvance(QStringLiteral("999"))).x() +
                                        text.horizontalAdvance(QStringLiteral("Seconds")));
    clockArea_ = QRect(QPoint(0, clockLabel_.y()), QPoint(labelRight, clockValue_.y() + bold.height()));

    // Chat lines start clear of the clock's labels, and stop short of the
    // per-letter counts where the two meet.
    const int chatX = std::max(int(kChatX * sx_), labelRight + 2 * gap_);
    for (int line = 0; line < 4; ++line) {
        const int y = int((kChatY + kChatPitch * line) * sy_);
        QRect r(chatX, y, std::max(1, in_.area.width() - chatX - gap_), text.height());
        // At design size with 13-pixel text the counts reach down to 366, so the chat line at 355
        // is cut short and the one at 369 keeps its full width.
        if (in_.showIndividual && r.top() <= countsColumn_.bottom() && r.right() >= countsColumn_.left())
            r.setRight(countsColumn_.left() - gap_);
        chat_[size_t(line)] = r;
    }
}

QPoint ViewLayout::countAt(int k, int column) const
{
    return QPoint(int(kCountsX[column] * sx_), int((3 + 14 * k) * sy_));
}

QPoint ViewLayout::secondsAt(int valueWidth) const
{
    const int space = QFontMetrics(in_.fonts.text).horizontalAdvance(u' ');
    // "Seconds" stays at its design position until the value needs more room: at design size a
    // value 8 wide with a 3-pixel space leaves it at 30, one 24 wide pushes it to 37.
    return QPoint(std::max(int(30 * sx_), clockValue_.x() + valueWidth + space), clockValue_.y());
}

QList<QRect> ViewLayout::textAreas() const
{
    QList<QRect> areas;
    const QFontMetrics bold(in_.fonts.bold);
    for (int side : {kOwn, kOther}) {
        // At least one pixel wide, because an empty rectangle intersects nothing and would drop
        // out of an overlap test.
        areas << QRect(names_[size_t(side)],
                       QSize(std::max(1, bold.horizontalAdvance(in_.names[size_t(side)])), lineName_));
        areas << QRect(claims_[size_t(side)][0], QSize(right_ - left_, 2 * lineName_));
        areas << wordRects_[size_t(side)];
    }
    areas << entryRow_ << clockArea_;
    if (in_.showTotal)
        areas << QRect(total_, QSize(bold.horizontalAdvance(in_.totalText), lineName_));
    if (in_.showIndividual)
        areas << countsColumn_;
    for (const QRect& c : chat_)
        areas << c;
    return areas;
}
