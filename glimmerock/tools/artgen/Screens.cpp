// Backgrounds, window panels, titles and the buttons of every screen.
// Positions here must agree with the hand-written buttons.inf and size.inf
// files and with where the game draws its stones and counters.

#include "Art.h"
#include "Buttons.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Board cell (r, c) has its top-left corner at (30c + 235, 30r + 31).
QRectF cellRect(int r, int c)
{
    // Cells are 29 wide on a pitch of 30, which leaves a one-pixel line between them. Cell (2, 2)
    // starts at (295, 91).
    return QRectF(30 * c + 235, 30 * r + 31, 29, 29);
}

// Describes the vase shape: seven cells wide in rows 1 to 12, five in rows 13 to 15 and three in
// row 16. Other rows and columns are closed, so out-of-range values are allowed.
bool openCell(int r, int c)
{
    if (c < 2 || c > 8 || r < 1 || r > 16)
        return false;
    if (r >= 13 && r <= 15)
        return c >= 3 && c <= 7;
    if (r == 16)
        return c >= 4 && c <= 6;
    return true;
}

QPainterPath wellInterior(double grow)
{
    QPainterPath path;
    // Neighbouring rectangles overlap, and the default odd-even rule would turn those overlaps
    // into holes.
    path.setFillRule(Qt::WindingFill);
    for (int r = 1; r <= 16; ++r)
        for (int c = 2; c <= 8; ++c)
            if (openCell(r, c))
                path.addRect(cellRect(r, c).adjusted(-1 - grow, -1 - grow, 1 + grow, 1 + grow));
    // Each cell is widened by at least 1, which closes the one-pixel gaps, so the union is a
    // single contour. With grow 0 it spans x 294 to 505; with grow 15 it spans 279 to 520.
    return path.simplified();
}

// Does not create the directory, so a picture must have been saved there first. Characters outside
// Latin-1 would be lost in the conversion, and line ends are written exactly as given.
void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("artgen: cannot write %s", qPrintable(path));
    f.write(text.toLatin1());
}

