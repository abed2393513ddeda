// The camera's glides between places and the building list of the screen.
#include "field/camera_controller.h"
#include "field/event_script.h"

#include "state/codes.h"
#include "field/event_script_calls.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"

namespace {

constexpr float kPlacePitch = 23.5f;
constexpr int kNoSound = -1;

// One row of the building list: where it glides (with its effect number), how the view turns, which card
// opens.
struct Place {
    const char* tag;
    int sound;
    float yawOffset;
    bool keepStartPitch;  // the start pitch, else kPlacePitch
    const char* cardTag;  // null: the building card is hidden
    int kind;
};
// By CameraPlaceIndex, from 1.
constexpr Place kPlaces[] = {
    {"farm", 2, 0, true, "buildHome", BuildInfoKind::Home},
    {"wood", 4, 60, false, "buildIndian", BuildInfoKind::Indian},
    {"mine", 5, 0, false, "buildMine", BuildInfoKind::Mine},
    {"lake", 3, 0, false, nullptr, 0},
    {"cave", 1, 0, false, nullptr, 0},
    {"battle", 1, -270, false, nullptr, 0},
    {"green", 1, 170, false, "buildRanch", BuildInfoKind::Ranch},
    {"buildFarm2", kNoSound, 0, true, nullptr, 0},
    {"buildFarm3", kNoSound, 0, true, nullptr, 0},
};
// Rows are picked by position, so a row added, dropped or moved must still match the place codes.
// The check ties the count to the code Farm3; it does not see the order.
static_assert(std::size(kPlaces) == CameraPlaceIndex::Farm3);

}  // namespace

// The pivot starts from wherever the last glide left it, not from what the camera follows now. A
// null newPos, such as a tag nobody carries, leaves the running glide and the camera's target as
// they are.
void EventScript::ESCameraMove(qe::GameObject* newPos) {
    qe::GameObject* pivot = CameraViewObj.get();
    if (!pivot || !newPos) return;
    flag = false;
    globalData::Instance().C_targetObj = pivot;
    // A newer glide takes the pivot over; the older one sees the changed number and stops.
    startRoutine(MoveCamera(pivot, newPos, ++glide_));
}

// Walks the pivot in steps and reads the destination afresh at each one, so a moving destination
// is chased. At 80.25 units per second a 0.02 s frame moves it 1.605 units.
qe::Routine EventScript::MoveCamera(qe::ObjRef oldpos, qe::ObjRef newPos, unsigned glide) {
    globalData::Instance().C_targetObj = oldpos;
    if (flag) co_return;
    co_await qe::seconds(kGlideWait);
    while (glide == glide_) {
        qe::GameObject* pivot = oldpos.get();
        qe::GameObject* dest = newPos.get();
        if (!pivot || !dest) co_return;
        const qe::Vec3 from = pivot->position(), to = dest->position();
        const qe::Vec3 d = to - from;
        const float step = speed * world().time().deltaTime;
        const float dist = glm::length(d);
        // The last step lands exactly on the destination rather than past it, which brings the
        // remaining distance under the tiny arrival threshold. Zero distance also lands, since
        // dividing by it would give no direction.
        pivot->setPosition(dist <= step || dist == 0 ? to : from + d / dist * step);
        const qe::Vec3 left = dest->position() - pivot->position();
        if (glm::dot(left, left) < kArrivedSquared) {
            flag = true;
            // From here the camera follows the destination itself, so it keeps up if that moves
            // on.
            globalData::Instance().C_targetObj = dest;
        }
        if (flag) co_return;
        co_await qe::seconds(kGlideWait);
    }
}

void EventScript::On_Click_buildInfor(int index) {
    const globalData& g = globalData::Instance();
    if (g.isRace || g.isBattle || g.isTotalRace || g.isBurnningTime_herb || g.isTutorial) return;
    // Index 2, for example, takes the wood row: sound 4, yaw ini_x + 60, pitch 23.5 and the Indian
    // card. An index outside 1 to 9 turns no view and only hides the animal card.
    if (index >= 1 && index <= static_cast<int>(std::size(kPlaces))) {
        const Place& p = kPlaces[index - 1];
        if (p.sound != kNoSound)
            if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(p.sound);
        ESCameraMove(world().findWithTag(p.tag));
        if (cameraControllerManager* cam = CCM) {
            cam->x = cam->ini_x + p.yawOffset;
            cam->y = p.keepStartPitch ? cam->ini_y : kPlacePitch;
        }
        if (p.cardTag) {
            hideSelectCard();
            openBuildCard(world().findWithTag(p.cardTag), p.kind);
        } else if (qe::GameObject* pop = buildInforPop.get(); pop && pop->activeSelf()) {
            pop->setActive(false);
        }
    }
    hideSelectCard();
}

void EventScript::On_Click_AnimalDetail_pop() {
    if (qe::GameObject* p = animalDetailPop.get()) p->setActive(true);
}

void EventScript::On_Click_AnimalDetail_pop_close() {
    if (qe::GameObject* p = animalDetailPop.get()) p->setActive(false);
}

void EventScript::On_Click_buildInfor_close() {
    if (qe::GameObject* p = buildDetailPop.get()) p->setActive(false);
}
