// Plays in a busy game: two hundred seeded races, family races, battles and
// hide-and-seek games on a grown island, with fruit dropped and eaten up,
// visitors promoted, notices shown over the result cards and the day and
// night maps exchanged while they run. Every one of them ends, and after
// each the play flags are clear and every animal is back in its everyday
// life. A family race of a hundred-animal island ends too.
#include <random>

#include "grown_island.h"
#include "play_steps.h"
#include "field/animal_list.h"
#include "field/event_script.h"
#include "field/event_script_calls.h"
#include "screen/menu_manager.h"
#include "screen/reward_notice.h"
#include "state/data_manager.h"

namespace {

using namespace plays;

constexpr float kTick = 0.25f;  // game seconds between the player's looks at the screen
constexpr float kFrame = 0.05f;
constexpr float kLongestPlay = 200;
constexpr double kNotes = 1e30;

bool anyPlay(const globalData& g) {
    return g.isRace || g.isBattle || g.isTotalRace || g.isHideSeek || g.isBattleReady || g.hideSeekObj.get();
}

std::vector<moveManager*> onField(quenlory::Driver& d) {
    std::vector<moveManager*> out;
    if (animalListManager* list = animalListManager::Instance())
        for (const qe::ObjRef& o : list->fieldAnimalObj)
            if (qe::GameObject* g = o.get())
                if (moveManager* m = g->get<moveManager>(); m && !m->isDisable && !m->isCave)
                    out.push_back(m);
    return out;
}

void startGrownIsland(quenlory::Driver& d, int animals) {
    for (const qe::Value& line : quenlory::grown::plantLines(animals)) ok(d, line);
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    ok(d, {"start"});
    d.wait(40, kFrame);  // the herd comes out of the cave
}

// The field after a play: no flag, no rival, no animal left in a play, no card up.
void expectEverydayLife(quenlory::Driver& d) {
    const globalData& g = globalData::Instance();
    EXPECT_FALSE(anyPlay(g));
    EXPECT_FALSE(g.isWinFlag);
    EXPECT_FALSE(g.isWinFlag_TotalRace);
    EXPECT_FALSE(g.isBattleStart);
    EXPECT_FALSE(g.isHideFailWait);
    EXPECT_FALSE(g.isPopMenuForClick);
    EXPECT_EQ(g.battleAnimal_1.get(), nullptr);
    EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
    for (const char* pop :
         {"Canvas/plays/win", "Canvas/plays/lose", "Canvas/plays/battle", "Canvas/plays/seekStart",
          "Canvas/plays/seekTime", "Canvas/plays/raceRecord", "Canvas/plays/raceText"})
        EXPECT_FALSE(shown(d, pop)) << pop;
    for (moveManager* m : d.engine().world().findComponents<moveManager>()) {
        if (!m->gameObject().activeInHierarchy()) continue;
        EXPECT_FALSE(m->isClone) << "a rival outlived its race";
        EXPECT_FALSE(m->inPlay()) << m->animal_Unum << " still plays, state "
                                  << static_cast<int>(m->animalState);
    }
}

MenuManager* screen(quenlory::Driver& d) {
    return d.engine().world().find("Canvas/script")->get<MenuManager>();
}
rewardNoticeManager* notices(quenlory::Driver& d) {
    qe::GameObject* o = screen(d)->rewardNoticePop.get();
    return o ? o->get<rewardNoticeManager>() : nullptr;
}
void closeNotice(quenlory::Driver& d) {
    if (rewardNoticeManager* n = notices(d)) n->On_Click_OK();
}

// A promotion's card is read and closed.
void closeNewMemberCard(quenlory::Driver& d) {
    qe::GameObject* cards = screen(d)->familyPopTR.get();
    if (!cards || cards->childCount() == 0) return;
    qe::GameObject* card = cards->child(0);
    named::call(card->component("friendManager"), "On_Click_FriendPop_Close");
    named::call(card->component("familyManager"), "On_Click_FamilyPop_Close_withSelect");
}

class Player {
  public:
    Player(quenlory::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Starts a play of one kind from the card of an animal that can play it; false when none can.
    bool start(int kind) {
        globalData& g = globalData::Instance();
        std::vector<moveManager*> can;
        for (moveManager* m : onField(d_))
            if (kind == 1 ? m->statusType == Relation::Family
                          : m->statusType == Relation::Friend || m->statusType == Relation::Family)
                can.push_back(m);
        if (can.empty()) return false;
        moveManager* m = can[static_cast<size_t>(roll(static_cast<int>(can.size())))];
        g.userLv_TotalExp = kNotes;
        g.Select_targetObj = &m->gameObject();
        EventScript* hub = EventScript::Find();
        hub->SelectAnimalCardInfo();
        switch (kind) {
            case 0:
                hub->On_Click_RaceBtn();
                break;
            case 1:
                hub->On_Click_TotalRaceStartFromCard();
                break;
            case 2:
                hub->On_Click_BattleBtn();
                break;
            default:
                hub->On_Click_HideSeekBtn();
                hider_ = m;
                break;
        }
        if (!anyPlay(g)) return false;
        ++stirs.plays[kind];
        return true;
    }

    // One look at the screen: answers what a player answers, and now and then stirs the island.
    void look(float elapsed) {
        globalData& g = globalData::Instance();
        MenuManager* menu = screen(d_);
        if (shown(d_, "Canvas/plays/battle")) {
            if (roll(2) == 0)
                menu->On_Click_BattlePop_Win_1();
            else
                menu->On_Click_BattlePop_Win_2();
        }
        if (shown(d_, "Canvas/plays/seekStart")) menu->On_Click_HideSeekPop_OK();
        if (g.isHideSeek && hider_ && hider_->isHideSeek && !g.isHideFailWait &&
            !shown(d_, "Canvas/rewardNotice") && elapsed > 10 && roll(40) == 0) {
            // Found: the player turns the camera to it and taps it.
            g.C_targetObj = &hider_->gameObject();
            d_.wait(3, kFrame);
            d_.run(qe::Value::array({"tap", "moveManager#" + std::to_string(hider_->animal_Unum)}));
            if (g.isHideSeekSuccess) ++stirs.found;
        }
        if (shown(d_, "Canvas/plays/win") || shown(d_, "Canvas/plays/lose")) {
            if (roll(6) == 0) {
                notice();  // covers the result card: its play must end all the same
                ++stirs.coveredResults;
            } else if (roll(3) == 0) {
                if (shown(d_, "Canvas/plays/win"))
                    menu->On_Click_Result_Win_Close();
                else
                    menu->On_Click_Result_Lose_Close();
            }
        }
        switch (roll(60)) {
            case 0: {  // a favourite fruit drops on the field, or the last of it is eaten
                int fruit = roll(10);
                g.fruitFieldAmount[static_cast<size_t>(fruit)] =
                    g.fruitFieldAmount[static_cast<size_t>(fruit)] ? 0 : 3;
                ++stirs.fruit;
                break;
            }
            case 1:  // a visitor's friendship fills up
                for (moveManager* m : onField(d_))
                    if (m->statusType == Relation::Visitor) {
                        m->faithExp = m->faithMaxExp;
                        ++stirs.promotions;
                        break;
                    }
                break;
            case 2:
                notice();
                break;
            case 3:
                if (roll(4) == 0) {
                    menu->On_Click_ChangeDay();
                    ++stirs.mapSwitches;
                }
                break;
            default:
                break;
        }
        if (shown(d_, "Canvas/rewardNotice") && roll(4) == 0) closeNotice(d_);
        if (roll(4) == 0) closeNewMemberCard(d_);
    }

    void notice() {
        if (rewardNoticeManager* n = notices(d_)) n->InitPop(RewardNoticeKind::VideoItem, roll(10));
    }

    // What the player did to the island, so the soak can show it was busy.
    struct Stirs {
        int plays[4] = {};
        int coveredResults = 0, fruit = 0, promotions = 0, mapSwitches = 0, found = 0;
    } stirs;

  private:
    quenlory::Driver& d_;
    std::mt19937 rng_;
    moveManager* hider_ = nullptr;
};

TEST(PlaysSoak, TwoHundredSeededPlaysOnABusyIslandAllEnd) {
    quenlory::Driver d(options(7));
    startGrownIsland(d, 30);
    globalData& g = globalData::Instance();
    Player player(d, 2026);
    int played = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int kind = player.roll(4);
        if (!player.start(kind)) continue;
        ++played;
        float t = 0;
        for (; t < kLongestPlay &&
               (anyPlay(g) || shown(d, "Canvas/plays/win") || shown(d, "Canvas/plays/lose"));
             t += kTick) {
            d.wait(kTick, kFrame);
            player.look(t);
        }
        ASSERT_LT(t, kLongestPlay) << "play " << round << " of kind " << kind << " never ended";
        // The player reads what is left on the screen before the next play.
        closeNotice(d);
        for (int card = 0; card < 10; ++card) {
            closeNewMemberCard(d);
            d.wait(0.1, kFrame);
        }
        d.wait(0.5, kFrame);
        while (g.isDayChange) d.wait(0.5, kFrame);
        expectEverydayLife(d);
        if (HasFailure()) return;
    }
    EXPECT_GT(played, 150);
    const Player::Stirs& s = player.stirs;
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(s.plays[kind], 25) << "kind " << kind;
    EXPECT_GT(s.coveredResults, 5);
    EXPECT_GT(s.fruit, 20);
    EXPECT_GT(s.promotions, 3);
    EXPECT_GT(s.mapSwitches, 5);
    EXPECT_GT(s.found, 5);
}

TEST(PlaysSoak, AFamilyRaceOfAHundredAnimalsEnds) {
    quenlory::Driver d(options());
    startGrownIsland(d, 100);
    globalData& g = globalData::Instance();
    std::vector<moveManager*> family;
    for (moveManager* m : onField(d))
        if (m->statusType == Relation::Family) family.push_back(m);
    ASSERT_GE(family.size(), 30u);
    g.userLv_TotalExp = kNotes;
    g.Select_targetObj = &family.front()->gameObject();
    EventScript* hub = EventScript::Find();
    hub->SelectAnimalCardInfo();
    hub->On_Click_TotalRaceStartFromCard();
    ASSERT_TRUE(g.isTotalRace);
    for (moveManager* m : family) EXPECT_TRUE(m->isTotalRace);
    float t = 0;
    while (t < kLongestPlay && !shown(d, "Canvas/plays/win") && !shown(d, "Canvas/plays/lose")) {
        d.wait(kTick, kFrame);
        t += kTick;
    }
    ASSERT_LT(t, kLongestPlay) << "the family race never ended";
    ok(d, {"call", shown(d, "Canvas/plays/win") ? "MenuManager.On_Click_Result_Win_Close"
                                                : "MenuManager.On_Click_Result_Lose_Close"});
    d.wait(1, kFrame);
    expectEverydayLife(d);
}

}  // namespace
