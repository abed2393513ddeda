/*
 * Starts the screen controller and keeps the heads-up display current. Start sets the buttons by
 * the saved opening flags and hands the animals their calls into the screen; InitMenuManager then
 * copies the saved balances into globalData, resumes running weather skills and pays the offline
 * reward. From there Update reads globalData each frame and writes the labels, so a balance
 * changed there needs no call to reach the display. Numbers pass through a small cache that
 * formats them again only on a change, and the badges are recomputed on a slower beat.
 */
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#include "buildings/skill_timers.h"
#include "collection/animal_buy.h"
#include "field/animal/screen_calls.h"
#include "field/camera_controller.h"
#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/render/scene_render.h"
#include "platform/services/clock.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using qe::setText;
using qe::show;
using qe::shown;
// Gives null for an empty reference as well as for a button without a timer, so callers test one
// pointer for both.
coolTimeManager* skillTimer(const qe::ObjRef& button) {
    qe::GameObject* o = button.get();
    return o ? o->get<coolTimeManager>() : nullptr;
}
// Needs a live DataManager; the instance is used untested.
std::string bigNumber(double amount) {
    return DataManager::Instance()->ReturnNumber2Char(amount);
}

// "N2": two decimals with group separators.
std::string twoDecimals(double v) {
    // Commas go in from the right, so the positions still to come do not shift: 1234567.891
    // becomes "1234567" and ".89", then "1234,567" and "1,234,567".
    std::string s = fmt::format("{:.2f}", v);
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot), frac = s.substr(dot);
    // The sign comes off before grouping, or it would count as a digit and -123 would read
    // "-,123".
    bool negative = !whole.empty() && whole[0] == '-';
    if (negative) whole.erase(0, 1);
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
    return (negative ? "-" : "") + whole + frac;
}

// "#,0": a whole number with group separators.
std::string grouped(double v) {
    // The same grouping without decimals: 1000 has its comma put at position 1, while 999 starts
    // at position 0 and gets none.
    std::string s = fmt::format("{:.0f}", v);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return (negative ? "-" : "") + s;
}

// The long time of day in the en-US pattern, "3:07:45 PM".
std::string clockText() {
    // Hours 0 and 12 both leave remainder 0 and are written as 12, so 00:05 reads 12:05 AM and
    // 15:05 reads 3:05 PM.
    const qe::CivilTime local = qe::toLocal(qe::deviceNow());
    const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return fmt::format("{}:{:02}:{:02} {}", hour, local.minute, local.second, local.hour < 12 ? "AM" : "PM");
}

constexpr int kSfxRain = 80;
constexpr int kSfxSakura = 82;
// Despite its name, this also decides when the acorn button of the second confirmation shows.
constexpr int kWoodBuyJewels = 20;
}  // namespace

void MenuManager::Start() {
    // Both fields below are also registered in describe; the values set here replace whatever they
    // held before Start.
    skyfalg = 0.01f;
    isMainCam = true;
    for (const qe::ObjRef& o : rightMenuActive) show(o, false);
    const DataManager::User& u = DataManager::Instance()->user;
    // One flag drives both objects in opposite ways: the area's map button appears exactly when
    // the lock on the note skill goes.
    if (u.openIndian >= 1) {
        show(indianMapBtn, true);
        show(noteSkillLock, false);
    } else {
        show(indianMapBtn, false);
        show(noteSkillLock, true);
    }
    show(mineMapBtn, u.openMine >= 1);
    show(greenMapBtn, u.openGreen >= 1);
    show(allFeedBtn, true);
    // The animals reach the screen through these calls; the screen may go before them.
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    // The closures copy this reference instead of holding the bare pointer, and test it on each
    // call, so a call that comes late does nothing.
    qe::Ref<MenuManager> self(this);
    calls.new_SetFriendPop = [self](qe::GameObject* animal) {
        if (MenuManager* m = self.get()) m->new_SetFriendPop(animal);
    };
    calls.new_SetFamilyPop = [self](qe::GameObject* animal) {
        if (MenuManager* m = self.get()) m->new_SetFamilyPop(animal);
    };
    calls.showNotice = [self](const std::string& text) {
        if (MenuManager* m = self.get()) m->showNotice(text);
    };
    // This call and closeInfoCard look up the EventScript each time they run, so neither depends
    // on it existing yet when Start runs.
    calls.ESCameraMove = [](qe::GameObject* target) {
        if (EventScript* es = EventScript::Find()) es->ESCameraMove(target);
    };
    calls.closeInfoCard = [] {
        if (EventScript* es = EventScript::Find())
            if (qe::GameObject* card = es->inforCard.get(); card && card->activeSelf())
                es->On_Click_inforCard_Close();
    };
    hookTutorialHints();
    answerPlayCalls();
}

