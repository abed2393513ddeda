// The mission board, on the child "script" of the screen's mission panel
// (MenuManager.achievementPop): three tabs, the five daily missions and their
// all-clear bonus, the ten achievements, the quest card of the quest line and
// the family quest. It runs only while the panel is shown.
//
// The board watches the change of day on its own while it is open: it takes a
// network time when it is shown (again once 300 seconds of open time have
// passed since the last fetch) and, on a new calendar date, clears the day's
// counters and claims.
//
// Every claim tests its condition again before it pays, so a button left lit
// by an earlier frame (a reset of the day, a quest already paid) pays nothing.
//
// Split by concern: mission_board.cpp (showing, tabs, the frame pass, daily
// missions, the day check), achievements.cpp, quests.cpp (the quest card, the
// family quest and the conversations of questManager).
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "platform/ui/widgets.h"

class missionManager : public qe::Component {
  public:
    static constexpr float kFetchPeriod = 300;  // seconds of open time between network fetches
    static constexpr float kEffectSeconds = 1.5f;
    static constexpr int kRows = 6;  // five daily missions and the all-clear bonus

    // Tabs and pages.
    qe::ObjRef dailyMissiontabActive, totalMissiontabActive, questTabActive;
    qe::ObjRef dailyMission, totalMission, quest;

    // The daily tab, by DailyMissionIndex (5 the all-clear bonus).
    std::vector<qe::Ref<qe::Label>> dailyAmountText;
    std::vector<qe::Ref<qe::Button>> dailyGetReward;  // each with a child "clear"
    std::vector<qe::Ref<qe::Slider>> dailyslider;
    std::vector<qe::ObjRef> dailyRewardEff;  // each with a child text "txtReward"

    // The achievement tab, by AchievementIndex.
    std::vector<qe::Ref<qe::Label>> totalAmountText;
    std::vector<qe::Ref<qe::Slider>> totalSlider;
    std::vector<qe::Ref<qe::Button>> totalGetReward;  // "txtReward/Text", "imgDisable", "imgCheck"
    std::vector<qe::ObjRef> starObject;               // "star1" to "star5"
    std::vector<qe::ObjRef> totalRewardEff;           // each with a child text "txtReward"

    // The quest tab.
    qe::ObjRef currentQuestMission;  // the quest card
    qe::ObjRef questRewardEff;       // with a child text "txtReward"
    qe::ObjRef animalListIconTemplete;
    qe::Ref<qe::UiRect> content;
    qe::Ref<qe::Label> familyAmount;
    qe::Ref<qe::Slider> familySlider;
    qe::ObjRef familyQuestRewardBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void On_Click_DailyMissionTab();
    void On_Click_ToatalMissionTab();
    void On_Click_QuestTab();
    void DailyMission();
    void dayCheck();
    void On_Reward_Click(int index);
    void On_DailyAllClearReward();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();

    void TotalMission();
    void TotalDisplay();
    void On_Click_TotalMissionReward(int index);

    void Quest_Normal(int questID);
    void Quest_Family();
    void On_Click_Reward();
    void On_Click_FamilyQuestClear();

    static void describe(qe::TypeBuilder<missionManager>& t);

  private:
    void CheckGoogleTime();
    void selectTab(int tab);
    void showClaimed(int row);
    void showEffect(qe::GameObject* effect, const std::string& label, const char* hideHandler);
    void hideDailyEffect(int row);
    void hideTotalEffect(int row);
    // The effects' hiding handlers, called by name after kEffectSeconds.
    template <int Row>
    void hideDaily() {
        hideDailyEffect(Row);
    }
    template <int Row>
    void hideTotal() {
        hideTotalEffect(Row);
    }
    void questRewardEffOFF();
    void showUnknownQuest();
    // Lights the mark on each tab that holds a claim the board would pay.
    void markTabs();

    bool isDailyTab = false, isTotalTab = false, isQuestTab = false;
    bool isCheckGoogle = false;
    float f_time = 0;
    qe::CivilTime currentLoginTime;
    int _count = 0;
    bool started_ = false;
};

// A conversation object per quest of the quest line, shown on request.
class questManager : public qe::Component {
  public:
    std::vector<qe::ObjRef> conversation;  // by quest id

    void Start() override;
    void On_Click_Quest();
    void initQuest(int id);

    static void describe(qe::TypeBuilder<questManager>& t);
};
