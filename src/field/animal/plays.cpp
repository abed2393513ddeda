// Taking an animal into a play or out of the field and back. The race, the
// battle and the hide-and-seek endings come with the plays themselves.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
constexpr int kHomeHidingSpots = 7, kVillageHidingSpots = 14, kMineHidingSpots = 20;
}

void moveManager::startHideSeek() {
    requestType = RequestType::None;
    isHideSeek = true;
    initPos = here();
    DataManager* data = DataManager::Instance();
    int spots = data && data->user.openMine >= 1     ? kMineHidingSpots
                : data && data->user.openIndian >= 1 ? kVillageHidingSpots
                                                     : kHomeHidingSpots;
    if (qe::GameObject* hide = hideSeek[world().random().range(0, spots)].get()) warpNear(hide->position());
    setSpeed(0);
    setPose(AnimalPose::Sick);
}

void moveManager::disableAnimal() {
    requestType = RequestType::None;
    isDisable = true;
    if (qe::GameObject* pen = spot("Position/disableposition")) warpNear(pen->position());
    enter(AnimalState::IDLE);
    setRenderers(false);
    hideBubbleChildren();
    if (bubbleShown()) withdrawRequest();
}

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

void moveManager::SetMovePosition(qe::Vec3 setPos) {
    tapPoint = setPos;
    showRunEffect(true);
    enter(AnimalState::RUN);
}

void moveManager::CloseObj() {
    if (qe::GameObject* fx = rewardEffect.get()) {
        for (size_t i = 0; i < fx->childCount(); ++i)
            if (qe::GameObject* c = fx->child(i)) c->setActive(false);
        fx->setActive(false);
    }
    isTouch = false;
}