// Brings the live state in line with the save record. DataManager must exist, and userLv_TotalExp
// must already hold the heart balance, because it is formatted here but not loaded here. isLoad is
// raised only after the balances, skills and badges are set.
void MenuManager::InitMenuManager() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    const DataManager::User& u = data->user;
    // The sky drift in Update stands still until isDay is set again.
    isDay = false;
    // An object that is not in the scene leaves its pointer as it was, so users of the three
    // pointers must allow for null.
    if (qe::GameObject* c = world().find("Camera/RTSCamera"))
        menu_manager = c->get<cameraControllerManager>();
    if (qe::GameObject* m = world().find("mainManager")) MC = m->component("mainC");
    if (qe::GameObject* e = world().find("event_main")) ES = e->component("EventScript");
    show(rightMenu, true);
    show(leftMenu, true);
    // From here on the display reads these copies and not the save record, so a balance left out
    // here would show whatever globalData held before.
    g.userLv = u.myLevel;
    setText(userLevelText, "Lv." + std::to_string(g.userLv));
    g.acornCount = u.acornAmount;
    g.woodCount = u.woodAmount;
    g.juwelCount = u.juwelAmount;
    g.milkCount = u.milkAmount;
    g.farmFood_Remain_1 = u.farm_1_Amount;
    g.farmFood_Remain_2 = u.farm_2_Amount;
    g.farmFood_Remain_3 = u.farm_3_Amount;
    g.drugCount = u.drugAmount;
    // The balance shows from the first frame, not only once hearts are next paid.
    g.heartUnitStr = bigNumber(g.userLv_TotalExp);
    g.RainRemainTime = u.rainRemainTime;
    g.SakuraRemainTime = u.sakuraRemainTime;
    g.IndianRemainTime = u.indianRemainTime;
    g.RainRemainTime_Cooltime = kRainCoolTime;
    g.SakuraRemainTime_Cooltime = kSakuraCoolTime;
    g.IndianRemainTime_Cooltime = kNoteCoolTime;
    // Weather skills that were running go on from where they stopped.
    AudioPooling* audio = AudioPooling::Instance();
    // The timer is given the saved rest and not the full cool time: a save with 120 left resumes
    // at 120, not 300. A rest of 0 leaves the skill off.
    if (u.rainRemainTime > 0) {
        g.isRainSkill = true;
        coolTimeManager* timer = skillTimer(rainBtn);
        if (timer) timer->ResetCooltime(g.RainRemainTime);
        show(rainObj, true);
        qe::log::error("rain sound");
        if (audio) audio->PlaySE(kSfxRain);
        if (timer && shown(timer->rainWait)) show(timer->rainWait, false);
    }
    if (u.sakuraRemainTime > 0) {
        g.isSakuraSkill = true;
        coolTimeManager* timer = skillTimer(sakuraBtn);
        if (timer) timer->ResetCooltime(g.SakuraRemainTime);
        show(sakuraObj, true);
        if (audio) audio->PlaySE(kSfxSakura);
        if (timer && shown(timer->sakuraWait)) show(timer->sakuraWait, false);
    }
    // The note skill has no sound to restart here; its timer is asked to bring the effect back
    // instead.
    if (u.indianRemainTime > 0) {
        g.isIndianNote = true;
        coolTimeManager* timer = skillTimer(indianNoteObj);
        if (timer) timer->ResetCooltime(g.IndianRemainTime);
        show(indianNoteEffectObj, true);
        if (timer) timer->ActiveNoteEff();
    }
    // The shop's list is built while the shop is hidden, so its badge knows the new species at once.
    if (qe::GameObject* shop = AnimalBuyPop.get())
        if (qe::GameObject* script = shop->child("script"))
            if (auto* buy = script->get<animalBuyManager>()) buy->allAnimalList();
    InitNewMark();
    // The offline reward below multiplies by heartUnitCount, so the heart unit is refreshed before
    // it.
    data->Update_HeartUnit();
    g.isLoad = true;
    if (g.rewardRestTime >= 1) OnRewardRestTimePop();
}

