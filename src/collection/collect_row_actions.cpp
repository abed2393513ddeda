// What the buttons of a collection row do: focus the camera, the play
// selection and the four plays (paid in notes), details and a new name, the
// pen and back, a family invitation, a call back from the cave for a jewel,
// and manual control of the animal.
#include "collection/animal_collect.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/core/utf8.h"
#include "platform/navigation/nav_components.h"
#include "platform/render/scene_render.h"
#include "platform/ui/label_text.h"
#include "screen/event_feed.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace collectRow {
void readPlayPrices();
}

namespace {

using qe::show;
using qe::shown;

// A reference that resolves to nothing is skipped, so the handlers below can pass any button of
// the row without checking it first.
void setInteractable(const qe::Ref<qe::Button>& b, bool on) {
    if (qe::Button* button = b.get()) button->interactable = on;
}
using qe::setText;
// Without a text manager the key itself comes back, so a label still gets some text instead of an
// empty string.
std::string text(const char* key) {
    const textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : key;
}

// Looked up anew on each call, so no pointer to the screen outlives a change of world. The result
// is null when the world, the object at that path or its MenuManager is absent, and callers test
// for that.
MenuManager* screen() {
    qe::World* w = qe::World::current();
    qe::GameObject* s = w ? w->find("Canvas/script") : nullptr;
    return s ? s->get<MenuManager>() : nullptr;
}

void glideTo(qe::GameObject* target) {
    if (EventScript* hub = EventScript::Find()) hub->ESCameraMove(target);
}
void glideToFarm() {
    if (qe::World* w = qe::World::current()) glideTo(w->findWithTag("farm"));
}

// One running play of whatever kind is enough: the play selection and the detail card both refuse
// to open while one of these four flags is set.
bool playRuns() {
    const globalData& g = globalData::Instance();
    return g.isBattle || g.isRace || g.isHideSeek || g.isTotalRace;
}

void setDistance(float d) {
    globalData::Instance().camera_distance = d;
}

}  // namespace

// The gates run in a fixed order, and the first that applies decides the answer. A disabled animal
// brings up popCheck_2, even if it is also in the cave, and one in the cave brings up popCheck_1.
// Hide and seek, a battle or an unfinished wait end the press without a popup.
void animalCollectUI_family::OnClickComplete_select() {
    moveManager* m = animal();
    if (!m) return;
    animalCollectManager* list = animalCollectManager::Find();
    if (m->isDisable) {
        if (list) show(list->popCheck_2, true);
        return;
    }
    if (m->isCave) {
        if (list) show(list->popCheck_1, true);
        return;
    }
    globalData& g = globalData::Instance();
    if (m->isHideSeek || g.isBattle) return;
    // The bound is inclusive: with a remainTime of 30, a lastTime of 30 is turned away while 29
    // still passes.
    if (m->lastTime >= m->remainTime) {
        qe::log::error("wait for respawn");
        return;
    }
    // Both selection fields are set to the same object, so code reading either one sees the animal
    // just picked.
    g.Select_targetObj = &m->gameObject();
    g.selectAnimalList = &m->gameObject();
    if (EventScript* hub = EventScript::Find()) {
        // A play menu still open belongs to the earlier selection, so it is folded away and its
        // opening button gets the Play caption back before the camera moves on.
        if (shown(hub->playBtnObj)) {
            show(hub->playBtnObj, false);
            if (qe::Button* open = hub->playOpenBtn.get())
                if (qe::GameObject* t = open->gameObject().child("Text"))
                    if (auto* l = t->get<qe::Label>()) l->text = text("ANIMALCOLLECT_Play");
        }
        show(hub->selectAnimalCard, false);
        hub->ESCameraMove(&m->gameObject());
    }
    setDistance(kFocusDistance);
}

// Opens the popup and swaps the play button for the close button. closePlaySelection reverses
// exactly these three changes, so a widget added here has to be added there too.
void animalCollectUI_family::OnClickComplete_playBtn() {
    moveManager* m = animal();
    if (!m || m->isDisable || playRuns()) return;
    show(m_selectPlayPop, true);
    show(m_playButton, false);
    show(m_playCloseButton, true);
}

void animalCollectUI_family::closePlaySelection() {
    show(m_selectPlayPop, false);
    show(m_playButton, true);
    show(m_playCloseButton, false);
}