// A cluster of crystal prisms growing from `base`, leaning by `lean` degrees.
void crystals(QPainter& p, QPointF base, double scale, double lean, std::uint32_t seed)
{
    Rng rng(seed);
    const QColor tints[] = {QColor(112, 72, 200), QColor(62, 128, 200), QColor(170, 84, 152), QColor(70, 168, 168)};
    for (int i = 0; i < 7; ++i) {
        // Heights run from 0.5 to 1.5 times scale and half-widths from 0.12 to 0.22 times. At
        // scale 150 that is 75 to 225 high.
        const double h = scale * (0.5 + rng.unit());
        const double w = scale * (0.12 + rng.unit() * 0.1);
        // Spreads the prisms up to 35 degrees to either side of lean. Positive angles tip to the
        // right, so clusters at the left edge use a positive lean and those at the right a
        // negative one, and both point inwards.
        const double ang = lean + (rng.unit() - 0.5) * 70;
        QTransform t;
        // The rotation added next acts before this translation, so each prism pivots about its own
        // foot.
        t.translate(base.x() + (rng.unit() - 0.5) * scale * 0.5, base.y());
        t.rotate(ang);
        QPolygonF body({QPointF(-w, 0), QPointF(-w, -h), QPointF(0, -h - w * 1.6), QPointF(w, -h), QPointF(w, 0)});
        // The half to the left of the axis, laid over the body in thin white to suggest a facet.
        // It shares the body's transform and so stays aligned with it.
        QPolygonF lit({QPointF(-w, 0), QPointF(-w, -h), QPointF(0, -h - w * 1.6), QPointF(0, 0)});
        const QColor c = tints[rng.range(0, 3)];
        QColor glow = c;
        glow.setAlpha(40);
        p.setPen(QPen(glow, w * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(t.map(body));
        // The end points go through the same transform, so the shading follows the tilted prism.
        // The tip beyond -h keeps the lighter end colour.
        QLinearGradient g(t.map(QPointF(0, 0)), t.map(QPointF(0, -h)));
        g.setColorAt(0, c.darker(250));
        g.setColorAt(1, c.lighter(118));
        p.setPen(QPen(c.lighter(135), 1.2));
        p.setBrush(g);
        p.drawPolygon(t.map(body));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawPolygon(t.map(lit));
    }
}

// The title lettering on black (the colour key); its halo is painted into
// the backdrops by titleHalo, where the layer scripts lay the letters over it.
QImage titleArt(int w, int h, int px)
{
    QImage img = newImage(w, h, Qt::black);
    // Glow radius 0 leaves out the halo: on a black key its faint pixels would not be pure black
    // and would show as a dark fringe.
    glowText(img, QStringLiteral("Glimmerock"), titleFont(px), QPointF(w / 2.0, h * 0.74), pal::kGoldLight,
             QColor(214, 140, 40), QColor(0, 0, 0, 0), 0);
    return img;
}

// Adds the title's halo to a backdrop at the place the layer script puts
// the letters.
void titleHalo(QImage& backdrop, QPoint at)
{
    // Size, font size, centre and baseline (0.74 * 150 = 111) repeat those of the 600 x 150 title
    // picture at 84 pixels. Change both together, or halo and letters drift apart.
    QImage halo(600, 150, QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    QPainterPath path;
    path.addText(0, 0, titleFont(84), QStringLiteral("Glimmerock"));
    const QRectF br = path.boundingRect();
    path.translate(300 - br.center().x(), 150 * 0.74);
    QPainter p(&halo);
    p.setRenderHint(QPainter::Antialiasing);
    // Twelve strokes, 24 down to 2 wide, each at alpha 14, add up to the strongest light beside
    // the letters.
    for (int i = 12; i >= 1; --i) {
        p.setPen(QPen(QColor(150, 110, 255, 14), i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.end();
    QPainter b(&backdrop);
    b.drawImage(at, halo);
}

void smallCaps(QPainter& p, const QString& text, QPointF pos, int px, const QColor& c, Qt::Alignment align)
{
    QFont f = labelFont(px);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF b = path.boundingRect();
    double x = pos.x();
    // Subtracting the left bearing as well centres the visible outline on pos.x. Right alignment
    // puts its right edge there, while left alignment keeps the font's own bearing.
    if (align & Qt::AlignHCenter)
        x -= b.width() / 2 + b.left();
    else if (align & Qt::AlignRight)
        x -= b.right();
    path.translate(x, pos.y());
    p.setPen(QPen(pal::kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

} // namespace

// Paints the whole screen in memory, saves it, then cuts the plate buttons from that same image.
// All painting of the backdrop therefore has to come before the first plateButton call.
void makeMainScreen(const QString& outDir)
{
    QImage img = newImage(800, 600);
    cave(img, 0xC0FFEE);
    sparkles(img, 17, 40, QRect(0, 0, 800, 600));
    {
        // The painter lives in its own block because an image takes one active painter at a time,
        // and rockFrame opens another.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        crystals(p, QPointF(40, 600), 150, 20, 5);
        crystals(p, QPointF(770, 600), 120, -20, 9);
    }

    // The well: a rock vase around the open cells.
    const QPainterPath inner = wellInterior(0);
    QPainterPath outer = wellInterior(15);
    QPainterPath cut;
    // Removes everything above y = 74 from both outlines, so the well is open at the top. Row 1
    // starts at y = 61 and is partly cut off.
    cut.addRect(QRectF(200, 0, 400, 74));
    outer = outer.subtracted(cut);
    QPainterPath innerOpen = inner.subtracted(cut);
    rockFrame(img, outer, innerOpen);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Interior: dark, slightly lighter towards the top.
        p.setClipPath(innerOpen);
        QLinearGradient g(0, 74, 0, 545);
        g.setColorAt(0, QColor(44, 30, 84));
        g.setColorAt(1, QColor(18, 12, 36));
        // The rectangle is larger than the well and the clip trims it to shape. It also covers the
        // shadow that rockFrame left inside.
        p.fillRect(QRect(280, 60, 240, 490), g);
        p.setClipping(false);
        // Empty slots, the same colour as the stone tiles.
        for (int r = 2; r <= 16; ++r)
            for (int c = 2; c <= 8; ++c)
                if (openCell(r, c)) {
                    // Row 1 gets no slot because it crosses the mouth of the well.
                    p.setPen(Qt::NoPen);
                    p.setBrush(pal::kSlot);
                    p.drawRect(cellRect(r, c));
                }
        // Rim of the opening.
        p.setPen(QPen(pal::kGold, 2));
        // The two short lines cap the rock walls: 279 and 520 are the outer edges of the frame,
        // 294 and 505 the inner ones.
        p.drawLine(QPointF(279, 74), QPointF(293, 74));
        p.drawLine(QPointF(506, 74), QPointF(520, 74));

        // Next-piece tray: the preview stones sit at (355, 25), (385, 25), (415, 25).
        p.end();
        // Needs its own painter on img, so p is closed before the call and reopened after it.
        panel(img, QRect(341, 12, 118, 46), 9, false);
        p.begin(&img);
        // begin() resets the painter's state, so antialiasing has to be requested again.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::kSlot);
        for (int k = 0; k < 3; ++k)
            p.drawRect(QRectF(355 + 30 * k, 25, 29, 29));
        // Right-aligned to end 9 pixels before the tray, which starts at x = 341.
        smallCaps(p, QStringLiteral("NEXT"), QPointF(332, 46), 15, pal::kGold, Qt::AlignRight);

        // Left panel: title and how to play.
        p.end();
        // The panel spans x 16 to 254, so its middle is 135, the centre used for the title and the
        // heading below.
        panel(img, QRect(16, 12, 238, 492), 16);
        glowText(img, QStringLiteral("Glimmerock"), titleFont(32), QPointF(135, 76), pal::kGoldLight,
                 QColor(214, 140, 40), QColor(150, 110, 255, 200), 6);
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        smallCaps(q, QStringLiteral("HOW TO PLAY"), QPointF(135, 128), 15, pal::kGold, Qt::AlignHCenter);
        const struct {
            const char* key;
            const char* what;
        } help[] = {{"\u2190  \u2192", "move the stones"}, {"\u2191", "turn them"}, {"\u2193", "drop them"}};
        QFont keyFont = labelFont(17);
        QFont textFont = labelFont(15, false);
        for (int i = 0; i < 3; ++i) {
            // The text baseline of each line: 164, 198 and 232. The key box runs from 19 above it
            // to 7 below.
            const double y = 164 + 34 * i;
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(20, 14, 40));
            q.drawRoundedRect(QRectF(32, y - 19, 64, 26), 6, 6);
            q.setFont(keyFont);
            q.setPen(pal::kGoldLight);
            // The arrows lie outside Latin-1 and are decoded as UTF-8, unlike the plain
            // descriptions.
            q.drawText(QRectF(32, y - 19, 64, 26), Qt::AlignCenter, QString::fromUtf8(help[i].key));
            q.setFont(textFont);
            q.setPen(QColor(226, 218, 246));
            q.drawText(QPointF(108, y), QString::fromLatin1(help[i].what));
        }
        q.setFont(textFont);
        q.setPen(QColor(226, 218, 246));
        q.drawText(QRectF(30, 270, 212, 120), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("Three or more stones of one colour in a row, a column or a diagonal "
                                  "vanish. Clear the stones each level asks for; ten levels to win."));
        // Six stones as a legend.
        for (int k = 0; k < 6; ++k)
            q.drawImage(QPointF(36 + 34 * k, 400), bigGem(k + 1, 30));
        q.setFont(labelFont(13, false));
        q.setPen(QColor(170, 160, 200));
        q.drawText(QRectF(30, 440, 212, 50), Qt::AlignHCenter | Qt::TextWordWrap,
                   QStringLiteral("F2 new game   F3 high scores\nEsc leave the game"));
        // Closed here because the panel calls below open their own painters on img.
        q.end();

        // Right panel: counters (drawn by the game), buttons and the pad.
        panel(img, QRect(560, 80, 226, 146), 14, false);
        panel(img, QRect(560, 238, 226, 162), 14);
        panel(img, QRect(560, 408, 226, 136), 14);
    }
    // The buttons below are cut from the image in memory, not from the compressed file.
    saveJpeg(img, outDir + QStringLiteral("/Modes/Main/Image.jpg"), 94);

    const QString pack = outDir + QStringLiteral("/pack/Main");
    // Hover pictures first: a request for BUT1 takes the first entry containing it.
    const QRect plates[3] = {QRect(580, 252, 186, 42), QRect(580, 302, 186, 42), QRect(580, 352, 186, 42)};
    // Both defbut1 and prbut1 contain the text but1, so the order of the groups below matters.
    // Labels pair with the rectangles by index.
    const QString labels[3] = {QStringLiteral("New Game"), QStringLiteral("High Scores"), QStringLiteral("Exit")};
    for (int i = 0; i < 3; ++i)
        saveBmp(plateButton(img, plates[i], labels[i], ButtonState::Hover),
                pack + QStringLiteral("/but%1.bmp").arg(i + 1));
    // The order sets the numbers: but4 turns, but5 is left, but6 drops and but7 is right.
    // Reordering the letters would swap the pictures between buttons.
    const char pads[4] = {'T', 'L', 'D', 'R'};
    for (int i = 0; i < 4; ++i)
        saveBmp(padButton(52, pads[i], ButtonState::Hover), pack + QStringLiteral("/but%1.bmp").arg(i + 4));
    // Lies below the left panel, which ends at y = 504, so this plate is cut from the bare cave.
    const QRect web(34, 514, 202, 44);
    saveBmp(plateButton(img, web, QStringLiteral("Visit our website"), ButtonState::Hover, 15), pack + "/but8.bmp");
    // The idle and pressed pictures come from the same rectangles as the hover ones, so swapping
    // states does not move the button.
    for (int i = 0; i < 3; ++i) {
        saveBmp(plateButton(img, plates[i], labels[i], ButtonState::Idle),
                pack + QStringLiteral("/defbut%1.bmp").arg(i + 1));
        saveBmp(plateButton(img, plates[i], labels[i], ButtonState::Pressed),
                pack + QStringLiteral("/prbut%1.bmp").arg(i + 1));
    }
    for (int i = 0; i < 4; ++i) {
        saveBmp(padButton(52, pads[i], ButtonState::Idle), pack + QStringLiteral("/defbut%1.bmp").arg(i + 4));
        saveBmp(padButton(52, pads[i], ButtonState::Pressed), pack + QStringLiteral("/prbut%1.bmp").arg(i + 4));
    }
    saveBmp(plateButton(img, web, QStringLiteral("Visit our website"), ButtonState::Idle, 15), pack + "/defbut8.bmp");
    saveBmp(plateButton(img, web, QStringLiteral("Visit our website"), ButtonState::Pressed, 15), pack + "/prbut8.bmp");
}

// Writes the shared title and gem strip first, then the two backdrops. The closing screen's
// buttons and link lists come last because they are cut from its finished backdrop.
void makeStartAndClosing(const QString& outDir)
{
    // Shared pieces in the root package, used by the layer scripts.
    saveBmp(titleArt(600, 150, 84), outDir + QStringLiteral("/pack/game/Title.bmp"));
    {
        // Six cells of 60 pixels, each holding a 52 pixel gem with a margin of 4. Gem k + 1 starts
        // at x = 60k + 4, so the last one starts at 304.
        QImage gems = newImage(6 * 60, 60, Qt::black);
        QPainter p(&gems);
        p.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 6; ++k)
            p.drawImage(QPointF(60 * k + 4, 4), bigGem(k + 1, 52));
        p.end();
        saveBmp(gems, outDir + QStringLiteral("/pack/game/Gems.bmp"));
    }

    // Start screen backdrop.
    {
        QImage img = newImage(800, 600);
        cave(img, 0xA11CE);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // Light falling from a crack above.
            QLinearGradient ray(400, 0, 400, 600);
            // The beam fades to nothing at the bottom while the polygon widens from 120 to 440
            // pixels.
            ray.setColorAt(0, QColor(200, 180, 255, 60));
            ray.setColorAt(1, QColor(200, 180, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(ray);
            p.drawPolygon(QPolygonF({QPointF(340, 0), QPointF(460, 0), QPointF(620, 600), QPointF(180, 600)}));
            // The feet sit 10 pixels below the bottom edge, which hides the flat ends of the
            // prisms.
            crystals(p, QPointF(60, 610), 160, 25, 21);
            crystals(p, QPointF(750, 610), 170, -25, 23);
        }
        // At x = 100 the 600 wide halo is centred on the 800 wide screen. The title must be laid
        // at this same point.
        titleHalo(img, QPoint(100, 40));
        sparkles(img, 31, 70, QRect(0, 0, 800, 600));
        panel(img, QRect(170, 430, 460, 118), 18, false);
        saveJpeg(img, outDir + QStringLiteral("/Modes/Init/Back.jpg"));
    }

    // Closing screen backdrop and its link buttons.
    QImage img = newImage(800, 600);
    cave(img, 0xB0B);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        crystals(p, QPointF(60, 610), 150, 25, 41);
        crystals(p, QPointF(750, 610), 150, -25, 43);
    }
    titleHalo(img, QPoint(100, 10));
    sparkles(img, 47, 60, QRect(0, 0, 800, 600));
    panel(img, QRect(190, 196, 420, 318), 18);
    // Also creates Modes/NagScreen, which the link lists written at the end of this function
    // depend on.
    saveJpeg(img, outDir + QStringLiteral("/Modes/NagScreen/Back.jpg"));

    const QString pack = outDir + QStringLiteral("/pack/NagScreen");
    // Starts below the panel, which ends at y = 514, so the button sits on the cave.
    const QRect exitRect(330, 530, 140, 44);
    saveBmp(plateButton(img, exitRect, QStringLiteral("Quit"), ButtonState::Hover), pack + "/but1.bmp");
    saveBmp(plateButton(img, exitRect, QStringLiteral("Quit"), ButtonState::Idle), pack + "/defbut1.bmp");
    saveBmp(plateButton(img, exitRect, QStringLiteral("Quit"), ButtonState::Pressed), pack + "/prbut1.bmp");

    // Buttons 2..6 come from one sheet: idle row above hover row for each
    // link; the link lists cut them out.
    const QString links[5] = {QStringLiteral("Glimmerock home page"), QStringLiteral("More games from the studio"),
                              QStringLiteral("Tips and strategy"), QStringLiteral("Send us your feedback"),
                              QStringLiteral("Meet the makers")};
    // The sheet is 360 x 880: five links with two rows of 44 pixels each.
    const int bw = 360, bh = 44;
    QImage sheet = newImage(bw, 2 * bh * 5, Qt::black);
    {
        QPainter p(&sheet);
        for (int i = 0; i < 5; ++i) {
            // The place on the screen, used to pick the matching piece of backdrop; the place in
            // the sheet is given in the drawImage calls. The five rectangles start at y = 222,
            // 276, 330, 384 and 438.
            const QRect r(220, 222 + 54 * i, bw, bh);
            p.drawImage(QPoint(0, 2 * bh * i), plateButton(img, r, links[i], ButtonState::Idle, 16));
            p.drawImage(QPoint(0, 2 * bh * i + bh), plateButton(img, r, links[i], ButtonState::Hover, 16));
        }
    }
    // The plates fill the sheet completely, so any pure black in it belongs to a button and must
    // not turn transparent.
    saveBmp(liftBlack(sheet), pack + "/Sheet.bmp");
    for (int i = 0; i < 5; ++i) {
        // Number 1 is the Quit button, so the links start at 2.
        const int n = i + 2;
        // Each placeholder number is filled wherever it occurs, so width and height appear on both
        // lines. For i = 1, defbut3.lnk reads "360 44" and then "0 0 0 88 360 44" with the sheet's
        // name.
        writeText(outDir + QStringLiteral("/Modes/NagScreen/defbut%1.lnk").arg(n),
                  QStringLiteral("%1 %2\n0 0 0 %3 %1 %2 modes\\NagScreen\\Sheet\n").arg(bw).arg(bh).arg(2 * bh * i));
        // The hover row lies one button height further down: 132 for i = 1.
        writeText(
            outDir + QStringLiteral("/Modes/NagScreen/but%1.lnk").arg(n),
            QStringLiteral("%1 %2\n0 0 0 %3 %1 %2 modes\\NagScreen\\Sheet\n").arg(bw).arg(bh).arg(2 * bh * i + bh));
    }
}

// Builds the three windows in one loop, adds the details of the name and score windows, and saves.
// The buttons are cut last so that they include all of that paint.
void makeWindows(const QString& outDir)
{
    struct Win {
        const char* name;
        int w, h;
        const char* title;
    };
    // The order is fixed: below, index 1 is treated as the name window and index 2 as the score
    // window. A null title leaves the window without lettering.
    const Win wins[3] = {{"WinMsg", 360, 160, nullptr},
                         {"WinName", 300, 150, "New high score!"},
                         {"WinScore", 400, 330, "Hall of Fame"}};
    QImage panels[3];
    for (int i = 0; i < 3; ++i) {
        const Win& w = wins[i];
        QImage img = newImage(w.w, w.h, QColor(30, 20, 60));
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(0, 0, 0, w.h);
            g.setColorAt(0, QColor(64, 44, 116));
            g.setColorAt(1, QColor(24, 16, 50));
            p.fillRect(img.rect(), g);
        }
        // Sparkles scale with the area: 360 x 160 gives 6 and 300 x 150 gives 5. The score window
        // has a fixed 6 in the strip at the bottom, which keeps them centred off the table.
        sparkles(img, 100 + i, i == 2 ? 6 : w.w * w.h / 9000,
                 i == 2 ? QRect(20, 276, 360, 44) : img.rect().adjusted(8, 8, -8, -8));
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(pal::kGoldDark, 4));
            // A pen of 4 centred 2 pixels in covers exactly the outermost four pixels; the thin
            // gold line follows further inside.
            p.drawRect(QRectF(2, 2, w.w - 4, w.h - 4));
            p.setPen(QPen(pal::kGold, 1.2));
            p.drawRect(QRectF(6.5, 6.5, w.w - 13, w.h - 13));
            // Corner gems.
            const QPointF corners[4] = {QPointF(1, 1), QPointF(w.w - 15, 1), QPointF(1, w.h - 15),
                                        QPointF(w.w - 15, w.h - 15)};
            for (int k = 0; k < 4; ++k)
                p.drawImage(corners[k], bigGem(k + 1, 14));
        }
        {
            if (w.title)
                glowText(img, QString::fromLatin1(w.title), titleFont(i == 2 ? 30 : 22),
                         QPointF(w.w / 2.0, i == 2 ? 40 : 27), pal::kGoldLight, QColor(214, 140, 40),
                         QColor(150, 110, 255, 160), 5);
        }
        panels[i] = img;
    }
    // The name field sits at (15, 104) inside its window: give it a recess.
    {
        QPainter p(&panels[1]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 230, 160, 60), 1));
        p.setBrush(Qt::NoBrush);
        // The recess spans x 11.5 to 229.5, which leaves a gap before the OK button at 236.
        p.drawRoundedRect(QRectF(11.5, 100.5, 218, 37), 5, 5);
    }
    // The score table: column headings and stripes behind every other row.
    {
        QPainter p(&panels[2]);
        p.setRenderHint(QPainter::Antialiasing);
        for (int n = 1; n <= 10; ++n)
            if (n % 2) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 14));
                // Rows are 19 high. Row 1 covers y 72 to 91, row 9 covers 224 to 243, and row 10
                // would end at 262, above the buttons.
                p.drawRect(QRectF(24, 19 * n + 53, 352, 19));
            }
        p.setPen(QPen(pal::kGoldDark, 1));
        // Sits between the headings, with their baseline at 64, and the first row at 72.
        p.drawLine(QPointF(30, 69), QPointF(370, 69));
        smallCaps(p, QStringLiteral("#"), QPointF(55, 64), 12, pal::kGold, Qt::AlignHCenter);
        smallCaps(p, QStringLiteral("NAME"), QPointF(110, 64), 12, pal::kGold, Qt::AlignLeft);
        smallCaps(p, QStringLiteral("SCORE"), QPointF(310, 64), 12, pal::kGold, Qt::AlignHCenter);
    }
    for (int i = 0; i < 3; ++i)
        saveJpeg(panels[i], outDir + QStringLiteral("/pack/game/%1.jpg").arg(QLatin1String(wins[i].name)), 94);

    // The rectangle is in the window's own coordinates, as the plate is cut from that window's
    // picture.
    savePlate(outDir + QStringLiteral("/pack/NewName"), 1, panels[1], QRect(236, 101, 54, 36), QStringLiteral("OK"),
              16);
    // With the next button this leaves equal margins of 50 on the 400 wide window and a gap of 20
    // between them.
    savePlate(outDir + QStringLiteral("/pack/Hiscores"), 1, panels[2], QRect(50, 282, 140, 36), QStringLiteral("Close"),
              16);
    savePlate(outDir + QStringLiteral("/pack/Hiscores"), 2, panels[2], QRect(210, 282, 140, 36),
              QStringLiteral("Reset"), 16);
}

