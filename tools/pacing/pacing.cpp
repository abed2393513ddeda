#include "pacing.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "field_checks.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"

namespace quenlory::pacing {

namespace {

constexpr double kMinute = 60, kHour = 3600;
constexpr float kTick = 0.5f;  // the player taps once a tick: twice a second
// Frames of the waits between taps: the game counts a longer frame than a third of a
// second as a third, so a quarter is as coarse as the clock allows.
constexpr float kDt = 0.25f;
constexpr float kSettle = 0.25f;     // game seconds given to a panel to come up
constexpr double kShopEvery = 10;    // game seconds between looks at what can be bought
constexpr double kSampleEvery = 60;  // game seconds between samples of the economy
constexpr double kQuestsEvery = 60;  // game seconds between looks at the quest tab's mark
// The family quest's claim has no mark: the board is opened for it now and then.
constexpr double kFamilyQuestEvery = 600;
constexpr int kMostAnimals = 100;  // the field's limit: no adoption past it
constexpr int kLastQuest = 25;     // once it is claimed the quest line is done
constexpr int kQuestSpecies = 22;  // the family quest wants a family member of each
constexpr const char* kStartTime = "2026-12-29 10:00:00";
// The notes counter at the top left: a picture, not a control, so a tap there goes
// on to the field, where it finds the sky above the island, and pays a tap's notes.
constexpr float kSkyX = 0.1f, kSkyY = 0.06f;

// What a purchase can take.
struct Balance {
    const char* name;
    double globalData::*field;
};
constexpr Balance kBalances[] = {
    {"notes", &globalData::userLv_TotalExp},
    {"acorns", &globalData::acornCount},
    {"wood", &globalData::woodCount},
    {"carrots", &globalData::farmFood_Remain_1},
    {"mushrooms", &globalData::farmFood_Remain_2},
    {"wheat", &globalData::farmFood_Remain_3},
    {"herbs", &globalData::drugCount},
};

bool anyAnimalOf(const DataManager::User& u, int relation) {
    for (const auto& a : u.myAnimals)
        if (a.type >= relation) return true;
    return false;
}

int countOf(const DataManager::User& u, int species) {
    return static_cast<int>(
        std::ranges::count_if(u.myAnimals, [species](const auto& a) { return a.id == species; }));
}

bool owns(const DataManager::User& u, int species) {
    return countOf(u, species) > 0;
}

// A building level's upgrade control, the sheet of its prices and the level it stands at.
struct Upgrade {
    const char* handler;
    int sheet;
    int globalData::*level;
    bool paysAcornsOrWood;  // the weather skills and the note pay in carrots and herbs
};
constexpr Upgrade kUpgrades[] = {
    {"buildCollectManager.On_Click_Upgrade_Home", 0, &globalData::homeLv, true},
    {"buildCollectManager.On_Click_Upgrade_Mine", 1, &globalData::mineLv, true},
    {"buildCollectManager.On_Click_Upgrade_Farm_1", 2, &globalData::farmLv_1, true},
    {"buildCollectManager.On_Click_Upgrade_Farm_2", 3, &globalData::farmLv_2, true},
    {"buildCollectManager.On_Click_Upgrade_Farm_3", 4, &globalData::farmLv_3, true},
    {"buildCollectManager.On_Click_Upgrade_rain", 5, &globalData::rainLv, false},
    {"buildCollectManager.On_Click_Upgrade_sakura", 6, &globalData::sakuraLv, true},
    {"buildCollectManager.On_Click_Upgrade_note", 6, &globalData::noteLv, false},
    {"buildCollectManager.On_Click_Upgrade_Indian", 7, &globalData::indianLv, true},
};
constexpr int kHomeUpgrade = 0, kFarm1Upgrade = 2, kFarm3Upgrade = 4;
constexpr int kMineFarm3Level = 30;   // the mine's opening asks for farm 3 at this level
constexpr int kHorse = 17;            // and for a horse
constexpr int kNormalSpecies = 22;    // the shop's species; the specials come after them
constexpr double kFewCarrots = 1000;  // below a few meals' worth the feeding stalls
constexpr int kPair = 2;
// While saving for the level it aims at, the player raises another level only when it
// costs no more than this share of the aim, in acorns and in wood.
constexpr double kBesideAim = 0.1;

// The level the island waits for next, once farm 3 is open: farm 1's while the carrots
// have run out, as the meals stall without them; else the level at which the shop offers
// its next species, while that comes before the horse the mine asks for; else farm 3's
// level for the mine; else the next species' level.
const Upgrade* aimedUpgrade() {
    const globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    if (!data || data->user.openFarm_3 == 0) return nullptr;
    if (g.farmFood_Remain_1 < kFewCarrots) return &kUpgrades[kFarm1Upgrade];
    const Upgrade* gate = nullptr;
    int gateSpecies = 0;
    if (data->entityAnimal && !data->entityAnimal->sheets.empty())
        for (const animalData::Param& s : data->entityAnimal->sheets[0].list) {
            if (s.id >= kNormalSpecies || owns(data->user, s.id)) continue;
            const int farm = s.conditionFarmType;
            const Upgrade* u = farm == 4                ? &kUpgrades[kHomeUpgrade]
                               : farm >= 1 && farm <= 3 ? &kUpgrades[kFarm1Upgrade + farm - 1]
                                                        : nullptr;
            if (u && g.*u->level < s.conditionFarmLv) {
                gate = u;
                gateSpecies = s.id;
                break;
            }
        }
    const bool mineWaits = data->user.openMine == 0 && g.farmLv_3 < kMineFarm3Level;
    if (gate && (gateSpecies <= kHorse || !mineWaits)) return gate;
    return mineWaits ? &kUpgrades[kFarm3Upgrade] : gate;
}

const Upgrade* upgradeOf(const std::string& handler) {
    for (const Upgrade& u : kUpgrades)
        if (handler == u.handler) return &u;
    return nullptr;
}

// Acorns and wood of an upgrade's next level; nothing for one paid otherwise.
std::pair<double, double> priceOf(const Upgrade& u) {
    const DataManager* data = DataManager::Instance();
    if (!u.paysAcornsOrWood || !data || !data->_buildData) return {0, 0};
    const globalData& g = globalData::Instance();
    const buildData::Param& r = tableRow(*data->_buildData, u.sheet, std::max(g.*u.level, 1) - 1);
    return {r.need_gold, r.need_wood};
}

}  // namespace

std::vector<Milestone> milestones() {
    return {
        {"tutorial over, second animal affordable", 0, 3 * kMinute, {}},
        {"first promotion to friend", 3 * kMinute, 10 * kMinute, {}},
        {"farm 2", 20 * kMinute, 60 * kMinute, {}},
        {"first family member", 20 * kMinute, 90 * kMinute, {}},
        {"village", 2 * kHour, 4 * kHour, {}},
        {"farm 3", 3 * kHour, 6 * kHour, {}},
        {"mine", 8 * kHour, 14 * kHour, {}},
        {"ranch", 15 * kHour, 25 * kHour, {}},
        {"quest 25 and the family quest", 20 * kHour, 35 * kHour, {}},
    };
}

double Report::longestWait(double from, double to) const {
    double last = from, longest = 0;
    for (const Purchase& p : purchases) {
        if (p.t < from) continue;
        if (p.t >= to) break;
        longest = std::max(longest, p.t - last);
        last = p.t;
    }
    return std::max(longest, std::min(to, gameSeconds) - last);
}

namespace {

class Player {
  public:
    explicit Player(const Options& o) : o_(o) {
        char pattern[] = "/tmp/quenlory-pacing-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a data folder");
        folder_ = pattern;
        DriverOptions dopt;
        dopt.dataFolder = folder_;
        dopt.language = o.language;
        dopt.seed = o.seed;
        d_ = std::make_unique<Driver>(dopt);
        report_.milestones = milestones();
        for (const char* play : {"race", "battle", "family race"}) report_.plays.push_back({play});
    }
    ~Player() {
        d_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    Report play() {
        run({"clock", kStartTime});
        run({"start"});
        double nextShop = 0, nextSample = 0, nextQuests = 0, nextFamilyQuest = 0;
        while (t_ < o_.gameSeconds) {
            answerWhatAsks();
            tapTheSky();
            serveEveryRequest();
            collectWhatIsReady();
            // Feeding with a store run out says so on a notice, which would cover the panels.
            answerWhatAsks();
            if (t_ >= nextShop) {
                buyWhatIsUseful();
                nextShop = t_ + kShopEvery;
            }
            if (t_ >= nextQuests) {
                claimQuests(t_ >= nextFamilyQuest);
                if (t_ >= nextFamilyQuest) nextFamilyQuest = t_ + kFamilyQuestEvery;
                nextQuests = t_ + kQuestsEvery;
            }
            if (t_ >= nextSample) {
                sample();
                nextSample = t_ + kSampleEvery;
            }
            d_->wait(kTick, kDt);
            t_ += kTick;
            noteMilestones();
        }
        report_.gameSeconds = t_;
        return report_;
    }

  private:
    // --- the screen ------------------------------------------------------------------

    // Always a list, even of one word: a braced single text would be a text.
    qe::Value run(std::initializer_list<qe::Value> command) {
        qe::Value list = qe::Value::array();
        for (const qe::Value& v : command) list.push_back(v);
        return d_->run(list);
    }

    using Control = Driver::Control;

    std::vector<Control> shownControls(bool pressableOnly = true) {
        std::vector<Control> out = d_->controls();
        if (pressableOnly) std::erase_if(out, [](const Control& c) { return !c.interactable; });
        return out;
    }

    bool press(const std::string& handler, const qe::Value& arg = nullptr) {
        qe::Value r = arg.is_null() ? run({"press", handler}) : run({"press", handler, arg});
        return r["ok"] == true && r["value"] == true;
    }

    // Presses the first shown control bound to one of the handlers; the handler pressed.
    std::string pressFirst(const std::vector<std::string>& handlers) {
        std::vector<Control> shown = shownControls();
        for (const std::string& h : handlers)
            for (const Control& c : shown)
                if (c.handler == h && press(h, c.arg)) return h;
        return {};
    }

    // --- what the player does --------------------------------------------------------

    // Reads on through dialogues, cards and notices, names a new friend as offered and
    // takes the day's gift: the game's own, not one from outside.
    void answerWhatAsks() {
        static const std::vector<std::string> kAnswers = {
            "DialogueManager.DisplayNextSentence",
            "loginBonusManager.On_Click_GetBonus",
            "loginBonusManager.On_Click_GetBonusCheckPop_Close",
            "MenuManager.On_Click_LoginBonusPop_Close",
            "rewardNoticeManager.On_Click_OK",
            "friendManager.On_Click_NameInput_Ok",
            "friendManager.On_Click_FriendPop_Close",
            "familyManager.On_Click_FamilyPop_Close_withSelect",
            "MenuManager.On_Click_NoticePop_Close",
            "MenuManager.OnRewardRestTimePop_Close",
            "popManager.On_Click_Close",
            "farmManager.On_Click_AdView_NO",  // the lake's video offer: no gifts from outside
            "burnningManager.On_Click_EndBurnning",
            "burrnningHerbManager.On_Click_EndBurnning",
            "simpleTutorialManager.On_Click_ToStep_2",
            "simpleTutorialManager.On_Click_ToStep_3",
            // An animal that asks for hide and seek gets its game, though the player does
            // not go looking for it; a play's result is read.
            "MenuManager.On_Click_HideSeekPop_OK",
            "MenuManager.On_Click_Result_Win_Close",
            "MenuManager.On_Click_Result_Lose_Close",
            // A tap that found an animal or a building rather than the sky opened its card.
            "EventScript.On_Click_SelectAnimalCard_Close",
            "EventScript.On_Click_SelectBuildCard_Close",
            "guideManager.On_Click_GuidePop_Close",
            // A herb sale a stray tap offered is declined: the herbs are for the note skill.
            // Left open, the offer kept the shop from taking an order for hours.
            "farmManager.On_Click_SellDrug_NO",
            // The island's news is read and put away.
            "mainC.On_Notice_Click",
            // The mission board, should a notice over it have kept it from closing: left
            // open, it holds every other panel shut.
            "MenuManager.On_Click_Achievement_Close",
        };
        for (int i = 0; i < 4; ++i) {
            std::vector<std::string> answers = kAnswers;
            for (int n = 1; n <= 10; ++n)
                answers.push_back("tutorialManager.On_Click_Tutorial_" + std::to_string(n) + "_OK");
            if (pressFirst(answers).empty()) return;
        }
    }

    void tapTheSky() {
        qe::Vec2 s = d_->engine().screen();
        run({"tap", s.x * kSkyX, s.y * kSkyY});
    }

    // Once the tutorial is over, feed-all serves the field's requests; before it, as the
    // tutorial asks, each asking animal is tapped.
    void serveEveryRequest() {
        std::vector<int> asking;
        for (moveManager* m : d_->engine().world().findComponents<moveManager>()) {
            qe::GameObject* bubble = m->requestObj.get();
            if (!m->isClone && m->isRequest && bubble && bubble->activeInHierarchy())
                asking.push_back(m->animal_Unum);
        }
        if (asking.empty()) return;
        if (!globalData::Instance().isTutorial && press("MenuManager.On_Click_TotalFood")) return;
        for (int serial : asking) run({"tap", "moveManager#" + std::to_string(serial)});
    }

    // Collects every ready farm and site. The lake's bubble offers a video and nothing
    // else: once it has, the player passes it by, and the farms behind it are collected.
    void collectWhatIsReady() {
        for (const Control& c : shownControls()) {
            if ((c.handler != "displayManager.On_Click_Get" && c.handler != "farmManager.On_Click_Get") ||
                videoOnly_.contains(c.path))
                continue;
            // A bubble under a bar or a button is left to collect-all: a tap there would
            // press what lies over it.
            qe::GameObject* bubble = d_->engine().world().find(c.path);
            if (!bubble || !d_->engine().ui().reachable(bubble)) continue;
            run({"tap", c.path});
            for (const Control& offer : shownControls())
                if (offer.handler == "farmManager.On_Click_AdView_NO" && press(offer.handler)) {
                    videoOnly_.insert(c.path);
                    break;
                }
        }
        pressFirst({"MenuManager.On_Click_TotalGet"});
    }

    // Openings first, else the building level that has been raised least; and a new animal.
    void buyWhatIsUseful() {
        globalData& g = globalData::Instance();
        if (g.isGacha || g.isPopMenu) return;
        // A building's card folds the menu away; the player unfolds it again.
        qe::GameObject* menu = d_->engine().world().find("Canvas/rightMenu");
        if (!menu || !menu->activeInHierarchy()) press("MenuManager.On_Click_RightBtn");
        // The tutorial ends at the shop: nothing is built before it.
        if (!g.isTutorial && !pressFirst({"MenuManager.On_Click_TotalBuild"}).empty()) buildSomething();
        if (static_cast<int>(DataManager::Instance()->user.myAnimals.size()) >= kMostAnimals) return;
        if (pressFirst({"MenuManager.On_Click_AnimalBuy"}).empty()) return;
        // The newest species the shop offers that the notes pay for, one not yet owned
        // before one that is. The field keeps places for a pair of each species: the shop
        // offers the next species for two of the one before, and the quests ask for pairs.
        const DataManager::User& u = DataManager::Instance()->user;
        int toKeep = 0;
        for (int species = 0; species < kNormalSpecies; ++species)
            toKeep += std::max(0, kPair - countOf(u, species));
        const bool roomToSpare = static_cast<int>(u.myAnimals.size()) + toKeep < kMostAnimals;
        auto rank = [&u](const Control& c) {
            const int species = c.arg.get<int>();
            return std::pair{!owns(u, species), species};
        };
        const Control* newest = nullptr;
        std::vector<Control> shown = shownControls();
        for (const Control& c : shown)
            if (c.handler == "animalCollectUI_Buy.OnClickComplete_all" && c.arg.is_number() &&
                (roomToSpare || countOf(u, c.arg.get<int>()) < kPair) && (!newest || rank(c) > rank(*newest)))
                newest = &c;
        if (!newest || !paid(newest->handler, newest->arg)) press("animalBuyManager.On_Click_Close");
    }

    // On the mission board, the quest line's claims as far as they go and the family
    // quest's; the board is opened when its quest tab is marked, or when asked to.
    void claimQuests(bool evenUnmarked) {
        const globalData& g = globalData::Instance();
        if (g.isTutorial || g.isGacha || g.isPopMenu) return;
        MenuManager* menu = d_->engine().world().findComponent<MenuManager>();
        qe::GameObject* mark = menu ? menu->newMarkforQuest.get() : nullptr;
        if (!evenUnmarked && !(mark && mark->activeSelf())) return;
        if (!press("MenuManager.On_Click_Achievement")) return;
        settle();
        press("missionManager.On_Click_QuestTab");
        settle();
        for (int i = 0; i < 5 && !pressFirst({"missionManager.On_Click_Reward"}).empty(); ++i) {
            settle();
            pressFirst({"rewardNoticeManager.On_Click_OK"});
            settle();
        }
        if (!pressFirst({"missionManager.On_Click_FamilyQuestClear"}).empty()) settle();
        press("MenuManager.On_Click_Achievement_Close");
    }

    // A panel eases in and a button that has just become pressable takes a moment.
    void settle() {
        d_->wait(kSettle, kSettle);
        t_ += kSettle;
    }

    bool buildSomething() {
        bool bought = false, saving = false, keepWood = false;
        const Upgrade* aim = aimedUpgrade();
        const std::pair<double, double> aimPrice = aim ? priceOf(*aim) : std::pair<double, double>{0, 0};
        auto besideAim = [&](const Control& c) {
            const Upgrade* u = upgradeOf(c.handler);
            if (!aim || !u) return true;
            const auto [acorns, wood] = priceOf(*u);
            return acorns <= kBesideAim * aimPrice.first && wood <= kBesideAim * aimPrice.second;
        };
        for (int page = 0; page < 3 && !bought; ++page) {
            press("buildTabs.On_Click_Page", page);
            // An opening in sight that is not yet paid for: the weather skills wait for it, as
            // they take the produce it asks for.
            if (page == 0)
                for (const Control& c : shownControls(false)) {
                    saving = saving || c.handler.starts_with("buildCollectManager.On_Click_Open");
                    keepWood = keepWood || (c.handler == "buildCollectManager.On_Click_OpenIndian" &&
                                            villageWaitsForWood());
                }
            if (page == 1 && saving) continue;
            std::vector<Control> shown = shownControls();
            for (const Control& c : shown)
                if (!bought && (c.handler.starts_with("buildCollectManager.On_Click_Open") ||
                                c.handler == "buildCollectManager.On_Click_Bonus"))
                    bought = paid(c.handler, c.arg);
            const Control* least = nullptr;
            for (const Control& c : shown)
                if (c.handler.starts_with("buildCollectManager.On_Click_Upgrade_") && besideAim(c) &&
                    (!least || raised_[c.handler] < raised_[least->handler]))
                    least = &c;
            for (const Control& c : shown)
                if (aim && c.handler == aim->handler) least = &c;
            if (!bought && least && !keepWood && paid(least->handler, least->arg)) {
                bought = true;
                ++raised_[least->handler];
            }
            // The level raised least is not yet paid for: rather than sit on its acorns, the
            // player raises the cheapest other level it can pay for now.
            const Control* cheapest = nullptr;
            double cheapestAcorns = 0;
            const globalData& g = globalData::Instance();
            for (const Control& c : shown) {
                const Upgrade* u = upgradeOf(c.handler);
                if (bought || keepWood || !u || !u->paysAcornsOrWood || &c == least || !besideAim(c))
                    continue;
                const auto [acorns, wood] = priceOf(*u);
                if (acorns <= g.acornCount && wood <= g.woodCount && (!cheapest || acorns < cheapestAcorns)) {
                    cheapest = &c;
                    cheapestAcorns = acorns;
                }
            }
            if (cheapest && paid(cheapest->handler, cheapest->arg)) {
                bought = true;
                ++raised_[cheapest->handler];
            }
        }
        press("buildCollectManager.On_Click_Close");
        return bought;
    }

    // The village asks for more wood than the levels leave over: once its wood is all
    // it still lacks, the player raises no level until it has the village.
    static bool villageWaitsForWood() {
        const globalData& g = globalData::Instance();
        return DataManager::Instance()->user.openIndian == 0 && g.homeLv >= 20 && g.isDog;
    }

    // Presses a buying control; true when it took something (notes, acorns, wood, produce)
    // or brought an animal, and then it is counted with what it took most of.
    bool paid(const std::string& handler, const qe::Value& arg) {
        globalData& g = globalData::Instance();
        std::vector<double> before;
        for (const Balance& b : kBalances) before.push_back(g.*(b.field));
        const size_t animals = DataManager::Instance()->user.myAnimals.size();
        if (!press(handler, arg)) return false;
        // An adoption pays when its show brings the animal out of the cave.
        for (int i = 0; i < 40 && (i == 0 || g.isGacha); ++i) {
            d_->wait(kTick, kDt);
            t_ += kTick;
        }
        Purchase p{t_, handler + (arg.is_null() ? "" : " " + arg.dump()), "", 0};
        for (size_t i = 0; i < before.size(); ++i) {
            const double spent = before[i] - g.*(kBalances[i].field);
            if (spent > 0 && (p.currency.empty() || p.currency == "notes")) {
                p.currency = kBalances[i].name;
                p.price = spent;
            }
        }
        if (p.currency.empty() && DataManager::Instance()->user.myAnimals.size() <= animals &&
            !handler.ends_with("_Bonus"))
            return false;
        report_.purchases.push_back(p);
        if (o_.onPurchase) o_.onPurchase(p);
        return true;
    }

    // --- what is noted -----------------------------------------------------------------

    void noteMilestones() {
        const globalData& g = globalData::Instance();
        const DataManager::User& u = DataManager::Instance()->user;
        const bool reached[] = {
            !g.isTutorial && u.myAnimals.size() >= 2,
            promoted(u),
            u.openFarm_2 > 0,
            anyAnimalOf(u, 2),
            u.openIndian > 0,
            u.openFarm_3 > 0,
            u.openMine > 0,
            u.openGreen > 0,
            u.questID > kLastQuest && u.familyQuestClear != 0,
        };
        report_.firstFamily.resize(kQuestSpecies);
        for (const auto& a : u.myAnimals)
            if (a.type >= 2 && a.id >= 0 && a.id < kQuestSpecies && !report_.firstFamily[a.id]) {
                report_.firstFamily[a.id] = t_;
                if (o_.onFirstFamily) o_.onFirstFamily(a.id, t_);
            }
        for (size_t i = 0; i < report_.milestones.size() && i < std::size(reached); ++i) {
            Milestone& m = report_.milestones[i];
            if (m.reached || !reached[i]) continue;
            m.reached = t_;
            if (o_.onMilestone) o_.onMilestone(m);
        }
    }

    // A visitor the player has seen as such and that has become a friend since.
    bool promoted(const DataManager::User& u) {
        bool any = false;
        for (const auto& a : u.myAnimals) {
            auto [it, fresh] = visitors_.try_emplace(a.unum, a.type == 0);
            any = any || (it->second && a.type >= 1);
        }
        return any;
    }

    void sample() {
        const globalData& g = globalData::Instance();
        report_.samples.push_back({t_, g.userLv_TotalExp, g.heartUnitCount, g.heartUnitCount_Click,
                                   g.acornCount, g.woodCount, g.farmFood_Remain_1,
                                   static_cast<int>(DataManager::Instance()->user.myAnimals.size())});
        if (o_.onSample) o_.onSample(report_.samples.back());
        notePlayPrices();
    }

    // A won race or battle pays ten minutes of the idle income, a won family race half
    // an hour; each is entered for the price row of the herd's size.
    static constexpr double kRacePrizeSeconds = 600, kFamilyRacePrizeSeconds = 1800;
    void notePlayPrices() {
        const globalData& g = globalData::Instance();
        const DataManager* data = DataManager::Instance();
        if (!data->priceAnimal || g.heartUnitCount <= 0) return;
        const DataManager::User& u = data->user;
        const auto& row = tableRow(*data->priceAnimal, 0, static_cast<int>(u.myAnimals.size()));
        const struct {
            bool open;
            double price, prizeSeconds;
        } plays[] = {{u.openRace > 0, row.race, kRacePrizeSeconds},
                     {u.openBattle > 0, row.battle, kRacePrizeSeconds},
                     {u.openTotalRace > 0, row.race, kFamilyRacePrizeSeconds}};
        for (size_t i = 0; i < std::size(plays); ++i) {
            if (!plays[i].open) continue;
            PlayPrice& p = report_.plays[i];
            p.last = plays[i].price / (plays[i].prizeSeconds * g.heartUnitCount);
            if (!p.seen || p.last > p.highest) {
                p.highest = p.last;
                p.at = t_;
            }
            p.seen = true;
        }
    }

    Options o_;
    std::string folder_;
    std::unique_ptr<Driver> d_;
    double t_ = 0;
    Report report_;
    std::map<std::string, int> raised_;
    std::map<int, bool> visitors_;     // by serial: whether it was first seen as a visitor
    std::set<std::string> videoOnly_;  // the sites whose bubble only offers a video
};

}  // namespace

Report play(const Options& options) {
    return Player(options).play();
}

}  // namespace quenlory::pacing