void animalCollectUI_family::OnClickComplete_playCloseBtn() {
    closePlaySelection();
}

// Win counts come from the live animal when the list knows the serial, and from this row's save
// entry otherwise.
void animalCollectUI_family::OnClickComplete_detail(int serial) {
    if (playRuns()) return;
    show(m_detailPop, true);
    setText(detail_favoriteaction, "");
    if (animalListManager* list = animalListManager::Instance())
        if (qe::GameObject* o = list->animalOf(serial))
            if (auto* m = o->get<moveManager>()) {
                setText(detail_raceWin, std::to_string(m->raceWinCount));
                setText(detail_battleWin, std::to_string(m->battleWinCount));
                // Leaving here keeps the saved counts below from overwriting the live ones.
                return;
            }
    // An animal off the field shows the wins of its save.
    if (const save::MyAnimal* a = saved()) {
        setText(detail_raceWin, std::to_string(a->winCount));
        setText(detail_battleWin, std::to_string(a->battleWinCount));
    }
}

void animalCollectUI_family::OnClickComplete_close() {
    show(changeNamePop, false);
    show(m_detailPop, false);
}

void animalCollectUI_family::OnClickComplete_ChangeName() {
    show(changeNamePop, true);
    if (qe::InputField* f = changeNameInput.get()) f->text.clear();
}

// Three outcomes: a name over the limit returns with the popup still open so it can be shortened,
// an empty one closes the popup and changes nothing, and the rest are stored. A missing input
// field counts as an empty name.
void animalCollectUI_family::OnClickComplete_ChangeNameOK() {
    qe::InputField* f = changeNameInput.get();
    const std::string name = f ? f->text : std::string();
    // Length is counted in UTF-16 units, not bytes: a Hangul syllable takes three bytes in UTF-8
    // but counts as one, and an emoji outside the basic plane counts as two.
    const size_t n = qe::utf8::utf16Length(name);
    if (n > static_cast<size_t>(kNameLimit)) return;
    show(changeNamePop, false);
    if (n == 0) return;
    // The name is kept in three places, the save, the row's label and the live animal, and they
    // have to change together to agree.
    DataManager::Instance()->UpdateData_Animal_name(unum, name);
    setText(m_name, name);
    if (moveManager* m = animal()) m->friendName = name;
}

// Shared path of the four play buttons. The start callback decides: when it returns false, the
// prices, the button and the open selection stay as they were, so the player can choose again. The
// callback is a plain function pointer, so the lambdas passed in cannot capture anything and
// receive the hub and the animal as arguments.
void animalCollectUI_family::startPlay(const qe::Ref<qe::Button>& button, bool withTotalRace,
                                       bool (*start)(EventScript& hub, moveManager* m)) {
    moveManager* m = animal();
    if (!m || m->isDisable || !enabled(button)) return;
    EventScript* hub = EventScript::Find();
    if (!hub || !start(*hub, m)) return;
    // Prices are read again only after a successful start; withTotalRace is true for the total
    // race alone.
    refreshPrices(withTotalRace);
    setInteractable(button, false);
    closePlaySelection();
}

void animalCollectUI_family::OnClickComplete_race() {
    startPlay(m_raceButton, false, [](EventScript& hub, moveManager* m) {
        return hub.StartRace(m, EventScript::PlayFrom::CollectionRow);
    });
}

void animalCollectUI_family::OnClickComplete_totalRace() {
    startPlay(m_totalRaceButton, true, [](EventScript& hub, moveManager* m) {
        return hub.StartTotalRace(m, EventScript::PlayFrom::CollectionRow);
    });
}

void animalCollectUI_family::OnClickComplete_battle() {
    startPlay(m_battleButton, false, [](EventScript& hub, moveManager* m) { return hub.StartBattle(m); });
}

void animalCollectUI_family::OnClickComplete_seek() {
    startPlay(m_seekButton, false, [](EventScript& hub, moveManager* m) {
        return hub.StartHideSeek(m, EventScript::PlayFrom::CollectionRow);
    });
}

