// The per-frame driver: freezing, manual control, a visitor's stay and its
// absence in the cave, promotions, favourite fruit and the small chores.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
constexpr float kBattleSpotRefresh = 2;
constexpr float kQuickRelease = 0.2f;
constexpr int kChicken = 1;

bool isVisitor(int status) {
    return status != Relation::Friend && status != Relation::Family;
}
}  // namespace

void moveManager::Update() {
    globalData& g = globalData::Instance();
    if (g.isGacha || isDisable) return;
    if (g.isBurnningTime || g.isBurnningTime_herb) {
        faceCamera();
        return;
    }
    if (isControlAnimal) {
        AnimalAction();
        faceCamera();
        watchDoubleTap();
        return;
    }
    if (isCave) {
        coolTime += dt();
        if (coolTime > respawnTime) comeBack();
        return;
    }
    // A race's rival only runs: it never stays, ripens, eats fruit or goes to the cave.
    if (isClone) {
        AnimalAction();
        return;
    }

    if (isEating) enter(AnimalState::EAT);
    // A rest cut short by a play or a race no longer holds the animal's bubbles.
    if (isRest && animalState != AnimalState::REST) isRest = false;
    AnimalAction();
    if (isVisitor(statusType)) countStay();
    TotalTime += dt();
    if (TotalTime > kBattleSpotRefresh) {
        TotalTime = 0;
        findBattleSpots();
    }
    if (!isRequest) requestTotalTime += dt();
    promote();

    const auto& onField = g.fruitFieldAmount;
    int n = favorityFood >= 0 && favorityFood < static_cast<int>(onField.size()) ? onField[favorityFood] : 0;
    if (inPlay()) {
        // Fruit neither calls a racer, fighter or hider away nor ends its play by running out.
        isFavoritFood = false;
    } else if (isFavoritFood && n == 0) {
        isFavoritFood = false;
        enter(AnimalState::IDLE);
    } else if (!isFavoritFood && n >= 1 && requestType != RequestType::HideAndSeek &&
               requestType != RequestType::Medicine && requestType != RequestType::Racer && !isRest &&
               statusType != Relation::Family) {
        isFavoritFood = true;
        showRunEffect(true);
        enter(AnimalState::FRUIT);
    }

    // A family animal serves itself, so its bubble never outlasts the frame it opened in;
    // one left unserved (no food, or the total race) is withdrawn so its place is free again.
    if (isLastUP && bubbleShown()) {
        if (isEating)
            hideBubble();
        else
            withdrawRequest();
    }
    faceCamera();
    isReward = false;
    if (wayPointsHeldAt_ != world().shapeChanges()) {
        bool all = true;
        for (int k = 0; k < kWayPointCount; ++k)
            if (!wayPoints[k].get()) {
                wayPoints[k] = spot(("wayPoint/waypoint_" + std::to_string(k + 1)).c_str());
                all = all && wayPoints[k].get();
            }
        wayPointsHeldAt_ = all ? world().shapeChanges() : ~std::uint64_t{0};
    }
    if (animal_id == kChicken && isLeader && g.is_leaderObj_chicken) isLeader = false;
    if (clickCount >= 1 && !isRaceStart && !isHideSeek &&
        (animalState == AnimalState::IDLE || animalState == AnimalState::WALK)) {
        if (qe::Animator* a = anim.get()) a->SetTrigger("jump");
        clickCount = 0;
    }
}

void moveManager::comeBack() {
    lastTime = 0;
    coolTime = 0;
    isCave = false;
    if (DataManager* data = DataManager::Instance()) data->UpdateData_Animal_LastTime(animal_Unum, 0, 0);
    if (qe::GameObject* away = normalPos.get()) warpNear(away->position());
    setRenderers(true);
    isEating = isRequest = false;
    eatTime = 0;
    enter(AnimalState::IDLE);
    isNavigation = false;
    feed(EventFeedCode::Return, -1);
}

// The field's entry point, kept by the field controller as "initPos_1".
qe::GameObject* moveManager::fieldEntry() const {
    if (!MC || !MC->type().field("initPos_1")) return nullptr;
    qe::Value path = MC->getField("initPos_1");
    return path.is_string() ? world().find(path.get<std::string>()) : nullptr;
}

