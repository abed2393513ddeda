/*
 * Ties the live record `user` to the preference store and registers the component's fields and
 * operations by name. Loading takes the stored text and parses it; when that fails, recover falls
 * back to the earlier save file and then to a new game. Saving queues a closure that reads `user`
 * later, so the queued text has to be settled while the object still exists, which both OnDestroy
 * and the destructor do. The store's entry and the earlier save file are separate copies, and the
 * file is written only by a load that parsed.
 */
#include "state/data_manager.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/alerts.h"
#include "platform/services/paths.h"
#include "platform/services/pref_store.h"

namespace {

// Written by LoadUserFromStore and read back by recover, both through previousSaveFile, so the two
// sides cannot disagree on the name.
constexpr const char* kPreviousSave = "save_previous.json";
constexpr const char* kUnreadableSave = "save.json";  // set-aside texts are named after it

qe::PrefStore& store() {
    return qe::PrefStore::shared();
}

// Follows the store's own file while the store is open, which puts the earlier save and the
// set-aside texts beside it; with a closed store the data folder is used. The answer is worked out
// on each call and not remembered.
std::filesystem::path saveFolder() {
    return store().isOpen() ? store().file().parent_path() : qe::dataFolder();
}

// Returns nullopt only when the file cannot be opened. An empty file gives an empty string, which
// the caller then has to parse like other text. Binary mode keeps line endings as they are on
// disk.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void tellPlayer(const std::string& title, const std::string& text) {
    qe::log::error("{}: {}", title, text);
    qe::showAlert(title, text, {"OK"});
}

}  // namespace

// Does nothing when the reference yields no object. Only the pop-up is hidden; `isLevelUp` keeps
// its value.
void DataManager::On_Click_LevelupPop_Close() {
    if (qe::GameObject* pop = levelUpPop.get()) pop->setActive(false);
}

