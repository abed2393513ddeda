// Short refusals and notes, each in an alert with the one button "Ok". The
// caller has already refused its action; nothing waits for the answer, and
// closing a notice only writes the log. The texts are the notices' own, not
// the text table's: the hearts are called notes here.
#include "platform/core/log.h"
#include "platform/services/alerts.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr const char* kOk = "Ok";

// Both pointers refer to string literals, which live as long as the program. Nothing here owns or
// copies the text, so a temporary string must not be put in.
struct Wording {
    const char* title;
    const char* text;
};

// The notices below are filled by position, so the order label, Japanese, Korean, English must
// hold; a swap would still compile. The closeLabel is never shown, it is only logged on closing,
// and it may differ from the title.
struct Notice {
    const char* closeLabel;
    Wording japanese, korean, english;
};

// The Japanese device reads the battle and video-thanks notices in English.
const Notice kNotEnoughHeart{"Heart Notice",
                             {"音符不足", "音符が不足しています。"},
                             {"음표 부족", "음표가 부족합니다."},
                             {"Note Notice", "Not enough the Note"}};
// One notice serves two resources, wood and acorns.
const Notice kNotEnoughWood{"Heart Notice",
                            {"木材やどんぐりが不足", "木材やどんぐりが不足しています。"},
                            {"자원 부족", "목재 또는 도토리가 부족합니다."},
                            {"Resource Notice", "Not enough the Wood or Acorn"}};
const Notice kNotEnoughJuwel{"Heart Notice",
                             {"宝石不足", "宝石が不足しています。"},
                             {"보석 부족", "보석이 부족합니다."},
                             {"Juwel Notice", "Not enough the Juwel"}};
const Notice kNoADData{"AD Notice",
                       {"広告表示準備", "まだ広告を表示する準備ができませんでした。しばらく再試行ください。"},
                       {"광고 안내", "아직 광고보기 준비가 안되었습니다. 잠시후에 재시도 바랍니다."},
                       {"AD Notice", "Not yet AD view"}};
const Notice kNoCloudData{"AD Notice",
                          {"クラウドデータ", "セーブされたクラウドデータが存在しません。"},
                          {"클라우드", "이전에 저장된 클라우드 데이타가 존재하지 않습니다."},
                          {"Cloud Notice", "Not saved the Data"}};
const Notice kNotConnect{
    "AD Notice",
    // An ideographic space between the two words, as Japanese text sets it.
    {"クラウドのセーブ", "クラウドのセーブのためにはGame　CenterまたはGooglePlayサービスの設定が必要です。"},
    {"클라우드", "클라우드 저장을 위해서는 게임센터 또는 구글플레이서비스의 설정이 필요합니다."},
    {"Cloud Notice", "NotConnect to Cloud Server"}};
const Notice kBattle{"Battle Notice",
                     {"Battle Notice", "Battle is need for 2 animals select."},
                     {"배틀 시작 안내", "배틀을 시작하기 위해서는 2마리의 동물을 선택해야 합니다."},
                     {"Battle Notice", "Battle is need for 2 animals select."}};
const Notice kNotEnoughFarm{"Battle Notice",
                            {"農作物不足", "餌をやるための農作物が不足しています。"},
                            {"농작물 부족", "먹이로 줄 농작물이 부족합니다."},
                            {"Farm Notice", "Not enough the Farm"}};
const Notice kAdViewResult{"AD Notice",
                           {"Ad Notice", "Thank you for AD view"},
                           {"광고 리워드", "감사합니다. 리워드로 보답합니다."},
                           {"Ad Notice", "Thank you for AD view"}};

// The match is exact, so any name other than these two reads English. The result refers into the
// notice itself, which is why the notices are constants that outlive each call.
const Wording& wordingFor(const Notice& n, const std::string& language) {
    if (language == "Japanese") return n.japanese;
    if (language == "Korean") return n.korean;
    return n.english;
}

// The handler comes as a pointer to a DataManager member, so each notice can name its own. The
// language is read at each call, so a change of sysLang shows from the next notice on.
void show(const Notice& n, void (DataManager::*closed)(const std::string&)) {
    const Wording& w = wordingFor(n, globalData::Instance().sysLang);
    // The closure keeps only the member pointer and looks the manager up when the button is
    // pressed, because the alert may still be open when the manager is gone; then nothing is
    // logged.
    qe::showAlert(w.title, w.text, {kOk}, [closed](const std::string& caption) {
        if (DataManager* d = DataManager::Instance()) (d->*closed)(caption);
    });
}

// Writes two lines, for example "Heart Notice" and then "ButtonPressed=Ok".
void logClosed(const Notice& n, const std::string& caption) {
    qe::log::info("{}", n.closeLabel);
    qe::log::info("ButtonPressed={}", caption);
}

}  // namespace

