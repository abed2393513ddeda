// Lays text out in a box: shaping, line breaking for Latin, Hangul and
// Japanese, alignment and shrink-to-fit. Boxes and quads are in UI units with
// the origin at the box's bottom left and y up; glyphs are rasterised at
// size * uiScale pixels and placed on whole pixels, so a box drawn on whole
// pixels shows them sharp.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/text/glyph_atlas.h"

namespace qe::text {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 18;  // em size in UI units
    Weight weight = Weight::Regular;
    Color color = Color::hex(0x5a3e2b);
    float lineSpacing = 1.0f;  // times the line box height, baseline to baseline
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    // Shrink-to-fit: the largest size from maxSize down to minSize that fits;
    // size is then ignored.
    bool bestFit = false;
    float minSize = 14, maxSize = 18;
};

// Texture corners: (u0, v0) is the texel at the glyph's top left.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct GlyphQuad {
    Rect rect;  // UI units, in the box
    UvRect uv;
    int page = 0;
    bool colour = false;  // drawn as is, not tinted
    Color tint;           // the style's colour, or white for colour glyphs
};

struct TextLine {
    uint32_t begin = 0, end = 0;  // bytes of the text, without the break's spaces or "\n"
    float x = 0;                  // units from the box's left edge to the pen at its start
    float baseline = 0;           // units above the box bottom
    float width = 0;              // units, trailing spaces left out
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float usedSize = 0;  // the size drawn, in UI units
    int lineCount = 0;
    float ascent = 0, descent = 0;  // of the line box from the baseline, units
    Vec2 extent{0, 0};              // width of the widest line and height of the lines, units
    bool overflows = false;         // does not fit the box even at the smallest size allowed
    bool brokeInWord = false;       // a word alone was wider than the box and was split
    int missingGlyphs = 0;          // clusters no face could draw
};

TextLayout layoutText(const FontSystem& fonts, GlyphAtlas& atlas, std::string_view utf8,
                      const TextStyle& style, Vec2 box, float uiScale);

// Width in units of the text on one line (the widest line where it holds "\n").
float measure(const FontSystem& fonts, std::string_view utf8, const TextStyle& style, float uiScale);

}  // namespace qe::text
