// Taking an animal into a play or out of the field and back: the entries into
// the race, the battle, hide and seek and the total race, the end of hide and
// seek, the pen and the family's way back after a total race.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
// These are the upper bounds of the draw in startHideSeek. The largest equals kHidingSpotCount,
// the size of hideSeek, so it cannot grow without the array.
constexpr int kHomeHidingSpots = 7, kVillageHidingSpots = 14, kMineHidingSpots = 20;
constexpr int kSeekFaith = 2, kVillageSeekFaith = 5;
}  // namespace

// The state alone does not tell: a racer stands in IDLE during its countdown and again after the
// finish, and a hiding animal has its requestType cleared. The flags and the request type in the
// default branch cover those moments.
bool moveManager::inPlay() const {
    switch (animalState) {
        case AnimalState::RACEREADY:
        case AnimalState::RACE:
        case AnimalState::TOTALRACE:
        case AnimalState::BATTLEREADY:
        case AnimalState::BATTLEREADY2:
        case AnimalState::BATTLE:
        case AnimalState::PLAY:
            return true;
        default:
            return requestType == RequestType::Racer || requestType == RequestType::HideAndSeek ||
                   isHideSeek || isTotalRace || isRaceStart || battleOrder >= 1;
    }
}

void moveManager::RaceSelect() {
    if (qe::GameObject* start = spot("racepoint/racePoint_1")) warpNear(start->position());
    hideBubbleChildren();
    enter(AnimalState::RACEREADY);
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    if (calls.showRaceText) calls.showRaceText(true);
    globalData& g = globalData::Instance();
    // The player's racer is the one whose time the record panel shows.
    if (!g.racingObject.get()) g.racingObject = &gameObject();
    On_Click_Request();
    if (calls.closeCollection) calls.closeCollection();
    g.isPopMenu = false;
    // finishRace only ever sets this to true, so a win from an earlier race has to be cleared
    // here.
    isRaceWin = false;
}

void moveManager::BattleSelect() {
    if (qe::GameObject* ring = battlePos.get()) warpNear(ring->position());
    withdrawRequest();
    enter(AnimalState::BATTLEREADY);
    globalData& g = globalData::Instance();
    // The collection closes only when both fighters are set; after the first pick it stays open
    // for the second.
    if (g.battleAnimal_1.get() && g.battleAnimal_2.get()) {
        if (auto& close = AnimalScreenCalls::get().closeCollection) close();
        g.isPopMenu = false;
    }
}

void moveManager::SeekSelect() {
    if (shown(runEffect)) showRunEffect(false);
    hideBubbleChildren();
    enter(AnimalState::PLAY);
    // Set before On_Click_Request, which serves whatever kind of request the animal holds at that
    // moment.
    requestType = RequestType::HideAndSeek;
    On_Click_Request();
    if (auto& close = AnimalScreenCalls::get().closeCollection) close();
    globalData::Instance().isPopMenu = false;
}

void moveManager::OnTotalRace() {
    // Picks one of three starting places: 8 gives racePoint_1, 5 gives racePoint_1_2 and 2 gives
    // racePoint_1_3. Animals draw independently, so two may share a place.
    int r = world().random().range(0, 10);
    const char* start = r >= 7   ? "racepoint/racePoint_1"
                        : r >= 4 ? "racepoint/racePoint_1_2"
                                 : "racepoint/racePoint_1_3";
    if (qe::GameObject* s = spot(start)) warpNear(s->position());
    withdrawRequest();
    // Left set, this would let CheckAnimalState overwrite TOTALRACE with EAT on its next turn.
    isEating = false;
    if (isRest) isRest = isRestNote = false;
    isTotalRace = true;
    enter(AnimalState::TOTALRACE);
    isRaceWin = false;
}