// The program icon on a square of size pixels, designed on a 256 grid: three
// gems on a violet tile in a gold frame. The frame is at least a pixel wide
// and lies on whole pixels, so the small sizes stay sharp.
void paintIcon(QPainter& p, double size)
{
    // Paired with the restore at the end, so the caller's painter keeps its pen, brush and
    // transform.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double k = size / 256;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(70, 48, 130));
    g.setColorAt(1, QColor(20, 12, 44));
    p.setBrush(g);
    // Gives 8 at size 256, 2 at size 48 and 1 at size 16, where 8k is just 0.5.
    const double frame = std::max(1.0, std::round(8 * k));
    // Adding half the pen width places the line's outer edge on a whole pixel. At size 48 the edge
    // is 1 + 1 = 2, so the frame covers pixels 1 to 3.
    const double edge = std::round(4 * k) + frame / 2;
    p.setPen(QPen(pal::kGold, frame));
    p.drawRoundedRect(QRectF(edge, edge, size - 2 * edge, size - 2 * edge), 44 * k, 44 * k);
    // Positions on the 256 grid of squares 100 wide: two gems above and one centred below,
    // overlapping the upper row by 12.
    const struct {
        int colour;
        double x, y;
    } gems[] = {{1, 28, 40}, {3, 128, 40}, {5, 78, 128}};
    for (const auto& gem : gems) {
        p.save();
        // paintGem draws from the origin, so the origin is moved for each gem and put back
        // afterwards.
        p.translate(gem.x * k, gem.y * k);
        paintGem(p, gem.colour, 100 * k, 0.5 * k);
        p.restore();
    }
    p.restore();
}

