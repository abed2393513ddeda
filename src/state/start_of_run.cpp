// The start of a run: everything the field needs before it comes alive, in
// one pass. The order matters: the record is complete before the day check
// reads its last start, the tables before the copies that index them, and
// the screen controller sets itself up from the copies.
#include <algorithm>
#include <cmath>

#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/services/clock.h"
#include "platform/services/pref_store.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "state/settings.h"

namespace {

constexpr int kNoMarker = -1;
constexpr int kFirstRunDone = 1;
constexpr double kTraceNumber = 9.9e80;
constexpr const char* kFieldControllerObject = "mainManager";
// Hints of the main tutorial that are shown once; a new game must see them again.
constexpr const char* kTutorialHintKeys[] = {prefKey::kFirstHint, prefKey::kSecondHint, prefKey::kFarmHint};

enum class TimeCheck { Earlier = -1, Same = 0, Later = 1 };

float swipeFactor(float current, int reversed) {
    return reversed != 0 ? -current : std::fabs(current);
}

bool readableSaveStored(const DataManager& d) {
    return hasPref(d.KEY_SAVE_DATA_QUENLORY) &&
           save::fromText(prefString(d.KEY_SAVE_DATA_QUENLORY)).has_value();
}

qe::Ref<mainC> fieldController() {
    qe::World* w = qe::World::current();
    qe::GameObject* o = w ? w->find(kFieldControllerObject) : nullptr;
    return o ? qe::Ref<mainC>(o->get<mainC>()) : qe::Ref<mainC>();
}

// The building and skill levels that never read below 1.
std::vector<int*> flooredLevels(save::User& u) {
    return {&u.homeLevel, &u.mineLevel,   &u.farmLevel_1, &u.farmLevel_2, &u.farmLevel_3,
            &u.rainLevel, &u.sakuraLevel, &u.noteLevel,   &u.indianLevel};
}

struct DayCheck {
    bool sameDate = true;
    double offlineMinutes = 0;
};

}  // namespace

void DataManager::LoadTables() {
    // Fixed data of the game: read once per process, shared by every run.
    static const auto species =
        std::make_shared<const animalData>(loadTable<animalData>(animalData::kAssetPath));
    static const auto levels =
        std::make_shared<const userLevelData>(loadTable<userLevelData>(userLevelData::kAssetPath));
    static const auto buildings =
        std::make_shared<const buildData>(loadTable<buildData>(buildData::kAssetPath));
    static const auto quests = std::make_shared<const quest_con>(loadTable<quest_con>(quest_con::kAssetPath));
    static const auto prices = std::make_shared<const Entity_animal_price>(
        loadTable<Entity_animal_price>(Entity_animal_price::kAssetPath));
    // A table already held (a test's own) stays.
    if (!entityAnimal) entityAnimal = species;
    if (!_userLevelData) _userLevelData = levels;
    if (!_buildData) _buildData = buildings;
    if (!_questData) _questData = quests;
    if (!priceAnimal) priceAnimal = prices;
}

