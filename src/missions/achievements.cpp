// The achievement tab: ten lifetime counters of five steps each, a star per
// step taken, and a jewel reward per step.
#include <algorithm>

#include <fmt/format.h>

#include "missions/board_widgets.h"
#include "missions/mission_manager.h"
#include "missions/mission_rules.h"
#include "state/data_manager.h"
#include "state/global_data.h"

using namespace missions::board;
using missions::kAchievements;

namespace {

constexpr qe::Color kStarTaken{0, 1, 0, 1};
constexpr qe::Color kStarLeft{1, 1, 1, 1};

// Each achievement saves its step through its own mutator.
using StepSaver = void (DataManager::*)(int);
// Indexed like kAchievements and the scene lists. Two entries swapped here would store one row's
// step under another row.
constexpr StepSaver kSaveStep[AchievementIndex::Count] = {
    &DataManager::UpdateData_userAchieve_get_1, &DataManager::UpdateData_userAchieve_get_2,
    &DataManager::UpdateData_userAchieve_get_3, &DataManager::UpdateData_userAchieve_get_4,
    &DataManager::UpdateData_userAchieve_get_5, &DataManager::UpdateData_userAchieve_get_6,
    &DataManager::UpdateData_userAchieve_get_7, &DataManager::UpdateData_userAchieve_get_8,
    &DataManager::UpdateData_userAchieve_get_9, &DataManager::UpdateData_userAchieve_get_10,
};
// Handler names as registered in missionManager::describe, numbered from 1 while the rows count
// from 0: row 0 is hidden by "totalRewardEff_1", which runs hideTotal<0>.
constexpr const char* kHideEffect[AchievementIndex::Count] = {
    "totalRewardEff_1", "totalRewardEff_2", "totalRewardEff_3", "totalRewardEff_4", "totalRewardEff_5",
    "totalRewardEff_6", "totalRewardEff_7", "totalRewardEff_8", "totalRewardEff_9", "totalRewardEff_10",
};

// Entry `step` of a row, kept within the six entries.
int entry(const missions::Steps& a, int step) {
    // A finished row stands at step 5, one past its last claim, and so reads the sixth entry
    // instead of running off the array.
    return a[static_cast<size_t>(std::clamp(step, 0, missions::kAchievementSteps))];
}

}  // namespace

// The refill comes first because TotalDisplay reads only the live counts and steps in globalData,
// which are copies of the saved ones.
void missionManager::TotalMission() {
    missions::refillAchievements();
    TotalDisplay();
}

void missionManager::TotalDisplay() {
    constexpr int n = AchievementIndex::Count;
    // The goal of the step now being worked on, so text and slider start towards a new goal as
    // soon as a step is claimed.
    auto target = [](int k) {
        return entry(kAchievements[static_cast<size_t>(k)].targets, missions::achievementStep(k));
    };
    for (int k = 0; k < n; ++k)
        setText(item(totalAmountText, k), fmt::format("{}/{}", missions::achievementCount(k), target(k)));
    // Both sides are cast before dividing, since two ints would give 0 until the goal is reached:
    // 3 of 10 must give 0.3.
    for (int k = 0; k < n; ++k)
        setSlider(item(totalSlider, k),
                  static_cast<float>(missions::achievementCount(k)) / static_cast<float>(target(k)));
    for (int k = 0; k < n; ++k)
        if (qe::Button* b = item(totalGetReward, k))
            setText(labelBelow(&b->gameObject(), "txtReward/Text"),
                    fmt::format("+{}", entry(kAchievements[static_cast<size_t>(k)].jewels,
                                             missions::achievementStep(k))));
    for (int k = 0; k < n; ++k) {
        qe::Button* b = item(totalGetReward, k);
        if (!b) continue;
        if (missions::achievementStep(k) >= missions::kAchievementSteps) {
            show(b->gameObject().child("imgDisable"), true);
            show(b->gameObject().child("imgCheck"), true);
        }
        // Also switches a finished row off, as achievementReady refuses step 5.
        b->interactable = missions::achievementReady(k);
    }
    for (int k = 0; k < n; ++k) {
        // The step equals the number of claims made: at step 2, star1 and star2 turn green and the
        // other three white.
        const int s = missions::achievementStep(k);
        for (int i = 0; i < missions::kAchievementSteps; ++i)
            if (qe::GameObject* star = below(item(starObject, k), fmt::format("star{}", i + 1)))
                if (auto* img = star->get<qe::Image>()) img->color = i < s ? kStarTaken : kStarLeft;
    }
}

void missionManager::On_Click_TotalMissionReward(int index) {
    if (index >= 0 && index < AchievementIndex::Count) {
        if (!missions::achievementReady(index)) return;
        // A reference into globalData, so the increment below changes the live step itself. The
        // reward must be read before that, or the claim would pay the next step's jewels.
        int& step = missions::achievementStep(index);
        const int jewels = entry(kAchievements[static_cast<size_t>(index)].jewels, step);
        globalData::Instance().juwelCount += jewels;
        DataManager& data = *DataManager::Instance();
        data.UpdateData_rewardAmount(0, 0, jewels);
        showEffect(item(totalRewardEff, index), std::to_string(jewels), kHideEffect[index]);
        // The raised value is what gets saved, so a first claim stores 1. TotalMission below
        // copies the steps back from the user record, and a raise made only in globalData would be
        // overwritten there.
        ++step;
        (data.*kSaveStep[index])(step);
        setInteractable(item(totalGetReward, index), false);
    }
    // Lights the button again at once if the count already meets the next goal. An index out of
    // range pays nothing but still gets this redraw.
    TotalMission();
    markTabs();
}
