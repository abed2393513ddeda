// Going somewhere to eat, the meal and its reward, the rest and the sickness.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "state/data_manager.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"
#include "state/prefs.h"

namespace {
constexpr float kReachMeal = 3;
constexpr float kReachFruit = 2;
constexpr float kReachRest = 3;
constexpr float kMealSeconds = 5;
constexpr float kMealTick = 1;
// Faith for one piece of favourite fruit. eatStep grants it per fruit eaten and endMeal once more
// when the fruit meal finishes, so changing it alters both.
constexpr int kFruitFaith = 2;
constexpr float kCloseRewardDelay = 1;
constexpr int kLastHomeSpecies = 9;

// The manager may not exist, so callers test the result before using it.
DataManager* data() {
    return DataManager::Instance();
}
// Takes a pointer to one of the user's unlock fields and treats 1 or more as open. Without a data
// manager everything counts as closed, so animals fall back to the default places.
bool opened(int save::User::*flag) {
    return data() && data()->user.*flag >= 1;
}

// Shows an effect from one of the field's pools at a point.
void puffAt(EffectPool ObjectPoolManager::*pool, qe::Vec3 at) {
    // A missing pool manager or an empty pop drops the effect quietly; the meal itself goes on.
    ObjectPoolManager* pools = ObjectPoolManager::GetInstance();
    if (!pools) return;
    PoolableObject* item = (pools->*pool).PopObject();
    if (!item) return;
    // A DestroyObject takes its position through SetSelectPos and is then started by init, in that
    // order. Other pooled objects are just moved to the point.
    if (auto* d = dynamic_cast<DestroyObject*>(item)) {
        d->SetSelectPos(nullptr, at);
        d->init();
    } else {
        item->gameObject().setPosition(at);
    }
}
}  // namespace

// One frame of the run to an ordinary meal. It sets the target again on each call and turns to EAT
// once the animal is within kReachMeal of it.
void moveManager::runStep() {
    setSpeed(runSpeed);
    setPose(AnimalPose::Run);
    if (isControlAnimal) return controlMove();
    // Has to come before goTo: an agent that is off the navigation mesh is first put back near the
    // start position.
    recover("Position/startPosition");
    qe::GameObject* meal = foodPosition.get();
    // Once openGreen is set, the cow and the special species eat at their own lakes; other animals
    // keep foodPosition. If the chosen lake is not in the scene, meal becomes null and the animal
    // gets no new target this frame.
    if (opened(&save::User::openGreen)) {
        if (animal_id == kCow)
            meal = spot("Position/ranchLakePosition");
        else if (animal_id >= kFirstSpecial)
            meal = spot("Position/indianlakeposition");
    }
    if (!meal) return;
    goTo(meal->position());
    if (distanceTo(meal->position()) <= kReachMeal) {
        requestType = RequestType::Farm1;
        showRunEffect(false);
        isEating = false;
        enter(AnimalState::EAT);
    }
}

// Does the same as runStep for a place and request type given by the caller. The type is stored on
// arrival because endMeal later uses its number as the faith gained.
void moveManager::spotMealStep(const char* path, int mealType) {
    setSpeed(runSpeed);
    setPose(AnimalPose::Run);
    if (isControlAnimal) return controlMove();
    recover("Position/startPosition");
    qe::GameObject* meal = spot(path);
    if (!meal) return;
    goTo(meal->position());
    if (distanceTo(meal->position()) <= kReachMeal) {
        showRunEffect(false);
        requestType = mealType;
        isEating = false;
        enter(AnimalState::EAT);
    }
}

