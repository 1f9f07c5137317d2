// Draws the letter tiles of the game view: 26 letters on the white background
// and 26 on the light blue one. Each picture is a square of kTileSide pixels
// (four times the 48-pixel design size, so the tiles stay sharp when the view
// is large); the view scales them to the letter size the player chose.
//
// Usage: lexigrab_tilegen <tile dir> <icon file> [<icon theme dir> <sizes>]
// Writes <tile dir>/<resource id>.png for every tile, and the program's
// 256-pixel icon (two tiles lying across each other) to <icon file>. With an
// icon theme directory, the same icon goes there in the layout of the hicolor
// theme: <n>x<n>/apps/lexigrab.png for each of the comma-separated sizes, each
// drawn at its own size, and scalable/apps/lexigrab.svg. The output depends only
// on this file and the bundled DejaVu font, so it is the same on every build.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QTextStream>

#include <array>
#include <cstdio>

#include "LetterTileIds.h"

namespace {

constexpr int kTileSide = 192;

QString letterFontFamily()
{
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"};
    for (const char* path : candidates) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
    }
    return QStringLiteral("Sans Serif");
}

// One tile in the square of side pixels at the painter's origin; its shadow
// is a darker shade of the ground it lies on.
void paintTile(QPainter& p, qreal side, QChar letter, const QColor& ground, const QString& family)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const qreal inset = side * 0.045;
    const qreal radius = side * 0.13;
    const QRectF face(inset, inset, side - 2 * inset - side * 0.03, side - 2 * inset - side * 0.03);

    // Soft shadow below and to the right, blended into the background.
    for (int i = 6; i >= 1; --i) {
        QColor shade = ground.darker(100 + 9 * (7 - i));
        shade.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(face.translated(i * side / 110.0, i * side / 110.0), radius, radius);
    }

    // Body: warm ivory with a gentle top-to-bottom shading.
    QLinearGradient body(face.topLeft(), face.bottomRight());
    body.setColorAt(0.0, QColor(255, 250, 232));
    body.setColorAt(0.55, QColor(246, 232, 196));
    body.setColorAt(1.0, QColor(226, 204, 158));
    p.setBrush(body);
    p.setPen(QPen(QColor(150, 118, 70), side * 0.018));
    p.drawRoundedRect(face, radius, radius);

    // Bevel: a light rim along the top and left, a darker one along the bottom and right.
    const QRectF rim = face.adjusted(side * 0.035, side * 0.035, -side * 0.035, -side * 0.035);
    QLinearGradient bevel(rim.topLeft(), rim.bottomRight());
    bevel.setColorAt(0.0, QColor(255, 255, 255, 190));
    bevel.setColorAt(0.5, QColor(255, 255, 255, 0));
    bevel.setColorAt(1.0, QColor(120, 86, 40, 90));
    // Filled as the outline of the stroke, not drawn with a gradient pen, which
    // the SVG icon could not keep.
    QPainterPath rimPath;
    rimPath.addRoundedRect(rim, radius * 0.75, radius * 0.75);
    QPainterPathStroker stroker;
    stroker.setWidth(side * 0.035);
    p.setPen(Qt::NoPen);
    p.setBrush(bevel);
    p.drawPath(stroker.createStroke(rimPath));

    // A faint sheen across the upper face.
    QRadialGradient sheen(face.center().x() - side * 0.18, face.top() + side * 0.12, side * 0.6);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(face, radius, radius);

    // The letter, as a path so that it is placed on its own outline, not on font metrics.
    QFont font(family);
    font.setPixelSize(int(side * 0.56));
    font.setBold(true);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString(letter));
    const QRectF bounds = glyph.boundingRect();
    const QPointF centre = face.center();
    glyph.translate(centre.x() - bounds.center().x(), centre.y() - bounds.center().y());

    // Engraved look: a light edge below the letter, then the dark letter itself.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(glyph.translated(side * 0.008, side * 0.014));
    QLinearGradient ink(0, centre.y() - bounds.height() / 2, 0, centre.y() + bounds.height() / 2);
    ink.setColorAt(0.0, QColor(58, 44, 30));
    ink.setColorAt(1.0, QColor(28, 20, 12));
    p.setBrush(ink);
    p.drawPath(glyph);
    p.restore();
}

QImage drawTile(QChar letter, const QColor& background, const QString& family)
{
    QImage image(kTileSide, kTileSide, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    paintTile(p, kTileSide, letter, background, family);
    p.end();
    return image;
}

// Two tiles lying across each other on a transparent ground, in the square
// of side pixels at the painter's origin.
void paintIcon(QPainter& p, qreal side, const QString& family)
{
    const struct {
        QChar letter;
        qreal x, y, angle;
    } tiles[] = {{u'L', 0.33, 0.35, -12}, {u'G', 0.67, 0.65, 9}};
    for (const auto& t : tiles) {
        p.save();
        p.translate(t.x * side, t.y * side);
        p.rotate(t.angle);
        const qreal w = side * 0.56;
        p.translate(-w / 2, -w / 2);
        paintTile(p, w, t.letter, QColor(0, 0, 0, 0), family);
        p.restore();
    }
}

QImage drawIcon(int side, const QString& family)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    paintIcon(p, side, family);
    p.end();
    return icon;
}

bool writeIconTheme(const QString& dir, const QString& sizes, const QString& family)
{
    bool ok = true;
    for (const QString& size : sizes.split(u',')) {
        const int n = size.toInt();
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(n);
        QDir().mkpath(apps);
        if (n <= 0 || !drawIcon(n, family).save(apps + QStringLiteral("/lexigrab.png"), "PNG")) {
            std::fprintf(stderr, "lexigrab_tilegen: cannot write the %s pixel icon\n", qPrintable(size));
            ok = false;
        }
    }
    const QString scalable = dir + QStringLiteral("/scalable/apps");
    QDir().mkpath(scalable);
    QSvgGenerator svg;
    svg.setFileName(scalable + QStringLiteral("/lexigrab.svg"));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Lexigrab"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "lexigrab_tilegen: cannot write %s/lexigrab.svg\n", qPrintable(scalable));
        return false;
    }
    paintIcon(p, 256, family);
    return p.end() && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: lexigrab_tilegen <tile dir> <icon file> [<icon theme dir> <sizes>]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "lexigrab_tilegen: cannot create %s\n", argv[1]);
        return 1;
    }
    const QString family = letterFontFamily();
    // The two view backgrounds: white, and the light blue the view paints itself.
    const QColor white(255, 255, 255);
    const QColor lightBlue(190, 255, 255);
    for (int i = 0; i < 26; ++i) {
        const QChar letter(char16_t(u'A' + i));
        const struct {
            int id;
            QColor background;
        } sets[] = {{lexigrab::kWhiteTileIds[size_t(i)], white}, {lexigrab::kBlueTileIds[size_t(i)], lightBlue}};
        for (const auto& set : sets) {
            const QString path = out.filePath(QString::number(set.id) + QStringLiteral(".png"));
            if (!drawTile(letter, set.background, family).save(path, "PNG")) {
                std::fprintf(stderr, "lexigrab_tilegen: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    const QString iconPath = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(iconPath).absolutePath());
    if (!drawIcon(256, family).save(iconPath, "PNG")) {
        std::fprintf(stderr, "lexigrab_tilegen: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 5 && !writeIconTheme(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), family))
        return 1;
    return 0;
}
