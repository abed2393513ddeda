// The mutators of whole-record fields: each changes one or a few fields of
// the save, in the order of its arguments, then saves once. Sums of whole
// numbers hold at the limits of int instead of wrapping, and amounts stay
// finite and within what the number format shows.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// The sum is taken in 64 bits, where two ints cannot overflow, and then held: 2147483647 plus 5
// stays 2147483647. A negative delta takes away and the result may go below zero (3 with -5 gives
// -2), so a check that enough is there belongs before the call.
void add(int& field, int delta) {
    std::int64_t sum = static_cast<std::int64_t>(field) + delta;
    field = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A value that is not a number leaves the field as it was.
void set(double& field, double value) {
    // This test has to come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand the NaN on and it would be stored.
    if (std::isnan(value)) return;
    // An infinite value becomes the limit of its sign.
    field = std::clamp(value, -save::kMaxAmount, save::kMaxAmount);
}

void add(double& field, double delta) {
    set(field, field + delta);
}

// The field's type picks the overload of set and add, not the argument's, because a non-const
// reference binds only to its exact type.
void set(float& field, float value) {
    if (std::isnan(value)) return;
    // Each finite float passes unchanged; only the two infinities are pulled back, to about 3.4e38
    // of their sign.
    field = std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

// The sum may overflow to infinity, as 3e38 plus 3e38 does, and set then holds it at the largest
// finite float.
void add(float& field, float delta) {
    set(field, field + delta);
}

}  // namespace

// The argument is the new total, not a change to add.
void DataManager::UpdateData_heartAmount(double heart) {
    set(user.myLevel_exp, heart);
    Save();
}

// The arguments are changes: 0 leaves an amount alone and a negative number spends it. Saving
// after the third keeps a half-applied reward out of the record.
void DataManager::UpdateData_rewardAmount(int acorn, int wood, int juwel) {
    add(user.acornAmount, acorn);
    add(user.woodAmount, wood);
    add(user.juwelAmount, juwel);
    Save();
}

void DataManager::UpdateData_farmAmount(int farm_1, int farm_2, int farm_3, int drug) {
    add(user.farm_1_Amount, farm_1);
    add(user.farm_2_Amount, farm_2);
    add(user.farm_3_Amount, farm_3);
    add(user.drugAmount, drug);
    Save();
}

void DataManager::UpdateData_milkAmount(int milk) {
    add(user.milkAmount, milk);
    Save();
}

// Resizing keeps the amounts already there and fills the missing types with 0. It has to come
// before the range check, which goes by the list's real size.
void DataManager::UpdateData_fruitAmount(int type, int amount) {
    // A record without fruit, or with a short list from an old save, gets all ten types.
    if (user.fruitRemain.size() < save::kFruitTypes) user.fruitRemain.resize(save::kFruitTypes, 0);
    // A type outside the list changes no amount and only leaves a warning.
    if (type >= 0 && type < static_cast<int>(user.fruitRemain.size()))
        add(user.fruitRemain[static_cast<size_t>(type)], amount);
    else
        qe::log::warning("UpdateData_fruitAmount: no fruit type {}", type);
    // The save also runs after a refused type, so a list that was just lengthened is kept.
    Save();
}

// The arguments are steps, not levels: homeLevel 4 with homeLv 1 becomes 5. The building levels
// feed Update_HeartUnit, which this method does not call itself.
void DataManager::UpdateData_TotalUser(int myLv, int homeLv, int farmLv_1, int farmLv_2, int farmLv_3,
                                       int mineLv) {
    add(user.myLevel, myLv);
    add(user.homeLevel, homeLv);
    add(user.farmLevel_1, farmLv_1);
    add(user.farmLevel_2, farmLv_2);
    add(user.farmLevel_3, farmLv_3);
    add(user.mineLevel, mineLv);
    Save();
}

// These two levels are steps as well, and each feeds its building's share in Update_HeartUnit.
void DataManager::UpdateData_UserRainSakura(int Rain, int Sakura) {
    add(user.rainLevel, Rain);
    add(user.sakuraLevel, Sakura);
    Save();
}

void DataManager::UpdateData_UserNote(int note) {
    add(user.noteLevel, note);
    Save();
}

void DataManager::UpdateData_UserIndian(int IndianLv) {
    add(user.indianLevel, IndianLv);
    Save();
}

// Adds to the open fields rather than setting them, so a caller passes 0 for each building it does
// not mean to change.
void DataManager::UpdateData_UserOpenBuild(int farm2, int farm3, int mine, int indian) {
    add(user.openFarm_2, farm2);
    add(user.openFarm_3, farm3);
    add(user.openMine, mine);
    add(user.openIndian, indian);
    Save();
}

void DataManager::UpdateData_UserOpenGreen(int green) {
    add(user.openGreen, green);
    Save();
}

void DataManager::UpdateData_OpenPlay(int race, int battle, int totalRace) {
    add(user.openRace, race);
    add(user.openBattle, battle);
    add(user.openTotalRace, totalRace);
    Save();
}

void DataManager::Update_userBonus(int index) {
    user.bonusIndex = index;
    Save();
}

// Sets the level outright, while UpdateData_TotalUser adds to the same field. The second argument
// is not read.
void DataManager::UpdateData_user(int myLv, int) {
    user.myLevel = myLv;
    Save();
}

void DataManager::UpdateData_userRecord(int race, int seek, int care, int battle) {
    add(user.raceWin, race);
    add(user.seekWin, seek);
    add(user.careCount, care);
    add(user.battleWin, battle);
    Save();
}

// Replaces the stored count, so the caller passes the full total and not the latest step.
void DataManager::UpdateData_userTotalRequest(int requestTotalCount) {
    user.achievement_1 = requestTotalCount;
    Save();
}

void DataManager::UpdateData_userTotalDrug(int drugTotalCount) {
    user.achievement_4 = drugTotalCount;
    Save();
}

void DataManager::UpdateData_userTotalJuwel(int juwelTotalCount) {
    user.achievement_5 = juwelTotalCount;
    Save();
}

// Unlike the total methods above, this one adds, so the caller passes only what is new.
void DataManager::UpdateData_userTotalMission(int adCount, int gachaCount) {
    add(user.achievement_9, adCount);
    add(user.achievement_10, gachaCount);
    Save();
}

// The number is pasted into both the method's and the field's name: 3 gives
// UpdateData_userAchieve_get_3, which writes achievement_get_3. A search for a full method name
// will not find its definition here.
#define QUENLORY_ACHIEVE_GET(n)                                   \
    void DataManager::UpdateData_userAchieve_get_##n(int index) { \
        user.achievement_get_##n = index;                         \
        Save();                                                   \
    }