// The run to the favourite fruit. It leaves requestType alone, since eatStep and endMeal recognise
// a fruit meal by isFavoritFood.
void moveManager::fruitStep() {
    setSpeed(runSpeed);
    setPose(AnimalPose::Run);
    qe::GameObject* fruit = spot("fruitObject/eatPosition");
    if (fruit) goTo(fruit->position());
    const auto& onField = globalData::Instance().fruitFieldAmount;
    // The stock is shared by the field and can run out while the animal is still on its way, so it
    // is checked on each call. The bounds tests come first because favorityFood indexes the list
    // and may be negative.
    if (favorityFood < 0 || favorityFood >= static_cast<int>(onField.size()) || onField[favorityFood] < 1) {
        withdrawRequest();
        eatTime = 0;
        enter(AnimalState::IDLE);
        isNavigation = isEating = isFavoritFood = false;
        return;
    }
    if (fruit && distanceTo(fruit->position()) <= kReachFruit) {
        showRunEffect(false);
        isEating = false;
        enter(AnimalState::EAT);
    }
}

// Runs two clocks: eatTime measures the whole meal and eatTimeEffect the gap between bites. With
// frames of 0.25 s and both clocks at 0, bites fall at 1.25, 2.5, 3.75 and 5 s, and the meal ends
// at 5.25 s. Four fruits then give 8 faith, and endMeal adds 2 more.
void moveManager::eatStep() {
    globalData& g = globalData::Instance();
    setSpeed(0);
    eatTime += dt();
    eatTimeEffect += dt();
    qe::Vec3 puff = foodPos.get() ? foodPos.get()->position() : here();
    if (eatTimeEffect > kMealTick) {
        // During the total race a meal is for show: it puffs on each tick but uses up no fruit and
        // earns no faith.
        bool fruitMeal = isFavoritFood && !isTotalRace;
        bool fruitLeft = favorityFood >= 0 && favorityFood < static_cast<int>(g.fruitFieldAmount.size()) &&
                         g.fruitFieldAmount[favorityFood] >= 1;
        if (fruitMeal && fruitLeft) {
            --g.fruitFieldAmount[favorityFood];
            // The field's stock was checked above, but this second list has a length of its own
            // and needs its own bound.
            if (favorityFood < static_cast<int>(g.fruitAmount.size())) --g.fruitAmount[favorityFood];
            if (data()) data()->UpdateData_fruitAmount(favorityFood, -1);
            eatTimeEffect = 0;
            puffAt(&ObjectPoolManager::touchPool, puff);
            addFaith(kFruitFaith);
        } else if (fruitMeal) {
            qe::log::error("not fruit.. return");
            withdrawRequest();
            eatTime = 0;
            enter(AnimalState::IDLE);
            isNavigation = isEating = isFavoritFood = false;
            return;
        } else {
            eatTimeEffect = 0;
            puffAt(&ObjectPoolManager::touchPool, puff);
        }
    }
    setPose(AnimalPose::Eat);
    // eatTime keeps counting through a total race, so a meal held open by it can end on the first
    // eating frame after the flag clears.
    if (eatTime > kMealSeconds && !isTotalRace) endMeal();
}