void DataManager::init_dataManager() {
    globalData& g = globalData::Instance();

    // Camera reverse, as the options screen stored it.
    g.cameraSwipeSen_x = swipeFactor(g.cameraSwipeSen_x, prefInt(kCameraReverseX, 0));
    g.cameraSwipeSen_y = swipeFactor(g.cameraSwipeSen_y, prefInt(kCameraReverseY, 0));

    // First run. A readable save without the marker (the marker lost, a
    // planted save) is never written over.
    if (prefInt(KEY_FIRST_DATA_QUENLORY, kNoMarker) == kNoMarker) {
        qe::log::error("data null");
        if (!readableSaveStored(*this)) {
            g.isFirstLogin = true;
            // Every level 1 but the Indian village's, which opens later.
            user.myLevel = user.homeLevel = user.mineLevel = 1;
            user.farmLevel_1 = user.farmLevel_2 = user.farmLevel_3 = 1;
            user.rainLevel = user.sakuraLevel = user.noteLevel = 1;
            user.myAnimals.clear();
            user.myInventory.clear();
            user.bonusIndex = kFirstBonusIndex;
            user.fruitRemain.assign(save::kFruitTypes, 0);
            Save();
        }
        setPrefInt(KEY_FIRST_DATA_QUENLORY, kFirstRunDone);
    }

    qe::log::error(">>>>>>>>>The new number is: {}", kTraceNumber);
    qe::log::error(">>>>>>>>>The new number is: {}", ReturnNumber2Char(kTraceNumber));

    isLevelUp = false;
    MC = fieldController();

    // The save. With the marker set but nothing stored, a new game begins.
    LoadReport loaded = LoadUserFromStore();
    if (loaded.outcome == LoadOutcome::Missing) {
        qe::log::warning("save: nothing stored after the first run; a new game begins");
        user = save::newGame();
        g.isFirstLogin = true;
        Save();
    }
    qe::log::info("json>{}", savedText());

    bool raised = false;
    for (int* level : flooredLevels(user))
        if (*level <= 0) {
            *level = 1;
            raised = true;
        }
    if (raised) Save();

    if (user.questID == 0) {
        g.isTutorial = true;
        g.isTutorialAnimalAppear = true;
        setPrefInt(prefKey::kMuteSe, 0);
        setPrefInt(prefKey::kMuteBgm, 0);
        for (const char* key : kTutorialHintKeys) setPrefInt(key, 0);
    }

    qe::log::error("last: {}", user.lastLoginTime);

    // The day check, against a time from the network.
    std::optional<qe::CivilTime> previous = qe::parseTime(user.lastLoginTime);
    if (!user.lastLoginTime.empty() && !previous)
        qe::log::warning("save: unreadable last start \"{}\"; counted as a first start", user.lastLoginTime);
    qe::NetworkTime network = qe::networkNow(settings().timeUrl);
    if (!previous) {
        // A first start: no earlier time to compare, so the device may stand in.
        qe::CivilTime now;
        if (network) {
            now = qe::toLocal(*network.time);
            qe::log::error(">>>>>>>>>>>>google time {}", qe::formatTime(now));
        } else {
            qe::log::error("error {}", network.error);
            now = qe::toLocal(qe::deviceNow());
        }
        lastLogin = qe::formatTime(now);
        user.lastLoginTime = lastLogin;
        Save();
        if (network)
            qe::log::error("first login time {}", qe::formatMinutes(now));
        else
            qe::log::error("first login time && not network {}", qe::formatMinutes(now));
        checkTime = static_cast<int>(TimeCheck::Later);
    } else {
        lastLogin = user.lastLoginTime;
        qe::log::error("last login time {}", qe::formatMinutes(*previous));
        lastLoginTime = *previous;
        if (network) {
            qe::CivilTime now = qe::toLocal(*network.time);
            std::string text = qe::formatTime(now);
            qe::log::error(">>>>>>>>>>>>google time {}", text);
            g.currentTime = text;
            user.lastLoginTime = text;
            Save();
            currentLoginTime = now;
            checkTime = qe::compareTimes(currentLoginTime, lastLoginTime);
        } else {
            qe::log::error("error {}", network.error);
            checkTime = static_cast<int>(TimeCheck::Earlier);
        }
    }

    if (checkTime == static_cast<int>(TimeCheck::Earlier)) {
        // A clock set back, or no trusted time: nothing daily happens this run.
        qe::log::error("error time");
        g.isErrorLoginTime = true;
    } else {
        qe::log::error("correct time");
        g.isErrorLoginTime = false;
        DayCheck day{lastLoginTime.sameDate(currentLoginTime),
                     qe::minutesBetween(lastLoginTime, currentLoginTime)};
        bool loginBonusDue = false;
        auto resetDailies = [&] {
            g.isResetDaily = true;
            UpdateData_userDailyAmount(0, 0, 0, 0, 0);
            UpdateData_DailyReset();
            user.getNote = 0;
            Save();
        };
        if (day.sameDate) {
            qe::log::error("Same Day: {}", currentLoginTime.day);
            if (g.isFirstLogin) {
                resetDailies();
                loginBonusDue = true;
            } else {
                g.isResetDaily = false;
            }
        } else {
            qe::log::error("Difference Day: {} vs {}", lastLoginTime.day, currentLoginTime.day);
            resetDailies();
            qe::log::error("globalData.Instance.lastLoginIndex: {} MaxBonus: {}", g.lastLoginIndex, MaxBonus);
            user.lastLoginTime = g.currentTime;
            Save();
            loginBonusDue = true;
        }
        if (loginBonusDue && !g.isErrorLoginTime) {
            qe::log::error(">>>>>>>>>>>>>>>>Login Bonus Difference Day: {} vs {}", lastLoginTime.day,
                           currentLoginTime.day);
            g.lastLoginIndex = user.lastLoginBonusIndex;
            // Owed even while a tutorial keeps the pop-up closed: the tutorial opens it later.
            loginBonusOwed = g.lastLoginIndex < MaxBonus;
            if (g.lastLoginIndex < MaxBonus && !g.isTutorial && !g.isSimpleTutorial) {
                loginBonusShown = true;
                if (MM && MM->loginBonusPop)
                    MM->loginBonusPop->setActive(true);
                else
                    qe::log::warning("the login bonus is due but there is no login pop-up to show");
            }
        }
        // Offline minutes, from the previous start; the screen pays them out.
        if (day.offlineMinutes > kLoginRestMinutes) {
            qe::log::error(">>>>>>>>>>>>>>>>>Save heart for not login : {} Min", day.offlineMinutes);
            g.rewardRestTime =
                day.offlineMinutes > kMaxRestMinutes ? kMaxRestMinutes : static_cast<int>(day.offlineMinutes);
        } else {
            g.rewardRestTime = 0;
        }
    }

    LoadTables();

    // Copies of the saved values that the screens read every frame.
    g.userLv = user.myLevel;
    const userLevelData::Param& level = tableRow(*_userLevelData, 0, g.userLv);
    g.userLv_MaxExp = level.need_heart;
    table_totalHeart = level.total_heart;
    qe::log::info("userLv_TotalExp {} table total_heart:{}", g.userLv_TotalExp, level.total_heart);
    g.currentQuestId = user.questID;
    qe::log::error("globalData.Instance.currentQuestId: {}", g.currentQuestId);
    g.userLv_TotalExp = user.myLevel_exp;
    // Every building and skill level, so a skill started before the
    // buildings screen was opened runs at the level bought.
    g.homeLv = user.homeLevel;
    g.mineLv = user.mineLevel;
    g.farmLv_1 = user.farmLevel_1;
    g.farmLv_2 = user.farmLevel_2;
    g.farmLv_3 = user.farmLevel_3;
    g.indianLv = user.indianLevel;
    g.rainLv = user.rainLevel;
    g.sakuraLv = user.sakuraLevel;
    g.noteLv = user.noteLevel;
    g.farmWood_Get = user.get_wood;
    g.indianBox_Get = user.get_drug;
    g.farmFood_Get_1 = user.get_farm1;
    g.farmFood_Get_2 = user.get_farm2;
    g.farmFood_Get_3 = user.get_farm3;
    g.totalCowCount = user.cowCount;

    g.InitMap();
    if (MM)
        MM->InitMenuManager();
    else
        qe::log::warning("no screen controller to set up");
    MC = fieldController();

    // An old or short fruit list gets all ten kinds; it is saved with the next change.
    if (user.fruitRemain.size() < save::kFruitTypes) user.fruitRemain.resize(save::kFruitTypes, 0);
    g.fruitAmount.assign(user.fruitRemain.begin(), user.fruitRemain.begin() + save::kFruitTypes);

    g.totalFoodCount = user.achievement_1;
    g.totalDrugCount = user.achievement_4;
    g.totalJuwelCount = user.achievement_5;
    g.dailyHeartClick = user.extra_1;
    g.dailyRequestClick = user.extra_2;
    g.dailyPlayTime = static_cast<float>(user.extra_3);
    g.dailyGetFarm = user.extra_4;
    g.dailyAdviewCount = user.extra_5;

    g.isCompletedData = true;
}

