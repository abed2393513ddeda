/*
 * Drives the options panel: sound and camera switches, cloud save and load, and links to outside
 * pages. A click flips a flag in this component or in globalData, and the sound and camera ones
 * also store it as a preference; the label and pill are then redrawn from the new state. The cloud
 * store reports its start through a handler that sets isCanCloud, and that flag decides whether
 * the cloud buttons reach DataManager or only raise an alert. The status line is rebuilt from the
 * same flag and DataManager's state on each update.
 */
#include "state/option_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/theme_colors.h"
#include "platform/services/alerts.h"
#include "platform/services/application.h"
#include "platform/services/cloud_store.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "state/settings.h"
#include "state/text_manager.h"

namespace {

constexpr const char* kOn = "ON";
constexpr const char* kOff = "OFF";

qe::CloudStore& cloud() {
    return qe::CloudStore::shared();
}

// A switch's label and its pill: green with white words while on.
void setSwitch(const qe::Ref<qe::Label>& ref, bool on) {
    // A label that is not there is skipped, so callers need not test for it.
    qe::Label* label = ref.get();
    if (!label) return;
    label->text = on ? kOn : kOff;
    auto& colors = qe::themeColors();
    label->color = colors.at(on ? "white" : "ink");
    // The pill is the label's parent; without a parent, or without an image on it, only the label
    // changes.
    if (qe::GameObject* pill = label->gameObject().parent())
        if (auto* image = pill->get<qe::Image>()) image->color = colors.at(on ? "green" : "creamDeep");
}

// Without a text manager the key itself is shown.
std::string message(const std::string& key) {
    textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : key;
}

// A stored mute flag read at the start: 0 and 1 set the switch, any other value leaves it.
void readMute(const char* key, const char* logText, bool& muted, const qe::Ref<qe::Label>& label) {
    // A flag that was never stored reads as 0, which is sound on.
    int value = prefInt(key, 0);
    qe::log::error("{}{}", logText, value);
    if (value != 0 && value != 1) return;
    muted = value == 1;
    // The switch shows the sound, not the mute, hence the negation: a stored 1 reads "OFF".
    setSwitch(label, !muted);
}

// Flips a camera axis: a reversed axis has a negative factor.
void flipAxis(float& factor, const char* key, const char* logText, const qe::Ref<qe::Label>& label) {
    // The sign of the factor is the state and its size is the sensitivity. From 0.5 a click gives
    // -0.5, "ON" and a stored 1; the next gives 0.5, "OFF" and 0. Only the direction is stored
    // here, not the size.
    bool reverse = factor > 0;
    setSwitch(label, reverse);
    setPrefInt(key, reverse ? 1 : 0);
    factor = reverse ? -factor : std::fabs(factor);
    qe::log::error("{}{}", logText, prefInt(key, 0));
}

}  // namespace

// The outcome of the cloud start arrives through the handler that OnEnable registers.
void optionManager::Start() {
    cloud().initialise(cloudAddress());
    readMute(prefKey::kMuteBgm, "BGM: ", isBGM, BGMText);
    readMute(prefKey::kMuteSe, "muteSE: ", isSE, SEText);
    const globalData& g = globalData::Instance();
    // The camera switches are read from the sign of the live factors, not from the stored
    // preferences.
    setSwitch(CameraRevText_X, !(g.cameraSwipeSen_x > 0));
    setSwitch(CameraRevText_Y, !(g.cameraSwipeSen_y > 0));
    // The button is hidden when no page is configured, as On_Click_Update does not test for that
    // itself.
    if (qe::GameObject* b = updateButton.get()) b->setActive(!settings().storePage.empty());
    if (qe::GameObject* b = faceBookButton.get()) b->setActive(!settings().socialPage.empty());
}

// The closure holds a Ref instead of this, so a late report finds null once the panel is gone. The
// returned handle is kept for OnDisable.
void optionManager::OnEnable() {
    initialisedHandler_ = cloud().onInitialised([ref = qe::Ref<optionManager>(this)](bool success) {
        if (optionManager* o = ref.get()) o->OnKeyValueStoreDidInitialised(success);
    });
}

// Undoes OnEnable; without it each new enabling would add one more handler for the same report.
void optionManager::OnDisable() {
    cloud().removeHandler(initialisedHandler_);
}

void optionManager::Update() {
    if (qe::Label* l = cloudStateText.get()) l->text = cloudLine();
}

// The order of the tests is the priority: no connection first, then a transfer in progress, then
// the time of the last save. A running transfer is thus not hidden behind an older time.
std::string optionManager::cloudLine() const {
    const DataManager* data = DataManager::Instance();
    // The flag is false both while connecting and after a failure; busy() tells the two apart.
    if (!globalData::Instance().isCanCloud)
        return message(cloud().busy() ? "UI_Cloud_Connecting" : "UI_Cloud_NotConnected");
    if (data && data->cloudState == DataManager::CloudState::Working) return message("UI_Cloud_Working");
    // The pattern comes from the text table at run time, so fmt cannot check it when compiling and
    // needs fmt::runtime. If only the key comes back, it has no placeholder and is shown as it is.
    if (data && !data->cloudLastSave.empty())
        return fmt::format(fmt::runtime(message("UI_Cloud_LastSave")), data->cloudLastSave);
    return message("UI_Cloud_Connected");
}

// Toggles rather than sets; isBGM true means muted. The preference is stored even when there is no
// AudioPooling to tell.
void optionManager::SetMuteBGM() {
    isBGM = !isBGM;
    setPrefInt(prefKey::kMuteBgm, isBGM ? 1 : 0);
    setSwitch(BGMText, !isBGM);
    if (AudioPooling* a = AudioPooling::Instance()) a->SetMuteBGM(isBGM);
}