// Both outcomes put the animal in RUN and end the fail wait. A failure then clears the play flags,
// brings back the right menu and stops; a success goes on to the faith, the record and the result
// window.
void moveManager::endHideSeek() {
    if (AudioPooling* a = AudioPooling::Instance()) a->StopVoice();
    enter(AnimalState::RUN);
    globalData& g = globalData::Instance();
    g.isHideFailWait = false;
    if (!g.isHideSeekSuccess) {
        isHideSeek = false;
        g.isHideSeek = g.isRace = g.isBattle = g.isTotalRace = false;
        if (auto& menu = AnimalScreenCalls::get().showRightMenu) menu();
        return;
    }
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::Win);
    DataManager* data = DataManager::Instance();
    // Without loaded data the smaller gain applies.
    int gain = data && data->user.openIndian >= 1 ? kVillageSeekFaith : kSeekFaith;
    // Added before saveAnimal, which is not handed the gain and gets only the win counts.
    faithExp += gain;
    saveAnimal(1, 0);
    ++raceWinCount;
    if (data) data->UpdateData_userRecord(0, 1, 0, 0);
    feed(EventFeedCode::Faith, gain);
    if (auto& pop = AnimalScreenCalls::get().showPlayResult)
        pop({PlayResult::WinHide, animal_id, friendName, "+ " + std::to_string(gain), 0, 0});
}

void moveManager::startHideSeek() {
    requestType = RequestType::None;
    isHideSeek = true;
    // Must come before the warp, or the place the animal came from is lost.
    initPos = here();
    DataManager* data = DataManager::Instance();
    // The mine is tested first, so with both the mine and the village open all 20 spots are in the
    // draw.
    int spots = data && data->user.openMine >= 1     ? kMineHidingSpots
                : data && data->user.openIndian >= 1 ? kVillageHidingSpots
                                                     : kHomeHidingSpots;
    // If the drawn spot is not there, the animal stays where it stands but still counts as hiding.
    if (qe::GameObject* hide = hideSeek[world().random().range(0, spots)].get()) warpNear(hide->position());
    setSpeed(0);
    setPose(AnimalPose::Sick);
    if (auto& keep = AnimalScreenCalls::get().setPlayAnimalObj) keep(&gameObject());
}

void moveManager::disableAnimal() {
    requestType = RequestType::None;
    isDisable = true;
    if (qe::GameObject* pen = spot("Position/disableposition")) warpNear(pen->position());
    // The penned animal is in IDLE, not DISABLE, so CheckAnimalState keeps running; isDisable is
    // what marks it as put away.
    enter(AnimalState::IDLE);
    setRenderers(false);
    hideBubbleChildren();
    if (bubbleShown()) withdrawRequest();
}

// Undoes disableAnimal and also drops any meal or walk under way, so the animal starts from a
// plain IDLE at the entry.
void moveManager::enableAnimal() {
    isDisable = false;
    requestType = RequestType::None;
    if (qe::GameObject* entry = spot("Position/startPosition")) warpNear(entry->position());
    setRenderers(true);
    isEating = false;
    withdrawRequest();
    eatTime = 0;
    enter(AnimalState::IDLE);
    isNavigation = false;
    feed(EventFeedCode::Return, -1);
}

void moveManager::ResetFamily() {
    isTimeOver = false;
    DataManager* data = DataManager::Instance();
    bool ranch = data && data->user.openGreen >= 1;
    bool village = data && data->user.openIndian >= 1;
    // The cow's number, 21, is also above 10: with the ranch closed but the village open it goes
    // to the village rest place. Animals below 10 use the basic position whatever is open.
    const char* path = animal_id == kCow && ranch   ? "Position/ranchRestPosition"
                       : animal_id >= 10 && village ? "Position/indianRestPosition"
                                                    : "Position/basicposition";
    if (qe::GameObject* s = spot(path)) gameObject().setPosition(s->position());
    isEating = false;
    withdrawRequest();
    eatTime = 0;
    enter(AnimalState::IDLE);
    isNavigation = false;
}

// Only records the target and switches the state; the moving is left to the steps of RUN.
void moveManager::SetMovePosition(qe::Vec3 setPos) {
    tapPoint = setPos;
    showRunEffect(true);
    enter(AnimalState::RUN);
}

void moveManager::CloseObj() {
    if (qe::GameObject* fx = rewardEffect.get()) {
        // The children are switched off one by one as well as the parent, so showing the parent
        // again does not bring them all back.
        for (size_t i = 0; i < fx->childCount(); ++i)
            if (qe::GameObject* c = fx->child(i)) c->setActive(false);
        fx->setActive(false);
    }
    isTouch = false;
}
