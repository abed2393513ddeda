// The information pop-ups through real taps, in every language: the animal
// card's book button opens the animal's details, its follow button the small
// card of the followed animal, the collection's chart button the count of all
// the animals, the building card's book button the building's details. Each
// shows what the save says, cuts none of its texts and closes with its button.
#include <algorithm>
#include <stdexcept>

#include "buildings/build_tables.h"
#include "collection/new_member_pops.h"
#include "play_steps.h"
#include "state/data_manager.h"

namespace {

using namespace plays;
using buildscreen::grouped;

// A visitor, a friend and two family members of one species, the second in the pen.
const Island kIsland = {.pets = {{1, 2, 0, "Pip", 3},
                                 {2, 4, 1, "Mochi", 20},
                                 {3, 6, 2, "Biscuit", 500},
                                 {4, 6, 2, "Truffle", 40}},
                        .notes = 1e9,
                        .playsOpen = true};

save::MyAnimal& savedAnimal(int serial) {
    for (save::MyAnimal& a : DataManager::Instance()->user.myAnimals)
        if (a.unum == serial) return a;
    throw std::runtime_error("no saved animal " + std::to_string(serial));
}

std::string text(quenlory::Driver& d, const std::string& field) {
    return ok(d, {"get", field}).get<std::string>();
}

// Every shown text fits its box, has all its glyphs and lies inside the window.
void nothingCut(quenlory::Driver& d, const std::string& where) {
    SCOPED_TRACE(where);
    for (const auto& t : ok(d, {"screen"})["texts"]) {
        EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
        EXPECT_EQ(t["missing"].get<int>(), 0) << t.dump();
    }
    shot(d, where);
}

// A tap on the animal opens its card; at the trough it may be hidden, so the tap waits for it to walk.
void openCard(quenlory::Driver& d, int serial) {
    const std::string who = "moveManager#" + std::to_string(serial);
    d.run(qe::Value{"press", "EventScript.On_Click_SelectAnimalCard_Close"});  // another animal's card
    waitFor(d, 30, [&] {
        // Standing or walking: two compares, which clang-tidy takes for one as the json value is on both.
        // NOLINTNEXTLINE(misc-redundant-expression)
        if (qe::Value state = ok(d, {"get", who + ".animalState"}); state == 0 || state == 1)
            ok(d, {"tap", who});
        ok(d, {"wait", 0.3});
        return ok(d, {"get", "EventScript.selectAnimalCard"}) == true;
    });
    ASSERT_EQ(ok(d, {"get", "EventScript.selectAnimalCard"}), true) << "no card for " << serial;
}

void press(quenlory::Driver& d, const char* handler) {
    EXPECT_EQ(ok(d, {"press", handler}), true) << handler;
    ok(d, {"wait", 0.4});
}

void animalDetails(quenlory::Driver& d, const std::string& lang) {
    struct Case {
        int serial;
        const char* mark;
        bool bonus;
    } cases[] = {{1, "visitorMark", false}, {2, "friendMark", true}, {3, "familyMark", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        openCard(d, c.serial);
        press(d, "EventScript.On_Click_AnimalDetail_pop");
        ASSERT_TRUE(shown(d, "Canvas/animalDetail"));
        const moveManager* m = animal(d, c.serial);
        const save::MyAnimal& a = savedAnimal(c.serial);
        // A visitor goes by its species until it is named as a friend.
        EXPECT_EQ(text(d, "animalDetailView.friendName"), c.bonus ? a.friendName : m->friendName);
        EXPECT_EQ(text(d, "animalDetailView.species"), newMemberCard::speciesName(a.id));
        EXPECT_EQ(shown(d, "Canvas/animalDetail/body/species"), c.bonus) << "said once for a visitor";
        EXPECT_EQ(text(d, "animalDetailView.fruit"), globalData::Instance().FavoriteFood(m->favorityFood));
        EXPECT_EQ(text(d, "animalDetailView.raceWins"), grouped(a.winCount));
        EXPECT_EQ(text(d, "animalDetailView.battleWins"), grouped(a.battleWinCount));
        for (const char* mark : {"visitorMark", "friendMark", "familyMark"})
            EXPECT_EQ(ok(d, {"get", std::string("animalDetailView.") + mark}), std::string(mark) == c.mark)
                << mark;
        const int x = m->faithMaxExp;
        const std::string faith = text(d, "animalDetailView.faith");
        if (c.serial == 1)
            EXPECT_EQ(faith, "3/" + grouped(x / 2));  // a visitor counts to half its friendship
        else if (c.serial == 2)
            EXPECT_EQ(faith, "20/" + grouped(2 * x));
        else
            EXPECT_EQ(faith, "500/500");  // family past twice its friendship: full
        EXPECT_EQ(ok(d, {"get", "animalDetailView.bonusRow"}), c.bonus);
        if (c.bonus) {
            const animalData::Param* row = newMemberCard::speciesRow(a.id);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(text(d, "animalDetailView.bonus"),
                      newMemberCard::bonusText(c.serial == 3 ? row->bonus_rate_2 : row->bonus_rate_1));
        }
        nothingCut(d, lang + "_animal_detail_" + std::to_string(c.serial));
        press(d, "EventScript.On_Click_AnimalDetail_pop_close");
        EXPECT_FALSE(shown(d, "Canvas/animalDetail"));
    }
    press(d, "EventScript.On_Click_SelectAnimalCard_Close");
}

void followCard(quenlory::Driver& d, const std::string& lang) {
    globalData& g = globalData::Instance();
    openCard(d, 2);
    // The card's follow button turns the camera to the animal and brings up its small card.
    press(d, "animalInfoCardView.On_Click_Open");
    ASSERT_TRUE(shown(d, "Canvas/infoCard"));
    EXPECT_TRUE(g.isSelectAnimal);
    EXPECT_EQ(g.C_targetObj.get(), &animal(d, 2)->gameObject());
    EXPECT_EQ(text(d, "animalInfoCardView.friendName"), "Mochi");
    EXPECT_EQ(text(d, "animalInfoCardView.faith"), "20/" + grouped(2 * animal(d, 2)->faithMaxExp));
    press(d, "EventScript.On_Click_SelectAnimalCard_Close");
    nothingCut(d, lang + "_info_card");
    EXPECT_TRUE(shown(d, "Canvas/infoCard")) << "the small card stays while the camera follows";
    press(d, "EventScript.On_Click_inforCard_Close");
    EXPECT_FALSE(shown(d, "Canvas/infoCard"));
    EXPECT_FALSE(g.isSelectAnimal);
    EXPECT_EQ(g.C_targetObj.get(), d.engine().world().findWithTag("farm"))
        << "its close sends the camera home";
}

void animalTotals(quenlory::Driver& d, const std::string& lang) {
    if (!shown(d, "Canvas/rightMenu")) press(d, "MenuManager.On_Click_RightBtn");
    press(d, "MenuManager.On_Click_TotalAnimal");
    press(d, "EventScript.On_Click_totalAnimalInfoPop");
    ASSERT_TRUE(shown(d, "Canvas/animalTotals"));
    const size_t species = DataManager::Instance()->entityAnimal->sheets[0].list.size();
    const std::pair<const char*, std::string> expected[] = {
        {"family", "2"},
        {"friends", "1"},
        {"visitors", "1"},
        {"total", "4"},
        {"onField", "3"},
        {"inPen", "1"},
        {"species", "3/" + std::to_string(species)},  // two of the family share a species
        {"raceWins", "12"},
        {"battleWins", "5"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(text(d, std::string("totalAnimalInfoView.") + field), value) << field;
    nothingCut(d, lang + "_animal_totals");
    press(d, "EventScript.On_Click_totalAnimalInfoPop_close");
    EXPECT_FALSE(shown(d, "Canvas/animalTotals"));
    press(d, "animalCollectManager.On_Click_Close");
}

void buildingDetails(quenlory::Driver& d, const std::string& lang) {
    globalData& g = globalData::Instance();
    ok(d, {"tap", "spots/buildings/home"});
    ok(d, {"wait", 0.4});
    ASSERT_EQ(ok(d, {"get", "EventScript.buildInforPop"}), true);
    press(d, "buildDetailView.On_Click_Open");
    ASSERT_TRUE(shown(d, "Canvas/buildDetail"));
    const auto& rows = DataManager::Instance()->_buildData->sheets[0].list;
    ASSERT_GE(g.homeLv, 1);
    ASSERT_LT(g.homeLv, static_cast<int>(rows.size()));
    const buildData::Param& now = rows[static_cast<size_t>(g.homeLv - 1)];
    const buildData::Param& next = rows[static_cast<size_t>(g.homeLv)];
    EXPECT_EQ(text(d, "buildDetailView.title"), buildscreen::text("BUILD_Home_Name"));
    EXPECT_EQ(text(d, "buildDetailView.level"),
              grouped(g.homeLv) + "/" + grouped(static_cast<long long>(rows.size())));
    EXPECT_EQ(text(d, "buildDetailView.stored"), grouped(g.farmWood_Get) + "/" + grouped(now.max));
    EXPECT_EQ(text(d, "buildDetailView.nextStored"), grouped(next.max));
    // The price of the next level stands in the row of this one.
    const std::string cost = text(d, "buildDetailView.nextCost");
    EXPECT_NE(cost.find(grouped(now.need_gold)), std::string::npos) << cost;
    EXPECT_NE(cost.find(grouped(now.need_wood)), std::string::npos) << cost;
    EXPECT_TRUE(shown(d, "Canvas/buildDetail/body/next"));
    EXPECT_FALSE(shown(d, "Canvas/buildDetail/body/top"));
    nothingCut(d, lang + "_build_detail");

    // At the last row of the table there is no next level to show.
    int& saved = DataManager::Instance()->user.homeLevel;
    const int level = saved;
    saved = g.homeLv = static_cast<int>(rows.size());
    ok(d, {"wait", 0.2});
    EXPECT_FALSE(shown(d, "Canvas/buildDetail/body/next"));
    EXPECT_TRUE(shown(d, "Canvas/buildDetail/body/top"));
    nothingCut(d, lang + "_build_detail_top");
    saved = g.homeLv = level;

    press(d, "EventScript.On_Click_buildInfor_close");
    EXPECT_FALSE(shown(d, "Canvas/buildDetail"));
    press(d, "EventScript.On_Click_SelectBuildCard_Close");
}

TEST(InfoPops, EachOpensFromItsButtonShowsTheSaveAndClosesInEveryLanguage) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        quenlory::DriverOptions o = options();
        o.language = lang;
        quenlory::Driver d(o);
        startIsland(d, kIsland);
        savedAnimal(2).winCount = 7;
        savedAnimal(2).battleWinCount = 2;
        savedAnimal(3).winCount = 5;
        savedAnimal(3).battleWinCount = 3;
        savedAnimal(4).fieldInCount = -1;
        animalDetails(d, lang);
        followCard(d, lang);
        animalTotals(d, lang);
        buildingDetails(d, lang);
    }
}

// The place list glides to a place and opens its building's card, and the card's book
// button the building's details.
void openDetailsAt(quenlory::Driver& d, int place) {
    press(d, "placeList.On_Click_Toggle");
    EXPECT_EQ(ok(d, {"press", "placeList.On_Click_Place", place}), true);
    ok(d, {"wait", 3});
    press(d, "buildDetailView.On_Click_Open");
}

// The mine keeps nothing waiting but its jewel chance; the ranch has no levels.
TEST(InfoPops, TheMineAndTheRanchShowWhatTheyHave) {
    quenlory::Driver d(options());
    startIsland(d, kIsland);
    DataManager::Instance()->user.openMine = 1;
    DataManager::Instance()->user.openGreen = 1;
    struct Case {
        int place;
        const char* nameKey;
        bool levels;
    } cases[] = {{3, "BUILD_Mine_Name", true}, {7, "BUILD_Green_Name", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKey);
        openDetailsAt(d, c.place);
        ASSERT_TRUE(shown(d, "Canvas/buildDetail"));
        EXPECT_EQ(text(d, "buildDetailView.title"), buildscreen::text(c.nameKey));
        EXPECT_EQ(shown(d, "Canvas/buildDetail/body/now/level"), c.levels);
        EXPECT_EQ(shown(d, "Canvas/buildDetail/body/next"), c.levels)
            << "a next level only where there are levels";
        EXPECT_FALSE(shown(d, "Canvas/buildDetail/body/top"));
        EXPECT_EQ(shown(d, "Canvas/buildDetail/body/note"), !c.levels);
        EXPECT_FALSE(text(d, "buildDetailView.stored").empty());
        nothingCut(d, std::string("build_detail_") + c.nameKey);
        press(d, "EventScript.On_Click_buildInfor_close");
        press(d, "EventScript.On_Click_SelectBuildCard_Close");
    }
}

// The details' button at the foot takes the player to the building's own card on the
// buildings panel, scrolled into view whichever way the list has to go, and runs that
// building's tab; the panel's opening is the only sound.
TEST(InfoPops, TheDetailsGoToTheBuildingsCardOnThePanel) {
    quenlory::Driver d(options());
    startIsland(d, kIsland);
    DataManager::Instance()->user.openMine = 1;
    DataManager::Instance()->user.openGreen = 1;
    qe::World& w = d.engine().world();
    struct Case {
        int place;
        const char* handler;  // the one binding that only this building's button has
        const char* card;
    } cases[] = {{3, "buildCollectManager.On_Click_TapMine", "mine"},
                 {1, "buildCollectManager.On_Click_TapHome", "home"},
                 {7, "buildDetailView.On_Click_GoTo", "ranch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        openDetailsAt(d, c.place);
        ASSERT_TRUE(shown(d, "Canvas/buildDetail"));
        nothingCut(d, std::string("build_detail_goto_") + c.card);
        ok(d, {"events"});
        press(d, c.handler);
        const qe::Value ev = ok(d, {"events"});
        EXPECT_EQ(std::count(ev["effects"].begin(), ev["effects"].end(), 55), 1) << ev["effects"].dump();
        EXPECT_EQ(std::count(ev["effects"].begin(), ev["effects"].end(), 0), 0) << ev["effects"].dump();
        EXPECT_FALSE(shown(d, "Canvas/buildDetail"));
        EXPECT_EQ(ok(d, {"get", "EventScript.buildInforPop"}), false);
        ASSERT_TRUE(shown(d, "Canvas/buildPop/body/pages/farms"));
        const qe::Rect view = w.find("Canvas/buildPop/body/pages/farms")->get<qe::UiRect>()->rect;
        const qe::Rect card = w.find(std::string("Canvas/buildPop/body/pages/farms/content/") + c.card)
                                  ->get<qe::UiRect>()
                                  ->rect;
        EXPECT_GE(card.y, view.y - 0.5f);
        EXPECT_LE(card.y + card.h, view.y + view.h + 0.5f);
        shot(d, std::string("build_goto_") + c.card);
        press(d, "buildCollectManager.On_Click_Close");
    }
}

TEST(InfoPops, TheFollowedAnimalsCardClosesWhenItGoesToHide) {
    quenlory::Driver d(options());
    startIsland(d, kIsland);
    openCard(d, 2);
    press(d, "animalInfoCardView.On_Click_Open");
    ASSERT_TRUE(shown(d, "Canvas/infoCard"));
    press(d, "EventScript.On_Click_PlayPopOpen");
    press(d, "EventScript.On_Click_HideSeekBtn");
    EXPECT_TRUE(waitFor(d, 5, [&] { return globalData::Instance().isHideSeek; }));
    EXPECT_FALSE(shown(d, "Canvas/infoCard"));
}

}  // namespace