// Binds names to members. A name is a plain string with no compile-time link to the member beside
// it, so renaming one does not rename the other.
void DataManager::describe(qe::TypeBuilder<DataManager>& t) {
    // The record is converted to and from a generic value here instead of being bound as a field,
    // because writing it must also trigger a save.
    t.property(
         "user", [](const DataManager& d) { return save::toValue(d.user); },
         [](DataManager& d, const qe::Value& v, const qe::LoadContext&) {
             // Replaces the whole record, not just the values that differ, so whatever `v` lacks
             // is not carried over from the old `user` by this line.
             d.user = save::fromValue(v);
             // Without this the new record would live in memory only until some later mutator
             // saved.
             d.Save();
         })
        .field("bSize", &DataManager::bSize)
        .field("mSize", &DataManager::mSize)
        .field("kSize", &DataManager::kSize)
        .field("MaxBonus", &DataManager::MaxBonus)
        .field("isLevelUp", &DataManager::isLevelUp)
        .field("levelUpPop", &DataManager::levelUpPop)
        .handler("On_Click_LevelupPop_Close", &DataManager::On_Click_LevelupPop_Close)
        .field("table_totalHeart", &DataManager::table_totalHeart)
        .field("scoreString", &DataManager::scoreString)
        .field("currencies", &DataManager::currencies)
        .field("timeOut", &DataManager::timeOut)
        .field("ntpServer", &DataManager::ntpServer)
        .field("lastLogin", &DataManager::lastLogin)
        .field("checkTime", &DataManager::checkTime)
        .field("factor_second", &DataManager::factor_second)
        .field("factor_tap", &DataManager::factor_tap)
        .field("tempid", &DataManager::tempid)
        .handler("Save", &DataManager::Save)
        .handler("UpdateData_heartAmount", &DataManager::UpdateData_heartAmount)
        .handler("UpdateData_rewardAmount", &DataManager::UpdateData_rewardAmount)
        .handler("UpdateData_farmAmount", &DataManager::UpdateData_farmAmount)
        .handler("UpdateData_milkAmount", &DataManager::UpdateData_milkAmount)
        .handler("UpdateData_fruitAmount", &DataManager::UpdateData_fruitAmount)
        .handler("UpdateData_TotalUser", &DataManager::UpdateData_TotalUser)
        .handler("UpdateData_UserRainSakura", &DataManager::UpdateData_UserRainSakura)
        .handler("UpdateData_UserNote", &DataManager::UpdateData_UserNote)
        .handler("UpdateData_UserIndian", &DataManager::UpdateData_UserIndian)
        .handler("UpdateData_UserOpenBuild", &DataManager::UpdateData_UserOpenBuild)
        .handler("UpdateData_UserOpenGreen", &DataManager::UpdateData_UserOpenGreen)
        .handler("UpdateData_OpenPlay", &DataManager::UpdateData_OpenPlay)
        .handler("Update_userBonus", &DataManager::Update_userBonus)
        .handler("UpdateData_user", &DataManager::UpdateData_user)
        .handler("UpdateData_userRecord", &DataManager::UpdateData_userRecord)
        .handler("UpdateData_userTotalRequest", &DataManager::UpdateData_userTotalRequest)
        .handler("UpdateData_userTotalDrug", &DataManager::UpdateData_userTotalDrug)
        .handler("UpdateData_userTotalJuwel", &DataManager::UpdateData_userTotalJuwel)
        .handler("UpdateData_userTotalMission", &DataManager::UpdateData_userTotalMission)
        .handler("UpdateData_userAchieve_get_1", &DataManager::UpdateData_userAchieve_get_1)
        .handler("UpdateData_userAchieve_get_2", &DataManager::UpdateData_userAchieve_get_2)
        .handler("UpdateData_userAchieve_get_3", &DataManager::UpdateData_userAchieve_get_3)
        .handler("UpdateData_userAchieve_get_4", &DataManager::UpdateData_userAchieve_get_4)
        .handler("UpdateData_userAchieve_get_5", &DataManager::UpdateData_userAchieve_get_5)
        .handler("UpdateData_userAchieve_get_6", &DataManager::UpdateData_userAchieve_get_6)
        .handler("UpdateData_userAchieve_get_7", &DataManager::UpdateData_userAchieve_get_7)
        .handler("UpdateData_userAchieve_get_8", &DataManager::UpdateData_userAchieve_get_8)
        .handler("UpdateData_userAchieve_get_9", &DataManager::UpdateData_userAchieve_get_9)
        .handler("UpdateData_userAchieve_get_10", &DataManager::UpdateData_userAchieve_get_10)
        .handler("UpdateData_userDailyAmount", &DataManager::UpdateData_userDailyAmount)
        .handler("UpdateData_userDailyAmountAD", &DataManager::UpdateData_userDailyAmountAD)
        .handler("UpdateData_userDaily", &DataManager::UpdateData_userDaily)
        .handler("UpdateData_DailyReset", &DataManager::UpdateData_DailyReset)
        .handler("UpdateData_getNoteAD", &DataManager::UpdateData_getNoteAD)
        .handler("UpdateData_familyQuestClear", &DataManager::UpdateData_familyQuestClear)
        .handler("UpdateData_userQuest", &DataManager::UpdateData_userQuest)
        .handler("UpdateData_Logbonus", &DataManager::UpdateData_Logbonus)
        .handler("UpdateData_userLastLogin", &DataManager::UpdateData_userLastLogin)
        .handler("UpdateData_InviteFamily", &DataManager::UpdateData_InviteFamily)
        .handler("UpdateData_FirstRandom", &DataManager::UpdateData_FirstRandom)
        .handler("UpdateData_CowCount", &DataManager::UpdateData_CowCount)
        .handler("UpdateData_bestRecordRace", &DataManager::UpdateData_bestRecordRace)
        .handler("UpdateData_bestRecordTotalRace", &DataManager::UpdateData_bestRecordTotalRace)
        .handler("UpdateData_getWood", &DataManager::UpdateData_getWood)
        .handler("UpdateData_getDrug", &DataManager::UpdateData_getDrug)
        .handler("UpdateData_getFarm1", &DataManager::UpdateData_getFarm1)
        .handler("UpdateData_getFarm2", &DataManager::UpdateData_getFarm2)
        .handler("UpdateData_getFarm3", &DataManager::UpdateData_getFarm3)
        .handler("UpdateData_AutoGetSet", &DataManager::UpdateData_AutoGetSet)
        .handler("UpdateData_AutoFeedSet", &DataManager::UpdateData_AutoFeedSet)
        .handler("UpdateData_AutoGetRemainTime", &DataManager::UpdateData_AutoGetRemainTime)
        .handler("UpdateData_AutoFeedRemainTime", &DataManager::UpdateData_AutoFeedRemainTime)
        .handler("UpdateData_RainRemainTime", &DataManager::UpdateData_RainRemainTime)
        .handler("UpdateData_SakuraRemainTime", &DataManager::UpdateData_SakuraRemainTime)
        .handler("UpdateData_IndianRemainTime", &DataManager::UpdateData_IndianRemainTime)
        .handler("UpdateData_NoteRemainTime", &DataManager::UpdateData_NoteRemainTime)
        .handler("UpdateData_RainRemainCoolTime", &DataManager::UpdateData_RainRemainCoolTime)
        .handler("UpdateData_SakuraRemainCoolTime", &DataManager::UpdateData_SakuraRemainCoolTime)
        .handler("UpdateData_NoteRemainCoolTime", &DataManager::UpdateData_NoteRemainCoolTime)
        .handler("UpdateData_Bonus_rate_heart_second", &DataManager::UpdateData_Bonus_rate_heart_second)
        .handler("UpdateData_Bonus_rate_heart_click", &DataManager::UpdateData_Bonus_rate_heart_click)
        .handler("UpdateData_BurnningAcorn", &DataManager::UpdateData_BurnningAcorn)
        .handler("UpdateData_openNightmap", &DataManager::UpdateData_openNightmap)
        .handler("UpdateData_InventoryInit", &DataManager::UpdateData_InventoryInit)
        .handler("UpdateData_Inventory", &DataManager::UpdateData_Inventory)
        .handler("UpdateData_AddInventory", &DataManager::UpdateData_AddInventory)
        .handler("UpdateData_DeleteInventory", &DataManager::UpdateData_DeleteInventory)
        .handler("UpdateData_Animal", &DataManager::UpdateData_Animal)
        .handler("UpdateData_Animal_LastTime", &DataManager::UpdateData_Animal_LastTime)
        .handler("UpdateData_Animal_name", &DataManager::UpdateData_Animal_name)
        .handler("UpdateData_Animal_fruit", &DataManager::UpdateData_Animal_fruit)
        .handler("GetAnimalCount", &DataManager::GetAnimalCount)
        .handler("GetFamilyCount", &DataManager::GetFamilyCount)
        .handler("GetFriendCount", &DataManager::GetFriendCount)
        .handler("GetAnimalCountforPrice", &DataManager::GetAnimalCountforPrice)
        .handler("GetSeekCount", &DataManager::GetSeekCount)
        .handler("GetRaceWinCount", &DataManager::GetRaceWinCount)
        .handler("GetBattleWinCount", &DataManager::GetBattleWinCount)
        .handler("GetDrugCount", &DataManager::GetDrugCount)
        .handler("GetJuwelCount", &DataManager::GetJuwelCount)
        .handler("CheckQuestClear", &DataManager::CheckQuestClear)
        .handler("ReturnNumber2Char", &DataManager::ReturnNumber2Char)
        .handler("OnCloudSave", &DataManager::OnCloudSave)
        .handler("OnCloudLoad", &DataManager::OnCloudLoad);
    // Continues on the same builder, so an entry not found in the list above may be registered
    // there.
    describeStartOfRun(t);
}
QE_COMPONENT(DataManager);

