/*
 * Keeps the game's shared run-time state behind one pointer and describes its members by name. The
 * first globalData constructed registers itself, and Instance makes one only when none exists yet.
 * FavoriteFood and InitMap are the two places here that reach out to other managers: one turns a
 * code into localised text, the other carries saved flags over to the map. Both look their manager
 * up on every call and cope with its absence, so they can be called early, but have a useful
 * effect only once those managers exist. The table from fields is separate from any record and is
 * built once.
 */
#include "state/global_data.h"

#include "platform/core/log.h"
#include "platform/services/paths.h"
#include "screen/map_manager.h"
#include "state/data_manager.h"
#include "state/text_manager.h"

namespace {
// Does not own the record. The constructor fills it and nothing here sets it back to null, so the
// first record constructed has to live as long as Instance is used. Being initialised with a
// constant, it is already null before any global object's constructor runs, so a globalData built
// that early still registers correctly.
globalData* gInstance = nullptr;

// The position in this list is the fruit code: 0 gives the apple key, 3 the watermelon key and 9
// the coconut key. Reordering the entries would change the name shown for codes already in use.
// FavoriteFood repeats the length as the literal 10, so a longer list needs that bound raised as
// well.
constexpr const char* kFruitKeys[] = {
    "Code_Text_Apple",   "Code_Text_Banana",  "Code_Text_Cheese",    "Code_Text_Watermelon",
    "Code_Text_Tomato",  "Code_Text_Shrimp",  "Code_Text_Pineapple", "Code_Text_Peanut",
    "Code_Text_Onigiri", "Code_Text_Coconut",
};
}  // namespace

// By the time this body runs, the defaults written in the class have filled every member that has
// one. The body therefore only decides whether this object becomes the shared record, and reads
// the system language if it does.
globalData::globalData() {
    if (gInstance) {
        qe::log::error("Cannot have two instances of singleton.");
        // Construction still succeeds, because an early return is not a failure: the caller gets
        // an ordinary object with default values. It is simply not the one Instance returns, so
        // anything written to it stays invisible to the rest of the game. Its sysLang is left at
        // the default too, since the language is read further down.
        return;
    }
    // Registered from inside the constructor, so Instance can dereference the pointer as soon as
    // its static record has been built.
    gInstance = this;
    registered_ = true;
    // Read once per run, when the record is made. A language changed on the device later is not
    // noticed here; the member is public, so other code can still replace the value.
    sysLang = qe::systemLanguage();
}

// Returns the same record on each call, whichever way it came into being. If some code constructed
// a globalData first, that one is returned and the static below is never made.
globalData& globalData::Instance() {
    if (!gInstance) {
        // The declaration does all the work: its constructor sets gInstance. A function-level
        // static is built the first time control reaches it and lives until the program ends, so
        // the pointer stays valid for all normal callers. The cast to void only marks the variable
        // as used on purpose.
        static globalData record;
        (void)record;
    }
    return *gInstance;
}

// Looks up the text afresh on each call, so the answer follows whatever textManager returns now
// rather than an earlier result. The result is also kept in the member food, which every call
// overwrites, even one with a bad code. The caller receives its own copy.
std::string globalData::FavoriteFood(int index) {
    textManager* texts = textManager::Instance();
    // The whole chain of && is the condition of the ?:, and it stops at the first false part, so
    // the key list is read only with a valid index and an existing textManager. Index 4 asks for
    // Code_Text_Tomato; -1, 10 or a missing manager give an empty string without touching the
    // list.
    food = index >= 0 && index < 10 && texts ? texts->GetMessage(kFruitKeys[index]) : std::string();
    return food;
}