QUENLORY_ACHIEVE_GET(1)
QUENLORY_ACHIEVE_GET(2)
QUENLORY_ACHIEVE_GET(3)
QUENLORY_ACHIEVE_GET(4)
QUENLORY_ACHIEVE_GET(5)
QUENLORY_ACHIEVE_GET(6)
QUENLORY_ACHIEVE_GET(7)
QUENLORY_ACHIEVE_GET(8)
QUENLORY_ACHIEVE_GET(9)
QUENLORY_ACHIEVE_GET(10)
#undef QUENLORY_ACHIEVE_GET

void DataManager::UpdateData_userDailyAmount(int daily_1, int daily_2, int daily_3, int daily_4,
                                             int daily_5) {
    // The five amounts are replaced together; UpdateData_userDailyAmountAD writes the fifth alone,
    // and the later call wins.
    user.extra_1 = daily_1;
    user.extra_2 = daily_2;
    user.extra_3 = daily_3;
    user.extra_4 = daily_4;
    user.extra_5 = daily_5;
    Save();
}

void DataManager::UpdateData_userDailyAmountAD(int daily_5) {
    user.extra_5 = daily_5;
    Save();
}

// These counts add up from call to call until UpdateData_DailyReset sets them back to 0.
void DataManager::UpdateData_userDaily(int dailyGet_1, int dailyGet_2, int dailyGet_3, int dailyGet_4,
                                       int dailyGet_5, int clear) {
    add(user.extra_get_1, dailyGet_1);
    add(user.extra_get_2, dailyGet_2);
    add(user.extra_get_3, dailyGet_3);
    add(user.extra_get_4, dailyGet_4);
    add(user.extra_get_5, dailyGet_5);
    add(user.dailyClear, clear);
    Save();
}

// Clears what UpdateData_userDailyAmount, UpdateData_userDaily and UpdateData_getNoteAD write. A
// new daily field has to be zeroed here too, or it carries over into the next day.
void DataManager::UpdateData_DailyReset() {
    user.extra_1 = user.extra_2 = user.extra_3 = user.extra_4 = user.extra_5 = 0;
    user.extra_get_1 = user.extra_get_2 = user.extra_get_3 = user.extra_get_4 = user.extra_get_5 = 0;
    user.dailyClear = 0;
    user.getNote = 0;
    Save();
}

void DataManager::UpdateData_getNoteAD(int noteAD) {
    user.getNote = noteAD;
    Save();
}

void DataManager::UpdateData_familyQuestClear(int clear) {
    user.familyQuestClear = clear;
    Save();
}

void DataManager::UpdateData_userQuest(int questID) {
    user.questID = questID;
    Save();
}

void DataManager::UpdateData_Logbonus(int index) {
    user.lastLoginBonusIndex = index;
    Save();
}

// The text is stored as it comes, without parsing; taking it by value lets it be moved into the
// record.
void DataManager::UpdateData_userLastLogin(std::string lastTime) {
    user.lastLoginTime = std::move(lastTime);
    Save();
}

// Adds, whereas the next two methods replace their fields although their argument is also called
// count.
void DataManager::UpdateData_InviteFamily(int count) {
    add(user.inviteFamily, count);
    Save();
}

void DataManager::UpdateData_FirstRandom(int count) {
    user.firstRandom = count;
    Save();
}

