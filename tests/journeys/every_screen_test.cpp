// Every panel, pop-up and card of the island in every language and window
// shape, for a new island with small numbers and a grown one with huge
// balances and long names: each is opened by the control a player taps, and
// none of its texts is cut, misses a glyph or leaves the window.
//
// A screen is a row of `kScreens`: how to open it and how to close it again.
// With QUENLORY_SHOTS naming a folder, each screen is also drawn to a PNG
// named language_shape_save_screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "grown_island.h"
#include "saved_game.h"

namespace {

using quenlory::Driver;
using quenlory::ok;

struct Shape {
    const char* name;
    float w, h;
};
constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"4x3", 1024, 768}, {"21x9", 1680, 720}};
constexpr const char* kLanguages[] = {"en", "ko", "ja"};

// Long names: every unit a name may have, in wide letters.
const char* longName(const std::string& lang, int i) {
    static const char* en[] = {"Wilhelmina Woolf", "Marshmallow Moss", "Bartholomew Bean"};
    static const char* ko[] = {"말랑말랑솜사탕구름빵이와친구들아", "보들보들복슬강아지멍멍이왕자님야",
                               "초롱초롱반짝별빛달빛햇빛무지개야"};
    static const char* ja[] = {"ふわふわもこもこマシュマロちゃん", "ぽかぽかおひさまひだまりネコさん",
                               "きらきらおほしさまミルキーウェイ"};
    const char** names = lang == "ko" ? ko : lang == "ja" ? ja : en;
    return names[i % 3];
}

struct Save {
    const char* name;
    std::function<qe::Value(const std::string& lang)> record;
};

const Save kSaves[] = {
    {"early",
     [](const std::string&) {
         return qe::Value{
             {"myLevel", 2},
             {"questID", 1},
             {"myLevel_exp", 120},
             {"juwelAmount", 60},
             {"woodAmount", 12},
             {"acornAmount", 35},
             {"farm_1_Amount", 3},
             {"lastLoginTime", "2026-12-28 21:00:00"},
             {"myAnimals", qe::Value::array({{{"id", 0},
                                              {"unum", 1},
                                              {"type", 1},
                                              {"friendName", "Pip"},
                                              {"faithExp", 3},
                                              {"fieldInCount", 0},
                                              {"lastPosition", {{"x", 1.5}, {"y", 0.55}, {"z", -1.5}}}},
                                             {{"id", 2},
                                              {"unum", 2},
                                              {"type", 0},
                                              {"faithExp", 0},
                                              {"fieldInCount", 0},
                                              {"lastPosition", {{"x", 2.5}, {"y", 0.55}, {"z", -1.5}}}}})}};
     }},
    {"late",
     [](const std::string& lang) {
         qe::Value herd = qe::Value::array();
         for (int i = 0; i < 12; ++i)
             herd.push_back({{"id", (i * 5) % 33},
                             {"unum", i + 1},
                             {"type", i < 4 ? 2 : 1},
                             {"friendName", longName(lang, i)},
                             {"faithExp", 5},
                             {"winCount", 9999},
                             {"battleWinCount", 9999},
                             {"fieldInCount", 0},
                             {"lastPosition", {{"x", 0.5 + 0.8 * i}, {"y", 0.55}, {"z", -1.5}}}});
         // Every area open, as on a grown island, with levels and stocks far beyond it.
         qe::Value save = quenlory::grown::save(0);
         save.update(qe::Value{
             {"myLevel", 199},
             {"homeLevel", 200},
             {"farmLevel_1", 200},
             {"farmLevel_2", 188},
             {"farmLevel_3", 177},
             {"mineLevel", 166},
             {"indianLevel", 155},
             {"rainLevel", 144},
             {"sakuraLevel", 133},
             {"noteLevel", 122},
             {"myLevel_exp", 3.21e31},
             {"juwelAmount", 987654321},
             {"woodAmount", 5.55e32},
             {"acornAmount", 8.76e30},
             {"drugAmount", 4.44e31},
             {"milkAmount", 7.77e30},
             {"farm_1_Amount", 1.23e31},
             {"farm_2_Amount", 9.87e30},
             {"farm_3_Amount", 6.54e32},
             {"fruitRemain", {99999, 88888, 77777, 66666, 55555, 44444, 33333, 22222, 11111, 99999}},
             {"lastLoginTime", "2026-12-28 21:00:00"},
             {"myAnimals", herd}});
         return save;
     }},
};

