/*
 * Decides which missions, achievements and quests can be claimed, without paying any of them.
 * Daily missions set live counters in globalData against claim flags in the save. Achievements
 * work on copies: refillAchievements brings counts and steps from the save into globalData, and
 * must have run before achievementCount, achievementStep or achievementReady give current answers.
 * tabsReady does that refill itself and joins all the tests into one answer per tab.
 */
#include "missions/mission_rules.h"

#include <algorithm>

#include "state/data_manager.h"
#include "state/global_data.h"

namespace missions {

namespace {

// Const, so the rules can read the save but not change it.
const save::User& user() {
    return DataManager::Instance()->user;
}

}  // namespace

double dailyCount(int index) {
    const globalData& g = globalData::Instance();
    switch (index) {
        case DailyMissionIndex::HeartTaps:
            return g.dailyHeartClick;
        case DailyMissionIndex::Requests:
            return g.dailyRequestClick;
        case DailyMissionIndex::PlayTime:
            return g.dailyPlayTime;
        case DailyMissionIndex::Harvests:
            return g.dailyGetFarm;
        case DailyMissionIndex::Videos:
            return g.dailyAdviewCount;
        // The all-clear row has no counter of its own and lands here.
        default:
            return 0;
    }
}

bool dailyTaken(int index) {
    const save::User& u = user();
    // Listed in DailyMissionIndex order. The range test below comes before the array is read, so
    // any index may be passed.
    const int flags[] = {u.extra_get_1, u.extra_get_2, u.extra_get_3, u.extra_get_4, u.extra_get_5};
    return index >= 0 && index < DailyMissionIndex::Count && flags[index] > 0;
}

bool dailyReached(int index) {
    // Tested here although dailyCount accepts any index, because the target is read straight from
    // the table.
    if (index < 0 || index >= DailyMissionIndex::Count) return false;
    return dailyCount(index) >= kDailyMissions[static_cast<size_t>(index)].target;
}

bool dailyReady(int index) {
    return dailyReached(index) && !dailyTaken(index);
}

bool allDailyRewardsTaken() {
    for (int i = 0; i < DailyMissionIndex::Count; ++i)
        if (!dailyTaken(i)) return false;
    return true;
}

bool allClearReady() {
    // dailyClear is 0 until the bonus has been claimed for the day.
    return allDailyRewardsTaken() && user().dailyClear == 0;
}

namespace {

// Ties an achievement's count to its step as pointers to members, so one index reaches both fields
// of globalData.
struct Live {
    int globalData::*count;
    int globalData::*step;
};
constexpr std::array<Live, AchievementIndex::Count> kLive{{
    {&globalData::totalFoodCount, &globalData::totalFoodCount_step},
    {&globalData::totalFamilyCount, &globalData::totalFamilyCount_step},
    {&globalData::totalAnimalCount, &globalData::totalAnimalCount_step},
    {&globalData::totalDrugCount, &globalData::totalDrugCount_step},
    {&globalData::totalJuwelCount, &globalData::totalJuwelCount_step},
    {&globalData::totalSeekCount, &globalData::totalSeekCount_step},
    {&globalData::totalRaceWinCount, &globalData::totalRaceWinCount_step},
    {&globalData::totalBattleWinCount, &globalData::totalBattleWinCount_step},
    {&globalData::totalAdCount, &globalData::totalAdCount_step},
    {&globalData::totalGachaCount, &globalData::totalGachaCount_step},
}};

}  // namespace

// Overwrites the live values, so a step raised in globalData alone is lost at the next call.
void refillAchievements() {
    globalData& g = globalData::Instance();
    const DataManager& data = *DataManager::Instance();
    const save::User& u = data.user;
    const int steps[] = {u.achievement_get_1, u.achievement_get_2, u.achievement_get_3, u.achievement_get_4,
                         u.achievement_get_5, u.achievement_get_6, u.achievement_get_7, u.achievement_get_8,
                         u.achievement_get_9, u.achievement_get_10};
    // Five counts are stored in the save and five are asked of DataManager. Position decides where
    // each one goes: the second fills totalFamilyCount through kLive, so the three lists must keep
    // one order.
    const int counts[] = {u.achievement_1,        data.GetFamilyCount(),    data.GetAnimalCount(),
                          u.achievement_4,        u.achievement_5,          data.GetSeekCount(),
                          data.GetRaceWinCount(), data.GetBattleWinCount(), u.achievement_9,
                          u.achievement_10};
    for (size_t k = 0; k < kLive.size(); ++k) {
        g.*kLive[k].step = steps[k];
        g.*kLive[k].count = counts[k];
    }
}

int achievementCount(int index) {
    // at() throws on a bad index; a negative one turns into a huge size_t and throws as well.
    return globalData::Instance().*kLive.at(static_cast<size_t>(index)).count;
}

// Returned by reference so that a claim can raise the step in place.
int& achievementStep(int index) {
    return globalData::Instance().*kLive.at(static_cast<size_t>(index)).step;
}

int familySpeciesCount() {
    const DataManager& data = *DataManager::Instance();
    // Without the species table nothing can be counted.
    if (!data.entityAnimal || data.entityAnimal->sheets.empty()) return 0;
    constexpr int kFamily = 2;
    const auto& mine = data.user.myAnimals;
    int n = 0;
    for (const animalData::Param& s : data.entityAnimal->sheets.front().list)
        if (s.id < kFamilyQuestSpecies)
            n += std::any_of(mine.begin(), mine.end(),
                             [&s](const save::MyAnimal& a) { return a.id == s.id && a.type == kFamily; });
    return n;
}

bool familyQuestReady() {
    return user().familyQuestClear == 0 && familySpeciesCount() == kFamilyQuestSpecies;
}

bool questReady() {
    const DataManager& data = *DataManager::Instance();
    const int id = globalData::Instance().currentQuestId;
    // Quest ids start at 1, so a lower id means there is no quest to pay.
    if (!data._questData || data._questData->sheets.empty() || id < 1) return false;
    const auto& rows = data._questData->sheets.front().list;
    // The card and its claim read row id - 1; an id past the table has nothing to pay.
    return id <= static_cast<int>(rows.size()) && data.CheckQuestClear(id);
}

TabsReady tabsReady() {
    // Needed before achievementReady is asked below, or the badges would follow old counts.
    refillAchievements();
    TabsReady r;
    r.daily = allClearReady();
    for (int i = 0; i < DailyMissionIndex::Count; ++i) r.daily = r.daily || dailyReady(i);
    for (int k = 0; k < AchievementIndex::Count; ++k) r.achievements = r.achievements || achievementReady(k);
    r.quests = questReady() || familyQuestReady();
    return r;
}

bool achievementReady(int index) {
    if (index < 0 || index >= AchievementIndex::Count) return false;
    const int step = achievementStep(index);
    // Step 5 means that everything is claimed. Leaving here also keeps the row from being judged
    // by the sixth target; at step 2 the third target, targets[2], is compared.
    if (step < 0 || step >= kAchievementSteps) return false;
    return achievementCount(index) >=
           kAchievements[static_cast<size_t>(index)].targets[static_cast<size_t>(step)];
}

}  // namespace missions