void DataManager::describeStartOfRun(qe::TypeBuilder<DataManager>& t) {
    t.field("MM", &DataManager::MM)
        .field("MC", &DataManager::MC)
        .field("loginBonusShown", &DataManager::loginBonusShown)
        .field("loginBonusOwed", &DataManager::loginBonusOwed)
        .handler("init_dataManager", &DataManager::init_dataManager)
        .handler("LoadTables", &DataManager::LoadTables)
        .handler("Update_HeartUnit", &DataManager::Update_HeartUnit)
        .handler("InvokeEvent", &DataManager::InvokeEvent)
        .handler("ShowNoticeNotEnoughHeart", &DataManager::ShowNoticeNotEnoughHeart)
        .handler("ShowNoticeNotEnoughWood", &DataManager::ShowNoticeNotEnoughWood)
        .handler("ShowNoticeNotEnoughJuwel", &DataManager::ShowNoticeNotEnoughJuwel)
        .handler("ShowNoticeNoADData", &DataManager::ShowNoticeNoADData)
        .handler("ShowNoticeNoCloudData", &DataManager::ShowNoticeNoCloudData)
        .handler("ShowNoticeNotConnect", &DataManager::ShowNoticeNotConnect)
        .handler("ShowNoticeBattle", &DataManager::ShowNoticeBattle)
        .handler("ShowNoticeNotEnoughFarm", &DataManager::ShowNoticeNotEnoughFarm)
        .handler("ShowNoticeAdViewResult", &DataManager::ShowNoticeAdViewResult);
}