void press(Driver& d, const char* handler, const qe::Value& arg = nullptr) {
    qe::Value cmd = {"press", handler};
    if (!arg.is_null()) cmd.push_back(arg);
    EXPECT_EQ(ok(d, cmd), true) << handler;
}

// The card of the friend of serial 1 (a visitor has no plays); at the trough it is
// hidden behind it, so the tap waits for it to walk.
void openAnimalCard(Driver& d) {
    for (int tries = 0; tries < 60 && ok(d, {"get", "EventScript.selectAnimalCard"}) != true; ++tries) {
        if (qe::Value state = ok(d, {"get", "moveManager#1.animalState"}); state == 0 || state == 1)
            ok(d, {"tap", "moveManager#1"});
        ok(d, {"wait", 0.5});
    }
}

struct Screen {
    const char* name;
    std::function<void(Driver&)> open, close;
};

std::function<void(Driver&)> presses(std::vector<std::pair<const char*, qe::Value>> steps) {
    return [steps](Driver& d) {
        for (const auto& [handler, arg] : steps) {
            press(d, handler, arg);
            ok(d, {"wait", 0.2});
        }
    };
}

// The cards a start after a night away shows, in their order.
const std::vector<Screen> kWelcome = {
    {"login_calendar", [](Driver&) {}, presses({{"loginBonusManager.On_Click_GetBonus", nullptr}})},
    {"todays_gift",
     [](Driver& d) {
         ok(d, {"wait", 1});
     },
     presses({{"loginBonusManager.On_Click_GetBonusCheckPop_Close", nullptr}})},
    {"gift_notice", [](Driver&) {}, presses({{"rewardNoticeManager.On_Click_Close", nullptr}})},
    {"offline_notes", [](Driver&) {}, presses({{"MenuManager.OnRewardRestTimePop_Close", nullptr}})},
};

