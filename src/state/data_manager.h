// The keeper of the save: the live record `user`, the one road by which the
// rest of the game changes it (the UpdateData_ mutators, each ending in Save),
// the owned-animal queries and the big-number format.
//
// Save only marks the stored text as due; the store makes the text when it is
// read or written to disk, so saving many times a frame costs next to nothing.
//
//     DataManager* data = DataManager::Instance();
//     data->UpdateData_rewardAmount(0, 0, -25);  // spend 25 jewels, saved
//     data->user.juwelAmount;                     // read directly
//
// Split by concern: data_manager.cpp (component, store, loading),
// mutators.cpp, animal_records.cpp, number_format.cpp, notices.cpp,
// cloud_copy.cpp.
#pragma once

#include <optional>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/clock.h"
#include "state/save_record.h"
#include "state/singleton_behaviour.h"
#include "state/tables.h"

class MenuManager;
class mainC;

class DataManager : public SingletonBehaviour<DataManager> {
  public:
    using User = save::User;
    using MyAnimal = save::MyAnimal;
    using MyInventory = save::MyInventory;
    using Currency = save::Currency;

    static constexpr int kNormalSpecies = 22;  // species 0 to 21; above are the special ones

    static void describe(qe::TypeBuilder<DataManager>& t);
    ~DataManager() override;
    void OnDestroy() override;

    const std::string KEY_FIRST_DATA_QUENLORY = "KEY_FIRST_DATA_QUENLORY";
    const std::string KEY_SAVE_DATA_QUENLORY = "KEY_SAVE_DATA_QUENLORY";
    const std::string KEY_CLOUD_DATE_QUENLORY = "KEY_CLOUD_DATE_QUENLORY";

    User user;
    MyAnimal myAnimal;
    MyInventory myInventory;
    int bSize = 10000;
    int mSize = 100;
    int kSize = 1;
    int MaxBonus = 31;
    std::shared_ptr<const animalData> entityAnimal;
    std::shared_ptr<const quest_con> _questData;
    bool isLevelUp = false;
    qe::ObjRef levelUpPop;  // the level-up pop-up, set in the scene
    void On_Click_LevelupPop_Close();
    int table_totalHeart = 0;
    std::string scoreString;
    std::vector<Currency> currencies;  // units by ascending size, set in the scene
    float timeOut = 100;
    std::vector<std::string> servers;  // the daytime servers of its own check, in order
    std::string ntpServer;
    std::string lastLogin;
    int checkTime = 0;
    int factor_second = 0;
    int factor_tap = 0;
    int tempid = 1;

    // The field's side of a new animal (its serial on the animal object, the
    // registry and icon bar, the event feed), set by the field controller.
    std::function<void(qe::GameObject* animal, const MyAnimal& record)> animalAdded;

    // The store.
    void Save();
    // The record's text as stored (made now if it is due).
    std::string savedText() const;

    // What became of the stored save when it was read.
    enum class LoadOutcome {
        Loaded,            // the stored text was read
        Missing,           // nothing was stored: user is left as it was
        RestoredPrevious,  // unreadable: kept aside, the earlier good save was loaded
        NewGame,           // unreadable and no earlier save: a new game began
    };
    struct LoadReport {
        LoadOutcome outcome = LoadOutcome::Missing;
        std::string keptAside;  // where the unreadable text or store file now is
        int oddValues = 0;      // values of the wrong kind, left at their created value
    };
    // Replaces user with the record stored under the save key. Text that
    // cannot be read is never written over: it is kept in a file of its own,
    // the earlier good save (kept at every good load) takes its place, or a
    // new game when there is none, and the player is told which.
    LoadReport LoadUserFromStore();
    // Where the earlier good save and set-aside texts are kept.
    static std::string previousSaveFile();

    // Balances and stocks.
    void UpdateData_heartAmount(double heart);
    void UpdateData_rewardAmount(int acorn, int wood, int juwel);
    void UpdateData_farmAmount(int farm_1, int farm_2, int farm_3, int drug);
    void UpdateData_milkAmount(int milk);
    void UpdateData_fruitAmount(int type, int amount);

    // Levels, openings and the home-level bonus.
    void UpdateData_TotalUser(int myLv, int homeLv, int farmLv_1, int farmLv_2, int farmLv_3, int mineLv);
    void UpdateData_UserRainSakura(int Rain, int Sakura);
    void UpdateData_UserNote(int note);
    void UpdateData_UserIndian(int IndianLv);
    void UpdateData_UserOpenBuild(int farm2, int farm3, int mine, int indian);
    void UpdateData_UserOpenGreen(int green);
    void UpdateData_OpenPlay(int race, int battle, int totalRace);
    void Update_userBonus(int index);
    void UpdateData_user(int myLv, int exp);

