/*
 * Gives the text tests short calls for styling, laying out and measuring, over one FontSystem
 * shared by the suites and an atlas that belongs to the single test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text/layout.h"

// One set of faces for every text test: finding them is the slow part.
class TextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // This runs once per suite, and suites that alias this fixture share the same static
        // pointer, so the check keeps a second suite from loading the faces again.
        if (!fonts) fonts = std::make_unique<qe::text::FontSystem>();
    }

    static qe::text::TextStyle plain(float size = 18) {
        qe::text::TextStyle s;
        s.size = size;
        return s;
    }

    qe::text::TextLayout layout(std::string_view text, const qe::text::TextStyle& style, qe::Vec2 box,
                                float scale = 1.0f) {
        return qe::text::layoutText(*fonts, atlas, text, style, box, scale);
    }

    float width(std::string_view text, const qe::text::TextStyle& style, float scale = 1.0f) {
        return qe::text::measure(*fonts, text, style, scale);
    }

    // Lines hold half-open byte ranges, so pass the same text that was laid out.
    static std::vector<std::string> lineTexts(const qe::text::TextLayout& l, std::string_view text) {
        std::vector<std::string> out;
        for (const qe::text::TextLine& line : l.lines)
            out.emplace_back(text.substr(line.begin, line.end - line.begin));
        return out;
    }

    static inline std::unique_ptr<qe::text::FontSystem> fonts;
    qe::text::GlyphAtlas atlas;
};
