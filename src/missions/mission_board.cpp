// The mission board itself and its daily tab: showing, the three tabs, the
// frame pass, the network time, the day check and the daily claims.
#include <cmath>

#include <fmt/format.h>

#include "field/animal/screen_calls.h"
#include "missions/board_widgets.h"
#include "missions/mission_manager.h"
#include "missions/mission_rules.h"
#include "platform/core/log.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/settings.h"

using namespace missions::board;
using missions::kDailyMissions;

namespace {

// Unscoped, so that the values convert to the int that selectTab takes.
enum Tab { Daily, Achievements, Quests };

// Dereferences the instance untested: the DataManager must exist before the board runs.
DataManager& data() {
    return *DataManager::Instance();
}

// The progress text of a daily mission: the count, then its target.
std::string dailyProgress(int index) {
    const double count = missions::dailyCount(index);
    const auto& m = kDailyMissions[static_cast<size_t>(index)];
    switch (index) {
        case DailyMissionIndex::PlayTime:
            // Divides by 60 and rounds to the nearest whole number, halves upwards, with at least
            // two digits: a count of 90 gives 1.5 and shows as "02".
            return fmt::format("{:02d}{}", std::lround(count / 60.0), m.suffix);
        case DailyMissionIndex::Videos:
            // Holds the shown number at the target: with a target of 5, a count of 7 still shows
            // 5. Below the target the plain count of the default case is right, hence the fall
            // through.
            if (count >= m.target) return fmt::format("{}{}", m.target, m.suffix);
            [[fallthrough]];
        default:
            return fmt::format("{}{}", static_cast<long long>(count), m.suffix);
    }
}

// Pays without any test, so callers check the claim first. Each kind raises its live total in
// globalData and hands the same amount to DataManager, whose three arguments are acorns, wood and
// jewels in that order.
void payDaily(missions::Reward kind, int amount) {
    globalData& g = globalData::Instance();
    switch (kind) {
        case missions::Reward::Acorns:
            g.acornCount += amount;
            data().UpdateData_rewardAmount(amount, 0, 0);
            break;
        case missions::Reward::Wood:
            g.woodCount += amount;
            data().UpdateData_rewardAmount(0, amount, 0);
            break;
        case missions::Reward::Jewels:
            g.juwelCount += amount;
            data().UpdateData_rewardAmount(0, 0, amount);
            break;
    }
}

}  // namespace

void missionManager::Awake() {
    // The field redraws the quest card after a promotion while the board is shown.
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    // The callbacks hold this reference and not a bare pointer, and test it at each call, because
    // they sit in an object shared with the field and may be called when the board is gone.
    qe::Ref<missionManager> self(this);
    calls.achievementPopShown = [self] {
        missionManager* m = self.get();
        return m && m->gameObject().activeInHierarchy();
    };
    // The claim may have become ready or been used up along with the card, so the badges are
    // worked out again too.
    calls.Quest_Normal = [self](int questID) {
        if (missionManager* m = self.get()) {
            m->Quest_Normal(questID);
            m->markTabs();
        }
    };
}

void missionManager::OnEnable() {
    // Each opening starts on the daily tab. On the first one this runs dayCheck before any network
    // time has been taken; the time fetched below is used by the next check, normally in Update.
    On_Click_DailyMissionTab();
    if (!isCheckGoogle) {
        // Set before the fetch and kept whatever its result, so a failed fetch is not tried again
        // on every opening. Update clears the flag after kFetchPeriod, and the next opening then
        // fetches.
        isCheckGoogle = true;
        CheckGoogleTime();
    }
    markTabs();
}

// A board closed within an effect's time (by its close button or a notice over it) does not
// open again on the effect.
void missionManager::OnDisable() {
    // Drops the pending hide calls too, which is why the effects are switched off by hand below:
    // nothing else would end them.
    cancelInvoke();
    for (const qe::ObjRef& e : dailyRewardEff) show(e, false);
    for (const qe::ObjRef& e : totalRewardEff) show(e, false);
    show(questRewardEff, false);
}