    // Counters, claims and progress.
    void UpdateData_userRecord(int race, int seek, int care, int battle);
    void UpdateData_userTotalRequest(int requestTotalCount);
    void UpdateData_userTotalDrug(int drugTotalCount);
    void UpdateData_userTotalJuwel(int juwelTotalCount);
    void UpdateData_userTotalMission(int adCount, int gachaCount);
    void UpdateData_userAchieve_get_1(int index);
    void UpdateData_userAchieve_get_2(int index);
    void UpdateData_userAchieve_get_3(int index);
    void UpdateData_userAchieve_get_4(int index);
    void UpdateData_userAchieve_get_5(int index);
    void UpdateData_userAchieve_get_6(int index);
    void UpdateData_userAchieve_get_7(int index);
    void UpdateData_userAchieve_get_8(int index);
    void UpdateData_userAchieve_get_9(int index);
    void UpdateData_userAchieve_get_10(int index);
    void UpdateData_userDailyAmount(int daily_1, int daily_2, int daily_3, int daily_4, int daily_5);
    void UpdateData_userDailyAmountAD(int daily_5);
    void UpdateData_userDaily(int dailyGet_1, int dailyGet_2, int dailyGet_3, int dailyGet_4, int dailyGet_5,
                              int clear);
    void UpdateData_DailyReset();
    void UpdateData_getNoteAD(int noteAD);
    void UpdateData_familyQuestClear(int clear);
    void UpdateData_userQuest(int questID);
    void UpdateData_Logbonus(int index);
    void UpdateData_userLastLogin(std::string lastTime);
    void UpdateData_InviteFamily(int count);
    void UpdateData_FirstRandom(int count);
    void UpdateData_CowCount(int count);
    void UpdateData_bestRecordRace(float time, int unum);
    void UpdateData_bestRecordTotalRace(float time, int unum);

    // Stocks waiting, boosts and skill timers.
    void UpdateData_getWood(int wood);
    void UpdateData_getDrug(int drug);
    void UpdateData_getFarm1(int farm1);
    void UpdateData_getFarm2(int farm2);
    void UpdateData_getFarm3(int farm3);
    void UpdateData_AutoGetSet(int get);
    void UpdateData_AutoFeedSet(int set);
    void UpdateData_AutoGetRemainTime(float getTime);
    void UpdateData_AutoFeedRemainTime(float feedTime);
    void UpdateData_RainRemainTime(float rain);
    void UpdateData_SakuraRemainTime(float sakura);
    void UpdateData_IndianRemainTime(float indian);
    void UpdateData_NoteRemainTime(float note);
    void UpdateData_RainRemainCoolTime(float rain);
    void UpdateData_SakuraRemainCoolTime(float sakura);
    void UpdateData_NoteRemainCoolTime(float note);
    void UpdateData_Bonus_rate_heart_second(float second);
    void UpdateData_Bonus_rate_heart_click(float click);
    void UpdateData_BurnningAcorn(int count);
    void UpdateData_openNightmap(int night);

    // Inventory entries.
    void UpdateData_InventoryInit();
    void UpdateData_Inventory(int itemid, int Amount, bool islock);
    void UpdateData_AddInventory(int id, int Acount, bool islock);
    void UpdateData_DeleteInventory(int id, int Acount, bool islock);

    // Owned animals.
    void UpdateData_AddAnimal(int id, int gachaIndex, qe::GameObject* Animalobj);
    void UpdateData_Animal(int unum, int exp, int lv, int type, int food, int action, int rewardType,
                           int rewardCount, int maxEat, float lastTime, int fieldIn, int winCount,
                           int battleWinCount, qe::Vec3 pos);
    void UpdateData_Animal_LastTime(int unum, float lastTime, int infieldCount);
    void UpdateData_Animal_name(int unum, const std::string& name);
    void UpdateData_Animal_fruit(int unum, int fruit);
    int GetAnimalCount() const;
    int GetFamilyCount() const;
    int GetFriendCount() const;
    int GetAnimalCountforPrice() const;
    int GetSeekCount() const;
    int GetRaceWinCount() const;
    int GetBattleWinCount() const;
    double GetDrugCount() const;
    double GetJuwelCount() const;
    bool CheckQuestClear(int quest_id) const;

    // The big-number format: "999", "1.234A", "12.345" + a unit name.
    std::string ReturnNumber2Char(double heart);

    // The start of a run (start_of_run.cpp): the camera preferences, the
    // first-run record, the save, the day check against a network time,
    // the offline minutes, the tables and the copies into globalData, in
    // one pass before the field comes alive.
    static constexpr const char* kCameraReverseX = "isCameraReverseX_Quenlory";
    static constexpr const char* kCameraReverseY = "isCameraReverseY_Quenlory";
    static constexpr int kFirstBonusIndex = 19;
    static constexpr double kLoginRestMinutes = 5;  // fewer offline minutes pay nothing
    static constexpr int kMaxRestMinutes = 180;
    qe::Ref<MenuManager> MM;  // the screen controller, set in the scene
    qe::Ref<mainC> MC;        // the field controller on "mainManager"
    std::shared_ptr<const userLevelData> _userLevelData;
    // The player-level row of a level: an empty row without the table, none when no row has it.
    std::optional<userLevelData::Param> GetUserExpData(int _id) const;
    std::shared_ptr<const buildData> _buildData;
    std::shared_ptr<const Entity_animal_price> priceAnimal;
    qe::CivilTime lastLoginTime;     // the previous start, zero until read
    qe::CivilTime currentLoginTime;  // this start, by the network; zero until read
    bool loginBonusShown = false;    // this start opened the login pop-up
    bool loginBonusOwed = false;     // this start found a new day: today's gift waits for the login pop-up
    void init_dataManager();
    // Fields and operations of the start, heart income, time and notices.
    static void describeStartOfRun(qe::TypeBuilder<DataManager>& t);
    // The five tables, read once per process.
    void LoadTables();