void DataManager::UpdateData_CowCount(int count) {
    user.cowCount = count;
    Save();
}

// No comparison with the earlier record is made: the caller decides whether the time is a better
// one.
void DataManager::UpdateData_bestRecordRace(float time, int unum) {
    set(user.bestTimeforRace, time);
    user.bestTimeforRaceUnum = unum;
    Save();
}

void DataManager::UpdateData_bestRecordTotalRace(float time, int unum) {
    set(user.bestTimeforTotalRace, time);
    user.bestTimeforTotalRaceUnum = unum;
    Save();
}

void DataManager::UpdateData_getWood(int wood) {
    user.get_wood = wood;
    Save();
}

void DataManager::UpdateData_getDrug(int drug) {
    user.get_drug = drug;
    Save();
}

void DataManager::UpdateData_getFarm1(int farm1) {
    user.get_farm1 = farm1;
    Save();
}

void DataManager::UpdateData_getFarm2(int farm2) {
    user.get_farm2 = farm2;
    Save();
}

void DataManager::UpdateData_getFarm3(int farm3) {
    user.get_farm3 = farm3;
    Save();
}

void DataManager::UpdateData_AutoGetSet(int get) {
    user.autoGet = get;
    Save();
}

void DataManager::UpdateData_AutoFeedSet(int value) {
    user.autoFeed = value;
    Save();
}

// Stores the time that is left as given; the countdown itself is not done here.
void DataManager::UpdateData_AutoGetRemainTime(float getTime) {
    set(user.autoGetRemainTime, getTime);
    Save();
}

void DataManager::UpdateData_AutoFeedRemainTime(float feedTime) {
    set(user.autoFeedRemainTime, feedTime);
    Save();
}

void DataManager::UpdateData_RainRemainTime(float rain) {
    set(user.rainRemainTime, rain);
    Save();
}

void DataManager::UpdateData_SakuraRemainTime(float sakura) {
    set(user.sakuraRemainTime, sakura);
    Save();
}

void DataManager::UpdateData_IndianRemainTime(float indian) {
    set(user.indianRemainTime, indian);
    Save();
}

// The note skill's timer shares the Indian village's field.
void DataManager::UpdateData_NoteRemainTime(float note) {
    set(user.indianRemainTime, note);
    Save();
}

void DataManager::UpdateData_RainRemainCoolTime(float rain) {
    set(user.rainRemainCoolTime, rain);
    Save();
}

void DataManager::UpdateData_SakuraRemainCoolTime(float sakura) {
    set(user.sakuraRemainCoolTime, sakura);
    Save();
}

// The cool-down pairs with UpdateData_NoteRemainTime: it too goes into the Indian village's field
// and replaces what stood there.
void DataManager::UpdateData_NoteRemainCoolTime(float note) {
    set(user.indianRemainCoolTime, note);
    Save();
}

// Bonuses add up, so a negative argument lowers the stored rate.
void DataManager::UpdateData_Bonus_rate_heart_second(float second) {
    add(user.bonus_rate_heart_second, second);
    Save();
}

void DataManager::UpdateData_Bonus_rate_heart_click(float click) {
    add(user.bonus_rate_heart_click, click);
    Save();
}

void DataManager::UpdateData_BurnningAcorn(int count) {
    user.burnningAcorn = count;
    Save();
}

void DataManager::UpdateData_openNightmap(int night) {
    user.nightMap = night;
    Save();
}

// Counts entries, not their amounts: three entries with id 2 raise specialItem[2] by 3. The counts
// go on top of what the list holds, and its size decides which ids are valid. The record is only
// read, so nothing is saved.
void DataManager::UpdateData_InventoryInit() {
    std::vector<int>& items = globalData::Instance().specialItem;
    for (const MyInventory& entry : user.myInventory)
        if (entry.id >= 0 && entry.id < static_cast<int>(items.size()))
            add(items[static_cast<size_t>(entry.id)], 1);
    for (size_t i = 0; i < items.size(); ++i)
        qe::log::info("globalData.Instance.specialItem[{}]:{}", i, items[i]);
}

// There is no break, so each entry with this id gets the amount.
void DataManager::UpdateData_Inventory(int itemid, int Amount, bool islock) {
    for (MyInventory& entry : user.myInventory)
        if (entry.id == itemid) {
            entry.amount = Amount;
            // A false islock leaves a lock in place; this method can lock an entry but not unlock
            // it.
            if (islock) entry.islock = true;
        }
    Save();
}

// Appends without looking for the id, so the list may hold the same id more than once.
void DataManager::UpdateData_AddInventory(int id, int Acount, bool islock) {
    user.myInventory.push_back({id, Acount, islock});
    Save();
}

// Removes only the first entry with this id; duplicates stay. The last two arguments are not read.
void DataManager::UpdateData_DeleteInventory(int id, int, bool) {
    for (auto it = user.myInventory.begin(); it != user.myInventory.end(); ++it)
        if (it->id == id) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            user.myInventory.erase(it);
            break;
        }
    Save();
}
