// The cloud copy of the save: written on the player's word, brought back on
// the player's word, and then the run ends so that the next start reads it.
//
// The record goes up before its time, so a time in the cloud always stands
// for a whole record there. A step that fails shows the not-connected notice;
// a copy that is not a save of this game is refused with a notice of its own;
// either way the save on the device stays as it was.
#include "platform/core/log.h"
#include "platform/services/alerts.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/cloud_store.h"
#include "platform/services/pref_store.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/settings.h"
#include "state/text_manager.h"

namespace {

constexpr const char* kOk = "Ok";
constexpr const char* kCancel = "Cancel";

qe::CloudStore& cloud() {
    return qe::CloudStore::shared();
}

struct Dialog {
    const char* title;
    const char* text;
};
struct Dialogs {
    Dialog japanese, korean, english;
};

const Dialogs kSave{
    {"Cloud Save", "セーブされたデータが新しいデータに変更されます。\nセーブしますか？\n\n最新のセーブ時間:"},
    {"클라우드 데이터 저장",
     "이전 저장된 데이터가 새로운 데이터로 변경됩니다.\n저장을 하시겠습니까?\n\n최근 저장 시간:"},
    {"Cloud Save", "Now save the data of game. \n\n,last save date : "}};
// Each text is kept whole, so that it can be found as it is shown.
// clang-format off
const Dialogs kLoad{
    {"Cloud Load",
     "今までの進行状態はセーブされません\nデータをロードしますか？\n"
     "(データロード完了時、自動でアプリを終了します。\n"
     "再起動してください。)\n\n最新のセーブ時間"},
    {"클라우드 데이터 복원",
     "현재까지의 진행사항은 저장되지 않습니다.\n데이터를 로드하시겠습니까?\n"
     "(데이터 로드가 완료되면 자동으로 앱을 종료합니다.\n"
     "다시 실행을 해 주세요.)\n\n최근 저장 시간:"},
    {"Cloud Load", "Now load the data of game. \n\n,last save date : "}};
// A no-break space stands before the Japanese line break.
const Dialogs kConnect{
    {"Network Check",
     "GooglePlayゲームサービスにつながっておりません。\u00a0\n"
     "データのセーブのためにGooglePlayゲームサービスにつなげる必要があります。"},
    {"구글플레이게임 서비스 확인",
     "구글플레이게임서비스 연결이 되지 않았습니다. \n"
     "데이터 저장을 위해서는 구글플레이게임서비스 연결이 필요합니다."},
    {"Network Check", "Please, check for Network"}};
// clang-format on

const Dialog& dialogFor(const Dialogs& d) {
    const std::string& language = globalData::Instance().sysLang;
    if (language == "Japanese") return d.japanese;
    if (language == "Korean") return d.korean;
    return d.english;
}

void showTwoButtons(const Dialogs& d, const std::string& after,
                    void (DataManager::*closed)(const std::string&)) {
    const Dialog& w = dialogFor(d);
    qe::showAlert(w.title, w.text + after, {kOk, kCancel}, [closed](const std::string& caption) {
        if (DataManager* data = DataManager::Instance()) (data->*closed)(caption);
    });
}

void logClosed(const std::string& caption) {
    qe::log::info("Alert dialog closed");
    qe::log::info("ButtonPressed={}", caption);
}

// The answers come on the frame thread; the data manager may be gone by then.
template <class F>
qe::CloudStore::Answer toDataManager(F f) {
    return [f](const qe::CloudReply& reply) {
        if (DataManager* data = DataManager::Instance()) f(*data, reply);
    };
}

// A save or load is under way from its first request to its end; a second
// press meanwhile is not taken.
bool working(const DataManager& d) {
    return d.cloudState == DataManager::CloudState::Working;
}

// The player said no, or there is nothing to load.
void endQuietly(DataManager& d) {
    d.cloudState = DataManager::CloudState::Idle;
}

}  // namespace

void DataManager::OnEnable() {
    qe::Ref<DataManager> self(this);
    cloudInitialisedHandler_ = cloud().onInitialised([self](bool success) {
        if (DataManager* data = self.get()) data->OnKeyValueStoreDidInitialise(success);
    });
    cloudChangedHandler_ =
        cloud().onChanged([self](const std::string& reason, const std::vector<std::string>& keys) {
            if (DataManager* data = self.get()) data->OnKeyValueStoreChanged(reason, keys);
        });
}

void DataManager::OnDisable() {
    cloud().removeHandler(cloudInitialisedHandler_);
    cloud().removeHandler(cloudChangedHandler_);
}

void DataManager::OnKeyValueStoreDidInitialise(bool success) {
    globalData::Instance().isCanCloud = success;
    if (success) {
        qe::log::error("Successfully Initialised keys and values.");
        // The options panel tells when the cloud copy was made, if there is one.
        cloud().get(KEY_CLOUD_DATE_QUENLORY, toDataManager([](DataManager& d, const qe::CloudReply& r) {
                        if (r.status == qe::CloudStatus::Ok) d.cloudLastSave = r.text;
                    }));
        return;
    }
    qe::log::error("Failed initialising keys and values.");
    qe::log::warning("cloud: {} ({})", cloud().openError(), qe::CloudStore::redacted(cloudAddress()));
    ShowAlertDialogWithMultipleButtons_Connect();
}