void missionManager::markTabs() {
    // The board sits on a child of the panel while the badges hang under the panel, so the paths
    // start at the parent. A missing parent or badge is passed over by below and show.
    qe::GameObject* panel = gameObject().parent();
    // This call also refills the achievement counts and steps, so the marks do not depend on the
    // achievement tab having been opened.
    const missions::TabsReady ready = missions::tabsReady();
    show(below(panel, "body/tabs/daily/badge"), ready.daily);
    show(below(panel, "body/tabs/achievements/badge"), ready.achievements);
    show(below(panel, "body/tabs/quests/badge"), ready.quests);
}

void missionManager::Start() {
    // A repeated call does nothing, so it cannot throw the player back to the daily page. The
    // pages are set directly and not through selectTab, which would play the tab sound.
    if (started_) return;
    started_ = true;
    show(dailyMissiontabActive, true);
    show(dailyMission, true);
    show(totalMissiontabActive, false);
    show(totalMission, false);
    show(questTabActive, false);
    show(quest, false);
    DailyMission();
}

void missionManager::Update() {
    // Stands above the tab test below so that the time adds up on all three tabs. It counts frame
    // time of the open board only; a closed board does not age the fetch.
    if (isCheckGoogle) {
        f_time += world().time().deltaTime;
        if (f_time > kFetchPeriod) {
            qe::log::error("google");
            f_time = 0;
            isCheckGoogle = false;
        }
    }
    // On the other tabs the day is not checked either; a new date is noticed when the daily tab is
    // selected again.
    if (!isDailyTab) return;
    // Comes before the loop, so that on a new day the counters are emptied before any mission is
    // judged ready.
    dayCheck();
    bool waiting = false;
    for (int i = 0; i < DailyMissionIndex::Count; ++i) {
        const auto& m = kDailyMissions[static_cast<size_t>(i)];
        setSlider(item(dailyslider, i), static_cast<float>(missions::dailyCount(i) / m.target));
        if (missions::dailyReady(i)) {
            // This pass only lights buttons. Switching them off is left to DailyMission and
            // showClaimed.
            setInteractable(item(dailyGetReward, i), true);
            waiting = true;
        }
    }
    // _count is the number of claims dayCheck last counted: three taken of five put the slider at
    // 0.6.
    setSlider(item(dailyslider, DailyMissionIndex::AllClear),
              static_cast<float>(_count) / static_cast<float>(DailyMissionIndex::Count));
    if (missions::allClearReady()) {
        setInteractable(item(dailyGetReward, DailyMissionIndex::AllClear), true);
        waiting = true;
    }
    // A mission reached while the board is open marks its tab at once.
    if (waiting) show(below(gameObject().parent(), "body/tabs/daily/badge"), true);
}

// Shows one page and hides the other two, but leaves the isDailyTab group of flags to the callers.
void missionManager::selectTab(int tab) {
    playSound(Sfx::Tab);
    show(dailyMissiontabActive, tab == Daily);
    show(dailyMission, tab == Daily);
    show(totalMissiontabActive, tab == Achievements);
    show(totalMission, tab == Achievements);
    show(questTabActive, tab == Quests);
    show(quest, tab == Quests);
}

void missionManager::On_Click_DailyMissionTab() {
    selectTab(Daily);
    // This flag is what lets Update run the daily pass.
    isDailyTab = true;
    isTotalTab = isQuestTab = false;
    DailyMission();
}

void missionManager::On_Click_ToatalMissionTab() {
    selectTab(Achievements);
    isTotalTab = true;
    isDailyTab = isQuestTab = false;
    TotalMission();
}

void missionManager::On_Click_QuestTab() {
    selectTab(Quests);
    globalData& g = globalData::Instance();
    qe::log::error("mission >> globalData.Instance.currentQuestId: {}", g.currentQuestId);
    // Drawn anew at each opening of the tab, from the quest id that globalData holds at that
    // moment.
    Quest_Normal(g.currentQuestId);
    Quest_Family();
    isQuestTab = true;
    isDailyTab = isTotalTab = false;
}