// The destructor body runs before the members are destroyed, so `user` and the key string are
// still whole when the queued closure reads them. After this point the closure's `this` would
// dangle.
DataManager::~DataManager() {
    // The store may still owe this record's text: make it while the record exists.
    store().settle(KEY_SAVE_DATA_QUENLORY);
}

// Settles before the base class tears down. The destructor settles again, which covers a Save made
// after this call and an object destroyed without it.
void DataManager::OnDestroy() {
    store().settle(KEY_SAVE_DATA_QUENLORY);
    SingletonBehaviour<DataManager>::OnDestroy();
}

// The closure captures `this` and not a copy of the record, so the text shows `user` as it is when
// the text is made. If Save is called at 100 jewels and the count drops to 75 before the store
// makes the text, 75 is stored.
void DataManager::Save() {
    // Tested when Save is called, not when the closure runs. Because the mutators store through
    // Save, this one test covers them all.
    if (isClosingAfterCloudLoad) return;
    store().setDeferred(KEY_SAVE_DATA_QUENLORY, [this] { return save::toText(user); });
}

std::string DataManager::savedText() const {
    return store().getString(KEY_SAVE_DATA_QUENLORY);
}

std::string DataManager::previousSaveFile() {
    return (saveFolder() / kPreviousSave).string();
}

