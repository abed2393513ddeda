// Draws a sample card of the interface text on the CPU and writes it as a PNG:
// every language, several sizes, a wrapped paragraph and shrink-to-fit labels,
// so that sharpness, baselines and fitting can be checked by eye.
//
//     text-demo [out.png] [ui-scale]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/ui/text/layout.h"

namespace {

using namespace qe;
using namespace qe::text;

const Color kCream = Color::hex(0xfff8e8);
const Color kInk = Color::hex(0x5a3e2b);
const Color kHoney = Color::hex(0xffd25e);
const Color kGreen = Color::hex(0x58b85c);
const Color kBerry = Color::hex(0xf2607a);
const Color kSand = Color::hex(0xf1e4c8);
const Color kWhite = Color::hex(0xffffff);

// Layout in this demo has y growing upward from the bottom left, so a larger y is higher on the
// card. At the default scale of 1.5 the picture is 1440 by 900 pixels.
constexpr float kCanvasW = 960, kCanvasH = 600;  // UI units
constexpr float kCorner = 14;

// An opaque RGB float picture that starts out black. Drawing takes UI units and multiplies by
// scale; blend is the one place that changes pixels, so clipping and the vertical flip live there.
struct Canvas {
    int w, h;
    float scale;
    // Sized in the constructor from w and h, so it must stay declared after them: members are
    // initialised in declaration order.
    std::vector<float> rgb;

    Canvas(float scale)
        : w(static_cast<int>(std::lround(kCanvasW * scale))),
          h(static_cast<int>(std::lround(kCanvasH * scale))),
          scale(scale),
          rgb(static_cast<size_t>(w) * h * 3) {}

    // Takes pixel coordinates with y upward and mixes the colour in by a: 0 leaves the pixel
    // alone, 1 replaces it. Points off the canvas are dropped, so callers can draw past the edges.
    void blend(int x, int y, Color c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        // Row 0 in memory is the top of the picture, the order the PNG writer expects. With h =
        // 900, y = 0 lands in row 899.
        float* p = &rgb[(static_cast<size_t>(h - 1 - y) * w + x) * 3];  // rows from the bottom up
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }

    // A filled rounded rectangle in UI units, edges smoothed over one pixel.
    void roundRect(Rect r, float radius, Color c) {
        float x0 = r.x * scale, y0 = r.y * scale, x1 = (r.x + r.w) * scale, y1 = (r.y + r.h) * scale;
        // A radius over half the shorter side would make the straight part negative, so it is
        // capped there.
        float rad = std::min(radius * scale, std::min(x1 - x0, y1 - y0) * 0.5f);
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        // The upper bound is inclusive to catch a partly covered last pixel. When the edge falls
        // on a whole pixel, as at x1 = 30, pixel 30 has its centre 0.5 outside and gets no cover.
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
                // Signed distance to the rounded box, negative inside.
                float qx = std::fabs(x + 0.5f - cx) - (hw - rad), qy = std::fabs(y + 0.5f - cy) - (hh - rad);
                // Only past a corner are both terms positive, which gives the round distance;
                // beside a straight edge one is zero and the other is the plain distance.
                float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                float d = outside + std::min(std::max(qx, qy), 0.0f) - rad;
                // A pixel centre right on the edge gets half cover; half a pixel inside gives 1,
                // half a pixel outside gives 0.
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                blend(x, y, c, cover * c.a);
            }
    }

    // A one-pixel outline, to show the box a text was given.
    void outline(Rect r, Color c) {
        int x0 = static_cast<int>(std::lround(r.x * scale)), y0 = static_cast<int>(std::lround(r.y * scale));
        // The last pixel belongs to the box, hence the minus one: a box from 10 to 15 covers
        // pixels 10 to 14.
        int x1 = static_cast<int>(std::lround((r.x + r.w) * scale)) - 1;
        int y1 = static_cast<int>(std::lround((r.y + r.h) * scale)) - 1;
        for (int x = x0; x <= x1; ++x) blend(x, y0, c, c.a), blend(x, y1, c, c.a);
        for (int y = y0; y <= y1; ++y) blend(x0, y, c, c.a), blend(x1, y, c, c.a);
    }

    bool write(const char* path) const {
        if (w <= 0 || h <= 0) return false;  // no picture to write
        std::vector<uint8_t> bytes(rgb.size());
        for (size_t i = 0; i < rgb.size(); ++i)
            bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
        // Rows are packed without padding, so the stride is w * 3 bytes. The library returns 0 on
        // failure, which becomes false here.
        return stbi_write_png(path, w, h, 3, bytes.data(), w * 3) != 0;
    }
};