void missionManager::DailyMission() {
    // All six rows go back to unlit and unmarked first, because the loop below only touches
    // reached missions; a mark from the day before would otherwise stay.
    for (int i = 0; i < kRows; ++i) {
        setInteractable(item(dailyGetReward, i), false);
        showMark(item(dailyGetReward, i), "clear", false);
    }
    for (int i = 0; i < DailyMissionIndex::Count; ++i) {
        if (!missions::dailyReached(i)) continue;
        // Lit for every reached mission, then switched off again by showClaimed if it was taken,
        // so these two lines must keep their order.
        setInteractable(item(dailyGetReward, i), true);
        if (missions::dailyTaken(i)) showClaimed(i);
    }
    // Only the claimed state of the bonus is drawn here. When the bonus is ready but unclaimed,
    // Update lights its button.
    if (missions::allDailyRewardsTaken() && data().user.dailyClear > 0)
        showClaimed(DailyMissionIndex::AllClear);
    // Writes the progress texts, which nothing above has done.
    dayCheck();
}

// Compares the last fetched time with the saved login and takes one of three ways: an earlier time
// is only logged, a later date resets the day, and the same date just redraws. The date decides,
// not the hours passed: a login at 23:50 and a time of 00:10 reset the day after twenty minutes.
void missionManager::dayCheck() {
    globalData& g = globalData::Instance();
    // A saved time that cannot be parsed becomes the default CivilTime, so the check still has
    // something to compare with.
    const qe::CivilTime last = qe::parseTime(data().user.lastLoginTime).value_or(qe::CivilTime{});
    // A clock that seems to run backwards must not clear the day, or claims could be paid twice.
    // The texts below are still refreshed.
    if (currentLoginTime < last) {
        qe::log::error("error time");
    } else if (!currentLoginTime.sameDate(last)) {
        // A new day since the last start or reset.
        g.isResetDaily = true;
        data().UpdateData_userDailyAmount(0, 0, 0, 0, 0);
        data().UpdateData_DailyReset();
        // The check runs on each frame of the daily tab and reads the saved login again; without
        // storing the new time, the reset would repeat every frame.
        data().UpdateData_userLastLogin(qe::formatTime(currentLoginTime));
        // dailyCount reads these live counters and not the save, so they have to be emptied along
        // with it.
        g.dailyHeartClick = g.dailyRequestClick = g.dailyGetFarm = g.dailyAdviewCount = 0;
        g.dailyPlayTime = 0;
        for (int i = 0; i < DailyMissionIndex::Count; ++i)
            setText(item(dailyAmountText, i),
                    fmt::format("0{}", kDailyMissions[static_cast<size_t>(i)].suffix));
        setText(item(dailyAmountText, DailyMissionIndex::AllClear), "0/5");
        g.isResetDaily = false;
        // The texts have just been written as zeros, so the normal redraw below is skipped.
        return;
    }
    for (int i = 0; i < DailyMissionIndex::Count; ++i) setText(item(dailyAmountText, i), dailyProgress(i));
    _count = 0;
    // dailyTaken returns a bool, which adds 1 for a claimed mission and 0 otherwise.
    for (int i = 0; i < DailyMissionIndex::Count; ++i) _count += missions::dailyTaken(i);
    setText(item(dailyAmountText, DailyMissionIndex::AllClear), fmt::format("{}/5", _count));
    g.isResetDaily = false;
}

void missionManager::CheckGoogleTime() {
    qe::NetworkTime t = qe::networkNow(settings().timeUrl);
    // On failure currentLoginTime keeps its earlier value, and dayCheck goes on working with that.
    if (!t) {
        qe::log::error("error {}", t.error);
        return;
    }
    // Turned into local time, so the day changes at the player's own midnight.
    currentLoginTime = qe::toLocal(*t.time);
    qe::log::error("dailymission login time {}", qe::formatMinutes(currentLoginTime));
}

