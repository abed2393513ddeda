#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, NamesAreMeasuredInUtf16UnitsAsTheLimitCountsThem) {
    struct Case {
        std::string text;
        size_t units;
    } cases[] = {
        {"", 0},
        {"Sixteen letters!", 16},
        {"콩이와 もち", 6},         // Korean and Japanese: one unit each
        {"🐰🐰", 4},                  // past U+FFFF: two each
        {"👨‍👩‍👧", 8},  // three people and two joiners
        {"e\xcc\x81", 2},           // a letter and its combining accent
        {"\xf0\x9f\x90", 0},        // a cut emoji is nothing
    };
    for (const Case& c : cases) EXPECT_EQ(qe::utf8::utf16Length(c.text), c.units) << c.text;
}

}  // namespace