void moveManager::countStay() {
    if (lastTime > remainTime && !isTimeOver) {
        isTimeOver = true;
        DataManager* data = DataManager::Instance();
        qe::GameObject* exit = returnPos.get();
        if (data) {
            data->UpdateData_Animal_LastTime(animal_Unum, lastTime, 1);
            data->UpdateData_Animal(animal_Unum, faithExp, 0, statusType, -1, -1, -1, -1, -1, lastTime, 0, 0,
                                    0, exit ? exit->position() : here());
        }
        setSpeed(runSpeed);
        if (qe::NavAgent* a = nav(); a && !a->isOnNavMesh()) {
            qe::log::error("SetDestination error");
            if (qe::GameObject* s = spot("Position/startPosition")) warpNear(s->position());
        }
        if (exit) goTo(exit->position());
        if (bubbleShown()) withdrawRequest();
        enter(AnimalState::RETURN);
        showRunEffect(true);
    } else if (lastTime < remainTime) {
        lastTime += dt();
    }
    if (isTimeOver && lastTime < remainTime) {
        isTimeOver = false;
        if (qe::GameObject* entry = fieldEntry()) gameObject().setPosition(entry->position());
        isRequest = false;
        eatTime = 0;
        enter(AnimalState::IDLE);
        isNavigation = isEating = false;
    }
}

void moveManager::promote() {
    AnimalScreenCalls& screen = AnimalScreenCalls::get();
    auto refreshBoards = [&](const std::function<void()>& tab) {
        if (screen.achievementPopShown && screen.achievementPopShown() && screen.Quest_Normal)
            screen.Quest_Normal(globalData::Instance().currentQuestId);
        if (screen.collectAnimalPopShown && screen.collectAnimalPopShown() && tab) tab();
    };
    auto promoteTo = [&](int status) {
        statusType = status;  // the card's arrival sounds the promotion
        auto& pop = status == Relation::Friend ? screen.new_SetFriendPop : screen.new_SetFamilyPop;
        if (pop) pop(&gameObject());
        saveAnimal();
    };
    if (statusType == Relation::Family) {
        isLastUP = true;
    } else if ((statusType == Relation::Visitor || statusType == Relation::DrawnVisitor) &&
               static_cast<float>(faithExp) >= static_cast<float>(faithMaxExp) * 0.5f) {
        promoteTo(Relation::Friend);
        refreshBoards(screen.On_Click_TapFriend);
    } else if (statusType == Relation::Friend && faithExp >= 2 * faithMaxExp) {
        promoteTo(Relation::Family);
        // The new family member serves itself from now on: a bubble it still shows goes,
        // and with it its place among the field's requests (a meal under way keeps its own).
        if (bubbleShown()) {
            if (isEating)
                hideBubble();
            else
                withdrawRequest();
        }
        refreshBoards(screen.On_Click_TapFamily);
    }
}

void moveManager::faceCamera() {
    qe::GameObject* marker = rewardObj.get();
    if (!marker) return;
    if (auto* cam = world().findComponent<qe::CameraView>())
        marker->setRotation(cam->gameObject().rotation());
}

void moveManager::watchDoubleTap() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    const qe::Input& in = engine->input();
    if (in.touchCount() == 0) {
        touchDuration = 0;
        return;
    }
    touchDuration += dt();
    touch = in.touch(0);
    if (touch.phase == qe::TouchPhase::Ended && touchDuration < kQuickRelease) startSingleOrDouble();
}

void moveManager::addFaith(int gain) {
    faithExp += gain;
    saveAnimal();
    feed(EventFeedCode::Faith, gain);
}

void moveManager::saveAnimal(int winCount, int battleWins) {
    if (isClone) return;  // a rival has no saved record of its own
    if (DataManager* data = DataManager::Instance())
        data->UpdateData_Animal(animal_Unum, faithExp, -1, statusType, -1, -1, -1, -1, -1, -1, 0, winCount,
                                battleWins, here());
}

void moveManager::feed(int code, int faith) {
    if (eventPopManager* feed = eventPopManager::Instance())
        feed->AddAnimalID(animal_Unum, animal_id, statusType, code, faith, &gameObject());
}
