// Draws a panel made from the theme's templates in every language, writes the
// pictures to build/showcase-*.png to look at, and checks that no text is cut.
#include <gtest/gtest.h>

#include <map>

#include "platform/services/engine.h"
#include "platform/services/paths.h"

namespace {

using Texts = std::map<std::string, std::string>;

// Maps a language to the texts that replace the scene's own, keyed by object path. English is
// empty because the scene is shown with the text it was saved with. A label added to the scene
// keeps that text in the other languages until it gets an entry here.
const std::map<std::string, Texts> kLanguages = {
    {"en", {}},
    {"ko",
     {{"buildings/header/title", "건물"},
      {"tabs/farms/label", "농장"},
      {"tabs/skills/label", "스킬"},
      {"tabs/plays/label", "놀이"},
      {"home/title", "집 Lv.12"},
      {"home/detail", "740/1,200 · 나무 33/초"},
      {"home/action/label", "레벨 업"},
      {"carrot/title", "당근 농장 Lv.9"},
      {"carrot/detail", "270/900 · 당근 45/초"},
      {"carrot/action/label", "레벨 업"},
      {"mushroom/title", "버섯 농장"},
      {"mushroom/detail", "당근 농장 Lv.10 필요"},
      {"mushroom/action/label", "🔒 열기"},
      {"build/caption", "건설"},
      {"animals/caption", "동물"},
      {"adopt/caption", "입양"},
      {"fruit/caption", "과일"},
      {"shop/caption", "상점"}}},
    {"ja",
     {{"buildings/header/title", "建物"},
      {"tabs/farms/label", "農場"},
      {"tabs/skills/label", "スキル"},
      {"tabs/plays/label", "あそび"},
      {"home/title", "おうち Lv.12"},
      {"home/detail", "740/1,200 · 木材 33/秒"},
      {"home/action/label", "レベルアップ"},
      {"carrot/title", "にんじん畑 Lv.9"},
      {"carrot/detail", "270/900 · にんじん 45/秒"},
      {"carrot/action/label", "レベルアップ"},
      {"mushroom/title", "きのこ農場"},
      {"mushroom/detail", "にんじん畑 Lv.10 が必要"},
      {"mushroom/action/label", "🔒 ひらく"},
      {"build/caption", "建てる"},
      {"animals/caption", "どうぶつ"},
      {"adopt/caption", "おむかえ"},
      {"fruit/caption", "くだもの"},
      {"shop/caption", "ショップ"}}},
};

TEST(Showcase, APanelFromTheThemeInEveryLanguageWithNoTextCut) {
    for (const auto& [lang, texts] : kLanguages) {
        SCOPED_TRACE(lang);
        // A fresh engine per language keeps one language's texts from carrying over into the next.
        qe::Engine engine(qe::EngineOptions{});
        engine.scenes().addSceneFolder(std::filesystem::path(QUENLORY_ASSET_DIR) / ".." / "tests" /
                                       "fixtures" / "scenes");
        engine.world().loadScene("showcase");
        for (const auto& [path, text] : texts) {
            // A path must lead to an object that carries a Label. An unknown path ends the whole
            // test, not just this language: the map runs en, ja, ko, so a wrong path under ja
            // means ko is not tried.
            qe::GameObject* o = engine.world().find(path);
            ASSERT_NE(o, nullptr) << path;
            o->get<qe::Label>()->text = text;
        }
        // One frame runs with the new texts before they are checked and pictured.
        engine.step(1.0f / 60);
        // An overflow does not stop the test, so the picture is still written and shows where the
        // text ran out of room.
        for (const auto& t : engine.ui().shownTexts())
            EXPECT_FALSE(t.overflows) << t.object->path() << ": " << t.text;
        std::filesystem::path shot = std::filesystem::path(QUENLORY_BAKED_DIR).parent_path() / "showcase";
        shot += lang + ".png";
        ASSERT_TRUE(engine.screenshot(shot.string()));
    }
}

}  // namespace
