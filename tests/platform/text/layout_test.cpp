#include "platform/text/text_fixture.h"

#include <cmath>

using namespace qe::text;

using Layout = TextTest;

namespace {

constexpr float kRoomy = 1000;  // a box dimension that never limits
constexpr float kPixel = 1.0f;

// Every glyph lies inside the box: nothing would be cut by clipping to it.
void expectInside(const TextLayout& l, qe::Vec2 box, const std::string& what) {
    for (const GlyphQuad& q : l.quads) {
        EXPECT_GE(q.rect.x, -1e-3f) << what;
        EXPECT_GE(q.rect.y, -1e-3f) << what;
        EXPECT_LE(q.rect.x + q.rect.w, box.x + 1e-3f) << what;
        EXPECT_LE(q.rect.y + q.rect.h, box.y + 1e-3f) << what;
    }
}

}  // namespace

TEST_F(Layout, WrapsWhereEachLanguageAllowsAndCutsNothing) {
    struct Case {
        const char* text;
        const char* fitsOnFirstLine;  // the box is this wide, plus a pixel
        std::vector<std::string> lines;
        bool brokeInWord = false;
    };
    const Case cases[] = {
        // Latin breaks at spaces, even when part of the next word would fit.
        {"Feed your animals until visitors",
         "Feed your animals unt",
         {"Feed your animals", "until visitors"}},
        // Korean too: never between the syllables of a word.
        {"버섯 농장 레벨 업", "버섯 농장 레", {"버섯 농장", "레벨 업"}},
        // Japanese may break between any two kana or ideographs...
        {"きのこ農場をレベルアップ", "きのこ農場を", {"きのこ農場を", "レベルアップ"}},
        // ...but a comma or closing bracket never starts a line,
        {"友だちになり、家族", "友だちになり", {"友だちにな", "り、家族"}},
        {"「きのこ」です", "「きのこ", {"「きの", "こ」です"}},
        // and an opening bracket never ends one.
        {"農場「き」", "農場「", {"農場", "「き」"}},
        // A word alone wider than the box is split where it must be.
        {"Supercalifragilistic", "Supercali", {"Supercali", "fragilistic"}, true},
        // Emoji break like ideographs.
        {"🥕🍄💎🐔", "🥕🍄", {"🥕🍄", "💎🐔"}},
        // "\n" always breaks, and an empty line keeps its place.
        {"Level\n\nup", "Level up", {"Level", "", "up"}},
    };
    for (const Case& c : cases) {
        TextStyle style = plain(18);
        qe::Vec2 box{width(c.fitsOnFirstLine, style) + kPixel, kRoomy};
        TextLayout l = layout(c.text, style, box);
        EXPECT_EQ(lineTexts(l, c.text), c.lines) << c.text;
        EXPECT_EQ(l.lineCount, static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(l.brokeInWord, c.brokeInWord) << c.text;
        EXPECT_FALSE(l.overflows) << c.text;
        EXPECT_EQ(l.missingGlyphs, 0) << c.text;
        expectInside(l, box, c.text);
    }
}

TEST_F(Layout, LongerLinesStayWhenWrappingIsOff) {
    const std::string text = "Feed your animals until visitors";
    TextStyle style = plain(18);
    style.wrap = false;
    qe::Vec2 box{width("Feed your", style), kRoomy};
    TextLayout l = layout(text, style, box);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_TRUE(l.overflows);
    EXPECT_NEAR(l.extent.x, width(text, style), kPixel);
}

TEST_F(Layout, ShrinkToFitStopsAtTheMinimumAndFlagsOnlyRealOverflow) {
    struct Case {
        const char* text;
        qe::Vec2 box;
        bool wrap;
        bool overflows;
    };
    const Case cases[] = {
        {"Level up", {200, 40}, false, false},              // fits at the largest size
        {"Collect every reward", {150, 30}, false, false},  // shrinks on one line
        {"レベルアップ", {90, 30}, false, false},
        {"보상을 모두 받기", {100, 30}, false, false},
        {"Unlock the village to meet new friends", {180, 50}, true, false},  // needs two lines
        {"Collect every reward", {60, 20}, false, true},                     // too long even at the minimum
        {"Collect every reward", {400, 10}, false, true},                    // too low for one line
    };
    for (float scale : {1.0f, 1.5f}) {
        for (const Case& c : cases) {
            TextStyle style = plain();
            style.weight = Weight::Bold;
            style.bestFit = true;
            style.minSize = 14;
            style.maxSize = 24;
            style.wrap = c.wrap;
            TextLayout l = layout(c.text, style, c.box, scale);
            std::string what = std::string(c.text) + " at scale " + std::to_string(scale);
            EXPECT_GE(l.usedSize, style.minSize - 1e-4f) << what;
            EXPECT_LE(l.usedSize, style.maxSize + 1e-4f) << what;
            EXPECT_EQ(l.overflows, c.overflows) << what;
            if (l.overflows) {
                EXPECT_NEAR(l.usedSize, style.minSize, 1.0f / scale) << what;
                continue;
            }
            expectInside(l, c.box, what);
            EXPECT_LE(l.extent.x, c.box.x + 1e-3f) << what;
            EXPECT_LE(l.extent.y, c.box.y + 1e-3f) << what;
            // The largest size that fits was taken: one pixel more no longer does.
            if (l.usedSize < style.maxSize - 1.0f / scale) {
                TextStyle bigger = style;
                bigger.bestFit = false;
                bigger.size = l.usedSize + 1.0f / scale;
                bigger.wrap = l.lineCount > 1;
                EXPECT_TRUE(layout(c.text, bigger, c.box, scale).overflows) << what;
            }
        }
    }
}

TEST_F(Layout, AlignsLinesInTheBox) {
    const qe::Vec2 box{300, 120};
    const std::string text = "Home Lv.12\n버섯 농장";
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        for (VAlign v : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
            TextStyle style = plain(20);
            style.align = h;
            style.valign = v;
            TextLayout l = layout(text, style, box);
            std::string what = "h" + std::to_string(int(h)) + " v" + std::to_string(int(v));
            ASSERT_EQ(l.lineCount, 2) << what;
            float above = box.y - (l.lines[0].baseline + l.ascent);
            float below = l.lines[1].baseline - l.descent;
            EXPECT_NEAR(above + below + l.extent.y, box.y, kPixel) << what;
            if (v == VAlign::Top) {
                EXPECT_NEAR(above, 0, kPixel) << what;
            }
            if (v == VAlign::Middle) {
                EXPECT_NEAR(above, below, kPixel) << what;
            }
            if (v == VAlign::Bottom) {
                EXPECT_NEAR(below, 0, kPixel) << what;
            }
            for (const TextLine& line : l.lines) {
                float slack = box.x - line.width;
                float start = h == HAlign::Left ? 0 : h == HAlign::Center ? slack / 2 : slack;
                EXPECT_NEAR(line.x, start, kPixel) << what;
            }
            expectInside(l, box, what);
        }
    }
}

TEST_F(Layout, MeasureGivesTheWidthLayoutUses) {
    TextStyle style = plain(18);
    for (const char* text :
         {"Level up", "버섯 농장 레벨 업", "きのこ農場をレベルアップ", "🥕🍄💎🐔"}) {
        TextLayout l = layout(text, style, {kRoomy, kRoomy}, 1.5f);
        EXPECT_EQ(l.lineCount, 1);
        EXPECT_NEAR(width(text, style, 1.5f), l.extent.x, 1e-3f) << text;
        EXPECT_GT(l.extent.x, 0) << text;
    }
    EXPECT_NEAR(width("ab\nLonger line", style), width("Longer line", style), 1e-3f);
    EXPECT_GT(width("Level up", plain(24)), width("Level up", plain(18)));
}