void makeIcon(const QString& outDir)
{
    // The alpha channel keeps the corners outside the rounded tile transparent.
    QImage icon(256, 256, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    paintIcon(p, 256);
    p.end();
    // Saves directly and creates no directory, so outDir must already exist.
    if (!icon.save(outDir + QStringLiteral("/glimmerock.png"), "PNG"))
        qFatal("artgen: cannot write the icon");
}

void makeIconTheme(const QString& themeDir, const QString& sizes)
{
    for (const QString& size : sizes.split(QLatin1Char(','))) {
        const int n = size.toInt();
        // Text that is not a number converts to 0 and is rejected here, as is an empty entry:
        // "16,,32" writes the first size and then stops.
        if (n <= 0)
            qFatal("artgen: bad icon size %s", qPrintable(size));
        QImage icon(n, n, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        // Every size is painted afresh rather than scaled, so the frame is rounded for that size.
        paintIcon(p, n);
        p.end();
        // One argument fills both %2 marks, so n = 48 gives 48x48/apps.
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(n);
        QDir().mkpath(apps);
        if (!icon.save(apps + QStringLiteral("/glimmerock.png"), "PNG"))
            qFatal("artgen: cannot write the %dx%d icon", n, n);
    }
    const QString scalable = themeDir + QStringLiteral("/scalable/apps");
    QDir().mkpath(scalable);
    QSvgGenerator svg;
    svg.setFileName(scalable + QStringLiteral("/glimmerock.svg"));
    svg.setSize(QSize(256, 256));
    // One unit of the drawing equals one step of the design grid, so paintIcon runs with k = 1.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Glimmerock"));
    QPainter p;
    // The generator opens its file here, so a path that cannot be written fails at this point.
    if (!p.begin(&svg))
        qFatal("artgen: cannot write the scalable icon");
    paintIcon(p, 256);
    // Ending the painter writes out the finished document, so its result is checked as well.
    if (!p.end())
        qFatal("artgen: cannot write the scalable icon");
}

} // namespace art