// Each notice calls its dialog builder, which shows it with its close handler.
void DataManager::ShowNoticeNotEnoughHeart() {
    ShowAlertDialogWithSingleButton_notEnoughHeart();
}
void DataManager::ShowNoticeNotEnoughWood() {
    ShowAlertDialogWithSingleButton_notEnoughWood();
}
void DataManager::ShowNoticeNotEnoughJuwel() {
    ShowAlertDialogWithSingleButton_notEnoughJuwel();
}
void DataManager::ShowNoticeNoADData() {
    ShowAlertDialogWithSingleButton_NoADData();
}
void DataManager::ShowNoticeNoCloudData() {
    ShowAlertDialogWithSingleButton_NoCloudData();
}
void DataManager::ShowNoticeNotConnect() {
    ShowAlertDialogWithSingleButton_NotConnect();
}
// The dialog builder and close handler without a suffix belong to the battle notice; they are not
// a general form of the others.
void DataManager::ShowNoticeBattle() {
    ShowAlertDialogWithSingleButton();
}
void DataManager::ShowNoticeNotEnoughFarm() {
    ShowAlertDialogWithSingleButton_notEnoughFarm();
}
void DataManager::ShowNoticeAdViewResult() {
    ShowAlertDialogWithSingleButton_AdviewResult();
}

// A builder joins a notice with its handler, and the handler names the notice again for its log
// label. All handlers share one signature, so the compiler would not catch a wrong pair.
void DataManager::ShowAlertDialogWithSingleButton_notEnoughHeart() {
    show(kNotEnoughHeart, &DataManager::SingleButtonsAlertClosed_notEnoughHeart);
}
void DataManager::ShowAlertDialogWithSingleButton_notEnoughWood() {
    show(kNotEnoughWood, &DataManager::SingleButtonsAlertClosed_notEnoughWood);
}
void DataManager::ShowAlertDialogWithSingleButton_notEnoughJuwel() {
    show(kNotEnoughJuwel, &DataManager::SingleButtonsAlertClosed_notEnoughJuwel);
}
// The handler's suffix is shorter than the builder's here: NoADData closes in NoAD.
void DataManager::ShowAlertDialogWithSingleButton_NoADData() {
    show(kNoADData, &DataManager::SingleButtonsAlertClosed_NoAD);
}
// Likewise NoCloudData closes in NoData.
void DataManager::ShowAlertDialogWithSingleButton_NoCloudData() {
    show(kNoCloudData, &DataManager::SingleButtonsAlertClosed_NoData);
}
void DataManager::ShowAlertDialogWithSingleButton_NotConnect() {
    show(kNotConnect, &DataManager::SingleButtonsAlertClosed_NotConnect);
}
void DataManager::ShowAlertDialogWithSingleButton() {
    show(kBattle, &DataManager::SingleButtonsAlertClosed);
}
void DataManager::ShowAlertDialogWithSingleButton_notEnoughFarm() {
    show(kNotEnoughFarm, &DataManager::SingleButtonsAlertClosed_notEnoughFarm);
}
// The spelling changes here too: AdviewResult closes in AdView.
void DataManager::ShowAlertDialogWithSingleButton_AdviewResult() {
    show(kAdViewResult, &DataManager::SingleButtonsAlertClosed_AdView);
}

// The heart, wood and juwel notices share one label, so their closing lines look the same in the
// log.
void DataManager::SingleButtonsAlertClosed_notEnoughHeart(const std::string& c) {
    logClosed(kNotEnoughHeart, c);
}
void DataManager::SingleButtonsAlertClosed_notEnoughWood(const std::string& c) {
    logClosed(kNotEnoughWood, c);
}
void DataManager::SingleButtonsAlertClosed_notEnoughJuwel(const std::string& c) {
    logClosed(kNotEnoughJuwel, c);
}
// The same label is logged by NoData, NotConnect and AdView, so the log alone does not tell these
// four apart.
void DataManager::SingleButtonsAlertClosed_NoAD(const std::string& c) {
    logClosed(kNoADData, c);
}
void DataManager::SingleButtonsAlertClosed_NoData(const std::string& c) {
    logClosed(kNoCloudData, c);
}
void DataManager::SingleButtonsAlertClosed_NotConnect(const std::string& c) {
    logClosed(kNotConnect, c);
}
// Logs the same label as the farm notice's handler.
void DataManager::SingleButtonsAlertClosed(const std::string& c) {
    logClosed(kBattle, c);
}
void DataManager::SingleButtonsAlertClosed_notEnoughFarm(const std::string& c) {
    logClosed(kNotEnoughFarm, c);
}
void DataManager::SingleButtonsAlertClosed_AdView(const std::string& c) {
    logClosed(kAdViewResult, c);
}
