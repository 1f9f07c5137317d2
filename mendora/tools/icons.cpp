// mendora-icons DIR [THEME-DIR SIZES]: draws the program icon and the toolbar
// icons into DIR, and the desktop icons in the layout of the hicolor theme into
// THEME-DIR: <n>x<n>/apps/mendora.png for each of the comma-separated SIZES,
// each drawn at its own size, and scalable/apps/mendora.svg. The heart on them
// is a real puzzle of the generator (a fixed seed), so the pictures are the
// same on every build.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PuzzleGenerator.h"

using namespace mendora;

namespace {

// Indexed by (p + 1) % 10 in HeartPieces, so piece 0 takes the second shade and piece 9 wraps
// round to the first, darkest one.
constexpr QRgb kShades[10] = {qRgb(128, 0, 0), qRgb(144, 0, 0), qRgb(160, 0, 0), qRgb(176, 0, 0), qRgb(192, 0, 0),
                              qRgb(208, 0, 0), qRgb(224, 0, 0), qRgb(240, 0, 0), qRgb(255, 0, 0), qRgb(255, 80, 80)};

struct SPiece {
    QPainterPath path; // model units, y up
    QPointF centre;
    QColor colour;
};

// Builds the puzzle once and turns its triangles into paintable outlines, which every heart
// picture then shares.
std::vector<SPiece> HeartPieces()
{
    const CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    std::string cause;
    BuildPuzzle(*mesh, shapes, 20261217, random, cause);
    std::vector<SPiece> pieces;
    for (int p = 0; p < mesh->PieceCount(); ++p) {
        const CPuzzlePiece& piece = mesh->Piece(p);
        SPiece out;
        double sx = 0, sy = 0;
        for (int k = 0; k < piece.triangleCount; ++k) {
            const CMeshTriangle& t = mesh->Triangle(piece.triangles[k]);
            QPainterPath tri;
            tri.moveTo(t.point[0].x, t.point[0].y);
            tri.lineTo(t.point[1].x, t.point[1].y);
            tri.lineTo(t.point[2].x, t.point[2].y);
            tri.closeSubpath();
            // Merging the triangles leaves one outline per piece, so the pen later strokes the
            // piece's border and not the edges between its triangles.
            out.path = out.path.united(tri);
            sx += t.centroid.x;
            sy += t.centroid.y;
        }
        // A piece without triangles has no outline, and its centre would divide by zero. Skipping
        // it shifts the list index of later pieces, but their shade still follows p.
        if (piece.triangleCount == 0)
            continue;
        out.path = out.path.simplified();
        // The plain mean of the triangle centroids, not weighted by area; it only sets the
        // direction in which the piece is pushed.
        out.centre = QPointF(sx / piece.triangleCount, sy / piece.triangleCount);
        out.colour = QColor(kShades[(p + 1) % 10]);
        pieces.push_back(out);
    }
    return pieces;
}

// Draws the heart's pieces into a square of size pixels at the painter's
// origin, each pushed away from the centre by spread (model units) and the
// pieces listed in loose further.
void DrawHeart(QPainter& p, double size, const std::vector<SPiece>& pieces, double spread,
               const std::vector<int>& loose, bool shadow)
{
    p.save();
    // The extent grows with spread, so pieces pushed further apart are drawn smaller to make room:
    // spread 10 gives 628 model units across, spread 70 gives 796.
    const double extent = 2 * (300 + spread * 1.4);
    const double scale = size * 0.94 / extent;
    // This shift comes before the flip, so it is in pixels with y down and lowers the heart by 3%
    // of the size. The negative y scale then turns the model's y-up coordinates upright.
    p.translate(size / 2, size / 2 + size * 0.03);
    p.scale(scale, -scale);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SPiece& piece = pieces[i];
        QPointF dir = piece.centre - QPointF(0, 20);
        // The floor of 1 avoids dividing by zero for a piece centred on (0, 20); one closer than a
        // unit just moves less than the full push.
        const double len = std::max(1.0, std::hypot(dir.x(), dir.y()));
        double push = spread;
        // Entries in loose are positions in the pieces list; one that matches no position has no
        // effect.
        for (int l : loose)
            if (l == static_cast<int>(i))
                push *= 2.4;
        const QPointF shift = dir / len * push;
        const QPainterPath moved = piece.path.translated(shift);
        if (shadow) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 0, 0, 70));
            // With y up, the offset (6, -9) falls to the right and below. Each shadow is painted
            // just before its own piece, so it darkens pieces drawn earlier and is covered by
            // later ones.
            p.drawPath(moved.translated(6, -9));
        }
        const QRectF box = moved.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomLeft()); // y up: top of box is the low edge
        fill.setColorAt(0.0, piece.colour.darker(118));
        fill.setColorAt(1.0, piece.colour.lighter(125));
        p.setBrush(fill);
        // The pen is scaled along with the model, so dividing by scale gives a line of 1.6 * size
        // / 256 pixels: 1.6 at size 256, 0.3 at 48.
        p.setPen(QPen(QColor(255, 235, 235, 200), std::max(1.0, 1.6 / scale * size / 256.0)));
        p.drawPath(moved);
    }
    p.restore();
}

