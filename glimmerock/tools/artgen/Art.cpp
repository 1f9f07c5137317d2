/*
 * Paints the backdrops, frames, panels and lettering that the screen generators combine, and
 * writes finished pictures to disk. The painting functions draw over whatever the image already
 * holds, so a caller works from back to front, with cave first because it covers everything.
 * Random detail comes from an Rng seeded inside each call, so equal arguments repeat the same
 * picture. Both save functions create the target directory first and end the process if the write
 * fails, so callers get no error to check.
 */
#include "Art.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art {

namespace {
// The result of mkpath is not looked at; a directory that could not be made shows up as a failed
// write in the caller.
void ensureDir(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// Does not return: exit status 1 lets a calling build step notice the failure.
void fail(const QString& path)
{
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
    std::exit(1);
}
} // namespace

void saveJpeg(const QImage& img, const QString& path, int quality)
{
    ensureDir(path);
    QImageWriter w(path, "jpeg");
    w.setQuality(quality);
    // Together with the next line this gives a plain sequential JPEG, which decoders without
    // progressive support can read.
    w.setOptimizedWrite(false);
    w.setProgressiveScanWrite(false);
    if (!w.write(img.convertToFormat(QImage::Format_RGB888)))
        fail(path);
}

// BMP is lossless, so a pixel that is exactly black here is still exactly black when the picture
// is colour-keyed.
void saveBmp(const QImage& img, const QString& path)
{
    ensureDir(path);
    if (!img.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        fail(path);
}

QImage liftBlack(QImage img)
{
    // RGB32 stores one QRgb per pixel, which the cast of scanLine below relies on. The argument is
    // a copy, so the caller's image keeps its black.
    img = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                line[x] = qRgb(1, 1, 1);
    }
    return img;
}

QImage newImage(int w, int h, const QColor& fill)
{
    // A new QImage holds undefined pixels until it is filled.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage shrink(const QImage& big, int w, int h)
{
    // The aspect ratio is ignored so the result is exactly w by h. Smooth scaling averages
    // neighbouring pixels, which is what turns an oversized drawing into clean edges.
    return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QFont titleFont(int pixelSize)
{
    QFont f(QStringLiteral("URW Bookman"));
    // Sizes are in pixels, not points, so the lettering does not change with the screen's
    // resolution setting.
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::DemiBold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont labelFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void cave(QImage& img, std::uint32_t seed)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = img.width(), h = img.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(34, 22, 66));
    sky.setColorAt(0.55, QColor(20, 14, 42));
    sky.setColorAt(1.0, QColor(10, 8, 22));
    p.fillRect(img.rect(), sky);

    // Soft coloured glows, as of crystals deep in the rock.
    Rng rng(seed);
    const QColor glows[] = {QColor(120, 60, 200), QColor(40, 120, 200), QColor(200, 80, 140), QColor(60, 170, 160)};
    // All draws come from one generator in sequence; adding or removing one changes every later
    // glow, band and grain value.
    for (int i = 0; i < 7; ++i) {
        const QPointF c(rng.range(0, w), rng.range(0, h));
        const double r = rng.range(120, 300);
        QColor g = glows[i % 4];
        g.setAlpha(rng.range(26, 46));
        QRadialGradient rg(c, r);
        rg.setColorAt(0, g);
        // The outer stop keeps the hue at alpha 0. Past the radius the gradient repeats that stop,
        // so filling the whole image tints just the disc.
        g.setAlpha(0);
        rg.setColorAt(1, g);
        p.fillRect(img.rect(), rg);
    }

    // Strata: faint diagonal bands of rock.
    for (int i = 0; i < 26; ++i) {
        QPainterPath band;
        const double y0 = rng.range(-100, h + 100);
        const double tilt = rng.range(-80, 80);
        // The band starts and ends 20 pixels outside the picture, which hides the round caps of
        // even the widest pen (40, so a radius of 20).
        band.moveTo(-20, y0);
        band.cubicTo(w * 0.3, y0 + tilt, w * 0.7, y0 - tilt, w + 20, y0 + tilt * 0.5);
        QColor c = (i % 2) ? QColor(70, 50, 110, 14) : QColor(5, 3, 12, 22);
        p.setPen(QPen(c, rng.range(8, 40), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(band);
    }
    p.end();

    // Grain, so large areas do not band after the 16-bit conversion.
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Gives -4 to 4, added alike to red, green and blue so the grain changes brightness
            // rather than hue.
            const int n = int(rng.next() % 9) - 4;
            const QRgb v = line[x];
            // The lower bound of 1 keeps the backdrop free of pure black: a channel of 3 with n =
            // -4 becomes 1, not 0.
            line[x] = qRgb(std::clamp(qRed(v) + n, 1, 255), std::clamp(qGreen(v) + n, 1, 255),
                           std::clamp(qBlue(v) + n, 1, 255));
        }
    }
}

void sparkles(QImage& img, std::uint32_t seed, int count, const QRect& area)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Area bounds the centres, not the paint: a halo reaches up to about 14.7 pixels (4.2 *
        // 3.5) further out.
        const QPointF c(area.left() + rng.range(0, area.width()), area.top() + rng.range(0, area.height()));
        const double s = 1.0 + rng.unit() * 3.2;
        QColor core = rng.unit() < 0.5 ? pal::kIce : pal::kGoldLight;
        core.setAlpha(int(90 + rng.unit() * 150));
        QRadialGradient halo(c, s * 3.5);
        QColor h = core;
        h.setAlpha(core.alpha() / 3);
        halo.setColorAt(0, h);
        h.setAlpha(0);
        halo.setColorAt(1, h);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, s * 3.5, s * 3.5);
        p.setPen(QPen(core, 0.8));
        p.drawLine(QPointF(c.x() - s * 2, c.y()), QPointF(c.x() + s * 2, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - s * 2), QPointF(c.x(), c.y() + s * 2));
        p.setBrush(core);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, s * 0.6, s * 0.6);
    }
}