// Borrows the fonts, atlas and canvas, which must outlive it, and counts the texts that did not
// fit so that main can report them in its exit code.
struct Demo {
    FontSystem& fonts;
    GlyphAtlas& atlas;
    Canvas& canvas;
    int overflowing = 0;

    // Lays the text out in a box placed on whole pixels, as the renderer does, and blends it in.
    TextLayout text(std::string_view s, TextStyle style, Rect box, bool showBox = false) {
        float sc = canvas.scale;
        int ox = static_cast<int>(std::lround(box.x * sc)), oy = static_cast<int>(std::lround(box.y * sc));
        // Layout sees only the size of the box, so its quads are relative to the box corner; ox
        // and oy move them into place.
        TextLayout l = layoutText(fonts, atlas, s, style, {box.w, box.h}, sc);
        if (showBox) canvas.outline(box, Color::hex(0xe0c9a0));
        for (const GlyphQuad& q : l.quads) {
            const AtlasPage& page = atlas.page(q.page);
            int px = ox + static_cast<int>(std::lround(q.rect.x * sc));
            int py = oy + static_cast<int>(std::lround(q.rect.y * sc));
            // The pixel size comes from the atlas area rather than from q.rect, so each texel
            // lands on exactly one pixel and no resampling blurs the glyph.
            int tw = static_cast<int>(std::lround((q.uv.u1 - q.uv.u0) * page.width));
            int th = static_cast<int>(std::lround((q.uv.v1 - q.uv.v0) * page.height));
            int tx = static_cast<int>(std::lround(q.uv.u0 * page.width));
            int ty = static_cast<int>(std::lround(q.uv.v0 * page.height));
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    const uint8_t* t = &page.rgba[(static_cast<size_t>(ty + y) * page.width + tx + x) * 4];
                    float a = t[3] / 255.0f * q.tint.a;
                    // Colour glyphs bring their own RGB, others use the tint with the texel's
                    // alpha as coverage. The tint's alpha fades both kinds.
                    Color c = q.colour ? Color{t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f} : q.tint;
                    canvas.blend(px + x, py + th - 1 - y, c, a);  // texel rows run top down
                }
        }
        if (l.overflows) {
            ++overflowing;
            std::fprintf(stderr, "overflows: %.*s\n", static_cast<int>(s.size()), s.data());
        }
        return l;
    }
};

TextStyle style(float size, Weight w = Weight::Regular, Color c = kInk) {
    TextStyle s;
    s.size = size;
    s.weight = w;
    s.color = c;
    return s;
}

TextStyle centred(TextStyle s) {
    s.align = HAlign::Center;
    s.valign = VAlign::Middle;
    return s;
}

// Works on a copy, like centred, so the calls can be nested and the caller's style stays as it
// was.
TextStyle shrink(TextStyle s, float lo, float hi) {
    s.bestFit = true;
    s.minSize = lo;
    s.maxSize = hi;
    return s;
}