// Takes the animal off the field. The isDisable test at the top makes a repeated press do nothing,
// which keeps totalFieldCount from dropping twice for one animal.
void animalCollectUI_family::OnClickComplete_delete(int serial) {
    moveManager* m = animal();
    if (!m || m->isDisable) return;
    qe::log::error("OnClickComplete_delete: {}", serial);
    // The animal's current lastTime is stored with -1 as the last argument, where coming back to
    // the field or from the cave passes 0.
    DataManager::Instance()->UpdateData_Animal_LastTime(serial, m->lastTime, -1);
    show(m_deleteButton, false);
    setInteractable(m_deleteButton, false);
    show(m_infieldButton, true);
    setInteractable(m_infieldButton, true);
    // The favourite food label doubles as a place marker: it carries the pen text while the animal
    // is away, and OnClickComplete_infield puts the food name back.
    setText(detail_favoritefood, text("Code_Text_Pen"));
    glideToFarm();
    globalData& g = globalData::Instance();
    --g.totalFieldCount;
    // Leaving the field takes its bubble along and frees the place of its request.
    m->isDisable = true;
    m->disableAnimal();
    qe::log::error("OnClickComplete_delete");
    setInteractable(m_playButton, false);
}

// Counterpart of OnClickComplete_delete: it swaps the same two buttons back, raises the field
// count by one and makes the play button usable again. It acts only on a disabled animal, and
// lastTime comes from the caller rather than from the live animal.
void animalCollectUI_family::OnClickComplete_infield(int serial, int favorityFood, float lastTime) {
    moveManager* m = animal();
    if (!m || !m->isDisable) return;
    qe::log::error("OnClickComplete_infield: {}", serial);
    DataManager::Instance()->UpdateData_Animal_LastTime(serial, lastTime, 0);
    show(m_deleteButton, true);
    setInteractable(m_deleteButton, true);
    show(m_infieldButton, false);
    setInteractable(m_infieldButton, false);
    globalData& g = globalData::Instance();
    setText(detail_favoritefood, g.FavoriteFood(favorityFood));
    ++g.totalFieldCount;
    m->enableAnimal();
    setInteractable(m_playButton, true);
}

void animalCollectUI_family::OnClickComplete_invite(int serial) {
    moveManager* m = animal();
    DataManager* data = DataManager::Instance();
    // Two presses in one frame must not spend an invitation that is not there,
    // nor a second one on an animal that has just joined the family.
    if (!m || data->user.inviteFamily < 1 || m->statusType == Relation::Friend ||
        m->statusType == Relation::Family)
        return;
    qe::log::error("OnClickComplete_invite: {}", serial);
    globalData& g = globalData::Instance();
    // Worked out before the save call, so the figure does not depend on whether that call already
    // lowers user.inviteFamily: with 3 invitations, 2 is kept and shown.
    g.inviteFamilyAmount = data->user.inviteFamily - 1;
    data->UpdateData_InviteFamily(-1);
    setInteractable(m_inviteButton, false);
    setText(inviteFamulyRemainText, std::to_string(g.inviteFamilyAmount));
    MenuManager* mm = screen();
    if (mm) {
        show(mm->collectAnimalPop, false);
        for (const qe::ObjRef& marker : mm->rightMenuActive) show(marker, false);
    }
    // The collection popup was closed just above, so both popup flags must drop with it.
    g.isPopMenuForClick = g.isPopMenu = false;
    glideTo(&m->gameObject());
    setDistance(kFocusDistance);
    g.Select_targetObj = &m->gameObject();
    // From here on the guard at the top refuses this animal, so a second press cannot spend
    // another invitation.
    m->statusType = Relation::Family;
    // Faith is set to twice its maximum whatever it was before: with a faithMaxExp of 100 it
    // becomes 200. The same value goes into the save below.
    m->faithExp = 2 * m->faithMaxExp;
    if (m->isCave) m->ResetFamily();
    for (const save::MyAnimal& a : data->user.myAnimals)
        if (a.unum == serial) {
            // The call takes the whole record, so values the invitation does not touch are passed
            // back from the entry itself. Only faith, relation and position are new.
            data->UpdateData_Animal(serial, m->faithExp, a.level, Relation::Family, a.favorityFood,
                                    a.skillAction, a.rewardType, a.rewardCount, a.maxEatFood, a.lastTime,
                                    a.fieldInCount, a.winCount, a.battleWinCount, m->gameObject().position());
            // Stopping here also means the loop does not go on over the list after the save call
            // has had a chance to change it.
            break;
        }
    if (mm) {
        mm->new_SetFamilyPop(&m->gameObject());
        // The quest board is refreshed only while it is on screen. Its component is reached by
        // name, and the handler is looked up first so that a component without it is not called.
        if (shown(mm->achievementPop))
            if (qe::GameObject* board = mm->achievementPop.get())
                if (qe::GameObject* script = board->child("script"))
                    if (qe::Component* missions = script->component("missionManager");
                        missions && missions->type().handler("Quest_Normal"))
                        missions->call("Quest_Normal", {g.currentQuestId});
    }
}

