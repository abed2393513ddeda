/*
 * Checks how text is matched to font faces: which face serves a cluster, how shaping splits mixed
 * text between faces, how many clusters a string holds, and what the error says when faces cannot
 * be found. The Fonts tests put their questions to the fixture's one shared FontSystem, while the
 * last test builds its own from a made-up list so that construction can fail without touching the
 * shared one.
 */
#include "platform/text/text_fixture.h"

using namespace qe::text;

using Fonts = TextTest;

TEST_F(Fonts, EachScriptFallsBackToItsFace) {
    struct Case {
        const char* cluster;
        Weight weight;
        FaceRole role;
    };
    const Case cases[] = {
        {"A", Weight::Regular, FaceRole::Latin},
        {"7", Weight::Bold, FaceRole::Latin},
        {"é", Weight::Regular, FaceRole::Latin},
        {"버", Weight::Regular, FaceRole::Korean},
        {"섯", Weight::Bold, FaceRole::Korean},
        {"き", Weight::Regular, FaceRole::Japanese},
        {"農", Weight::Bold, FaceRole::Japanese},
        {"。", Weight::Regular, FaceRole::Japanese},
        {"🥕", Weight::Regular, FaceRole::Emoji},
        {"🐔", Weight::Bold, FaceRole::Emoji},               // no bold emoji: the regular face serves
        {"❤️", Weight::Regular, FaceRole::Emoji},       // asks for emoji style
        {"👩‍🌾", Weight::Regular, FaceRole::Emoji},  // joined sequence
        {"🇰🇷", Weight::Regular, FaceRole::Emoji},           // flag pair
    };
    for (const Case& c : cases) {
        const FaceInfo& f = fonts->face(fonts->faceFor(c.cluster, c.weight));
        EXPECT_EQ(f.role, c.role) << c.cluster << " got " << f.family;
        // Emoji rows skip the weight check because a bold request may be served by a regular face
        // there.
        if (c.role != FaceRole::Emoji) {
            EXPECT_EQ(f.weight, c.weight) << c.cluster;
        }
        EXPECT_TRUE(fonts->covers(c.cluster, c.weight)) << c.cluster;
    }
}

TEST_F(Fonts, ShapingSwitchesFaceAtEachClusterOfAnotherScript) {
    const std::string text = "Lv.12 버섯 きのこ🍄";
    std::vector<ShapedGlyph> glyphs;
    // Starts at -1, so the check for 0 also proves that shape() wrote the count.
    int missing = -1;
    fonts->shape(text, Weight::Regular, 24, glyphs, &missing);
    EXPECT_EQ(missing, 0);
    ASSERT_FALSE(glyphs.empty());
    // Glyphs carry the byte offset of their cluster, not a character index: 버 starts at byte 6,
    // after the six bytes of "Lv.12 ", and 섯 at byte 9. The Latin returned at the end only
    // satisfies the return type, as the failure is already recorded.
    auto roleAt = [&](size_t byte) {
        for (const ShapedGlyph& g : glyphs)
            if (g.cluster == byte) return fonts->face(g.face).role;
        ADD_FAILURE() << "no glyph for byte " << byte;
        return FaceRole::Latin;
    };
    EXPECT_EQ(roleAt(text.find('L')), FaceRole::Latin);
    EXPECT_EQ(roleAt(text.find('1')), FaceRole::Latin);
    EXPECT_EQ(roleAt(text.find("버")), FaceRole::Korean);
    EXPECT_EQ(roleAt(text.find("섯")), FaceRole::Korean);
    EXPECT_EQ(roleAt(text.find("き")), FaceRole::Japanese);
    EXPECT_EQ(roleAt(text.find("🍄")), FaceRole::Emoji);
    for (const ShapedGlyph& g : glyphs) EXPECT_NE(g.glyph, 0u) << "blank box at byte " << g.cluster;
}

TEST_F(Fonts, ClustersKeepMarksJoinersAndFlagPairsTogether) {
    struct Case {
        const char* text;
        size_t clusters;
    };
    const Case cases[] = {
        {"abc", 3},
        {"e\xcc\x81t", 2},           // e + combining acute, t
        {"👩‍🌾👍🏽", 2},  // joined sequence, skin tone
        {"🇰🇷🇯🇵", 2},                 // two flags, not one pair of halves
        {"1️⃣x", 2},             // keycap
        {"\xff\xfe", 2},             // broken bytes still advance
        {"", 0},
    };
    // clusterStarts gives one entry more than there are clusters, so "abc" yields four. Empty text
    // must still yield one entry, since zero minus one would wrap around in size_t.
    for (const Case& c : cases) EXPECT_EQ(clusterStarts(c.text).size() - 1, c.clusters) << c.text;
}

TEST(FontsMissing, ErrorNamesEveryMissingFaceAndItsPackage) {
    // The first two families are absent and the third must be installed on the machine running the
    // test, so the message has to tell them apart. Bold is expected as part of the face's name,
    // while Regular is left out.
    std::vector<FaceRequest> faces = {
        {FaceRole::Latin, Weight::Regular, "Quenlory Absent Sans", "fonts-absent-sans"},
        {FaceRole::Korean, Weight::Bold, "Quenlory Absent Gothic", "fonts-absent-gothic"},
        {FaceRole::Emoji, Weight::Regular, "Noto Color Emoji", "fonts-noto-color-emoji"},
    };
    try {
        FontSystem fonts(faces);
        FAIL() << "missing faces were accepted";
    } catch (const FontError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("Quenlory Absent Sans (fonts-absent-sans)"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Quenlory Absent Gothic Bold (fonts-absent-gothic)"), std::string::npos) << msg;
        EXPECT_EQ(msg.find("Noto Color Emoji"), std::string::npos) << "an installed face was listed: " << msg;
    }
}