// Pays the hearts earned while away and shows the sum. During the tutorial it neither shows nor
// pays. Each call adds the bonus again, so it must run once per return to the game.
void MenuManager::OnRewardRestTimePop() {
    globalData& g = globalData::Instance();
    if (g.isTutorial) return;
    show(rewardRestTimePop, true);
    // The rest time is in minutes and capped at 180, the heart unit is per second: 200 minutes
    // away at 50 hearts gives 180 * 50 * 60 = 540000.
    double bonus = std::min(g.rewardRestTime, kMaxOfflineMinutes) * g.heartUnitCount * 60.0;
    g.rewardRestBonus = bonus;
    setText(rewardAmount, bigNumber(bonus));
    // The bonus is credited as the pop-up opens, which is why closing it only hides it.
    g.userLv_TotalExp += bonus;
    DataManager::Instance()->UpdateData_heartAmount(g.userLv_TotalExp);
}

void MenuManager::OnRewardRestTimePop_Close() {
    show(rewardRestTimePop, false);
}

// Makes a fresh card from the template for each call; without a template nothing opens and
// friendPop keeps its old value. The card is placed under familyPopTR, the parent it shares with
// the family cards.
void MenuManager::new_SetFriendPop(qe::GameObject* GO) {
    qe::GameObject* templ = m_FriendPopTemplete.get();
    if (!templ) return;
    qe::GameObject* pop = world().instantiate(*templ, familyPopTR.get());
    pop->setLocalPosition({0, 0, 0});
    pop->setActive(true);
    friendPop = pop;
    // The card's script is found by handler name, so its type need not be known here. The animal
    // travels as an encoded object reference, and components without the handler are passed over.
    for (auto& c : pop->components())
        if (c->type().handler("InitFriendUI")) c->call("InitFriendUI", {qe::Codec<qe::ObjRef>::encode(GO)});
}

// Works as new_SetFriendPop does, with its own template and the InitFamilyUI handler; a change to
// one usually belongs in both.
void MenuManager::new_SetFamilyPop(qe::GameObject* GO) {
    qe::GameObject* templ = m_FamilyPopTemplete.get();
    if (!templ) return;
    qe::GameObject* pop = world().instantiate(*templ, familyPopTR.get());
    pop->setLocalPosition({0, 0, 0});
    pop->setActive(true);
    familyPop = pop;
    for (auto& c : pop->components())
        if (c->type().handler("InitFamilyUI")) c->call("InitFamilyUI", {qe::Codec<qe::ObjRef>::encode(GO)});
}

// Raises the two pop-menu flags that the close method lowers; hiding the pop-up object alone would
// leave both set.
void MenuManager::On_Click_LoginBonusPop() {
    globalData& g = globalData::Instance();
    g.isPopMenu = true;
    g.isPopMenuForClick = true;
    show(loginBonusPop, true);
}

void MenuManager::On_Click_LoginBonusPop_Close() {
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(loginBonusPop, false);
}

// Returns the cached text by reference, which the next changed value overwrites. The format must
// depend on the value alone, since it is not run again while the value stays the same. Each slot
// should serve one number, or two values would keep displacing each other.
template <class Format>
const std::string& MenuManager::ShownNumber::of(double value, Format format) {
    // Compared bit for bit: -0 reads "-0" where 0 reads "0".
    const auto now = std::bit_cast<std::uint64_t>(value);
    // A new slot has bits 0, which is also the pattern of the value 0; without the known flag a
    // balance starting at 0 would show an empty text.
    if (!known || now != bits) {
        text = format(value);
        bits = now;
        known = true;
    }
    return text;
}