// Sorts the start into four outcomes. `user` is replaced only by a record that parsed completely
// or by recover; with nothing stored it is left alone.
DataManager::LoadReport DataManager::LoadUserFromStore() {
    // An absent key has two meanings. If the store had to set its file aside, a save may have been
    // lost with it and recover takes over; otherwise nothing has been stored yet.
    if (!store().has(KEY_SAVE_DATA_QUENLORY)) {
        if (!store().setAsidePath().empty()) {
            // The empty text tells recover that there is nothing for it to write aside, since the
            // store has already moved its own file. That file's path goes into the report
            // afterwards.
            LoadReport r = recover({}, "the store file could not be read");
            r.keptAside = store().setAsidePath().string();
            return r;
        }
        // A default report carries the outcome Missing.
        return {};
    }
    std::string text = store().getString(KEY_SAVE_DATA_QUENLORY);
    std::string error;
    LoadReport report;
    // Parses into a separate optional, so a text that fails halfway cannot leave `user` half
    // changed.
    auto read = save::fromText(text, &error, &report.oddValues);
    // `error` becomes the reason quoted to the player in recover's message.
    if (!read) return recover(text, error);
    user = std::move(*read);
    // Values of the wrong kind do not fail the load: with 3 of them the outcome is still Loaded
    // and `oddValues` is 3.
    if (report.oddValues > 0)
        qe::log::warning("save: {} values of the wrong kind were left at zero", report.oddValues);
    // Set before the copy is written, because a failed copy is only logged and does not spoil the
    // load. The copy is the text as read, so it holds the state at this start: if a run begins
    // with 40 hearts, ends with 90 and the later text proves unreadable, 40 come back.
    report.outcome = LoadOutcome::Loaded;
    // A text that reads is the earlier good save of the next start.
    if (!qe::writeFileDurably(previousSaveFile(), text))
        qe::log::warning("save: the earlier good save cannot be kept in {}", previousSaveFile());
    return report;
}

// The order matters: the unreadable text is written aside first, then a replacement is chosen, and
// only then does Save claim the key that held the text.
DataManager::LoadReport DataManager::recover(const std::string& unreadableText, const std::string& why) {
    LoadReport report;
    if (!unreadableText.empty()) {
        std::filesystem::path aside = qe::asideName(saveFolder() / kUnreadableSave);
        // The path is recorded only when the write succeeded, so neither the report nor the
        // message names a file that was not written.
        if (qe::writeFileDurably(aside, unreadableText)) report.keptAside = aside.string();
    }
    std::optional<User> previous;
    // A missing file and a file that does not parse both leave `previous` empty and lead to a new
    // game.
    if (auto text = readFile(previousSaveFile())) previous = save::fromText(*text);
    // Starts with a blank because it is appended to a finished sentence; with nothing kept it is
    // empty and the message simply ends earlier.
    std::string kept = report.keptAside.empty() ? std::string() : " It was kept as " + report.keptAside + ".";
    if (previous) {
        user = std::move(*previous);
        report.outcome = LoadOutcome::RestoredPrevious;
        tellPlayer("Save restored",
                   "Your save could not be read (" + why + "), so the earlier save was loaded." + kept);
    } else {
        user = save::newGame();
        report.outcome = LoadOutcome::NewGame;
        tellPlayer("New game", "Your save could not be read (" + why +
                                   ") and there is no earlier save, so a new game has begun." + kept);
    }
    // Makes the replacement due under the save key, so the next start reads it instead of meeting
    // the same unreadable text again.
    Save();
    return report;
}
