#pragma once
// Shared helpers of the picture generator: the palette, a deterministic
// random source and small painting utilities. Everything is drawn with
// QPainter; the same build always writes the same bytes.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdint>

namespace art {

// The palette every screen shares: deep cave violets, gold accents, cool
// crystal highlights.
namespace pal {
inline const QColor kNight{14, 10, 30};
inline const QColor kDusk{38, 26, 72};
inline const QColor kViolet{72, 48, 128};
inline const QColor kRock{86, 74, 110};
inline const QColor kRockLight{150, 136, 178};
inline const QColor kRockDark{40, 32, 58};
inline const QColor kGold{240, 200, 96};
inline const QColor kGoldLight{255, 236, 168};
inline const QColor kGoldDark{140, 100, 30};
inline const QColor kSlot{22, 16, 44}; // the empty cells of the well; stone tiles share it
inline const QColor kInk{26, 16, 40};  // dark outline that is never pure black
inline const QColor kIce{170, 220, 255};
} // namespace pal

// A small deterministic generator (xorshift) so pictures do not depend on the
// standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
    int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }

private:
    std::uint32_t s_;
};

// Saving. Pictures copied with black transparent must not hold black where
// they are meant to be opaque: liftBlack makes every black pixel (1, 1, 1).
void saveJpeg(const QImage& img, const QString& path, int quality = 92);
void saveBmp(const QImage& img, const QString& path);
QImage liftBlack(QImage img);

// Painting helpers.
QImage newImage(int w, int h, const QColor& fill = Qt::black);
void cave(QImage& img, std::uint32_t seed); // textured night-cave backdrop
void sparkles(QImage& img, std::uint32_t seed, int count, const QRect& area);
void rockFrame(QImage& img, const QPainterPath& outer, const QPainterPath& inner);
void panel(QImage& img, const QRect& r, int radius, bool raised = true);
void glowText(QImage& img, const QString& text, const QFont& font, const QPointF& baselineCentre, const QColor& top,
              const QColor& bottom, const QColor& glow, int glowRadius);
QImage shrink(const QImage& big, int w, int h);

// Families used for the lettering baked into pictures.
QFont titleFont(int pixelSize);
QFont labelFont(int pixelSize, bool bold = true);

// Generators, one per area of the game. Each writes under outDir.
void makeStones(const QString& outDir);
QImage bigGem(int colour, int size); // a gem on transparency
// Gem colour (1 to 6) drawn from vectors in the s x s square at the painter's origin.
void paintGem(QPainter& p, int colour, double s, double lineScale);
void makeCursors(const QString& outDir);
void makeMainScreen(const QString& outDir);
void makeStartAndClosing(const QString& outDir);
void makeWindows(const QString& outDir);
void makeIcon(const QString& outDir);
// The desktop icons in the hicolor theme's layout: <n>x<n>/apps/glimmerock.png
// for each of the comma-separated sizes, and scalable/apps/glimmerock.svg.
void makeIconTheme(const QString& themeDir, const QString& sizes);

} // namespace art