// Sets each of the three areas to shown or hidden outright instead of toggling it, so calling this
// again after a flag has changed, or twice in a row, gives the right picture. It reads the saved
// flags and changes none of them.
void globalData::InitMap() {
    // Each step finds the map again: the day and night maps swap under it.
    auto map = [] {
        qe::World* w = qe::World::current();
        // A missing world, a missing object named Map or one without a mapManager all end as null,
        // and the step that asked is then skipped while the later ones still try for themselves.
        qe::GameObject* o = w ? w->find("Map") : nullptr;
        return o ? o->get<mapManager>() : nullptr;
    };
    DataManager* data = DataManager::Instance();
    // Without the saved data there is nothing to decide by, so all areas keep the state they have.
    if (!data) return;
    // A reference, not a copy: each test below reads the flag as it stands at that moment.
    const DataManager::User& u = data->user;
    // Any value of 1 or more opens the area and 0 keeps it hidden. With openIndian 1, openMine 0
    // and openGreen 2, the first and third areas are shown and the second is hidden. An area whose
    // reference is empty is passed over.
    if (mapManager* m = map())
        if (qe::GameObject* o = m->IndianMap.get()) o->setActive(u.openIndian >= 1);
    if (mapManager* m = map())
        if (qe::GameObject* o = m->MineMap.get()) o->setActive(u.openMine >= 1);
    if (mapManager* m = map())
        if (qe::GameObject* o = m->GreenMap.get()) o->setActive(u.openGreen >= 1);
}