void DataManager::OnKeyValueStoreChanged(const std::string& reason, const std::vector<std::string>& keys) {
    qe::log::info("Reason for key-value store change: {0}.", reason);
    if (keys.empty()) return;
    qe::log::info("Changed keys are:");
    for (const std::string& key : keys) {
        qe::log::info("{}", key);
        if (key == KEY_SAVE_DATA_QUENLORY) qe::log::info("Changed keys are OK");
    }
}

void DataManager::cloudFailed(const std::string& what, const std::string& why) {
    qe::log::warning("cloud: the {} failed: {}", what, why);
    cloudState = CloudState::Failed;
    ShowNoticeNotConnect();
}

void DataManager::OnCloudSave() {
    if (working(*this)) return;
    cloudState = CloudState::Working;
    cloud().get(KEY_CLOUD_DATE_QUENLORY, toDataManager([](DataManager& d, const qe::CloudReply& r) {
                    if (r.status == qe::CloudStatus::Failed) return d.cloudFailed("save", r.error);
                    d.cloudLastSave = r.text;
                    qe::log::error("Last Save Data: {}", r.text);
                    d.ShowAlertDialogWithMultipleButtons_Save(r.text);
                }));
}

void DataManager::ShowAlertDialogWithMultipleButtons_Save(const std::string& lastSave) {
    showTwoButtons(kSave, lastSave, &DataManager::MultipleButtonsAlertClosed_save);
}

void DataManager::MultipleButtonsAlertClosed_save(const std::string& caption) {
    logClosed(caption);
    if (caption != kOk) return endQuietly(*this);
    // The record exactly as the device keeps it; its time only once it is up.
    cloud().set(KEY_SAVE_DATA_QUENLORY, save::toText(user),
                toDataManager([](DataManager& d, const qe::CloudReply& r) {
                    if (r.status != qe::CloudStatus::Ok) return d.cloudFailed("save", r.error);
                    std::string now = qe::formatTime(qe::toLocal(qe::deviceNow()));
                    cloud().set(d.KEY_CLOUD_DATE_QUENLORY, now,
                                toDataManager([now](DataManager& d, const qe::CloudReply& r) {
                                    if (r.status != qe::CloudStatus::Ok)
                                        return d.cloudFailed("save", r.error);
                                    d.cloudLastSave = now;
                                    d.cloudState = CloudState::Saved;
                                    qe::log::info("cloud: saved at {}", now);
                                }));
                }));
}

void DataManager::OnCloudLoad() {
    if (working(*this)) return;
    cloudState = CloudState::Working;
    cloud().get(KEY_CLOUD_DATE_QUENLORY, toDataManager([](DataManager& d, const qe::CloudReply& r) {
                    if (r.status == qe::CloudStatus::Failed) return d.cloudFailed("load", r.error);
                    qe::log::error("Last Save Data: {}", r.text);
                    if (r.text.empty()) {
                        endQuietly(d);
                        return d.ShowNoticeNoCloudData();
                    }
                    d.cloudLastSave = r.text;
                    if (!globalData::Instance().isCanCloud)
                        return d.cloudFailed("load", "the store is not open");
                    d.ShowAlertDialogWithMultipleButtons_Load(r.text);
                }));
}

void DataManager::ShowAlertDialogWithMultipleButtons_Load(const std::string& lastSave) {
    showTwoButtons(kLoad, lastSave, &DataManager::MultipleButtonsAlertClosed_load);
}

void DataManager::MultipleButtonsAlertClosed_load(const std::string& caption) {
    logClosed(caption);
    if (caption != kOk) return endQuietly(*this);
    cloud().get(KEY_SAVE_DATA_QUENLORY, toDataManager([](DataManager& d, const qe::CloudReply& r) {
                    if (r.status == qe::CloudStatus::Failed) return d.cloudFailed("load", r.error);
                    if (r.status == qe::CloudStatus::Absent) {
                        endQuietly(d);
                        return d.ShowNoticeNoCloudData();
                    }
                    d.takeCloudCopy(r.text);
                }));
}

void DataManager::takeCloudCopy(const std::string& text) {
    std::string why;
    std::optional<User> copy = save::fromCopyText(text, &why);
    if (!copy) {
        qe::log::warning("cloud: the copy was not loaded: {}", why);
        cloudState = CloudState::Failed;
        textManager* texts = textManager::Instance();
        qe::showAlert(texts ? texts->GetMessage("UI_Cloud_Unreadable_Title") : "Cloud copy",
                      texts ? texts->GetMessage("UI_Cloud_Unreadable_Text") : why, {kOk});
        return;
    }
    user = std::move(*copy);
    // From here the run only ends: what it still does must not reach the copy.
    isClosingAfterCloudLoad = true;
    qe::PrefStore& store = qe::PrefStore::shared();
    store.setString(KEY_SAVE_DATA_QUENLORY, save::toText(user));
    if (!store.flushNow())
        qe::log::error("cloud: the loaded save could not be written yet; it goes at the exit");
    qe::log::info("cloud: the copy of {} replaced the save; the run ends", cloudLastSave);
    qe::quitApplication();
}

void DataManager::ShowAlertDialogWithMultipleButtons_Connect() {
    const Dialog& w = dialogFor(kConnect);
    qe::showAlert(w.title, w.text, {kOk, kCancel}, [](const std::string& caption) {
        if (DataManager* data = DataManager::Instance()) data->MultipleButtonsAlertClosed_connect(caption);
    });
}

void DataManager::MultipleButtonsAlertClosed_connect(const std::string& caption) {
    logClosed(caption);
}
