// The rules of the mission board that the screen's mission badge repeats: the
// five daily missions with their targets and rewards, the all-clear bonus, and
// the ten achievements of five steps each. Written once here, read by the
// board and by anything that asks whether a claim is waiting.
//
//     if (missions::dailyReady(DailyMissionIndex::Requests)) ...
//     missions::refillAchievements();  // counters and steps from the save
//     if (missions::achievementReady(AchievementIndex::RaceWins)) ...
//     if (missions::questReady() || missions::familyQuestReady()) ...
#pragma once

#include <array>

// The daily missions by the argument of their claim buttons; 5 is the all-clear bonus.
namespace DailyMissionIndex {
inline constexpr int HeartTaps = 0;
inline constexpr int Requests = 1;
inline constexpr int PlayTime = 2;
inline constexpr int Harvests = 3;
inline constexpr int Videos = 4;
inline constexpr int AllClear = 5;
inline constexpr int Count = 5;  // the missions, without the bonus
}  // namespace DailyMissionIndex

// The achievements by the argument of their claim buttons.
namespace AchievementIndex {
inline constexpr int Requests = 0;
inline constexpr int Family = 1;
inline constexpr int Animals = 2;
inline constexpr int Herbs = 3;
inline constexpr int MineJewels = 4;
inline constexpr int SeekWins = 5;
inline constexpr int RaceWins = 6;
inline constexpr int BattleWins = 7;
inline constexpr int Videos = 8;
inline constexpr int Draws = 9;
inline constexpr int Count = 10;
}  // namespace AchievementIndex

namespace missions {

enum class Reward { Acorns, Wood, Jewels };

struct DailyMission {
    int target;
    const char* suffix;  // after the count: "/1000"
    Reward reward;
    int amount;
    const char* label;  // the amount as the claim effect shows it
};

inline constexpr std::array<DailyMission, DailyMissionIndex::Count> kDailyMissions{{
    {1000, "/1000", Reward::Wood, 1000, "1.000A"},
    {50, "/50", Reward::Acorns, 1000, "1.000A"},
    {1800, "/30 Min", Reward::Acorns, 1000, "1.000A"},
    {100, "/100", Reward::Wood, 1000, "1.000A"},
    {3, "/3", Reward::Jewels, 1, "1"},
}};
inline constexpr int kAllClearJewels = 10;

// The day's counter of a mission as the board shows and tests it (seconds for the play time).
double dailyCount(int index);
bool dailyTaken(int index);
bool dailyReached(int index);
// Reached and not yet taken: its claim pays.
bool dailyReady(int index);
bool allDailyRewardsTaken();
// All five taken and the bonus not yet.
bool allClearReady();

// Entry s is the target (and reward) of step s; entry 5 repeats entry 4, for a row whose
// five steps are taken.
using Steps = std::array<int, 6>;
struct Achievement {
    Steps targets;
    Steps jewels;
};
inline constexpr int kAchievementSteps = 5;
// The targets and jewels of each achievement, shared by the board and the badges.
inline constexpr Steps totalFoodCondition{5000, 10000, 20000, 50000, 100000, 100000};
inline constexpr Steps totalFoodCondition_reward{10, 10, 20, 50, 100, 100};
inline constexpr Steps totalFamilyCondition{1, 10, 20, 50, 100, 100};
inline constexpr Steps totalFamilyCondition_reward{10, 100, 200, 500, 1000, 1000};
inline constexpr Steps totalAnimalCondition{10, 20, 50, 100, 150, 150};
inline constexpr Steps totalAnimalCondition_reward{50, 200, 300, 500, 1000, 1000};
inline constexpr Steps totalDrugCondition{3000, 5000, 10000, 50000, 100000, 100000};
inline constexpr Steps totalDrugCondition_reward{10, 20, 30, 40, 50, 50};
inline constexpr Steps totalJuwelCondition{500, 1000, 5000, 50000, 500000, 500000};
inline constexpr Steps totalJuwelCondition_reward{50, 100, 150, 200, 250, 250};
inline constexpr Steps totalSeekCondition{10, 50, 100, 300, 500, 500};
inline constexpr Steps totalSeekCondition_reward{5, 10, 15, 20, 25, 25};
inline constexpr Steps totalRaceWinCondition{50, 100, 300, 500, 1000, 1000};
inline constexpr Steps totalRaceWinCondition_reward{10, 20, 30, 40, 50, 50};
inline constexpr Steps totalBattleWinCondition{50, 100, 300, 500, 1000, 1000};
inline constexpr Steps totalBattleWinCondition_reward{10, 20, 30, 40, 50, 50};
inline constexpr Steps totalAdCondition{20, 100, 300, 500, 1000, 1000};
inline constexpr Steps totalAdCondition_reward{10, 50, 100, 200, 500, 500};
inline constexpr Steps totalGachaCondition{10, 20, 30, 40, 50, 50};
inline constexpr Steps totalGachaCondition_reward{30, 50, 100, 200, 300, 300};
inline constexpr std::array<Achievement, AchievementIndex::Count> kAchievements{{
    {totalFoodCondition, totalFoodCondition_reward},
    {totalFamilyCondition, totalFamilyCondition_reward},
    {totalAnimalCondition, totalAnimalCondition_reward},
    {totalDrugCondition, totalDrugCondition_reward},
    {totalJuwelCondition, totalJuwelCondition_reward},
    {totalSeekCondition, totalSeekCondition_reward},
    {totalRaceWinCondition, totalRaceWinCondition_reward},
    {totalBattleWinCondition, totalBattleWinCondition_reward},
    {totalAdCondition, totalAdCondition_reward},
    {totalGachaCondition, totalGachaCondition_reward},
}};

// Copies the ten lifetime counters and claimed steps from the save into globalData.
void refillAchievements();
// The live counter and step of an achievement in globalData.
int achievementCount(int index);
int& achievementStep(int index);
// The step's target is reached and a step is left to take.
bool achievementReady(int index);

// The family quest wants a family member of each of the normal species.
inline constexpr int kFamilyQuestSpecies = 22;
inline constexpr int kFamilyQuestCows = 10;

// The normal species of the species table that have a family member among the owned animals.
int familySpeciesCount();
// The family quest's claim would pay now: every normal species is in the family and the cows
// have not been given yet. Asked from the save, so it holds whether the board is shown or not.
bool familyQuestReady();
// The quest card's claim would pay the current quest of the quest line now.
bool questReady();

// Which tabs of the board hold a claim that would pay now, as their marks show it.
// Reads the achievements' counters and steps from the save first.
struct TabsReady {
    bool daily = false, achievements = false, quests = false;
    bool any() const { return daily || achievements || quests; }
};
TabsReady tabsReady();

}  // namespace missions