    // Hearts per tap and per second from the owned animals and the
    // building levels (heart_income.cpp); changes globalData only.
    static constexpr double kMaxHeartRate = 1.7e79;
    static constexpr int kNightMapFactor = 2;
    void Update_HeartUnit();

    // The save keeper's own daytime check (daytime_time.cpp): servers asked
    // in turn; on success the time is in globalData.currentTime and
    // isNTP_Server is set. IsDone reports the outcome once.
    static inline std::function<void(bool)> IsDone;
    qe::CivilTime currentTime;  // the answer plus the server's zone shift; zero until then
    qe::Routine ReceiveRealTime();
    void InvokeEvent(bool isDone);

    // Short refusals and notes in an alert with one button (notices.cpp),
    // in the device's language.
    void ShowNoticeNotEnoughHeart();
    void ShowNoticeNotEnoughWood();
    void ShowNoticeNotEnoughJuwel();
    void ShowNoticeNoADData();
    void ShowNoticeNoCloudData();
    void ShowNoticeNotConnect();
    void ShowNoticeBattle();
    void ShowNoticeNotEnoughFarm();
    void ShowNoticeAdViewResult();
    // Their dialog builders (the cloud copy shows two of them itself) and close handlers.
    void ShowAlertDialogWithSingleButton_notEnoughHeart();
    void ShowAlertDialogWithSingleButton_notEnoughWood();
    void ShowAlertDialogWithSingleButton_notEnoughJuwel();
    void ShowAlertDialogWithSingleButton_NoADData();
    void ShowAlertDialogWithSingleButton_NoCloudData();
    void ShowAlertDialogWithSingleButton_NotConnect();
    void ShowAlertDialogWithSingleButton();
    void ShowAlertDialogWithSingleButton_notEnoughFarm();
    void ShowAlertDialogWithSingleButton_AdviewResult();
    void SingleButtonsAlertClosed_notEnoughHeart(const std::string& caption);
    void SingleButtonsAlertClosed_notEnoughWood(const std::string& caption);
    void SingleButtonsAlertClosed_notEnoughJuwel(const std::string& caption);
    void SingleButtonsAlertClosed_NoAD(const std::string& caption);
    void SingleButtonsAlertClosed_NoData(const std::string& caption);
    void SingleButtonsAlertClosed_NotConnect(const std::string& caption);
    void SingleButtonsAlertClosed(const std::string& caption);
    void SingleButtonsAlertClosed_notEnoughFarm(const std::string& caption);
    void SingleButtonsAlertClosed_AdView(const std::string& caption);

    // The cloud copy of the save (cloud_copy.cpp). A save asks for
    // confirmation with the time of the last cloud save and writes the record,
    // then its time; a load asks too, replaces the save with the copy and ends
    // the run, which the next start then continues. Every step waits for the
    // cloud store without holding the frame; a failed step shows the
    // not-connected notice, a copy that is not a save of this game a notice
    // of its own, and either leaves the local save as it was.
    void OnCloudSave();
    void OnCloudLoad();
    void OnKeyValueStoreDidInitialise(bool success);
    void OnKeyValueStoreChanged(const std::string& reason, const std::vector<std::string>& keys);
    void ShowAlertDialogWithMultipleButtons_Save(const std::string& lastSave);
    void ShowAlertDialogWithMultipleButtons_Load(const std::string& lastSave);
    void ShowAlertDialogWithMultipleButtons_Connect();
    void MultipleButtonsAlertClosed_save(const std::string& caption);
    void MultipleButtonsAlertClosed_load(const std::string& caption);
    void MultipleButtonsAlertClosed_connect(const std::string& caption);
    // What the options panel shows of the cloud copy. Working lasts from a
    // save's or load's first request to its end; a press meanwhile is not taken.
    enum class CloudState { Idle, Working, Saved, Failed };
    CloudState cloudState = CloudState::Idle;
    std::string cloudLastSave;  // the time of the last cloud save, once known
    // Set once a cloud copy has replaced the save: the run is ending, and
    // nothing of it is stored over the copy before it does.
    bool isClosingAfterCloudLoad = false;
    void OnEnable() override;
    void OnDisable() override;

  private:
    MyAnimal* animal(int unum);
    void cloudFailed(const std::string& what, const std::string& why);
    void takeCloudCopy(const std::string& text);
    int cloudInitialisedHandler_ = 0, cloudChangedHandler_ = 0;
    // The record set aside or restored, and the player told.
    LoadReport recover(const std::string& unreadableText, const std::string& why);
};