// Paints back to front: each shape covers what was drawn before it, so shadows come before their
// panels and text comes last.
void drawCard(Demo& d) {
    Canvas& c = d.canvas;
    c.roundRect({0, 0, kCanvasW, kCanvasH}, 0, Color::hex(0xbfe3f5));
    Rect card{20, 20, kCanvasW - 40, kCanvasH - 40};
    c.roundRect({card.x, card.y - 4, card.w, card.h}, kCorner + 4, Color::hex(0xe6d6b4));
    c.roundRect(card, kCorner + 4, kCream);
    Rect header{card.x, card.y + card.h - 56, card.w, 56};
    c.roundRect(header, kCorner + 4, kHoney);
    // Squares off the header's lower corners: their radius is 18, so a strip 20 high covers them,
    // while the upper corners stay round.
    c.roundRect({header.x, header.y, header.w, 20}, 0, kHoney);
    TextStyle title = style(28, Weight::Bold);
    title.valign = VAlign::Middle;
    d.text("Buildings · 건물 · 建物 🏠", title, {header.x + 24, header.y, 500, 56});

    // Left column: each language at the sizes the screens use.
    float x = 44, y = header.y - 16;
    struct Row {
        const char* text;
        float size;
        Weight weight;
    };
    const Row rows[] = {
        {"Home Lv.12 · Carrot Farm", 24, Weight::Bold},
        {"740/1,200 · Wood.33/sec", 18, Weight::Regular},
        {"버섯 농장 레벨 업", 24, Weight::Bold},
        {"버섯 농장 레벨 업", 16, Weight::Regular},
        {"きのこ農場をレベルアップ", 24, Weight::Bold},
        {"きのこ農場をレベルアップ", 16, Weight::Regular},
        {"🥕🍄💎🐔 2.610A 840", 20, Weight::Regular},
        {"Small print at 14: 12.480B +84.000A/s", 14, Weight::Regular},
    };
    for (const Row& r : rows) {
        float h = r.size * 1.6f;
        // y holds the bottom of the last box and is lowered before drawing, because a Rect starts
        // at its lower edge. The first row, 24 * 1.6 = 38.4 high, goes from 508 down to 469.6.
        y -= h;
        d.text(r.text, style(r.size, r.weight), {x, y, 420, h}, true);
        y -= 6;
    }
    // Emoji at growing sizes on one baseline.
    y -= 58;
    float ex = x;
    for (float size : {14.0f, 20.0f, 28.0f, 40.0f}) {
        TextStyle s = style(size);
        s.valign = VAlign::Bottom;
        TextLayout l = d.text("🥕🍄", s, {ex, y, 200, 56});
        // Advances by the measured width, so the gap stays 12 units whatever the emoji size.
        ex += l.extent.x + 12;
    }

    // Right column: wrapped paragraphs in each language, then buttons.
    float rx = 500, rw = 396, ry = header.y - 16;
    TextStyle para = style(16);
    para.lineSpacing = 1.1f;
    const char* paragraphs[] = {
        "Feed your animals until visitors become friends and then family. Tap a bubble to serve what it "
        "asks.",
        "동물에게 먹이를 주면 방문객이 친구가 되고 가족이 됩니다. 말풍선을 눌러 원하는 것을 주세요.",
        "動物にごはんをあげると、お客さんが友だちになり、やがて家族になります。吹き出しをタップしよう。",
    };
    for (const char* p : paragraphs) {
        float h = 84;
        ry -= h;
        d.text(p, para, {rx, ry, rw, h}, true);
        ry -= 10;
    }

    // Buttons: fixed labels, then shrink-to-fit ones whose text is longer than the button.
    ry -= 56;
    struct Button {
        const char* label;
        Color fill;
        bool fit;
    };
    const Button buttons[] = {
        {"Level up", kGreen, false},        {"레벨 업", kGreen, false},
        {"レベルアップ", kBerry, true},     {"Collect every reward", kBerry, true},
        {"보상을 모두 받기", kHoney, true}, {"🔒 Open", kSand, false},
    };
    float bx = rx, bw = 124, bh = 48;
    int col = 0;
    for (const Button& b : buttons) {
        // Three buttons of 124 and two gaps of 12 fill the column width of 396 exactly.
        Rect r{bx + col * (bw + 12), ry, bw, bh};
        c.roundRect({r.x, r.y - 3, r.w, r.h}, 12, Color::hex(0xcfbfa0));
        c.roundRect(r, 12, b.fill);
        // Light fills get dark ink, the others white.
        Color ink = b.fill == kHoney || b.fill == kSand ? kInk : kWhite;
        TextStyle s = centred(style(22, Weight::Bold, ink));
        if (b.fit) s = shrink(s, 14, 22);
        d.text(b.label, s, {r.x + 8, r.y, r.w - 16, r.h});
        // After the third button the next row starts 64 units lower, from 170 to 106.
        if (++col == 3) col = 0, ry -= bh + 16;
    }
    // A label that cannot fit even at its smallest size, wrapped into two lines instead.
    TextStyle two = centred(style(18, Weight::Bold, kInk));
    two.bestFit = true;
    two.minSize = 14;
    two.maxSize = 18;
    // The box tops out at 96, just clear of the second button row at 106.
    d.text("Unlock the village to meet new friends", two, {rx, 44, rw * 0.55f, 52}, true);
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "text-demo.png";
    // An argument that is not a number parses as 0, which leaves a canvas without pixels that
    // write refuses.
    float scale = argc > 2 ? std::strtof(argv[2], nullptr) : 1.5f;
    try {
        FontSystem fonts;
        GlyphAtlas atlas;
        Canvas canvas(scale);
        // Demo keeps references, so the three objects above must be declared first.
        Demo demo{fonts, atlas, canvas};
        drawCard(demo);
        if (!canvas.write(out)) {
            std::fprintf(stderr, "could not write %s\n", out);
            return 1;
        }
        std::printf("wrote %s (%dx%d, %zu glyphs on %d atlas page(s))\n", out, canvas.w, canvas.h,
                    atlas.cachedGlyphs(), atlas.pageCount());
        // The picture is written even when a text overflows; code 2 tells that apart from code 1,
        // where it failed.
        return demo.overflowing ? 2 : 0;
    } catch (const FontError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
