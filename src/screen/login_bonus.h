// The login-bonus pop-up: a calendar of the ten days of the gift cycle with
// today's gift open and the days before it stamped. The day's gift is granted
// to the save when the pop-up first sets itself up in a run that found a new
// day; claiming it stamps the day, flies the gift to its counter and shows it
// in a small card, from which the reward notice follows.
//
// A day's gift is granted once and claimed once, however often the pop-up is
// opened or its button pressed; a same-day opening only shows the calendar.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

class loginBonusManager : public qe::Component {
  public:
    static constexpr int kTutorialCarrots = 1000;

    std::vector<qe::ObjRef> box;  // days 0 to 9
    std::vector<int> loginBvnus_reward_type{1, 2, 3, 4, 5, 1, 5, 5, 5, 5};
    std::vector<int> loginBonus_reward{1000, 2000, 20, 3000, 50, 600, 10, 10, 10, 50};
    qe::Ref<qe::Button> getDailyBtn;  // the claim button
    qe::ObjRef rewardBonusPop;        // the claim card
    qe::Ref<qe::Image> bonusImage;
    qe::Ref<qe::Label> bonusAmount;
    int logBonusIndex = 0;
    qe::Ref<qe::Button> rewardBtn2X;
    // Where a claimed gift flies: the counters of carrots, acorns, jewels, wood and notes.
    std::vector<qe::ObjRef> flyTargets;
    qe::ObjRef flyLayer;  // the icons fly over everything on it
    qe::ObjRef closeBtn;  // hidden while the tutorial waits for the gift's notice

    void Start() override;
    void OnEnable() override;
    void OnGetLoginBonus();
    void On_Click_GetBonus();
    void On_Click_GetBonusCheckPop_Close();
    void On_Click_GetBonusCheckPop();

    bool granted() const { return granted_; }
    bool claimed() const { return claimed_; }

    static void describe(qe::TypeBuilder<loginBonusManager>& t);

  private:
    bool bonusDue() const;
    void refresh();
    void closeCalendar();
    qe::Routine flyGift(qe::Vec2 from, qe::Vec2 to, std::string emoji);
    bool setUp_ = false;
    bool granted_ = false;  // this run's set-up granted today's gift
    bool claimed_ = false;
    bool doubled_ = false;  // the video for a second gift was asked for
};