void missionManager::On_Reward_Click(int index) {
    // Turns away the bonus row too, which has its own handler. The test for a taken mission keeps
    // a quick second click from paying again.
    if (index < 0 || index >= DailyMissionIndex::Count || missions::dailyTaken(index)) return;
    // A button lit before the day was reset no longer stands for a reached mission.
    if (!missions::dailyReached(index)) {
        DailyMission();
        return;
    }
    // Names just the mission being claimed: index 2 passes 0, 0, 1, 0, 0, and the last argument, 0
    // here, belongs to the all-clear bonus.
    int flags[DailyMissionIndex::Count] = {};
    flags[index] = 1;
    data().UpdateData_userDaily(flags[0], flags[1], flags[2], flags[3], flags[4], 0);
    const auto& m = kDailyMissions[static_cast<size_t>(index)];
    payDaily(m.reward, m.amount);
    static constexpr const char* kHide[] = {"dailyRewardEff_1", "dailyRewardEff_2", "dailyRewardEff_3",
                                            "dailyRewardEff_4", "dailyRewardEff_5"};
    showEffect(item(dailyRewardEff, index), m.label, kHide[index]);
    showClaimed(index);
    // The fifth claim makes the all-clear bonus ready, so the daily badge may have to stay lit
    // after it.
    markTabs();
}

void missionManager::On_DailyAllClearReward() {
    // Refuses the bonus until all five missions are claimed, and once it has been paid.
    if (!missions::allClearReady()) return;
    playSound(Sfx::Upgrade);
    data().UpdateData_userDaily(0, 0, 0, 0, 0, 1);
    payDaily(missions::Reward::Jewels, missions::kAllClearJewels);
    showClaimed(DailyMissionIndex::AllClear);
    showEffect(item(dailyRewardEff, DailyMissionIndex::AllClear), std::to_string(missions::kAllClearJewels),
               "dailyRewardEff_6");
    markTabs();
}

// A claimed row: its button off and its "clear" mark shown.
void missionManager::showClaimed(int row) {
    setInteractable(item(dailyGetReward, row), false);
    showMark(item(dailyGetReward, row), "clear", true);
}

void missionManager::showEffect(qe::GameObject* e, const std::string& label, const char* hideHandler) {
    // Without an effect object no hide call is set up either.
    if (!e) return;
    qe::GameObject* reward = named(e, "txtReward");
    setText(reward ? reward->get<qe::Label>() : nullptr, label);
    e->setActive(false);  // a second claim within the effect's time plays it again
    e->setActive(true);
    // A hide left over from an earlier claim would cut the new effect short: with claims at 0 and
    // 1.0 seconds, it would vanish at 1.5 and not at 2.5.
    cancelInvoke(hideHandler);
    invoke(hideHandler, kEffectSeconds);
}

// Reached through hideDaily<Row>, since invoke takes a handler by name and passes no row.
void missionManager::hideDailyEffect(int row) {
    show(item(dailyRewardEff, row), false);
}

void missionManager::hideTotalEffect(int row) {
    show(item(totalRewardEff, row), false);
}

void missionManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}

void missionManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void missionManager::describe(qe::TypeBuilder<missionManager>& t) {
    // These strings are looked up by name. The effect handlers at the end must match kHide,
    // kHideEffect and the name used for the all-clear bonus, or an effect would stay on screen;
    // their names count from 1, the template rows from 0.
    t.field("dailyMissiontabActive", &missionManager::dailyMissiontabActive)
        .field("totalMissiontabActive", &missionManager::totalMissiontabActive)
        .field("questTabActive", &missionManager::questTabActive)
        .field("dailyMission", &missionManager::dailyMission)
        .field("totalMission", &missionManager::totalMission)
        .field("quest", &missionManager::quest)
        .field("dailyAmountText", &missionManager::dailyAmountText)
        .field("dailyGetReward", &missionManager::dailyGetReward)
        .field("dailyslider", &missionManager::dailyslider)
        .field("dailyRewardEff", &missionManager::dailyRewardEff)
        .field("totalAmountText", &missionManager::totalAmountText)
        .field("totalSlider", &missionManager::totalSlider)
        .field("totalGetReward", &missionManager::totalGetReward)
        .field("starObject", &missionManager::starObject)
        .field("totalRewardEff", &missionManager::totalRewardEff)
        .field("currentQuestMission", &missionManager::currentQuestMission)
        .field("questRewardEff", &missionManager::questRewardEff)
        .field("animalListIconTemplete", &missionManager::animalListIconTemplete)
        .field("content", &missionManager::content)
        .field("familyAmount", &missionManager::familyAmount)
        .field("familySlider", &missionManager::familySlider)
        .field("familyQuestRewardBtn", &missionManager::familyQuestRewardBtn)
        .readonly("isDailyTab", [](const missionManager& m) { return qe::Value(m.isDailyTab); })
        .readonly("isTotalTab", [](const missionManager& m) { return qe::Value(m.isTotalTab); })
        .readonly("isQuestTab", [](const missionManager& m) { return qe::Value(m.isQuestTab); })
        .readonly("isCheckGoogle", [](const missionManager& m) { return qe::Value(m.isCheckGoogle); })
        .readonly("currentLoginTime",
                  [](const missionManager& m) { return qe::Value(qe::formatTime(m.currentLoginTime)); })
        .handler("On_Click_DailyMissionTab", &missionManager::On_Click_DailyMissionTab)
        .handler("On_Click_ToatalMissionTab", &missionManager::On_Click_ToatalMissionTab)
        .handler("On_Click_QuestTab", &missionManager::On_Click_QuestTab)
        .handler("DailyMission", &missionManager::DailyMission)
        .handler("dayCheck", &missionManager::dayCheck)
        .handler("On_Reward_Click", &missionManager::On_Reward_Click)
        .handler("On_DailyAllClearReward", &missionManager::On_DailyAllClearReward)
        .handler("On_EventTrigger_Down", &missionManager::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &missionManager::On_EventTrigger_Up)
        .handler("TotalMission", &missionManager::TotalMission)
        .handler("TotalDisplay", &missionManager::TotalDisplay)
        .handler("On_Click_TotalMissionReward", &missionManager::On_Click_TotalMissionReward)
        .handler("Quest_Normal", &missionManager::Quest_Normal)
        .handler("Quest_Family", &missionManager::Quest_Family)
        .handler("On_Click_Reward", &missionManager::On_Click_Reward)
        .handler("On_Click_FamilyQuestClear", &missionManager::On_Click_FamilyQuestClear)
        .handler("questRewardEffOFF", &missionManager::questRewardEffOFF)
        .handler("dailyRewardEff_1", &missionManager::hideDaily<0>)
        .handler("dailyRewardEff_2", &missionManager::hideDaily<1>)
        .handler("dailyRewardEff_3", &missionManager::hideDaily<2>)
        .handler("dailyRewardEff_4", &missionManager::hideDaily<3>)
        .handler("dailyRewardEff_5", &missionManager::hideDaily<4>)
        .handler("dailyRewardEff_6", &missionManager::hideDaily<5>)
        .handler("totalRewardEff_1", &missionManager::hideTotal<0>)
        .handler("totalRewardEff_2", &missionManager::hideTotal<1>)
        .handler("totalRewardEff_3", &missionManager::hideTotal<2>)
        .handler("totalRewardEff_4", &missionManager::hideTotal<3>)
        .handler("totalRewardEff_5", &missionManager::hideTotal<4>)
        .handler("totalRewardEff_6", &missionManager::hideTotal<5>)
        .handler("totalRewardEff_7", &missionManager::hideTotal<6>)
        .handler("totalRewardEff_8", &missionManager::hideTotal<7>)
        .handler("totalRewardEff_9", &missionManager::hideTotal<8>)
        .handler("totalRewardEff_10", &missionManager::hideTotal<9>);
}

QE_COMPONENT(missionManager);