void optionManager::SetMuteSE() {
    isSE = !isSE;
    setPrefInt(prefKey::kMuteSe, isSE ? 1 : 0);
    setSwitch(SEText, !isSE);
    if (AudioPooling* a = AudioPooling::Instance()) a->SetMuteSE(isSE);
}

void optionManager::On_Click_CameraReverse_X() {
    flipAxis(globalData::Instance().cameraSwipeSen_x, DataManager::kCameraReverseX,
             "CameraX: ", CameraRevText_X);
}

void optionManager::On_Click_CameraReverse_Y() {
    flipAxis(globalData::Instance().cameraSwipeSen_y, DataManager::kCameraReverseY,
             "CameraY: ", CameraRevText_Y);
}

// The choice lives in globalData only; no preference is written here.
void optionManager::On_Click_SelectPop() {
    globalData& g = globalData::Instance();
    g.isSelectPopOn = !g.isSelectPopOn;
    setSwitch(setSelectPopText, g.isSelectPopOn);
}

// Needs both a connected cloud and a DataManager; if either is missing, the click ends in the
// alert.
void optionManager::On_Click_CloudSave() {
    DataManager* data = DataManager::Instance();
    if (!globalData::Instance().isCanCloud || !data) return ShowAlertDialogWithMultipleButtons_Connect();
    data->OnCloudSave();
}

void optionManager::On_Click_CloudLoad() {
    DataManager* data = DataManager::Instance();
    if (!globalData::Instance().isCanCloud || !data) return ShowAlertDialogWithMultipleButtons_Connect();
    data->OnCloudLoad();
}

void optionManager::On_Click_Update() {
    // The configured page is a format pattern that takes the app id.
    qe::openUrl(fmt::format(fmt::runtime(settings().storePage), settings().appId));
}

void optionManager::On_Click_FaceBook() {
    qe::openUrl(settings().socialPage);
}

void optionManager::OnKeyValueStoreDidInitialised(bool success) {
    // This flag opens or closes the way for both cloud buttons and selects the branch in
    // cloudLine.
    globalData::Instance().isCanCloud = success;
    qe::log::error(
        "{}", success ? "Successfully Initialised keys and values." : "Failed initialising keys and values.");
}

void optionManager::ShowAlertDialogWithMultipleButtons_Connect() {
    // This panel's own wording: Japanese devices read the English one.
    bool korean = globalData::Instance().sysLang == "Korean";
    const char* title = korean ? "구글플레이게임 서비스 확인" : "Network Check";
    const char* text = korean ? "구글플레이게임서비스 연결이 되지 않았습니다. \n데이터 저장을 위해서는 "
                                "구글플레이게임서비스 연결이 필요합니다."
                              : "Please, check for Network";
    // Both buttons end in the same handler, which only logs the caption; "Ok" does not try to
    // connect again.
    qe::showAlert(title, text, {"Ok", "Cancel"},
                  [ref = qe::Ref<optionManager>(this)](const std::string& caption) {
                      if (optionManager* o = ref.get()) o->MultipleButtonsAlertClosed_connect(caption);
                  });
}

void optionManager::MultipleButtonsAlertClosed_connect(const std::string& caption) {
    qe::log::info("Alert dialog closed");
    qe::log::info("ButtonPressed={}", caption);
}

// The compiler does not check the name strings against the members, so a rename needs a look at
// both. The handle from OnEnable is left out, as it has meaning only while the panel runs.
void optionManager::describe(qe::TypeBuilder<optionManager>& t) {
    t.field("BGMText", &optionManager::BGMText)
        .field("SEText", &optionManager::SEText)
        .field("isBGM", &optionManager::isBGM)
        .field("isSE", &optionManager::isSE)
        .field("CameraRevText_X", &optionManager::CameraRevText_X)
        .field("CameraRevText_Y", &optionManager::CameraRevText_Y)
        .field("setSelectPopText", &optionManager::setSelectPopText)
        .field("bLogin", &optionManager::bLogin)
        .field("updateButton", &optionManager::updateButton)
        .field("faceBookButton", &optionManager::faceBookButton)
        .field("cloudStateText", &optionManager::cloudStateText)
        .handler("SetMuteBGM", &optionManager::SetMuteBGM)
        .handler("SetMuteSE", &optionManager::SetMuteSE)
        .handler("On_Click_CameraReverse_X", &optionManager::On_Click_CameraReverse_X)
        .handler("On_Click_CameraReverse_Y", &optionManager::On_Click_CameraReverse_Y)
        .handler("On_Click_SelectPop", &optionManager::On_Click_SelectPop)
        .handler("On_Click_CloudSave", &optionManager::On_Click_CloudSave)
        .handler("On_Click_CloudLoad", &optionManager::On_Click_CloudLoad)
        .handler("On_Click_Update", &optionManager::On_Click_Update)
        .handler("On_Click_FaceBook", &optionManager::On_Click_FaceBook)
        .handler("OnKeyValueStoreDidInitialised", &optionManager::OnKeyValueStoreDidInitialised)
        .handler("ShowAlertDialogWithMultipleButtons_Connect",
                 &optionManager::ShowAlertDialogWithMultipleButtons_Connect)
        .handler("MultipleButtonsAlertClosed_connect", &optionManager::MultipleButtonsAlertClosed_connect);
}
QE_COMPONENT(optionManager);
