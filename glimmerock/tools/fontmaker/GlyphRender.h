// Renders glyphs of the system's TrueType fonts into coverage maps for the
// two font makers. Needs a QGuiApplication (the makers run it offscreen).
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct GlyphCoverage {
    int advance = 0;               // pixels to the next character
    bool squeezed = false;         // drawn narrower than the face draws it, to fit
    int width = 0, height = 0;     // size of the map
    std::vector<uint8_t> coverage; // width * height, 0..255, row by row
    uint8_t At(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : coverage[size_t(y) * width + x];
    }
};

// Starts Qt for the makers (offscreen unless a platform is chosen).
void StartGlyphRendering(int& argc, char** argv);

// The font for a family name: a face installed on the system (DejaVu files
// are loaded directly so the result does not depend on the font configuration).
QFont MakerFont(const QString& family, int pixelSize, bool bold);

// The family the system actually draws `font` with: another one when the
// family asked for is not installed.
QString DrawnFamily(const QFont& font);

// Line height (ascent + descent) of the font in pixels.
int FontLineHeight(const QFont& font);

// Renders one 8-bit character (Latin-1; 128..159 render nothing) into a map
// of `height` rows with the top of the line at row `top`, squeezed
// horizontally when it is wider than maxWidth.
GlyphCoverage RenderGlyph(const QFont& font, unsigned char c, int height, int top, int maxWidth);

// Renders one character into a map `mapWidth` wide with its origin at
// column originX, scaled horizontally by scaleX; advance is left unset.
GlyphCoverage RenderGlyphAt(const QFont& font, unsigned char c, int height, int top, int mapWidth, int originX,
                            double scaleX);

// Characters (8-bit, Latin-1) as UTF-8 text for a message, separated by
// spaces: at most `shown` of them, then how many more there are.
std::string CharacterList(const std::vector<unsigned char>& chars, size_t shown = 24);