// Gives code that knows a field only by its name a way to reach it. The table holds pointers to
// members, not addresses inside one record, so it needs no instance and the same table fits any
// globalData. It is returned as const, so callers can read it but not add to it.
const qe::RecordFields<globalData>& globalData::fields() {
    // The lambda is called on the spot, and its result initialises the static. That runs once, on
    // the first call; later calls return the finished table at once, so a reference to it may be
    // kept.
    static const qe::RecordFields<globalData> table = [] {
        qe::RecordFields<globalData> t;
        // Each string is the member's exact identifier, unusual spellings such as isBurnningTime
        // and gachaAninmalId included, so a lookup has to use the same letters. Renaming a member
        // breaks the build here, but the string beside it has to be changed by hand. The entries
        // follow the order of the declarations in the class, which makes a left-out member easy to
        // spot by comparing the two lists. The private members food and registered_ are not
        // listed.
        t.field("sysLang", &globalData::sysLang)
            .field("isCompletedData", &globalData::isCompletedData)
            .field("isLoad", &globalData::isLoad)
            .field("isDayChange", &globalData::isDayChange)
            .field("currentTime", &globalData::currentTime)
            .field("isNTP_Server", &globalData::isNTP_Server)
            .field("isErrorLoginTime", &globalData::isErrorLoginTime)
            .field("isFirstLogin", &globalData::isFirstLogin)
            .field("isResetDaily", &globalData::isResetDaily)
            .field("lastLoginIndex", &globalData::lastLoginIndex)
            .field("currentLoginIndex", &globalData::currentLoginIndex)
            .field("rewardRestTime", &globalData::rewardRestTime)
            .field("rewardRestBonus", &globalData::rewardRestBonus)
            .field("userLv_MaxExp", &globalData::userLv_MaxExp)
            .field("isCanCloud", &globalData::isCanCloud)
            .field("cameraSwipeSen_x", &globalData::cameraSwipeSen_x)
            .field("cameraSwipeSen_y", &globalData::cameraSwipeSen_y)
            .field("isSelectPopOn", &globalData::isSelectPopOn)
            .field("tapSoundIndex", &globalData::tapSoundIndex)
            .field("currentBgm", &globalData::currentBgm)
            .field("VolumeBGMMute", &globalData::VolumeBGMMute)
            .field("VolumeSEMute", &globalData::VolumeSEMute)
            .field("isTimeDisplay", &globalData::isTimeDisplay)
            .field("isFirstCameraSound", &globalData::isFirstCameraSound)
            .field("userLv", &globalData::userLv)
            .field("userLv_TotalExp", &globalData::userLv_TotalExp)
            .field("MaxHeart", &globalData::MaxHeart)
            .field("heartUnitStr", &globalData::heartUnitStr)
            .field("acornCount", &globalData::acornCount)
            .field("woodCount", &globalData::woodCount)
            .field("juwelCount", &globalData::juwelCount)
            .field("drugCount", &globalData::drugCount)
            .field("milkCount", &globalData::milkCount)
            .field("farmFood_Remain_1", &globalData::farmFood_Remain_1)
            .field("farmFood_Remain_2", &globalData::farmFood_Remain_2)
            .field("farmFood_Remain_3", &globalData::farmFood_Remain_3)
            .field("fruitAmount", &globalData::fruitAmount)
            .field("homeLv", &globalData::homeLv)
            .field("mineLv", &globalData::mineLv)
            .field("farmLv_1", &globalData::farmLv_1)
            .field("farmLv_2", &globalData::farmLv_2)
            .field("farmLv_3", &globalData::farmLv_3)
            .field("indianLv", &globalData::indianLv)
            .field("rainLv", &globalData::rainLv)
            .field("sakuraLv", &globalData::sakuraLv)
            .field("noteLv", &globalData::noteLv)
            .field("currentQuestId", &globalData::currentQuestId)
            .field("inviteFamilyAmount", &globalData::inviteFamilyAmount)
            .field("totalCowCount", &globalData::totalCowCount)
            .field("foodCount", &globalData::foodCount)
            .field("specialItem", &globalData::specialItem)
            .field("heartUnitCount", &globalData::heartUnitCount)
            .field("heartUnitCount_Click", &globalData::heartUnitCount_Click)
            .field("heartUnitBonus", &globalData::heartUnitBonus)
            .field("heartUnitBonus_Click", &globalData::heartUnitBonus_Click)
            .field("heartUnit_home", &globalData::heartUnit_home)
            .field("heartUnit_farm_1", &globalData::heartUnit_farm_1)
            .field("heartUnit_farm_2", &globalData::heartUnit_farm_2)
            .field("heartUnit_farm_3", &globalData::heartUnit_farm_3)
            .field("heartUnit_mine", &globalData::heartUnit_mine)
            .field("heartUnit_indian", &globalData::heartUnit_indian)
            .field("heartUnit_rain", &globalData::heartUnit_rain)
            .field("heartUnit_sakura", &globalData::heartUnit_sakura)
            .field("heartUnit_note", &globalData::heartUnit_note)
            .field("heartCount", &globalData::heartCount)
            .field("farmWood_Get", &globalData::farmWood_Get)
            .field("farmJuwel_Get", &globalData::farmJuwel_Get)
            .field("indianBox_Get", &globalData::indianBox_Get)
            .field("lakeBox_Get", &globalData::lakeBox_Get)
            .field("farmFood_Get_1", &globalData::farmFood_Get_1)
            .field("farmFood_Get_2", &globalData::farmFood_Get_2)
            .field("farmFood_Get_3", &globalData::farmFood_Get_3)
            .field("isPopMenu", &globalData::isPopMenu)
            .field("isPopMenuForClick", &globalData::isPopMenuForClick)
            .field("isSelectAnimal", &globalData::isSelectAnimal)
            .field("isTouchBonus", &globalData::isTouchBonus)
            .field("isNotice", &globalData::isNotice)
            .field("isCheckFlag", &globalData::isCheckFlag)
            .field("isControlMode", &globalData::isControlMode)
            .field("isNewMarkforAnimalBuy_list", &globalData::isNewMarkforAnimalBuy_list)
            .field("isNewMarkForAnimalBuy", &globalData::isNewMarkForAnimalBuy)
            .field("isTutorial", &globalData::isTutorial)
            .field("isTutorialAnimalAppear", &globalData::isTutorialAnimalAppear)
            .field("isTutorialFarm", &globalData::isTutorialFarm)
            .field("isTutorialAnimalBuy", &globalData::isTutorialAnimalBuy)
            .field("isSimpleTutorial", &globalData::isSimpleTutorial)
            .field("tutorialIndex", &globalData::tutorialIndex)
            .field("tutorialAnimal", &globalData::tutorialAnimal)
            .field("camera_distance", &globalData::camera_distance)
            .field("C_targetObj", &globalData::C_targetObj)
            .field("Select_targetObj", &globalData::Select_targetObj)
            .field("gacha_targetObj", &globalData::gacha_targetObj)
            .field("selectAnimalList", &globalData::selectAnimalList)
            .field("totalFieldCount", &globalData::totalFieldCount)
            .field("currentMaxIndex", &globalData::currentMaxIndex)
            .field("isCow", &globalData::isCow)
            .field("isDog", &globalData::isDog)
            .field("isHorse", &globalData::isHorse)
            .field("leaderAnimal_1", &globalData::leaderAnimal_1)
            .field("leaderAnimal_2", &globalData::leaderAnimal_2)
            .field("leaderAnimal_3", &globalData::leaderAnimal_3)
            .field("leaderAnimal_4", &globalData::leaderAnimal_4)
            .field("is_leaderObj_chicken", &globalData::is_leaderObj_chicken)
            .field("totalRequestMaxCount", &globalData::totalRequestMaxCount)
            .field("totalRequestCount", &globalData::totalRequestCount)
            .field("fruitFieldAmount", &globalData::fruitFieldAmount)
            .field("totalFriendFamilyCount", &globalData::totalFriendFamilyCount)
            .field("friendFamilyPopCount", &globalData::friendFamilyPopCount)
            .field("normalAnimalCount", &globalData::normalAnimalCount)
            .field("isRace", &globalData::isRace)
            .field("isTotalRace", &globalData::isTotalRace)
            .field("racingObject", &globalData::racingObject)
            .field("raceTime", &globalData::raceTime)
            .field("recordRaceTimeLong", &globalData::recordRaceTimeLong)
            .field("recordTotalRaceTimeLong", &globalData::recordTotalRaceTimeLong)
            .field("isWinFlag", &globalData::isWinFlag)
            .field("isWinFlag_TotalRace", &globalData::isWinFlag_TotalRace)
            .field("RaceSelectWinUNum", &globalData::RaceSelectWinUNum)
            .field("TotalRaceSelectWin", &globalData::TotalRaceSelectWin)
            .field("TotalRaceAnimalObj", &globalData::TotalRaceAnimalObj)
            .field("currentRaceCount", &globalData::currentRaceCount)
            .field("isBattle", &globalData::isBattle)
            .field("isBattleReady", &globalData::isBattleReady)
            .field("battleAnimal_1", &globalData::battleAnimal_1)
            .field("battleAnimal_2", &globalData::battleAnimal_2)
            .field("battleObject", &globalData::battleObject)
            .field("isBattlePos_1", &globalData::isBattlePos_1)
            .field("isBattlePos_2", &globalData::isBattlePos_2)
            .field("BattleConflictCount", &globalData::BattleConflictCount)
            .field("battleWinnerSelect", &globalData::battleWinnerSelect)
            .field("battleWinnerOrder", &globalData::battleWinnerOrder)
            .field("isBattleStart", &globalData::isBattleStart)
            .field("isWinSEFlag", &globalData::isWinSEFlag)
            .field("isHideSeek", &globalData::isHideSeek)
            .field("hideSeekObj", &globalData::hideSeekObj)
            .field("isHideSeekSuccess", &globalData::isHideSeekSuccess)
            .field("isHideFailWait", &globalData::isHideFailWait)
            .field("currentHideCount", &globalData::currentHideCount)
            .field("animalRacePrice", &globalData::animalRacePrice)
            .field("animalBattlePrice", &globalData::animalBattlePrice)
            .field("animalSeekPrice", &globalData::animalSeekPrice)
            .field("isGacha", &globalData::isGacha)
            .field("gachaIndex", &globalData::gachaIndex)
            .field("gachaAninmalId", &globalData::gachaAninmalId)
            .field("buyAnimalIndex", &globalData::buyAnimalIndex)
            .field("animalBuyPrice", &globalData::animalBuyPrice)
            .field("isBurnningTime", &globalData::isBurnningTime)
            .field("burnningType", &globalData::burnningType)
            .field("burnningClickCount", &globalData::burnningClickCount)
            .field("burnningBtnValue", &globalData::burnningBtnValue)
            .field("isBurnningTimeOver", &globalData::isBurnningTimeOver)
            .field("isBurnningTime_herb", &globalData::isBurnningTime_herb)
            .field("burnningClickCount_herb", &globalData::burnningClickCount_herb)
            .field("burnningBtnValue_herb", &globalData::burnningBtnValue_herb)
            .field("isBurnningTimeOver_herb", &globalData::isBurnningTimeOver_herb)
            .field("isRainSkill", &globalData::isRainSkill)
            .field("isSakuraSkill", &globalData::isSakuraSkill)
            .field("isIndianNote", &globalData::isIndianNote)
            .field("RainRemainTime", &globalData::RainRemainTime)
            .field("SakuraRemainTime", &globalData::SakuraRemainTime)
            .field("IndianRemainTime", &globalData::IndianRemainTime)
            .field("RainRemainTime_Cooltime", &globalData::RainRemainTime_Cooltime)
            .field("SakuraRemainTime_Cooltime", &globalData::SakuraRemainTime_Cooltime)
            .field("IndianRemainTime_Cooltime", &globalData::IndianRemainTime_Cooltime)
            .field("dailyHeartClick", &globalData::dailyHeartClick)
            .field("dailyRequestClick", &globalData::dailyRequestClick)
            .field("dailyPlayTime", &globalData::dailyPlayTime)
            .field("dailyGetFarm", &globalData::dailyGetFarm)
            .field("dailyAdviewCount", &globalData::dailyAdviewCount)
            .field("totalFoodCount", &globalData::totalFoodCount)
            .field("totalDrugCount", &globalData::totalDrugCount)
            .field("totalJuwelCount", &globalData::totalJuwelCount)
            .field("totalAdCount", &globalData::totalAdCount)
            .field("totalGachaCount", &globalData::totalGachaCount)
            .field("totalFamilyCount", &globalData::totalFamilyCount)
            .field("totalAnimalCount", &globalData::totalAnimalCount)
            .field("totalSeekCount", &globalData::totalSeekCount)
            .field("totalRaceWinCount", &globalData::totalRaceWinCount)
            .field("totalBattleWinCount", &globalData::totalBattleWinCount)
            .field("totalFoodCount_step", &globalData::totalFoodCount_step)
            .field("totalFamilyCount_step", &globalData::totalFamilyCount_step)
            .field("totalAnimalCount_step", &globalData::totalAnimalCount_step)
            .field("totalDrugCount_step", &globalData::totalDrugCount_step)
            .field("totalJuwelCount_step", &globalData::totalJuwelCount_step)
            .field("totalSeekCount_step", &globalData::totalSeekCount_step)
            .field("totalRaceWinCount_step", &globalData::totalRaceWinCount_step)
            .field("totalBattleWinCount_step", &globalData::totalBattleWinCount_step)
            .field("totalAdCount_step", &globalData::totalAdCount_step)
            .field("totalGachaCount_step", &globalData::totalGachaCount_step)
            .field("familyQuestCount", &globalData::familyQuestCount)
            .field("rewardTypeforAD", &globalData::rewardTypeforAD)
            .field("isADview", &globalData::isADview)
            .field("AdViewTime", &globalData::AdViewTime)
            .field("isAutoGet", &globalData::isAutoGet)
            .field("isAutoFeed", &globalData::isAutoFeed);
        return t;
    }();
    return table;
}