void rockFrame(QImage& img, const QPainterPath& outer, const QPainterPath& inner)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = outer.boundingRect();
    // Drop shadow.
    p.setPen(Qt::NoPen);
    // Six faint layers, offset from (4.8, 7.2) down to (0.8, 1.2), pile up near the shape and thin
    // out away from it. They also darken the inside of the frame, which the caller may paint
    // afterwards.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawPath(outer.translated(i * 0.8, i * 1.2));
    }
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, pal::kRockLight);
    g.setColorAt(0.45, pal::kRock);
    g.setColorAt(1, pal::kRockDark);
    p.setBrush(g);
    p.setPen(QPen(pal::kInk, 2));
    p.drawPath(outer.subtracted(inner));
    // Chiselled texture: short light and dark strokes clipped to the frame.
    p.setClipPath(outer.subtracted(inner));
    Rng rng(0x51A7E);
    for (int i = 0; i < 500; ++i) {
        const QPointF a(b.left() + rng.unit() * b.width(), b.top() + rng.unit() * b.height());
        const QPointF d(rng.unit() * 14 - 7, rng.unit() * 14 - 7);
        p.setPen(QPen(i % 2 ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 40), 1.2));
        p.drawLine(a, a + d);
    }
    // The rim is centred on the inner edge, so the clip would cut half of it away.
    p.setClipping(false);
    // Gold rim on the inner edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(pal::kGoldDark), 3));
    p.drawPath(inner);
    p.setPen(QPen(QColor(pal::kGold.red(), pal::kGold.green(), pal::kGold.blue(), 160), 1));
    p.drawPath(inner);
}

void panel(QImage& img, const QRect& r, int radius, bool raised)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the outline on pixel centres: x = 341 with width 118 runs from
    // 341.5 to 458.5. The shadow below falls up to 5 pixels lower.
    const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(rf.translated(i * 0.7, i), radius, radius);
    }
    QLinearGradient g(rf.topLeft(), rf.bottomLeft());
    g.setColorAt(0, raised ? QColor(58, 42, 100) : QColor(18, 12, 36));
    g.setColorAt(1, raised ? QColor(26, 18, 52) : QColor(30, 22, 58));
    p.setBrush(g);
    p.setPen(QPen(pal::kGoldDark, 2));
    p.drawRoundedRect(rf, radius, radius);
    p.setPen(QPen(QColor(255, 230, 160, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rf.adjusted(3, 3, -3, -3), radius - 2, radius - 2);
}

void glowText(QImage& img, const QString& text, const QFont& font, const QPointF& baselineCentre, const QColor& top,
              const QColor& bottom, const QColor& glow, int glowRadius)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF br = path.boundingRect();
    // Centres the visible outline horizontally but leaves y as the baseline, so descenders hang
    // below the given point.
    path.translate(baselineCentre.x() - br.center().x(), baselineCentre.y());
    const QRectF b = path.boundingRect();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = glowRadius; i >= 1; --i) {
        QColor c = glow;
        // The widest stroke is the faintest: alpha 200 with radius 6 gives 11 at i = 6 and 66 at i
        // = 1. Because of the minimum of 4, a transparent glow colour still leaves a trace; radius
        // 0 skips the loop.
        c.setAlpha(std::max(4, glow.alpha() * (glowRadius - i + 1) / (glowRadius * 3)));
        p.setPen(QPen(c, i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(QPen(pal::kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(0.5, top.lighter(105));
    g.setColorAt(0.52, bottom.lighter(115));
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(255, 250, 220, 120), 0.8));
    p.setBrush(g);
    p.drawPath(path);
}

} // namespace art