// The screens of the island, each opened from the field and closed back to it.
const std::vector<Screen> kScreens = {
    {"field", [](Driver&) {}, [](Driver&) {}},
    {"build_farms", presses({{"MenuManager.On_Click_TotalBuild", nullptr}, {"buildTabs.On_Click_Page", 0}}),
     presses({{"buildCollectManager.On_Click_Close", nullptr}})},
    {"build_skills", presses({{"MenuManager.On_Click_TotalBuild", nullptr}, {"buildTabs.On_Click_Page", 1}}),
     presses({{"buildCollectManager.On_Click_Close", nullptr}})},
    {"build_plays", presses({{"MenuManager.On_Click_TotalBuild", nullptr}, {"buildTabs.On_Click_Page", 2}}),
     presses({{"buildCollectManager.On_Click_Close", nullptr}})},
    {"adopt", presses({{"MenuManager.On_Click_AnimalBuy", nullptr}}),
     presses({{"animalBuyManager.On_Click_Close", nullptr}})},
    {"shop_draws", presses({{"MenuManager.On_Click_Shop", nullptr}, {"buildTabs.On_Click_Page", 0}}),
     presses({{"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"draw_confirm",
     presses({{"MenuManager.On_Click_Shop", nullptr},
              {"buildTabs.On_Click_Page", 0},
              {"MenuManager.On_Click_buyGacha", nullptr}}),
     presses({{"MenuManager.On_Click_buyGacha_NO", nullptr}, {"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"shop_goods", presses({{"MenuManager.On_Click_Shop", nullptr}, {"buildTabs.On_Click_Page", 1}}),
     presses({{"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"acorn_confirm",
     presses({{"MenuManager.On_Click_Shop", nullptr},
              {"buildTabs.On_Click_Page", 1},
              {"MenuManager.On_Click_BuyAcorn", nullptr}}),
     presses({{"MenuManager.On_Click_BuyAcorn_NO", nullptr}, {"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"wood_confirm",
     presses({{"MenuManager.On_Click_Shop", nullptr},
              {"buildTabs.On_Click_Page", 1},
              {"MenuManager.On_Click_BuyWood", nullptr}}),
     presses({{"MenuManager.On_Click_BuyWood_NO", nullptr}, {"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"shop_gifts", presses({{"MenuManager.On_Click_Shop", nullptr}, {"buildTabs.On_Click_Page", 2}}),
     presses({{"MenuManager.On_Click_Shop_Close", nullptr}})},
    {"fruit",
     presses({{"MenuManager.On_Click_Inventory", nullptr}, {"inventoryManager.On_Click_FruitInfo", 3}}),
     presses({{"MenuManager.On_Click_Inventory_Close", nullptr}})},
    {"options", presses({{"MenuManager.On_Click_Config", nullptr}}),
     presses({{"MenuManager.On_Click_Config_Close", nullptr}})},
    {"login_gifts", presses({{"MenuManager.On_Click_LoginBonusPop", nullptr}}),
     presses({{"MenuManager.On_Click_LoginBonusPop_Close", nullptr}})},
    {"guide",
     presses({{"MenuManager.On_Click_GuidePop_Open", nullptr}, {"guideManager.On_Click_Guide_2", nullptr}}),
     presses({{"guideManager.On_Click_GuidePop_Close", nullptr}})},
    {"animal_card_plays",
     [](Driver& d) {
         openAnimalCard(d);
         press(d, "EventScript.On_Click_PlayPopOpen");
     },
     presses({{"EventScript.On_Click_SelectAnimalCard_Close", nullptr}})},
    // The details close back to the card, whose follow button the next screen presses.
    {"animal_detail",
     [](Driver& d) {
         openAnimalCard(d);
         press(d, "EventScript.On_Click_AnimalDetail_pop");
     },
     presses({{"EventScript.On_Click_AnimalDetail_pop_close", nullptr}})},
    {"followed_animal",
     presses({{"animalInfoCardView.On_Click_Open", nullptr},
              {"EventScript.On_Click_SelectAnimalCard_Close", nullptr}}),
     presses({{"EventScript.On_Click_inforCard_Close", nullptr}})},
    {"animal_totals",
     presses({{"MenuManager.On_Click_TotalAnimal", nullptr},
              {"EventScript.On_Click_totalAnimalInfoPop", nullptr}}),
     presses({{"EventScript.On_Click_totalAnimalInfoPop_close", nullptr},
              {"animalCollectManager.On_Click_Close", nullptr}})},
    {"building_detail",
     [](Driver& d) {
         ok(d, {"tap", "spots/buildings/home"});
         ok(d, {"wait", 0.3});
         press(d, "buildDetailView.On_Click_Open");
     },
     presses({{"EventScript.On_Click_buildInfor_close", nullptr},
              {"EventScript.On_Click_SelectBuildCard_Close", nullptr}})},
    {"night", presses({{"MenuManager.On_Click_ChangeDay", nullptr}}),
     presses({{"MenuManager.On_Click_ChangeDay", nullptr}})},
};

// Every shown text fits its box, has all its glyphs and lies inside the window.
void looksRight(Driver& d, const Shape& shape, const std::string& where) {
    SCOPED_TRACE(where);
    const qe::Value screen = ok(d, {"screen"});
    ASSERT_FALSE(screen["texts"].empty());
    for (const auto& t : screen["texts"]) {
        EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
        EXPECT_EQ(t["missing"].get<int>(), 0) << t.dump();
        const auto& r = t["rect"];
        const float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(),
                    h = r[3].get<float>();
        // A row a scrolling list has moved out of sight is cut by the list, not by the window.
        const bool inWindow = x >= -1 && y >= -1 && x + w <= shape.w + 1 && y + h <= shape.h + 1;
        EXPECT_TRUE(inWindow || t["scrolledOut"].get<bool>()) << "outside the window: " << t.dump();
    }
    if (const char* dir = std::getenv("QUENLORY_SHOTS"))
        ok(d, {"shot", std::string(dir) + "/" + where + ".png"});
}

class EveryScreen : public testing::TestWithParam<std::tuple<const char*, Shape>> {};

TEST_P(EveryScreen, OpensWithNothingCut) {
    const auto& [lang, shape] = GetParam();
    for (const Save& save : kSaves) {
        quenlory::DriverOptions o;
        o.language = lang;
        o.size = {shape.w, shape.h};
        Driver d(o);
        ok(d, {"pref", "Quenlory_Tut4", 1});
        quenlory::startSavedGame(d, save.record(lang), 3);
        const std::string prefix = std::string(lang) + "_" + shape.name + "_" + save.name + "_";
        // A start after a night away greets with the day's gift and the notes earned
        // meanwhile; each card is looked at and closed as a player would.
        for (const Screen& s : kWelcome) {
            s.open(d);
            ok(d, {"wait", 1});
            looksRight(d, shape, prefix + s.name);
            s.close(d);
        }
        for (const Screen& s : kScreens) {
            s.open(d);
            ok(d, {"wait", 0.5});
            looksRight(d, shape, prefix + s.name);
            s.close(d);
            ok(d, {"wait", 0.5});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, EveryScreen,
                         testing::Combine(testing::ValuesIn(kLanguages), testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
