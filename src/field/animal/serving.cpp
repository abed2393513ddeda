// Serving a request: food from the farms, medicine, a race start or hide and seek.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "field/camera_controller.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {
constexpr int kDailyRequestLimit = 50;
constexpr int kMedicineFaith = 5;
constexpr int kFarmCount = 3;
constexpr float kRaceCameraDistance = 9;  // close enough to see the runners' legs, wide enough for the rivals
// Indexed by the farm number On_Click_Request passes to serveFood, 0 to 2, so the order must
// follow Farm1, Farm2, Farm3.
constexpr const char* kShortageKeys[kFarmCount] = {"Code_Text_Caution_2", "Code_Text_Caution_3",
                                                   "Code_Text_Caution_4"};
constexpr const char* kNoHerbsKey = "Code_Text_Caution_1";

// The notice's card buzzes the refusal as it comes.
void notice(const std::string& text) {
    if (auto& show = AnimalScreenCalls::get().showNotice) show(text);
}
// Without a text manager the key itself is shown, so a refusal still gives some text.
std::string message(const char* key) {
    textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : std::string(key);
}
// Gives both the size of a meal and the herb price of a cure. While the animal table is not loaded
// it is 0, which makes a cure cost nothing.
int eatAmountOf(int species) {
    DataManager* data = DataManager::Instance();
    return data && data->entityAnimal ? tableRow(*data->entityAnimal, 0, species).eatAmount : 0;
}
}  // namespace

// Racer, medicine and hide-and-seek requests are served before the rest and meal checks, so those
// two checks hold back only food. A type with no case in either switch just has its request
// withdrawn.
void moveManager::On_Click_Request() {
    if (isControlAnimal) return;
    if (!isLastUP) playSound(Sfx::AnimalTipTapped);
    switch (requestType) {
        case RequestType::Racer:
            return serveRacer();
        case RequestType::Medicine:
            return serveMedicine();
        case RequestType::HideAndSeek:
            return serveHideAndSeek();
        default:
            break;
    }
    if (isRest) return;  // a resting animal keeps its bubble
    // A meal under way has been paid for already; its bubble goes with the meal.
    if (isEating || animalState == AnimalState::EAT) return;
    // serveFood reads maxFood both to test the stock and to charge it, so it has to be set before
    // the calls below.
    maxFood = eatAmountOf(animal_id);
    globalData& g = globalData::Instance();
    switch (requestType) {
        case RequestType::Farm1:
            return serveFood(g.farmFood_Remain_1, 0);
        case RequestType::Farm2:
            return serveFood(g.farmFood_Remain_2, 1);
        case RequestType::Farm3:
            return serveFood(g.farmFood_Remain_3, 2);
        default:
            withdrawRequest();
            return;
    }
}

// The stock parameter refers to the global counter itself, so subtracting from it changes the
// shared value; farm picks the matching save slot and shortage text.
void moveManager::serveFood(double& stock, int farm) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // The comparison is strict: with maxFood 3 a stock of 4 serves the meal and leaves 1, while a
    // stock of 3 takes the shortage path.
    if (stock > maxFood) {
        releaseRequestPlace();
        isTouch = true;
        isEating = true;
        hideBubble();
        // With isLastUP set the meal is still paid for, but it counts neither as a daily nor as a
        // total request.
        if (!isLastUP) {
            // The daily count stops at 50, while totalFoodCount below goes on rising.
            if (g.dailyRequestClick < kDailyRequestLimit) {
                ++g.dailyRequestClick;
                if (data)
                    data->UpdateData_userDailyAmount(g.dailyHeartClick, g.dailyRequestClick,
                                                     static_cast<int>(g.dailyPlayTime), g.dailyGetFarm,
                                                     g.dailyAdviewCount);
            }
            ++g.totalFoodCount;
            if (data) data->UpdateData_userTotalRequest(g.totalFoodCount);
        }
        stock -= maxFood;
        // The save call gets a change, not the new stock. For farm 1 and maxFood 3 the arguments
        // are 0, -3, 0 and 0, the last being the herb slot.
        int taken[kFarmCount] = {0, 0, 0};
        taken[farm] = -maxFood;
        if (data) data->UpdateData_farmAmount(taken[0], taken[1], taken[2], 0);
        return;
    }
    // Feeding that runs by itself gets no shortage notice; only a player's own tap goes on to the
    // text below.
    if (isLastUP || g.isAutoFeed) {
        isEating = false;
        enter(AnimalState::IDLE);
        // No food for it: the bubble goes, so that the animal may ask again later.
        withdrawRequest();
        return;
    }
    notice(message(kShortageKeys[farm]));
}

void moveManager::serveMedicine() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    int price = eatAmountOf(animal_id);
    // Shared ending of the paid and the free cure. It captures by reference, so it must be called
    // within this method, as both paths do.
    auto cured = [&] {
        isSick = false;
        requestType = RequestType::None;
        withdrawRequest();
        enter(AnimalState::IDLE);
    };
    // Here an exact match is enough: with 5 herbs and a price of 5 the cure goes through and
    // leaves 0.
    if (g.drugCount >= price) {
        enter(AnimalState::IDLE);
        // Faith rises before saveAnimal, so that the save can include the gain.
        faithExp += kMedicineFaith;
        saveAnimal();
        if (data) data->UpdateData_userRecord(0, 0, 1, 0);
        feed(EventFeedCode::Faith, kMedicineFaith);
        g.drugCount -= price;
        if (data) data->UpdateData_farmAmount(0, 0, 0, -price);
        cured();
        return;
    }
    // Without enough herbs the animal is still cured in these two modes, but it gains no faith and
    // no herbs are taken.
    if (isLastUP || g.isAutoFeed) {
        cured();
        return;
    }
    notice(message(kNoHerbsKey));
}

void moveManager::serveHideAndSeek() {
    globalData& g = globalData::Instance();
    // One shared flag allows a single game at a time; a second request gets the notice and keeps
    // its bubble.
    if (g.isHideSeek) {
        notice("Already hide and seeking..!");
        return;
    }
    feed(EventFeedCode::InHideSeek, -1);
    hideBubble();
    if (auto& close = AnimalScreenCalls::get().closeInfoCard) close();
    // The hiding animal is put in the global before the pop-up is called and before startHideSeek
    // runs.
    g.hideSeekObj = &gameObject();
    if (auto& pop = AnimalScreenCalls::get().showHideSeekPop) pop(animal_id, friendName);
    g.isHideSeek = true;
    startHideSeek();
}

void moveManager::serveRacer() {
    playSound(Sfx::RaceCountdown);
    globalData& g = globalData::Instance();
    // A race under way refuses the request before the feed, the camera or the bubble is touched.
    if (g.isRace) {
        notice("Already Racing..!");
        return;
    }
    feed(EventFeedCode::InRace, -1);
    if (auto& glide = AnimalScreenCalls::get().ESCameraMove) glide(&gameObject());
    // Only the camera's yaw changes here. The new yaw and the distance set below reach the picture
    // when the camera next runs LateUpdate.
    if (auto* camera = world().findComponent<cameraControllerManager>()) camera->faceRaceStart();
    g.camera_distance = kRaceCameraDistance;
    g.isRace = true;
    hideBubble();
    isRaceCheck = true;
}
