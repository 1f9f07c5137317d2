/*
 * Draws fills, one-pixel frames and text in the system's fonts onto a Surface, taking colours,
 * face and weight from the shared pen. A caller sets ThePen() first, and the setting holds for
 * later draws until something changes it. Fills and frames go through the 16-bit pixel helpers,
 * while text goes through a QPainter on the surface's image and is held to the main thread.
 */
#include "engine/Drawing.h"

#include "engine/Colors.h"
#include "engine/Runtime.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace glimmerock::engine {

void ResetPen()
{
    ThePen() = Pen{};
}

namespace {

// The system font standing in for a typeface the game names.
QString SystemFace(const std::string& face)
{
    const std::string f = LowerAscii(face);
    if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos ||
        f.find("georgia") != std::string::npos || f.find("roman") != std::string::npos)
        return QStringLiteral("DejaVu Serif");
    if (f.find("courier") != std::string::npos || f.find("mono") != std::string::npos ||
        f.find("console") != std::string::npos)
        return QStringLiteral("DejaVu Sans Mono");
    return QStringLiteral("DejaVu Sans");
}

QColor ToQColor(uint32_t rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

void FillSurface(Surface& s)
{
    // The colour is cut to its low 16 bits with no RGB conversion, unlike in DrawFrame: 0xFF0000
    // here fills with pixel value 0.
    FillPixels(s, static_cast<uint16_t>(ThePen().CurrentColor));
}

void DrawFrame(Surface& s, int x, int y, int height, int width)
{
    if (width <= 0 || height <= 0)
        return;
    const uint32_t c = ThePen().CurrentColor;
    const uint16_t p = RGBToPixelRaw((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    // Right and bottom are exclusive: with x = 10 and width = 5 the right edge below covers column
    // 14.
    FillRectPixels(s, {x, y, x + width, y + 1}, p);
    FillRectPixels(s, {x, y + height - 1, x + width, y + height}, p);
    FillRectPixels(s, {x, y, x + 1, y + height}, p);
    FillRectPixels(s, {x + width - 1, y, x + width, y + height}, p);
}

namespace {

void DrawGdiTextIn(Surface& s, int x, int y, bool centred, const std::string& text, int height, const SurfaceRect* clip)
{
    MainThreadOnly("text in the system's fonts");
    QPainter painter(&s.Image());
    if (clip)
        painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(SystemFace(ThePen().FontFace));
    // The height is the character cell; the em size is about four fifths of it.
    font.setPixelSize(std::max(1, height * 4 / 5));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(ThePen().FontWeight, 100, 900)));
    painter.setFont(font);
    const QString str = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const QRect rect = centred ? QRect(x - 400, y, 800, 150) : QRect(x, y, 800, 150);
    const int flags = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    // Zero means no background, so a black one cannot be asked for. Otherwise the fill covers the
    // box the text takes up, not the whole 800 x 150 rectangle, and the clip set above limits it
    // too.
    if (ThePen().BackColor != 0) {
        const QRect used = painter.boundingRect(rect, flags, str);
        painter.fillRect(used, ToQColor(ThePen().BackColor));
    }
    painter.setPen(ToQColor(ThePen().CurrentColor));
    painter.drawText(rect, flags, str);
}

} // namespace

void DrawGdiText(Surface& s, int x, int y, bool centred, const std::string& text, int height)
{
    DrawGdiTextIn(s, x, y, centred, text, height, nullptr);
}

void DrawGdiTextClipped(Surface& s, int x, int y, const std::string& text, int height, SurfaceRect clip)
{
    DrawGdiTextIn(s, x, y, false, text, height, &clip);
}

} // namespace glimmerock::engine
