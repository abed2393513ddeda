/*
 * Checks how message sheets turn into the texts that textManager::GetMessage returns, and which
 * values the shared globalData starts with. The fixture opens a scene for each test, and make puts
 * a manager on an inactive object, hands it a small table and builds its texts directly. The
 * language goes in through globalData, and FavoriteFood reads the manager's texts from that side,
 * so the two are tested as a pair.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

// The cells of a row are key, Japanese, Korean, German and English. The acorn key comes back in
// the second row and in a later sheet, so an English lookup must give "Acorn", not "second row" or
// "later sheet".
MessageList table() {
    MessageList m;
    m.sheets.push_back({"MessageList",
                        {{"  Code_Text_Acorn ", " どんぐり ", " 도토리 ", " Eichel ", " Acorn "},
                         {"Code_Text_Acorn", "x", "x", "x", "second row"},
                         {"Code_Text_Coconut", "ココナッツ", "코코넛", "", "Coconut"}}});
    m.sheets.push_back({"MessageList", {{"Code_Text_Acorn", "y", "y", "y", "later sheet"}}});
    m.sheets.push_back({"Other", {{"k", "other text", "other text", "other text", "other text"}}});
    return m;
}

class Texts : public ::testing::Test {
  protected:
    void SetUp() override { world.createScene("t"); }
    textManager* make(const std::string& lang) {
        // Set before InitializeText, so that the texts are built with this language already in
        // place.
        globalData::Instance().sysLang = lang;
        qe::GameObject* o = world.create("texts");
        o->setActive(false);  // so its Start does not load the asset
        auto* tm = o->add<textManager>();
        tm->setTextTable(table());
        tm->InitializeText();
        return tm;
    }
    qe::World world;
};

TEST_F(Texts, EachLanguageReadsItsColumnAndGermanFallsBackToEnglish) {
    struct Case {
        const char* lang;
        const char* acorn;
        const char* coconut;
    } cases[] = {
        {"Japanese", "どんぐり", "ココナッツ"}, {"Korean", "도토리", "코코넛"},
        {"English", "Acorn", "Coconut"},        {"French", "Acorn", "Coconut"},
        {"German", "Eichel", "Coconut"},
    };
    for (const Case& c : cases) {
        textManager* tm = make(c.lang);
        EXPECT_EQ(tm->GetMessage("Code_Text_Acorn"), c.acorn)
            << c.lang << ": keys and texts are trimmed, first row wins";
        EXPECT_EQ(tm->GetMessage("Code_Text_Coconut"), c.coconut)
            << c.lang << ": an empty German cell reads English";
        EXPECT_EQ(tm->GetMessage("Other", "k"), "other text");
        EXPECT_EQ(tm->GetMessage("Missing"), "");
        EXPECT_EQ(tm->GetMessage("Nowhere", "k"), "");
        world.destroy(&tm->gameObject());
        world.step(0.01f);
    }
}

TEST_F(Texts, BuiltAtOnceAndCompleteOneFrameLater) {
    textManager* tm = make("English");
    EXPECT_EQ(tm->GetMessage("Code_Text_Acorn"), "Acorn") << "the texts exist when InitializeText returns";
    EXPECT_FALSE(tm->loadComplete);
    // Switching on, off and on again before the first step must not keep the completion from
    // arriving.
    tm->gameObject().setActive(true);
    tm->gameObject().setActive(false);
    tm->gameObject().setActive(true);
    world.step(0.01f);
    world.step(0.01f);
    world.step(0.01f);
    EXPECT_TRUE(tm->loadComplete);
}

TEST_F(Texts, FavoriteFoodNamesTheFruitAndIsEmptyOutsideTheTable) {
    textManager* tm = make("English");
    tm->gameObject().setActive(true);  // found through Instance, which sees active objects
    globalData& g = globalData::Instance();
    // Index 9 is the last that has a fruit here, so 10 and -1 probe just past both ends.
    EXPECT_EQ(g.FavoriteFood(9), "Coconut");
    EXPECT_EQ(g.FavoriteFood(10), "");
    EXPECT_EQ(g.FavoriteFood(-1), "");
}

TEST(GlobalData, StartsWithTheDocumentedValuesAndStaysOne) {
    globalData& g = globalData::Instance();
    EXPECT_EQ(&g, &globalData::Instance());
    globalData second;  // a second construction is refused and leaves the first registered
    EXPECT_EQ(&globalData::Instance(), &g);
    // Read from the shared instance, not from `second`, so these hold only while nothing earlier
    // in the process has changed the fields.
    EXPECT_EQ(g.tapSoundIndex, 1);
    EXPECT_EQ(g.currentBgm, 1);
    EXPECT_TRUE(g.isSelectPopOn);
    EXPECT_TRUE(g.isTouchBonus);
    EXPECT_EQ(g.totalRequestMaxCount, 5);
    EXPECT_FLOAT_EQ(g.cameraSwipeSen_x, 0.2f);
    EXPECT_FLOAT_EQ(g.cameraSwipeSen_y, 0.1f);
    EXPECT_DOUBLE_EQ(g.MaxHeart, 9e80);
    EXPECT_EQ(g.fruitAmount.size(), 10u);
    EXPECT_EQ(g.specialItem.size(), 20u);
    EXPECT_FALSE(g.C_targetObj);
}

}  // namespace