void MenuManager::Update() {
    clearRightColumn();
    globalData& g = globalData::Instance();
    float dt = world().time().deltaTime;
    if (isDay) {
        timeFlag += dt;
        // One step of 0.01 a minute takes the offset from 0 to 1 in about 100 minutes, then it
        // starts over at 0. A long frame still makes one step only, as the timer restarts from 0.
        if (timeFlag > kSkyStepSeconds) {
            timeFlag = 0;
            skyfalg += kSkyStep;
            if (skyfalg > 1.0f) skyfalg = 0;
        }
    }
    // The total race takes precedence when both flags are set; with neither set the label keeps
    // the last time written.
    if (g.isTotalRace)
        setText(currentRaceTime, twoDecimals(g.recordTotalRaceTimeLong));
    else if (g.isRace)
        setText(currentRaceTime, twoDecimals(g.recordRaceTimeLong));
    raceCountdownStep();
    if (g.isTimeDisplay) setText(currentTime, clockText());
    // Checked each frame while the confirmation is open, so a purchase that takes the jewels from
    // 20 to 19 hides the button on the next frame.
    if (shown(CheckPopForBuy_1)) show(WoodBuy10Btn, g.juwelCount >= kWoodBuyJewels);
    if (shown(CheckPopForBuy_2)) show(AcornBuy10Btn, g.juwelCount >= kWoodBuyJewels);
    // Applied whether or not isDay is set, so a change made to skyfalg elsewhere shows too.
    if (qe::GameObject* sky = skydome.get())
        if (auto* m = sky->get<qe::MeshModel>()) m->uvOffset = {skyfalg, 0};
    setText(userLevelText, "Lv." + std::to_string(g.userLv));
    // The offline reward adds its bonus without testing the limit; any excess is cut here.
    if (g.userLv_TotalExp > g.MaxHeart) g.userLv_TotalExp = g.MaxHeart;
    setText(heartAmountText, g.heartUnitStr);
    setText(rewardAmountText_1, topBar_[Acorns].of(g.acornCount, bigNumber));
    setText(rewardAmountText_2, topBar_[Wood].of(g.woodCount, bigNumber));
    // Jewels are written out in full, 12345 as "12,345", while the other cached balances go
    // through bigNumber.
    setText(rewardAmountText_3, topBar_[Jewels].of(g.juwelCount, grouped));
    setText(farmAmountText_1, topBar_[Farm1].of(g.farmFood_Remain_1, bigNumber));
    setText(farmAmountText_2, topBar_[Farm2].of(g.farmFood_Remain_2, bigNumber));
    setText(farmAmountText_3, topBar_[Farm3].of(g.farmFood_Remain_3, bigNumber));
    setText(drugAmount, topBar_[Medicine].of(g.drugCount, bigNumber));
    setText(countHeart_Click, topBar_[TapHearts].of(g.heartUnitCount_Click, bigNumber));
    setText(countHeart_Second, topBar_[SecondHearts].of(g.heartUnitCount, bigNumber));
    setText(fieldCountText, std::to_string(g.totalFieldCount));
    fTime += dt;
    // The badge checks run about once a second instead of every frame.
    if (fTime > kBadgeSeconds) {
        fTime = 0;
        InitNewMark();
        refreshShopMark();
        InitNewMark_Mission();
        InitNewMark_BuildCollect();
    }
    show(allGetBtn, g.dailyAdviewCount >= 1);
    // Repeated each frame, so this button comes back if something else hides it.
    show(allFeedBtn, true);
    refreshMenuButtons();
}