void moveManager::endMeal() {
    globalData& g = globalData::Instance();
    // Whatever bubble still shows ends with the meal, and gives its place back.
    withdrawRequest();
    // State and timers are reset before the rewards are paid; isEating must be cleared because
    // Update enters EAT again for as long as it is set.
    eatTime = 0;
    enter(AnimalState::IDLE);
    isNavigation = isEating = false;
    // Stays 0 when the species table is not loaded.
    int acornScale = 0;
    if (data() && data()->entityAnimal)
        acornScale = tableRow(*data()->entityAnimal, 0, animal_id).maxReward_acorn;
    auto showReward = [&](double amount) {
        show(rewardEffect, true);
        show(rewardAcornEffect, true);
        if (qe::GameObject* fx = rewardEffect.get())
            if (qe::GameObject* text = fx->child("Text")) {
                text->setActive(true);
                if (auto* label = text->get<qe::Label>())
                    label->setText(data() ? data()->ReturnNumber2Char(amount) : std::to_string(amount));
            }
    };
    auto payAcorns = [&](int acorns) {
        showReward(acorns);
        if (data()) data()->UpdateData_rewardAmount(acorns, 0, 0);
        // The running total rises even when there is no data manager to record the reward.
        g.acornCount += acorns;
    };

    if (isFavoritFood) {
        // A fruit meal pays the species' acorn scale plus a random part: with a scale of 10 and a
        // draw of 4 it pays 14 acorns.
        payAcorns(world().random().range(1, acornScale) + acornScale);
        addFaith(kFruitFaith);
        isFavoritFood = false;
    } else {
        walkTime = 0;
        if (animal_id == kCow) {
            // The cow gives milk equal to its faith: 30 faith gives 30 milk. This reads faithExp
            // before addFaith below, so the current meal's gain counts from the next meal on.
            showReward(faithExp);
            if (data()) data()->UpdateData_milkAmount(faithExp);
            g.milkCount += faithExp;
        } else {
            payAcorns(world().random().range(wayPointIndex, acornScale) + faithExp);
        }
        // A family member has nothing further to be promoted to, so it shows a note here instead
        // of gaining faith.
        if (isLastUP) {
            puffAt(&ObjectPoolManager::AnimalNotePool, here());
            startRoutine(familyNoteAni());
        } else {
            // The request type's number is itself the faith gained, so renumbering the types would
            // change how fast animals are promoted.
            addFaith(requestType);
        }
        if (g.isTutorial && prefInt(prefKey::kSecondHint, 0) == 0 && animal_id == 0) {
            setPrefInt(prefKey::kSecondHint, 1);
            if (auto& hint = AnimalScreenCalls::get().showTutorialHint) {
                hint(1, false);
                hint(2, true);
            }
            g.isTutorialFarm = true;
            g.C_targetObj = spot("FoodProduct_1");
        }
    }
    // Called by name through the handler registered in describe, so the two strings must match.
    invoke("CloseObj", kCloseRewardDelay);
}

void moveManager::restStep() {
    // Set while the animal is still walking to its bed, so that Update does not call it away to
    // fruit on the way.
    isRest = true;
    const char* path = "Position/homeRestPosition";
    // The order of these tests matters. Species 9 rests at home even when openIndian is set, while
    // species 10 then goes to the Indian rest place. If no test matches, the home path set above
    // stands.
    if (animal_id == kCow && opened(&save::User::openGreen))
        path = "Position/ranchRestPosition";
    else if (animal_id <= kLastHomeSpecies)
        path = "Position/homeRestPosition";
    else if (opened(&save::User::openIndian))
        path = "Position/indianRestPosition";
    else if (animal_id >= kFirstSpecial)
        path = "Position/lakeRestPosition";
    qe::GameObject* bed = spot(path);
    if (!bed) return;
    goTo(bed->position());
    if (distanceTo(bed->position()) > kReachRest) {
        setSpeed(runSpeed);
        setPose(AnimalPose::Run);
        return;
    }
    // Rest time counts only within kReachRest of the bed; the frames spent running there return
    // above.
    restTotalTime += dt();
    if (restTotalTime > restTime) {
        showRunEffect(false);
        isRest = isRestNote = false;
        setSpeed(walkSpeed);
        setPose(AnimalPose::Walk);
        restTotalTime = 0;
        enter(AnimalState::WALK);
        return;
    }
    if (shown(runEffect)) showRunEffect(false);
    setSpeed(0);
    setPose(AnimalPose::Stand);
    // Starts the note routine once per rest rather than on every frame; the flag is cleared when
    // the rest runs its full time.
    if (!isRestNote) {
        isRestNote = true;
        bool close = statusType == Relation::Friend || statusType == Relation::Family;
        startRoutine(close ? restNoteAni() : restNoteAni_normal());
    }
}

void moveManager::sickStep() {
    requestType = RequestType::Medicine;
    setSpeed(0);
    setPose(AnimalPose::Sick);
    // A food bubble that was showing gives way to the medicine one.
    if (countedRequest_) withdrawRequest();
    // Must follow withdrawRequest, which hides the bubble and its icons. That call also clears
    // countedRequest_, so later frames leave the medicine bubble showing.
    show(requestObj, true);
    showBubbleChild("sick");
    // Tappable, and served by the feed-all button; it holds none of the food-request places.
    isRequest = true;
    // A family member answers its own request at once, except during the total race.
    if (isLastUP && !globalData::Instance().isTotalRace) On_Click_Request();
}