void animalCollectUI_family::OnClickComplete_return(int serial) {
    moveManager* m = animal();
    if (!m || !m->isCave) return;
    qe::log::info("unum: {}", serial);
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // Having exactly kReturnJewels is enough and leaves 0. The check comes before any change, so a
    // refusal costs nothing and the animal stays in the cave.
    if (g.juwelCount < kReturnJewels) {
        qe::log::error("Not enough juwel");
        data->ShowNoticeNotEnoughJuwel();
        return;
    }
    g.juwelCount -= kReturnJewels;
    // The running count was lowered above; the save receives the same amount as a negative change,
    // not as a new total.
    data->UpdateData_rewardAmount(0, 0, -kReturnJewels);
    show(m_returnButton, true);
    if (qe::Button* b = m_returnButton.get())
        if (qe::GameObject* t = b->gameObject().child("Text"))
            if (auto* l = t->get<qe::Label>()) l->text = std::to_string(kReturnJewels);
    setInteractable(m_returnButton, false);
    // The wait is cleared on the live animal and in the save, so both start again from zero.
    m->lastTime = 0;
    data->UpdateData_Animal_LastTime(serial, 0, 0);
    // This flag is what the guard at the top tests, so a further press returns before jewels are
    // taken again.
    m->isCave = false;
    qe::World* w = qe::World::current();
    qe::GameObject* start = w ? w->find("Position/startPosition") : nullptr;
    qe::NavigationSystem* nav = qe::NavigationSystem::current();
    // The start position is moved to the nearest point of the navigation mesh, because an agent
    // has to stand on the mesh to find paths. If the agent, the position or the mesh is missing,
    // the animal keeps its place but still leaves the cave.
    if (qe::NavAgent* agent = m->agent.get(); agent && start && nav)
        if (auto p = nav->nearestPoint(start->position())) agent->Warp(*p);
    std::vector<qe::MeshModel*> models;
    m->gameObject().getAllInChildren(models, true);
    for (qe::MeshModel* model : models) model->setEnabled(true);
}

// Hands control to one animal. The others lose it first, along with the question mark in their
// bubbles, so that a single animal on the field list is controlled at a time.
void animalCollectUI_family::OnClickComplete_ControlAnimal() {
    moveManager* m = animal();
    if (!m) return;
    if (animalListManager* list = animalListManager::Instance())
        for (const qe::ObjRef& o : list->fieldAnimalObj)
            if (qe::GameObject* a = o.get())
                if (auto* other = a->get<moveManager>()) {
                    other->isControlAnimal = false;
                    if (qe::GameObject* bubble = other->requestObj.get())
                        if (qe::GameObject* q = bubble->child("question"); q && q->activeSelf())
                            q->setActive(false);
                }
    // Must follow the loop, which clears the flag on each listed animal and so may clear this one
    // as well.
    m->isControlAnimal = true;
    animalCollectManager* collection = animalCollectManager::Find();
    if (collection) show(collection->controlFreeSelect, true);
    globalData& g = globalData::Instance();
    g.isControlMode = true;
    if (qe::GameObject* bubble = m->requestObj.get()) {
        if (!bubble->activeSelf()) bubble->setActive(true);
        // Hiding each child first leaves the question mark as the only thing in the bubble,
        // whatever it showed before.
        for (size_t i = 0; i < bubble->childCount(); ++i) bubble->child(i)->setActive(false);
        // A request it was showing gives up its place among the field's requests.
        m->isRequest = false;
        m->releaseRequestPlace();
        if (qe::GameObject* q = bubble->child("question")) q->setActive(true);
    }
    glideTo(&m->gameObject());
    setDistance(kControlDistance);
    if (MenuManager* mm = screen()) {
        show(mm->collectAnimalPop, false);
        for (const qe::ObjRef& marker : mm->rightMenuActive) show(marker, false);
    }
    g.isPopMenu = g.isPopMenuForClick = false;
    if (EventScript* hub = EventScript::Find()) show(hub->selectAnimalCard, false);
}
