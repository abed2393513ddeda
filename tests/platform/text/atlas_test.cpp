/*
 * Checks the glyph atlas behind text layout: what is drawn into its pages, when glyphs are drawn
 * again, and which part of a page needs uploading. Each test lays out text, which fills the atlas
 * as a side effect, then follows the resulting quads back to their texels. The fixture's atlas
 * serves most tests; the one about full pages makes a small atlas of its own.
 */
#include "platform/text/text_fixture.h"

#include <cmath>

using namespace qe::text;

using Atlas = TextTest;

namespace {

// Latin, Hangul, kana and kanji, then four emoji. The colour test counts those four, so a change
// here must be matched there.
const char* const kMixed = "Level up 버섯 농장 きのこ農場 🥕🍄💎🐔";

// Pages are rows of 4-byte RGBA texels: on a page 128 wide, texel (3, 2) starts at byte (2 * 128 +
// 3) * 4 = 1036.
const uint8_t* texel(const AtlasPage& page, int x, int y) {
    return &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4];
}

// Turns a quad's 0 to 1 texture coordinates back into whole texels. Rounding matters, since a
// float product such as 12.9999 would otherwise be cut to 12.
AtlasRect texels(const GlyphQuad& q, const AtlasPage& page) {
    return {static_cast<int>(std::lround(q.uv.u0 * page.width)),
            static_cast<int>(std::lround(q.uv.v0 * page.height)),
            static_cast<int>(std::lround((q.uv.u1 - q.uv.u0) * page.width)),
            static_cast<int>(std::lround((q.uv.v1 - q.uv.v0) * page.height))};
}

