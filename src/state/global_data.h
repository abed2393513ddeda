// The one record of run-time state that every part of the game shares: live
// copies of saved balances and levels, the heart income, the mode flags that
// keep touches, menus and plays apart, camera and selection targets, play
// prices and mission counters. Never saved; made on first use.
#pragma once

#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/core/ref.h"

// Plain data with public members: no setter checks a range and no change is announced, so readers
// have to look at a value again whenever they need it. A new public member needs a default here
// and an entry in fields(), or it cannot be reached by name.
class globalData {
  public:
    // Returns a reference, never null, and makes the record if none was constructed before.
    static globalData& Instance();
    // A second construction leaves the registered record alone.
    globalData();

    static constexpr int MaxCountOfAnimal = 100;

    // Filled by the constructor from the system language, but only in the record that becomes the
    // shared one.
    std::string sysLang;  // "Japanese" and "Korean" pick those texts; anything else English
    bool isCompletedData = false;
    bool isLoad = false;
    bool isDayChange = false;
    // Text, not a running clock: it keeps what was last written and does not advance by itself.
    std::string currentTime;
    bool isNTP_Server = false;
    bool isErrorLoginTime = false;
    bool isFirstLogin = false;
    bool isResetDaily = false;
    int lastLoginIndex = 0;
    int currentLoginIndex = 0;
    int rewardRestTime = 0;
    double rewardRestBonus = 0;
    int userLv_MaxExp = 0;
    bool isCanCloud = false;
    float cameraSwipeSen_x = 0.2f;
    float cameraSwipeSen_y = 0.1f;
    // Starts true, unlike most flags here, so it is on until some code turns it off.
    bool isSelectPopOn = true;
    int tapSoundIndex = 1;
    int currentBgm = 1;
    int VolumeBGMMute = 0;
    int VolumeSEMute = 0;
    bool isTimeDisplay = false;
    bool isFirstCameraSound = false;
    int userLv = 0;
    double userLv_TotalExp = 0;
    // Far beyond any integer type, which is why large amounts are kept as double. A double is
    // exact for whole numbers only up to 2^53, about 9e15; above that, adding 1 may change
    // nothing.
    double MaxHeart = 9e80;
    std::string heartUnitStr;
    double acornCount = 0;
    double woodCount = 0;
    double juwelCount = 0;
    double drugCount = 0;
    double milkCount = 0;
    double farmFood_Remain_1 = 0;
    double farmFood_Remain_2 = 0;
    double farmFood_Remain_3 = 0;
    // Ten zeros from the start, so indexes 0 to 9 can be used without resizing.
    std::vector<int> fruitAmount = std::vector<int>(10, 0);
    int homeLv = 0;
    int mineLv = 0;
    int farmLv_1 = 0;
    int farmLv_2 = 0;
    int farmLv_3 = 0;
    int indianLv = 0;
    int rainLv = 0;
    int sakuraLv = 0;
    int noteLv = 0;
    int currentQuestId = 0;
    int inviteFamilyAmount = 0;
    int totalCowCount = 0;
    int foodCount = 0;
    // Twenty zeros, so the valid indexes are 0 to 19.
    std::vector<int> specialItem = std::vector<int>(20, 0);
    double heartUnitCount = 0;
    double heartUnitCount_Click = 0;
    float heartUnitBonus = 0;
    float heartUnitBonus_Click = 0;
    // These values per place are float, about seven significant digits, while heartUnitCount above
    // is double. Adding them up in double avoids further rounding.
    float heartUnit_home = 0;
    float heartUnit_farm_1 = 0;
    float heartUnit_farm_2 = 0;
    float heartUnit_farm_3 = 0;
    float heartUnit_mine = 0;
    float heartUnit_indian = 0;
    float heartUnit_rain = 0;
    float heartUnit_sakura = 0;
    float heartUnit_note = 0;
    double heartCount = 0;
    int farmWood_Get = 0;
    int farmJuwel_Get = 0;
    int indianBox_Get = 0;
    int lakeBox_Get = 0;
    int farmFood_Get_1 = 0;
    int farmFood_Get_2 = 0;
    int farmFood_Get_3 = 0;
    bool isPopMenu = false;
    bool isPopMenuForClick = false;
    bool isSelectAnimal = false;
    bool isTouchBonus = true;
    bool isNotice = false;
    bool isCheckFlag = false;
    bool isControlMode = false;
    // Starts empty, unlike the other lists in this record, so it must be filled before it is
    // indexed.
    std::vector<int> isNewMarkforAnimalBuy_list;
    bool isNewMarkForAnimalBuy = false;
    bool isTutorial = false;
    bool isTutorialAnimalAppear = false;
    bool isTutorialFarm = false;
    bool isTutorialAnimalBuy = false;
    bool isSimpleTutorial = false;
    int tutorialIndex = 0;
    // The object references in this record start empty. Fetch the pointer with get() and test it
    // for null at each use instead of keeping it.
    qe::ObjRef tutorialAnimal;
    float camera_distance = 0;
    qe::ObjRef C_targetObj;
    qe::ObjRef Select_targetObj;
    qe::ObjRef gacha_targetObj;
    qe::ObjRef selectAnimalList;
    int totalFieldCount = 0;
    int currentMaxIndex = 0;
    bool isCow = false;
    bool isDog = false;
    bool isHorse = false;
    qe::ObjRef leaderAnimal_1;
    qe::ObjRef leaderAnimal_2;
    qe::ObjRef leaderAnimal_3;
    qe::ObjRef leaderAnimal_4;
    bool is_leaderObj_chicken = false;
    // Starts at 5, not 0, so the limit holds before any code sets it.
    int totalRequestMaxCount = 5;
    int totalRequestCount = 0;
    std::vector<int> fruitFieldAmount = std::vector<int>(10, 0);
    int totalFriendFamilyCount = 0;
    int friendFamilyPopCount = 0;
    int normalAnimalCount = 0;
    bool isRace = false;
    bool isTotalRace = false;
    qe::ObjRef racingObject;
    // The record has no update step, so this and the other times below move only when other code
    // writes them.
    float raceTime = 0;
    float recordRaceTimeLong = 0;
    float recordTotalRaceTimeLong = 0;
    bool isWinFlag = false;
    bool isWinFlag_TotalRace = false;
    int RaceSelectWinUNum = 0;
    int TotalRaceSelectWin = 0;
    qe::ObjRef TotalRaceAnimalObj;
    int currentRaceCount = 0;
    bool isBattle = false;
    bool isBattleReady = false;
    qe::ObjRef battleAnimal_1;
    qe::ObjRef battleAnimal_2;
    qe::ObjRef battleObject;
    bool isBattlePos_1 = false;
    bool isBattlePos_2 = false;
    int BattleConflictCount = 0;
    int battleWinnerSelect = 0;
    int battleWinnerOrder = 0;
    bool isBattleStart = false;
    bool isWinSEFlag = false;
    bool isHideSeek = false;
    qe::ObjRef hideSeekObj;
    bool isHideSeekSuccess = false;
    bool isHideFailWait = false;
    int currentHideCount = 0;
    // Prices are double like the balances, so the two compare without conversion.
    double animalRacePrice = 0;
    double animalBattlePrice = 0;
    double animalSeekPrice = 0;
    bool isGacha = false;
    int gachaIndex = 0;
    int gachaAninmalId = 0;
    int buyAnimalIndex = 0;
    double animalBuyPrice = 0;
    bool isBurnningTime = false;
    int burnningType = 0;
    int burnningClickCount = 0;
    int burnningBtnValue = 0;
    bool isBurnningTimeOver = false;
    bool isBurnningTime_herb = false;
    int burnningClickCount_herb = 0;
    int burnningBtnValue_herb = 0;
    bool isBurnningTimeOver_herb = false;
    bool isRainSkill = false;
    bool isSakuraSkill = false;
    bool isIndianNote = false;
    float RainRemainTime = 0;
    float SakuraRemainTime = 0;
    float IndianRemainTime = 0;
    float RainRemainTime_Cooltime = 0;
    float SakuraRemainTime_Cooltime = 0;
    float IndianRemainTime_Cooltime = 0;
    int dailyHeartClick = 0;
    int dailyRequestClick = 0;
    float dailyPlayTime = 0;
    int dailyGetFarm = 0;
    int dailyAdviewCount = 0;
    int totalFoodCount = 0;
    int totalDrugCount = 0;
    int totalJuwelCount = 0;
    int totalAdCount = 0;
    int totalGachaCount = 0;
    int totalFamilyCount = 0;
    int totalAnimalCount = 0;
    int totalSeekCount = 0;
    int totalRaceWinCount = 0;
    int totalBattleWinCount = 0;
    int totalFoodCount_step = 0;
    int totalFamilyCount_step = 0;
    int totalAnimalCount_step = 0;
    int totalDrugCount_step = 0;
    int totalJuwelCount_step = 0;
    int totalSeekCount_step = 0;
    int totalRaceWinCount_step = 0;
    int totalBattleWinCount_step = 0;
    int totalAdCount_step = 0;
    int totalGachaCount_step = 0;
    int familyQuestCount = 0;
    int rewardTypeforAD = 0;
    bool isADview = false;
    float AdViewTime = 0;
    bool isAutoGet = false;
    bool isAutoFeed = false;
    // The localised name of a favourite-fruit code 0..9; empty outside.
    std::string FavoriteFood(int index);
    // Returns the number foodCount; the text member food belongs to FavoriteFood.
    int getFood() const { return foodCount; }
    // Shows or hides the optional island areas by the saved opening flags.
    void InitMap();
    // The login bonus paid once more after a rewarded video.
    void OnGetLoginBonus_AdViewResult();

    // Static, so the table can be read without creating the shared record.
    static const qe::RecordFields<globalData>& fields();

  private:
    // The last answer of FavoriteFood, empty after a code outside its range.
    std::string food;
    // True only in the record that Instance returns; a second one keeps false.
    bool registered_ = false;
};