// The strings are the names by which fields and handlers are looked up, as InitFriendUI is above,
// so a renamed member must keep its string or every user of the name must change with it.
void MenuManager::describe(qe::TypeBuilder<MenuManager>& t) {
    describeTutorialHints(t);
    t.field("userLevelText", &MenuManager::userLevelText)
        .field("heartAmountText", &MenuManager::heartAmountText)
        .field("rewardAmountText_1", &MenuManager::rewardAmountText_1)
        .field("rewardAmountText_2", &MenuManager::rewardAmountText_2)
        .field("rewardAmountText_3", &MenuManager::rewardAmountText_3)
        .field("farmAmountText_1", &MenuManager::farmAmountText_1)
        .field("farmAmountText_2", &MenuManager::farmAmountText_2)
        .field("farmAmountText_3", &MenuManager::farmAmountText_3)
        .field("drugAmount", &MenuManager::drugAmount)
        .field("fieldCountText", &MenuManager::fieldCountText)
        .field("countHeart_Click", &MenuManager::countHeart_Click)
        .field("countHeart_Second", &MenuManager::countHeart_Second)
        .field("currentTime", &MenuManager::currentTime)
        .field("currentRaceTime", &MenuManager::currentRaceTime)
        .field("skydome", &MenuManager::skydome)
        .field("skyfalg", &MenuManager::skyfalg)
        .field("isDay", &MenuManager::isDay)
        .field("allGetBtn", &MenuManager::allGetBtn)
        .field("allFeedBtn", &MenuManager::allFeedBtn)
        .field("indianMapBtn", &MenuManager::indianMapBtn)
        .field("mineMapBtn", &MenuManager::mineMapBtn)
        .field("greenMapBtn", &MenuManager::greenMapBtn)
        .field("noteSkillLock", &MenuManager::noteSkillLock)
        .field("rightMenuActive", &MenuManager::rightMenuActive)
        .field("isMainCam", &MenuManager::isMainCam)
        .field("rainBtn", &MenuManager::rainBtn)
        .field("sakuraBtn", &MenuManager::sakuraBtn)
        .field("indianNoteObj", &MenuManager::indianNoteObj)
        .field("rainObj", &MenuManager::rainObj)
        .field("sakuraObj", &MenuManager::sakuraObj)
        .field("indianNoteEffectObj", &MenuManager::indianNoteEffectObj)
        .field("AnimalBuyPop", &MenuManager::AnimalBuyPop)
        .field("rewardRestTimePop", &MenuManager::rewardRestTimePop)
        .field("rewardAmount", &MenuManager::rewardAmount)
        .field("m_FriendPopTemplete", &MenuManager::m_FriendPopTemplete)
        .field("m_FamilyPopTemplete", &MenuManager::m_FamilyPopTemplete)
        .field("familyPopTR", &MenuManager::familyPopTR)
        .field("collectAnimalPop", &MenuManager::collectAnimalPop)
        .field("rewardNoticePop", &MenuManager::rewardNoticePop)
        .field("loginBonusPop", &MenuManager::loginBonusPop)
        .field("rightMenu", &MenuManager::rightMenu)
        .field("leftMenu", &MenuManager::leftMenu)
        .field("farmBuild_1", &MenuManager::farmBuild_1)
        .field("farmBuild_2", &MenuManager::farmBuild_2)
        .field("farmBuild_3", &MenuManager::farmBuild_3)
        .field("homeBuild", &MenuManager::homeBuild)
        .field("indianBuild", &MenuManager::indianBuild)
        .handler("On_Click_Rain", &MenuManager::On_Click_Rain)
        .handler("On_Click_Sakura", &MenuManager::On_Click_Sakura)
        .handler("On_Click_IndianNoteStart", &MenuManager::On_Click_IndianNoteStart)
        .handler("On_Click_TotalGet", &MenuManager::On_Click_TotalGet)
        .handler("On_Click_TotalFood", &MenuManager::On_Click_TotalFood)
        .field("CheckPopForBuy_1", &MenuManager::CheckPopForBuy_1)
        .field("CheckPopForBuy_2", &MenuManager::CheckPopForBuy_2)
        .field("WoodBuy10Btn", &MenuManager::WoodBuy10Btn)
        .field("AcornBuy10Btn", &MenuManager::AcornBuy10Btn)
        .handler("InitMenuManager", &MenuManager::InitMenuManager)
        .handler("OnRewardRestTimePop", &MenuManager::OnRewardRestTimePop)
        .handler("OnRewardRestTimePop_Close", &MenuManager::OnRewardRestTimePop_Close)
        .handler("On_Click_LoginBonusPop", &MenuManager::On_Click_LoginBonusPop)
        .handler("On_Click_LoginBonusPop_Close", &MenuManager::On_Click_LoginBonusPop_Close);
    // The members of the other concerns are registered by their own functions; a describe function
    // not called from here would leave its fields and handlers unknown by name.
    describeDayNight(t);
    describeDraws(t);
    describeJewelGoods(t);
    describeRightMenu(t);
    describeCameraViews(t);
    describePlays(t);
    describeBadges(t);
    describeMusicClockExit(t);
}
QE_COMPONENT(MenuManager);