void DrawHeart(QImage& image, const std::vector<SPiece>& pieces, double spread, const std::vector<int>& loose,
               bool shadow)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawHeart(p, image.width(), pieces, spread, loose, shadow);
}

// The program icon: the heart with one piece loose.
void DrawProgramIcon(QPainter& p, double size, const std::vector<SPiece>& pieces)
{
    // The fourth piece in the list is pushed 24 units where the others move 10. Shadows appear
    // only from 128 pixels up, so the 48 pixel icon has none.
    DrawHeart(p, size, pieces, 10, {3}, size >= 128);
}

QImage Blank(int size)
{
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted
    // over it.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws a white letter i on a blue disc. All measures are fractions of size, except that the
// outline never gets thinner than one pixel: 1 at size 24, 2 at 48.
QImage AboutIcon(int size)
{
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF disc(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QRadialGradient fill(QPointF(s * 0.38, s * 0.3), s * 0.7);
    fill.setColorAt(0.0, QColor(110, 170, 240));
    fill.setColorAt(1.0, QColor(24, 78, 160));
    p.setPen(QPen(QColor(16, 52, 110), std::max(1.0, s / 24)));
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double dot = s * 0.15;
    p.drawEllipse(QRectF(s / 2 - dot / 2, s * 0.2, dot, dot));
    const double w = s * 0.14;
    p.drawRoundedRect(QRectF(s / 2 - w / 2, s * 0.41, w, s * 0.38), w * 0.3, w * 0.3);
    return image;
}

// Reports a failure and returns false instead of exiting, so callers can go on with the other
// icons. The directory must already exist.
bool Save(const QImage& image, const QString& dir, const char* name)
{
    const QString path = dir + "/" + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "mendora-icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Expects sizes such as "48,64". An entry that is not a positive whole number saves no image and
// makes the result false, but the remaining sizes and the SVG are still written.
bool WriteIconTheme(const QString& dir, const QString& sizes, const std::vector<SPiece>& pieces)
{
    bool ok = true;
    for (const QString& size : sizes.split(',')) {
        const int n = size.toInt();
        // toInt gives 0 for text that is no number; the minimum of 1 keeps the image valid for the
        // painter.
        QImage icon = Blank(std::max(n, 1));
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            DrawProgramIcon(p, n, pieces);
        }
        const QString apps = QString("%1/%2x%2/apps").arg(dir).arg(n);
        QDir().mkpath(apps);
        // Save stands before ok, so an earlier failure does not stop later sizes from being
        // written.
        ok = n > 0 && Save(icon, apps, "mendora.png") && ok;
    }
    const QString scalable = dir + "/scalable/apps";
    QDir().mkpath(scalable);
    QSvgGenerator svg;
    svg.setFileName(scalable + "/mendora.svg");
    svg.setSize(QSize(256, 256));
    // The view box matches the size, so one painter unit is one SVG unit and the drawing is the
    // same as for a 256 pixel icon, shadows included.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle("Mendora");
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "mendora-icons: cannot write %s/mendora.svg\n", qPrintable(scalable));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    DrawProgramIcon(p, 256, pieces);
    // end() comes first so that the SVG is finished even when a bitmap has failed.
    return p.end() && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of argc and argv here, so the count below sees only what is
    // left.
    QGuiApplication app(argc, argv); // the SVG writer takes the default font from it
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: mendora-icons DIR [THEME-DIR SIZES]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Save does not create directories, so this has to come before the first icon.
    QDir().mkpath(dir);
    const std::vector<SPiece> pieces = HeartPieces();
    bool ok = true;
    for (int size : {256, 48}) {
        QImage icon = Blank(size);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            DrawProgramIcon(p, size, pieces);
        }
        ok = Save(icon, dir, size == 256 ? "mendora.png" : "mendora-48.png") && ok;
    }
    for (int size : {24, 48}) {
        QImage icon = Blank(size);
        // The wide spread of 70 keeps the gaps between pieces visible at toolbar size.
        DrawHeart(icon, pieces, 70, {}, false);
        ok = Save(icon, dir, size == 24 ? "generate-24.png" : "generate-48.png") && ok;
        ok = Save(AboutIcon(size), dir, size == 24 ? "about-24.png" : "about-48.png") && ok;
    }
    if (argc == 4)
        ok = WriteIconTheme(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), pieces) && ok;
    // One failed icon is enough for exit code 1, though the others have still been attempted;
    // wrong usage gives 2.
    return ok ? 0 : 1;
}
