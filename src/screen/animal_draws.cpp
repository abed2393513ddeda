// The animal draws of the jewel shop and the start of the two shows at the
// cave: the draw show (25 or 250 jewels) and the adoption show of the animal
// shop. Both close what is open, glide the camera to the cave and a second
// later set their show object going; its clip brings the animal out.
//
// A paid draw places and saves its animal in the same step that takes the
// jewels, held unseen at the cave until the show brings it out, so leaving the
// game during the show keeps both or neither.
#include "field/animal_list.h"
#include "field/event_script.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/render/scene_render.h"
#include "screen/event_feed.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/codes.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using qe::show;
using qe::shown;

// The draw kinds of the draw buttons.
namespace DrawKind {
constexpr int Free = 0;
constexpr int Jewel = 1;
constexpr int Special = 2;
}  // namespace DrawKind

struct Draw {
    int jewels;
    int range;
};
constexpr Draw kDraws[] = {
    {0, GachaRange::FreeDraw},
    {25, GachaRange::JewelDraw},
    {250, GachaRange::SpecialDraw},
};
bool knownDraw(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kDraws));
}

constexpr int kCavePlace = CameraPlaceIndex::Cave;
constexpr float kShowDistance = 6;
constexpr float kShowDelay = 1;

mainC* field(qe::World& w) {
    qe::GameObject* m = w.find("mainManager");
    return m ? m->get<mainC>() : nullptr;
}

// Keeps an animal out of sight until its show brings it out: its models, its icon in the
// bar and its row in the event feed, which would tell the surprise before the show.
std::vector<qe::ObjRef> holdUnseen(qe::GameObject* animal) {
    std::vector<qe::ObjRef> held;
    if (!animal) return held;
    std::vector<qe::MeshModel*> models;
    animal->getAllInChildren(models, true);
    for (qe::MeshModel* m : models) m->setEnabled(false);
    auto hold = [&](qe::GameObject* o) {
        if (!o || !o->activeSelf()) return;
        o->setActive(false);
        held.emplace_back(o);
    };
    if (animalListManager* bar = animalListManager::Instance())
        for (const qe::ObjRef& icon : bar->activeAnimalObj)
            if (qe::GameObject* o = icon.get())
                if (auto* ui = o->get<animalListUI>(); ui && ui->m_Obj.get() == animal) hold(o);
    if (eventPopManager* feed = eventPopManager::Instance())
        for (const qe::ObjRef& row : feed->eventAnimalObj)
            if (qe::GameObject* o = row.get())
                if (auto* ui = o->get<eventPopUI>(); ui && ui->GO.get() == animal) hold(o);
    return held;
}

}  // namespace

void MenuManager::closeCardsAndMarkers() {
    if (EventScript* es = EventScript::Find()) {
        show(es->buildInforPop, false);
        show(es->selectAnimalCard, false);
    }
    for (const qe::ObjRef& marker : rightMenuActive) show(marker, false);
}

void MenuManager::goToCave() {
    // The right menu is closed before the show flag is set: it refuses to move during a show.
    if (!isMainCam && type().handler("On_Click_ChangeCamera")) call("On_Click_ChangeCamera");
    if (shown(rightMenu) && type().handler("On_Click_RightBtn")) call("On_Click_RightBtn");
    if (EventScript* es = EventScript::Find()) es->On_Click_buildInfor(kCavePlace);
    globalData& g = globalData::Instance();
    g.camera_distance = kShowDistance;
    g.isGacha = true;
}

void MenuManager::On_Click_buyGacha(int index) {
    if (!knownDraw(index)) return;
    // Each draw opens at its own price: 25 jewels are enough for the 25-jewel draw.
    if (globalData::Instance().juwelCount < kDraws[index].jewels) return;
    gachaIndex = index;
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::JewelBought);
    // The confirmation holds one page per draw, "kind_1" and "kind_2", each with its own OK.
    if (qe::GameObject* pop = CheckPopForGacha.get())
        for (int kind = DrawKind::Jewel; kind <= DrawKind::Special; ++kind)
            if (qe::GameObject* page = pop->findRelative("box/kind_" + std::to_string(kind)))
                page->setActive(kind == index);
    show(CheckPopForGacha, true);
}

void MenuManager::On_Click_buyGacha_NO() {
    show(CheckPopForGacha, false);
}

void MenuManager::On_Click_buyGacha_OK(int index) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    show(CheckPopForGacha, false);
    closeCardsAndMarkers();
    if (!knownDraw(index) || g.juwelCount < kDraws[index].jewels) return;
    mainC* mc = field(world());
    if (index == DrawKind::Free) {
        if (mc) mc->NewSetAnimalPosition(GachaRange::FreeDraw);
        return;
    }
    const Draw& draw = kDraws[index];
    ++g.totalGachaCount;
    data->UpdateData_userTotalMission(0, 1);
    g.juwelCount -= draw.jewels;
    data->UpdateData_rewardAmount(0, 0, -draw.jewels);
    if (mc) {
        mc->NewSetAnimalPosition(draw.range);
        std::vector<qe::ObjRef> held = holdUnseen(g.gacha_targetObj.get());
        if (qe::GameObject* show = gachaEvent.get())
            if (auto* ev = show->get<Event_effectSound>()) {
                ev->arrival = g.gacha_targetObj;
                ev->heldBack = std::move(held);
            }
    }
    On_Click_Shop_Close();
    goToCave();
    startRoutine(startGacha(draw.range));
}

qe::Routine MenuManager::startGacha(int index) {
    co_await qe::seconds(kShowDelay);
    show(gachaEvent, true);
    globalData::Instance().gachaIndex = index;
}

void MenuManager::BuyAnimal() {
    globalData& g = globalData::Instance();
    closeCardsAndMarkers();
    g.isPopMenu = false;
    show(AnimalBuyPop, false);  // the touch flag for clicks stays set until the show ends
    if (qe::GameObject* show = normalEvent.get())
        if (auto* ev = show->get<Event_effectSound>()) ev->arrival = {};
    goToCave();
    startRoutine(startNormalAnimal());
}

qe::Routine MenuManager::startNormalAnimal() {
    co_await qe::seconds(kShowDelay);
    show(normalEvent, true);
}

void MenuManager::describeDraws(qe::TypeBuilder<MenuManager>& t) {
    t.field("CheckPopForGacha", &MenuManager::CheckPopForGacha)
        .field("gachaEvent", &MenuManager::gachaEvent)
        .field("normalEvent", &MenuManager::normalEvent)
        .handler("On_Click_buyGacha", &MenuManager::On_Click_buyGacha)
        .handler("On_Click_buyGacha_NO", &MenuManager::On_Click_buyGacha_NO)
        .handler("On_Click_buyGacha_OK", &MenuManager::On_Click_buyGacha_OK)
        .handler("BuyAnimal", &MenuManager::BuyAnimal);
}
