/*
 * Paints the 256 by 256 help cards: a glowing frame, a title, wrapped body text and, where the
 * card has one, a row of boxes and signs at the bottom. drawHelpCard looks the name up in the
 * Cards table and lays out the parts. A non-empty pattern string goes on to diagram, which first
 * splits it into measured items, then draws them as one centred row with box painting the coloured
 * squares. Table and parser belong together: a new pattern has to keep to the notation diagram
 * reads.
 */
#include "help_cards.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace cubrix_textures {

namespace {

// Colours of the boxes as the cards show them.
QColor boxColour(char c)
{
    switch (c) {
    case 'r': return QColor(235, 70, 60);
    case 'g': return QColor(70, 215, 100);
    case 'b': return QColor(80, 130, 255);
    case 'y': return QColor(240, 225, 70);
    case 'm': return QColor(230, 80, 230);
    case 'c': return QColor(70, 225, 230);
    // Letters outside the six known ones come out grey instead of failing.
    default: return QColor(160, 160, 160);
    }
}

void box(QPainter& p, QRectF r, char c)
{
    const QColor col = boxColour(c);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, col.lighter(130));
    g.setColorAt(1, col.darker(140));
    p.setPen(QPen(col.lighter(160), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
}

// A small diagram under the text: a row of items, each a box colour letter,
// a 2 by 2 square ("[rrgb]"), a large box ("<r>"), or an arrow or sign
// written as itself ("=", "+", ">").
void diagram(QPainter& p, const QString& pattern, double y)
{
    // Widths are in card pixels before the row is shrunk. An empty text marks a gap.
    struct Item {
        QString text;
        double width;
    };
    std::vector<Item> items;
    // The loop header has no step, so each branch must move i forward itself.
    for (int i = 0; i < pattern.size();) {
        if (pattern[i] == '[') {
            // The closing bracket sets the length: "[rrgb]" at i gives end - i + 1 = 6 characters,
            // and reading goes on behind it.
            const int end = pattern.indexOf(']', i);
            items.push_back({pattern.mid(i, end - i + 1), 40});
            i = end + 1;
        } else if (pattern[i] == '<') {
            // Taking three characters at once keeps the closing '>' from being read as an arrow.
            items.push_back({pattern.mid(i, 3), 40});
            i += 3;
        } else if (pattern[i] == ' ') {
            items.push_back({QString(), 4});
            ++i;
        } else if (QString("rgbymc").contains(pattern[i])) {
            items.push_back({pattern.mid(i, 1), 22});
            ++i;
        } else {
            items.push_back({pattern.mid(i, 1), 22});
            ++i;
        }
    }
    // Each item counts 6 pixels of spacing, the last one too. "r g b" gives 22 + 4 + 22 + 4 + 22 =
    // 74, plus 5 * 6 = 104.
    double total = 0;
    for (const Item& it : items)
        total += it.width + 6;
    // Wide rows shrink to fit the card.
    const double k = std::min(1.0, 216.0 / total);
    p.save();
    // Moving to (128, y), scaling and moving back shrinks the row about its own centre, so it
    // stays in the middle of the card.
    p.translate(128, y);
    p.scale(k, k);
    p.translate(-128, -y);
    // The 3 is half of the unused spacing after the last item. With a total of 104 the row runs
    // from 79 to 177, which is centred on 128.
    double x = 128 - total / 2 + 3;
    QFont f("DejaVu Sans");
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    for (const Item& it : items) {
        if (it.text.isEmpty()) {
            // a gap
        } else if (it.text.startsWith('[')) {
            // The four letters fill the square row by row, so "[rrgg]" has red on top and green
            // below. Cells of 18 at a step of 20 span 38 pixels, the size of the large box.
            const QString c = it.text.mid(1, 4);
            for (int k = 0; k < 4; ++k)
                box(p, QRectF(x + (k % 2) * 20, y - 20 + (k / 2) * 20, 18, 18), c[k].toLatin1());
        } else if (it.text.startsWith('<')) {
            box(p, QRectF(x, y - 20, 38, 38), it.text[1].toLatin1());
        } else if (it.text.size() == 1 && QString("rgbymc").contains(it.text)) {
            box(p, QRectF(x + 1, y - 10, 20, 20), it.text[0].toLatin1());
        } else if (!it.text.isEmpty()) {
            p.setPen(QColor(220, 225, 240));
            p.drawText(QRectF(x, y - 20, it.width, 40), Qt::AlignCenter,
                       it.text == ">" ? QString::fromUtf8("\u2192") : it.text);
        }
        // This step must match the one summed into total, or the row is no longer centred.
        x += it.width + 6;
    }
    p.restore();
}

struct Card {
    const char* name;
    const char* title;
    const char* body;
    const char* picture; // diagram pattern, or empty
};

// The name is the lookup key; the order of the entries does not matter as long as the names differ
// in more than case.
const Card Cards[] = {
    {"Welcome", "Welcome!", "Watch how the boxes work. Click to skip ahead.", "r g b"},
    {"Place", "Drop a box", "Click a free cell to drop the next box from the queue on the left.", ""},
    {"Square", "Squares merge", "Four boxes in a square merge into one large box.", "[rgbr] > <r>"},
    {"Majority", "Majority wins", "The large box takes the colour most of its boxes have.", "[rrgb] > <r>"},
    {"Mixed", "Mixed boxes", "Two pairs make a mixed box.", "[rrgg]>y [rrbb]>m [ggbb]>c"},
    {"Targets", "Charge and fire", "Mixed boxes charge by themselves and fire at their target colour.", "y>b m>g c>r"},
    {"Fire", "Firing", "A firing box destroys small boxes of its target colour and sets off large ones.", ""},
    {"Chain", "Chain reactions", "Red hits green, green hits blue, blue hits red. Deeper chains score more.",
     "r>g g>b b>r"},
    {"Reach", "Reach", "A box reaches one cell around its square. Two squares made at once reach further.", ""},
    {"Goal", "Puzzles", "Fire the red, green and blue large boxes the goal asks for, in time.", "<r> <g> <b>"},
    {"ChainMode", "Chain mode",
     "A box drops on every beat. Place two before the next beat and another drops too. A full board ends the game.",
     ""},
    {"Buttons", "Speed and Solve", "Fast and Slow set the charge speed. After three tries, Solve shows the way.", ""},
    {"End", "That's it!", "Press F2 to choose a game.", "r g b"},
};

} // namespace

QImage drawHelpCard(const QString& baseName)
{
    QImage img(256, 256, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const Card* card = nullptr;
    // Whole names are compared without regard to case, so "chain" does not pick ChainMode. A name
    // with no entry still gives a card, with the name itself as title and no body or diagram.
    for (const Card& c : Cards) {
        if (baseName.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            card = &c;
    }
    const QString title = card ? QString::fromUtf8(card->title) : baseName;
    const QString body = card ? QString::fromUtf8(card->body) : QString();
    const QString picture = card ? QString::fromUtf8(card->picture) : QString();

    // Frame: a thin glowing border with a darker inner panel.
    QRectF frame(6, 6, 244, 244);
    // The strokes get narrower and stronger, 6, 4 and 2 pixels at alpha 50, 100 and 150, so they
    // add up to a line that is brightest in its middle.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(70, 110, 255, 50 + 50 * i), 6 - 2 * i));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 16, 16);
    }
    QLinearGradient panel(0, 0, 0, 256);
    panel.setColorAt(0, QColor(30, 34, 70));
    panel.setColorAt(1, QColor(10, 12, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(panel);
    // The widest stroke reaches 3 pixels inside the frame, so a panel inset by 3 meets the glow
    // without covering it.
    p.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 14, 14);

    QFont titleFont("DejaVu Sans");
    titleFont.setBold(true);
    titleFont.setPixelSize(24);
    p.setFont(titleFont);
    p.setPen(QColor(255, 205, 90));
    p.drawText(QRectF(14, 14, 228, 56), Qt::AlignCenter | Qt::TextWordWrap, title);

    QFont bodyFont("DejaVu Sans");
    bodyFont.setBold(true);
    bodyFont.setPixelSize(19);
    p.setFont(bodyFont);
    p.setPen(QColor(225, 232, 255));
    // The diagram is centred on 214 and its items reach up to 194, so text above one has to end at
    // 190.
    const double bodyBottom = picture.isEmpty() ? 238 : 190;
    p.drawText(QRectF(18, 74, 220, bodyBottom - 74), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, body);

    if (!picture.isEmpty())
        diagram(p, picture, 214);
    return img;
}

} // namespace cubrix_textures
