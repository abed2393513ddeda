// Every panel, pop-up and card of the island in every language and window
// shape, for a new island with small numbers and a grown one with huge
// balances and long names: each is opened by the control a player taps, and
// none of its texts is cut, misses a glyph or leaves the window.
//
// The plays while they run and their results, the tap challenges, the offers
// of the village, the ranch and the lake, and the title are looked at the same
// way, each opened from the state the row before it left.
//
// A screen is a row of `kScreens` or `kPlays`: how to open it and how to close
// it again. With QUENLORY_SHOTS naming a folder, each screen is also drawn to a
// PNG named language_shape_save_screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "buildings/production_sites.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "grown_island.h"
#include "state/global_data.h"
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
        // Standing or walking: two compares, which clang-tidy takes for one as the json value is on both.
        // NOLINTNEXTLINE(misc-redundant-expression)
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
    return [steps = std::move(steps)](Driver& d) {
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
        // A row a scrolling list has moved out of sight is cut by the list, not by the window, and a
        // label over a place of the island by the window's edge as the island is.
        const bool inWindow = x >= -1 && y >= -1 && x + w <= shape.w + 1 && y + h <= shape.h + 1;
        EXPECT_TRUE(inWindow || t["scrolledOut"].get<bool>() || t["inWorld"].get<bool>())
            << "outside the window: " << t.dump();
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

// The plays and what else the island offers. A row of the grown island only (the village's
// herbs, the ranch) is skipped on the small one, and a row whose control is not offered opens to
// false and is skipped too.
struct Scene {
    const char* name;
    std::function<bool(Driver&)> open;
    std::function<void(Driver&)> close;
    bool grownOnly = false;
};

// A press that may find nothing to press: whether a control took it.
bool tryPress(Driver& d, const char* handler) {
    const qe::Value r = d.run(qe::Value{"press", handler});
    return r["ok"].get<bool>() && r["value"] == true;
}

bool shown(Driver& d, const char* path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o && o->activeInHierarchy();
}

// Steps the game's clock until `done`, at most `seconds`.
bool waitUntil(Driver& d, float seconds, const std::function<bool()>& done) {
    // Coarse frames: the plays run by the game's clock alike, in less time.
    for (float t = 0; t < seconds && !done(); t += 0.5f) ok(d, {"wait", 0.5, 0.05});
    return done();
}

bool resultShown(Driver& d) {
    return shown(d, "Canvas/plays/win") || shown(d, "Canvas/plays/lose");
}

// The card of an owned animal, opened by a tap on it once it stands or walks, and its plays.
void openPlays(Driver& d, int serial) {
    const std::string target = "moveManager#" + std::to_string(serial);
    for (int tries = 0; tries < 60 && ok(d, {"get", "EventScript.selectAnimalCard"}) != true; ++tries) {
        // Standing or walking: two compares, which clang-tidy takes for one as the json value is on both.
        // NOLINTNEXTLINE(misc-redundant-expression)
        if (qe::Value state = ok(d, {"get", target + ".animalState"}); state == 0 || state == 1)
            ok(d, {"tap", target});
        ok(d, {"wait", 0.5});
    }
    ok(d, {"wait", 0.2});
    press(d, "EventScript.On_Click_PlayPopOpen");
    ok(d, {"wait", 0.2});
}

// Starts a play from the card of `serial` with its tile.
std::function<bool(Driver&)> startPlay(int serial, const char* tile, float settle) {
    return [=](Driver& d) {
        openPlays(d, serial);
        press(d, tile);
        ok(d, {"wait", settle});
        return true;
    };
}

bool waitResult(Driver& d, float seconds) {
    EXPECT_TRUE(waitUntil(d, seconds, [&] { return resultShown(d); })) << "the play never ended";
    ok(d, {"wait", 0.6});
    return true;
}

void closeResult(Driver& d) {
    press(d, shown(d, "Canvas/plays/win") ? "MenuManager.On_Click_Result_Win_Close"
                                          : "MenuManager.On_Click_Result_Lose_Close");
    ok(d, {"wait", 7});
}

// A tap challenge charged full, started with its button; its result after the 50 seconds.
std::function<bool(Driver&)> startChallenge(int globalData::*charge, const char* button) {
    return [=](Driver& d) {
        globalData::Instance().*charge = 600;
        ok(d, {"wait", 0.2});
        if (!tryPress(d, button)) return false;
        for (int tap = 0; tap < 20; ++tap) {
            ok(d, {"tap", 700, 300});
            ok(d, {"wait", 0.1});
        }
        return true;
    };
}

// The result card of a challenge that runs: after its 50 seconds.
std::function<bool(Driver&)> challengeResult(const char* card) {
    return [=](Driver& d) { return waitUntil(d, 55, [&] { return shown(d, card); }); };
}

// An offer of a place's site: the camera glides there from the list of places, and the
// site's bubble, when it shows, opens it.
std::function<bool(Driver&)> openOffer(int place, const char* bubble) {
    return [=](Driver& d) {
        press(d, "placeList.On_Click_Toggle");
        ok(d, {"wait", 0.3});
        press(d, "placeList.On_Click_Place", place);
        ok(d, {"wait", 4});
        if (!tryPress(d, bubble)) return false;
        ok(d, {"wait", 0.5});
        return true;
    };
}

// The card a promotion brings up, for the animal of a serial, as a full heart calls it.
std::function<bool(Driver&)> promotionCard(int serial, bool family) {
    return [=](Driver& d) {
        qe::GameObject* animal = nullptr;
        for (moveManager* m : d.engine().world().findComponents<moveManager>())
            if (m->animal_Unum == serial && !m->isClone) animal = &m->gameObject();
        AnimalScreenCalls& calls = AnimalScreenCalls::get();
        (family ? calls.new_SetFamilyPop : calls.new_SetFriendPop)(animal);
        ok(d, {"wait", 1});
        return true;
    };
}

// A show at the cave's mouth, a moment in, and the notice of the animal it brought.
Scene showRunning(const char* name, std::vector<std::pair<const char*, qe::Value>> buy) {
    return {name,
            [buy = std::move(buy)](Driver& d) {
                presses(buy)(d);
                ok(d, {"wait", 2.5});
                return true;
            },
            [](Driver&) {}};
}
const Scene kShowNotice = {"show_notice",
                           [](Driver& d) {
                               ok(d, {"wait", 7});
                               return true;
                           },
                           presses({{"rewardNoticeManager.On_Click_OK", nullptr}})};

const std::vector<Scene> kPlays = {
    {"race_running", startPlay(2, "EventScript.On_Click_RaceBtn", 4), [](Driver&) {}},
    {"race_result", [](Driver& d) { return waitResult(d, 150); }, closeResult},
    {"family_race_running", startPlay(2, "EventScript.On_Click_TotalRaceStartFromCard", 4), [](Driver&) {}},
    {"family_race_result", [](Driver& d) { return waitResult(d, 150); }, closeResult},
    {"battle_bet",
     [](Driver& d) {
         startPlay(2, "EventScript.On_Click_BattleBtn", 0.5)(d);
         EXPECT_TRUE(waitUntil(d, 40, [&] { return shown(d, "Canvas/plays/battle"); })) << "no bet card";
         ok(d, {"wait", 0.4});
         return true;
     },
     [](Driver&) {}},
    {"battle_fight",
     [](Driver& d) {
         press(d, "MenuManager.On_Click_BattlePop_Win_1");
         for (int tap = 0; tap < 30; ++tap) {
             ok(d, {"tap", 640, 650});
             ok(d, {"wait", 0.1});
         }
         return true;
     },
     [](Driver&) {}},
    {"battle_result", [](Driver& d) { return waitResult(d, 90); }, closeResult},
    {"seek_start",
     [](Driver& d) {
         startPlay(1, "EventScript.On_Click_HideSeekBtn", 0.5)(d);
         return true;
     },
     [](Driver&) {}},
    {"seek_running",
     [](Driver& d) {
         press(d, "MenuManager.On_Click_HideSeekPop_OK");
         ok(d, {"wait", 4});
         return true;
     },
     [](Driver&) {}},
    {"seek_result", [](Driver& d) { return waitResult(d, 62); }, closeResult},
    {"animal_challenge",
     startChallenge(&globalData::burnningBtnValue, "burnningManager.On_Click_StartBurnning"), [](Driver&) {}},
    {"animal_challenge_result", challengeResult("Canvas/acornChallenge/result"),
     presses({{"burnningManager.On_Click_EndBurnning", nullptr}})},
    {"herb_challenge",
     startChallenge(&globalData::burnningBtnValue_herb, "burrnningHerbManager.On_Click_StartBurnning_herb"),
     [](Driver&) {}, true},
    {"herb_challenge_result", challengeResult("Canvas/herbChallenge/result"),
     presses({{"burrnningHerbManager.On_Click_EndBurnning", nullptr}}), true},
    {"herb_sale", openOffer(2, "farmManager.On_Click_SellDrug"),
     presses({{"farmManager.On_Click_SellDrug_NO", nullptr}}), true},
    {"ranch_trade", openOffer(7, "ranchManager.On_Click_RanchInfor"),
     presses({{"ranchManager.On_Click_RanchInfor_Close", nullptr}}), true},
    // The view the trade card leaves behind when it closes.
    {"ranch_after_trade",
     [](Driver& d) {
         if (!openOffer(7, "ranchManager.On_Click_RanchInfor")(d)) return false;
         press(d, "ranchManager.On_Click_RanchInfor_Close");
         ok(d, {"wait", 0.5});
         return true;
     },
     [](Driver&) {}, true},
    {"lake_offer",
     [](Driver& d) {
         // The crate floats up every five minutes: this one is due, and its own bubble is tapped
         // (the other sites' bubbles share its handler).
         qe::GameObject* lake = d.engine().world().find("spots/sites/lakeProduct");
         if (!lake) return false;
         lake->get<farmManager>()->f_time = farmManager::kLakeSeconds + 1;
         press(d, "placeList.On_Click_Toggle");
         ok(d, {"wait", 0.3});
         press(d, "placeList.On_Click_Place", 4);
         ok(d, {"wait", 4});
         if (!shown(d, "spots/sites/lakeProduct/ui/bubble")) return false;
         ok(d, {"tap", "spots/sites/lakeProduct/ui/bubble"});
         ok(d, {"wait", 0.5});
         return shown(d, "Canvas/lakeOffer");
     },
     presses({{"farmManager.On_Click_AdView_NO", nullptr}})},
    showRunning("adoption_show", {{"MenuManager.On_Click_AnimalBuy", nullptr},
                                  {"animalCollectUI_Buy.OnClickComplete_all", 0}}),
    kShowNotice,
    showRunning("draw_show", {{"MenuManager.On_Click_Shop", nullptr},
                              {"buildTabs.On_Click_Page", 0},
                              {"MenuManager.On_Click_buyGacha", 1},
                              {"MenuManager.On_Click_buyGacha_OK", 1}}),
    kShowNotice,
    {"friend_card", promotionCard(1, false), presses({{"friendManager.OnClickComplete_close", nullptr}})},
    {"family_card", promotionCard(2, true), presses({{"familyManager.OnClickComplete_close", nullptr}})},
};

// The plays need friends and family and the plays open: a small island of them, and the grown one.
const Save kPlaySaves[] = {
    {"early",
     [](const std::string& lang) {
         qe::Value herd = qe::Value::array();
         const int species[] = {2, 6, 12, 17};
         for (int i = 0; i < 4; ++i)
             herd.push_back({{"id", species[i]},
                             {"unum", i + 1},
                             {"type", i == 0 ? 1 : 2},
                             {"friendName", i == 0 ? "Mochi" : longName(lang, i)},
                             {"faithExp", 30},
                             {"fieldInCount", 0},
                             {"lastPosition", {{"x", 1.5 + i}, {"y", 0.55}, {"z", -1.5}}}});
         return qe::Value{{"myLevel", 6},       {"questID", 5},
                          {"openRace", 1},      {"openBattle", 1},
                          {"openTotalRace", 1}, {"myLevel_exp", 5e11},
                          {"juwelAmount", 300}, {"lastLoginTime", "2026-12-29 09:58:00"},
                          {"myAnimals", herd}};
     }},
    {"late",
     [](const std::string& lang) {
         // Back on the same day: no welcome cards in the way.
         qe::Value save = kSaves[1].record(lang);
         save["lastLoginTime"] = "2026-12-29 09:58:00";
         return save;
     }},
};

class EveryPlay : public testing::TestWithParam<std::tuple<const char*, Shape>> {};

TEST_P(EveryPlay, RunsAndEndsWithNothingCut) {
    const auto& [lang, shape] = GetParam();
    quenlory::DriverOptions o;
    o.language = lang;
    o.size = {shape.w, shape.h};
    {
        // The title, on the first frame the game shows.
        Driver d(o);
        globalData::Instance() = globalData{};
        ok(d, {"title"});
        looksRight(d, shape, std::string(lang) + "_" + shape.name + "_title");
    }
    for (const Save& save : kPlaySaves) {
        Driver d(o);
        ok(d, {"pref", "Quenlory_Tut4", 1});
        quenlory::startSavedGame(d, save.record(lang), 3);
        const std::string prefix = std::string(lang) + "_" + shape.name + "_" + save.name + "_";
        const bool grown = std::string(save.name) == "late";
        for (const Scene& s : kPlays) {
            SCOPED_TRACE(s.name);
            if ((s.grownOnly && !grown) || !s.open(d)) continue;
            looksRight(d, shape, prefix + s.name);
            s.close(d);
            ok(d, {"wait", 0.5});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, EveryPlay,
                         testing::Combine(testing::ValuesIn(kLanguages), testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, EveryScreen,
                         testing::Combine(testing::ValuesIn(kLanguages), testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