bool inside(const AtlasRect& inner, const AtlasRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

TEST_F(Atlas, ReusesCachedGlyphsAndRendersAgainOnlyForANewPixelSize) {
    TextStyle style = plain(18);
    TextLayout first = layout(kMixed, style, {1000, 100}, 1.0f);
    // Taken after the first layout, so any growth of the counter below comes from a repeated one.
    int rendered = atlas.rasterized();
    size_t cached = atlas.cachedGlyphs();
    EXPECT_GT(rendered, 0);

    TextLayout again = layout(kMixed, style, {1000, 100}, 1.0f);
    EXPECT_EQ(atlas.rasterized(), rendered);
    EXPECT_EQ(atlas.cachedGlyphs(), cached);
    // The loop indexes both lists, so unequal sizes have to end the test here.
    ASSERT_EQ(again.quads.size(), first.quads.size());
    for (size_t i = 0; i < first.quads.size(); ++i) {
        EXPECT_EQ(again.quads[i].rect, first.quads[i].rect);
        EXPECT_EQ(again.quads[i].uv.u0, first.quads[i].uv.u0);
        EXPECT_EQ(again.quads[i].uv.v0, first.quads[i].uv.v0);
    }
    // Twice the UI scale draws twice the pixels, so the glyphs are made anew.
    layout(kMixed, style, {1000, 100}, 2.0f);
    EXPECT_GT(atlas.rasterized(), rendered);
}

TEST_F(Atlas, GlyphsAreDrawnTexelForPixelAtTheirRealSize) {
    // Fractional scales show rounding errors that 1.0 would hide. At 1.5, a quad 10 units wide
    // must cover 15 texels.
    for (float scale : {1.0f, 1.5f, 2.25f}) {
        TextLayout l = layout(kMixed, plain(18), {1000, 100}, scale);
        ASSERT_FALSE(l.quads.empty());
        for (const GlyphQuad& q : l.quads) {
            AtlasRect t = texels(q, atlas.page(q.page));
            EXPECT_NEAR(q.rect.w * scale, t.w, 1e-3f);
            EXPECT_NEAR(q.rect.h * scale, t.h, 1e-3f);
            // Placed on whole pixels of the box, so no texel falls between two.
            EXPECT_NEAR(q.rect.x * scale, std::round(q.rect.x * scale), 1e-3f);
            EXPECT_NEAR(q.rect.y * scale, std::round(q.rect.y * scale), 1e-3f);
        }
    }
}

TEST_F(Atlas, TextIsWhiteCoverageAndEmojiKeepTheirColour) {
    TextStyle style = plain(24);
    // Any colour but white will do: it has to turn up in the quad's tint and never in the texels.
    style.color = qe::Color::hex(0x5a3e2b);
    TextLayout l = layout(kMixed, style, {1000, 100}, 1.0f);
    int colourGlyphs = 0;
    for (const GlyphQuad& q : l.quads) {
        const AtlasPage& page = atlas.page(q.page);
        AtlasRect t = texels(q, page);
        bool anyCover = false, anyHue = false;
        for (int y = t.y; y < t.y + t.h; ++y)
            for (int x = t.x; x < t.x + t.w; ++x) {
                const uint8_t* p = texel(page, x, y);
                anyCover = anyCover || p[3] > 0;
                if (!q.colour) {
                    // Holds for fully transparent texels too, so that blending between neighbours
                    // cannot bring in a dark edge.
                    EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "text texel not white";
                }
                // Only texels more than half opaque count, and hue means that the three channels
                // differ; grey or white is no proof of colour.
                anyHue = anyHue || (p[3] > 128 && (p[0] != p[1] || p[1] != p[2]));
            }
        EXPECT_TRUE(anyCover);
        if (q.colour) {
            ++colourGlyphs;
            EXPECT_TRUE(anyHue) << "emoji lost its colour";
            // A white tint leaves the emoji's own colours as they are when multiplied in.
            EXPECT_EQ(q.tint, (qe::Color{1, 1, 1, 1}));
        } else {
            EXPECT_EQ(q.tint, style.color);
        }
    }
    EXPECT_EQ(colourGlyphs, 4);
}

TEST_F(Atlas, DirtyRectangleCoversNewGlyphsAndClearsWhenTaken) {
    TextLayout l = layout("Level up 🥕", plain(20), {1000, 100});
    // Only page 0 is examined below, so every glyph has to be on it.
    ASSERT_EQ(atlas.pageCount(), 1);
    AtlasRect dirty = atlas.takeDirty(0);
    ASSERT_FALSE(dirty.empty());
    for (const GlyphQuad& q : l.quads) EXPECT_TRUE(inside(texels(q, atlas.page(0)), dirty));
    // Taking the rectangle also resets it, so a second call with no layout between finds nothing.
    EXPECT_TRUE(atlas.takeDirty(0).empty());
    layout("Level up 🥕", plain(20), {1000, 100});
    EXPECT_TRUE(atlas.takeDirty(0).empty()) << "cached glyphs need no upload";
    // Z does not occur in the earlier text, so it must be drawn and marks the page again.
    layout("Z", plain(20), {1000, 100});
    EXPECT_FALSE(atlas.takeDirty(0).empty());
}

TEST_F(Atlas, FullPageOpensAnotherWithoutOverlaps) {
    constexpr int kSmallPage = 128;
    GlyphAtlas small(kSmallPage);
    TextStyle style = plain(28);
    std::vector<GlyphQuad> quads;
    // No character occurs twice in these texts. A repeated one would reuse its cached texels and
    // look like an overlap below.
    for (const char* text :
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "버섯농장레벨업きのこ農場"}) {
        TextLayout l = layoutText(*fonts, small, text, style, {2000, 100}, 1.0f);
        quads.insert(quads.end(), l.quads.begin(), l.quads.end());
    }
    EXPECT_GT(small.pageCount(), 1);
    for (size_t i = 0; i < quads.size(); ++i) {
        // The quads were collected while pages were still being added, so this also requires that
        // earlier glyphs stay where they were put.
        AtlasRect a = texels(quads[i], small.page(quads[i].page));
        EXPECT_TRUE(inside(a, {0, 0, kSmallPage, kSmallPage}));
        for (size_t j = i + 1; j < quads.size(); ++j) {
            if (quads[j].page != quads[i].page) continue;
            AtlasRect b = texels(quads[j], small.page(quads[j].page));
            // Rectangles that only touch are apart: one at x 0 with width 10 ends where one at x
            // 10 begins.
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " share texels";
        }
    }
}
