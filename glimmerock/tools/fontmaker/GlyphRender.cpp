/*
 * Draws single characters through Qt, without needing a window, and returns them as maps of one
 * coverage byte per pixel. StartGlyphRendering has to come first, because fonts and their metrics
 * need the application object. MakerFont then supplies a font for the measuring and rendering
 * functions. Both renderers paint white on transparency and keep only the alpha; RenderGlyph works
 * out its own advance and squeeze, while RenderGlyphAt takes origin and scale from the caller.
 */
#include "GlyphRender.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

void StartGlyphRendering(int& argc, char** argv)
{
    // The platform is read when the application is constructed, so this comes before it; a value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created once and not deleted, so later calls change nothing. Qt keeps the reference to argc,
    // so the caller's variable must outlive the application.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QFont MakerFont(const QString& family, int pixelSize, bool bold)
{
    static std::map<QString, QString> loaded;
    static const std::map<QString, QString> files = {
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVuSans")},
        {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVuSerif")},
        {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVuSansMono")},
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVuSansCondensed")},
        {QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVuSerifCondensed")},
    };
    QString useFamily = family;
    if (auto it = files.find(family); it != files.end()) {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + it->second +
                             (bold ? QStringLiteral("-Bold.ttf") : QStringLiteral(".ttf"));
        const QString key = file;
        // Each font file is registered once. A failed load stores the requested family name, so it
        // is not tried again and Qt picks a substitute, which DrawnFamily reveals.
        if (!loaded.count(key)) {
            const int id = QFontDatabase::addApplicationFont(file);
            const QStringList fams = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            loaded[key] = fams.isEmpty() ? family : fams.first();
        }
        useFamily = loaded[key];
    }
    QFont f(useFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString DrawnFamily(const QFont& font)
{
    return QFontInfo(font).family();
}

int FontLineHeight(const QFont& font)
{
    QFontMetricsF fm(font);
    // Rounded up after adding, so 11.2 + 2.9 gives 15 rows and the lowest one is not cut.
    return static_cast<int>(std::ceil(fm.ascent() + fm.descent()));
}

GlyphCoverage RenderGlyph(const QFont& font, unsigned char c, int height, int top, int maxWidth)
{
    GlyphCoverage g;
    // The byte is used directly as a Unicode code point, and 128 to 159 are control codes there,
    // with nothing to draw.
    if (c >= 128 && c < 160)
        return g;
    const QString s(QChar(static_cast<ushort>(c)));
    QFontMetricsF fm(font);
    const double adv = fm.horizontalAdvance(s);
    double scale = 1.0;
    int advance = static_cast<int>(std::lround(adv));
    if (advance > maxWidth && maxWidth > 0) {
        // An advance of 20 with maxWidth 16 gives a scale of 0.8; 16.4 rounds to 16 and stays
        // unsqueezed.
        scale = double(maxWidth) / adv;
        advance = maxWidth;
        g.squeezed = true;
    }
    g.advance = std::max(advance, 0);
    g.width = std::max(maxWidth, 1);
    g.height = height;
    QImage img(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font);
        p.setPen(Qt::white);
        // drawText places the baseline, so the ascent is added to make top the upper edge of the
        // line.
        p.translate(0, top + fm.ascent());
        p.scale(scale, 1.0);
        p.drawText(QPointF(0, 0), s);
    }
    g.coverage.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = static_cast<uint8_t>(qAlpha(line[x]));
    }
    return g;
}

GlyphCoverage RenderGlyphAt(const QFont& font, unsigned char c, int height, int top, int mapWidth, int originX,
                            double scaleX)
{
    GlyphCoverage g;
    g.width = std::max(mapWidth, 1);
    g.height = height;
    // Filled before the control-code test, so those characters still return a blank map of full
    // size.
    g.coverage.assign(size_t(g.width) * g.height, 0);
    if (c >= 128 && c < 160)
        return g;
    const QString s(QChar(static_cast<ushort>(c)));
    QFontMetricsF fm(font);
    QImage img(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font);
        p.setPen(Qt::white);
        // Translating before scaling keeps originX in map pixels, whatever scaleX is.
        p.translate(originX, top + fm.ascent());
        p.scale(scaleX, 1.0);
        p.drawText(QPointF(0, 0), s);
    }
    for (int y = 0; y < g.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = static_cast<uint8_t>(qAlpha(line[x]));
    }
    return g;
}

std::string CharacterList(const std::vector<unsigned char>& chars, size_t shown)
{
    QString text;
    for (size_t i = 0; i < chars.size() && i < shown; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += QChar(static_cast<ushort>(chars[i]));
    }
    // Five characters with shown = 3 give "a b c and 2 more".
    if (chars.size() > shown)
        text += QStringLiteral(" and %1 more").arg(chars.size() - shown);
    return text.toStdString();
}
