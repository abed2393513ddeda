/*
 * Shows the player's animals in three tabs by relation and in one of three orders, keeping row
 * objects only for the entries near the view. A sort copies the animals from the save into
 * Animal_List, building a tab filters that copy into the tab's own entries, and placeRows gives
 * rows to the entries in view, with Update calling it again as the list scrolls. Tabs read the
 * copy and not the save, so a sort has to run before a change in the save can appear. While it
 * lives, the panel also answers a few calls from the field.
 */
#include "collection/animal_collect.h"

#include <algorithm>
#include <cmath>

#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "field/animal_list.h"
#include "platform/core/shown.h"
#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using qe::show;
using qe::shown;

bool familyRow(int type) {
    return type == Relation::Family;
}
bool friendRow(int type) {
    return type == Relation::Friend;
}
// Takes whatever is neither friend nor family, so an animal with any other relation value still
// has a tab. The else branch of allAnimalListCount draws the same line, which keeps the number on
// the tab equal to its rows.
bool visitorRow(int type) {
    return type != Relation::Friend && type != Relation::Family;
}

}  // namespace

// Null when there is no running engine, no object at the path or no manager on it, so callers have
// to check.
animalCollectManager* animalCollectManager::Find() {
    qe::Engine* engine = qe::Engine::current();
    qe::GameObject* s = engine ? engine->world().find(kPath) : nullptr;
    return s ? s->get<animalCollectManager>() : nullptr;
}

// The callbacks hold a Ref and look the manager up at each call. Once it is gone, the first
// answers that the pop-up is not shown and the other two do nothing.
void animalCollectManager::answerFieldCalls() {
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    qe::Ref<animalCollectManager> self(this);
    calls.collectAnimalPopShown = [self] {
        animalCollectManager* m = self.get();
        return m && shown(m->animalCollectObj);
    };
    calls.On_Click_TapFriend = [self] {
        if (animalCollectManager* m = self.get()) m->On_Click_TapFriend();
    };
    calls.On_Click_TapFamily = [self] {
        if (animalCollectManager* m = self.get()) m->On_Click_TapFamily();
    };
}

// Empties the three slots that answerFieldCalls filled, so no callback of this panel stays behind.
void animalCollectManager::OnDestroy() {
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    calls.collectAnimalPopShown = nullptr;
    calls.On_Click_TapFriend = nullptr;
    calls.On_Click_TapFamily = nullptr;
}

void animalCollectManager::Start() {
    answerFieldCalls();
    started_ = true;
    // The first showing counts, sorts and opens here; the later ones in OnEnable.
    allAnimalListCount();
    // Needs the counts taken just before, because they decide which tab opens.
    openFirstTab();
}

void animalCollectManager::OnEnable() {
    // An enable that comes before Start is ignored, or the first showing would be built twice.
    if (!started_) return;
    allAnimalListCount();
    openFirstTab();
}

// A new order, or the panel shown again, starts every list from its top.
void animalCollectManager::listsToTop() {
    // The scroll list sits on the parent of each content rectangle; a tab that lacks either is
    // passed over. Callers do this before they rebuild, because placeRows works out its window
    // from the content's position.
    for (const qe::Ref<qe::UiRect>* c : {&content_family, &content_friend, &content})
        if (qe::UiRect* r = c->get())
            if (qe::GameObject* view = r->gameObject().parent())
                if (auto* list = view->get<qe::ScrollList>()) list->scrollTo(0);
}

// Opens the first tab that has animals, in the order family, friends, all others: with no family
// and 3 friends it opens the friends. The sort must come before the tab call, which builds its
// rows from Animal_List. Each opening therefore starts in faith order, whatever order was chosen
// last.
void animalCollectManager::openFirstTab() {
    showTab(Family);
    showSort(faithSelect);
    listsToTop();
    sortInit_faith();
    if (count_family >= 1)
        On_Click_TapFamily();
    else if (count_friend >= 1)
        On_Click_TapFriend();
    else
        On_Click_TapAnimals();
}

// Counts from the save itself, so it does not depend on a sort having run. The global
// totalFriendFamilyCount goes up for family members alone: 2 friends and 3 family members leave it
// at 3.
void animalCollectManager::allAnimalListCount() {
    count_family = count_friend = count_animal = 0;
    globalData& g = globalData::Instance();
    g.totalFriendFamilyCount = 0;
    for (const save::MyAnimal& a : DataManager::Instance()->user.myAnimals) {
        if (a.type == Relation::Friend) {
            ++count_friend;
        } else if (a.type == Relation::Family) {
            ++count_family;
            ++g.totalFriendFamilyCount;
        } else {
            ++count_animal;
        }
    }
    auto write = [](const qe::Ref<qe::Label>& l, int n) {
        if (qe::Label* label = l.get()) label->text = std::to_string(n);
    };
    write(familyCount, count_family);
    write(friendCount, count_friend);
    write(animalCount, count_animal);
}

// Copies the four values the lists need, so sorting never changes the order of the save. The copy
// does not follow later changes; the next sort takes a new one.
void animalCollectManager::snapshot() {
    Animal_List.clear();
    const auto& mine = DataManager::Instance()->user.myAnimals;
    Animal_List.reserve(mine.size());
    for (const save::MyAnimal& a : mine) Animal_List.push_back({a.id, a.unum, a.type, a.faithExp});
}

// Each sort starts from a fresh copy and so does not build on the order before it. std::sort
// promises no order for entries that the comparison holds equal.
void animalCollectManager::sortInit_faith() {
    snapshot();
    std::sort(Animal_List.begin(), Animal_List.end(), Compare_faith());
}

void animalCollectManager::sortInit_id() {
    snapshot();
    std::sort(Animal_List.begin(), Animal_List.end(), Compare_id());
}

void animalCollectManager::sortInit_unum() {
    snapshot();
    std::sort(Animal_List.begin(), Animal_List.end(), Compare_unum());
}

void animalCollectManager::showTab(int tab) {
    show(tap_family, tab == Family);
    show(list_family, tab == Family);
    show(tap_friend, tab == Friends);
    show(list_friend, tab == Friends);
    show(tap_animals, tab == Animals);
    show(list_animals, tab == Animals);
}

// Compares the address of the reference and not the object it points to. The argument must be one
// of the three members themselves; a copy would match none of them and hide all three marks.
void animalCollectManager::showSort(const qe::ObjRef& mark) {
    for (const qe::ObjRef* m : {&faithSelect, &groupSelect, &getOrderSelect}) show(*m, m == &mark);
}

// Sets indexTab along with the visible tab, because Update uses it to choose whose rows follow the
// scroll. It does not sort, so the order chosen last carries over from tab to tab.
void animalCollectManager::On_Click_TapFamily() {
    playSound(Sfx::Tab);
    indexTab = Family;
    showTab(Family);
    familyAnimalList();
}

void animalCollectManager::On_Click_TapFriend() {
    playSound(Sfx::Tab);
    indexTab = Friends;
    showTab(Friends);
    friendAnimalList();
}

void animalCollectManager::On_Click_TapAnimals() {
    playSound(Sfx::Tab);
    indexTab = Animals;
    showTab(Animals);
    allAnimalList();
}

// Only the tab on view is rebuilt. The others take the new order when they are next opened, since
// all three are filtered from the same sorted list.
void animalCollectManager::On_Click_SortFaith() {
    showSort(faithSelect);
    listsToTop();
    sortInit_faith();
    displayList(indexTab);
}

void animalCollectManager::On_Click_SortID() {
    showSort(groupSelect);
    listsToTop();
    sortInit_id();
    displayList(indexTab);
}

void animalCollectManager::On_Click_SortGetOrder() {
    showSort(getOrderSelect);
    listsToTop();
    sortInit_unum();
    displayList(indexTab);
}

// A value that names no tab builds nothing.
void animalCollectManager::displayList(int tab) {
    switch (tab) {
        case Animals:
            allAnimalList();
            break;
        case Friends:
            friendAnimalList();
            break;
        case Family:
            familyAnimalList();
            break;
        default:
            break;
    }
}

void animalCollectManager::familyAnimalList() {
    buildTab(Family, content_family, m_content_family, familyRow);
}
void animalCollectManager::friendAnimalList() {
    buildTab(Friends, content_friend, m_content_friend, friendRow);
}
void animalCollectManager::allAnimalList() {
    buildTab(Animals, content, m_content_all, visitorRow);
}

// Turns the sorted list into one tab. The rows go under parent, while scroll is the rectangle
// sized to the whole list, which gives the scroll its full length although few rows exist. Without
// the content or the template the tab stays as it was.
void animalCollectManager::buildTab(int tab, const qe::Ref<qe::UiRect>& parent,
                                    const qe::Ref<qe::UiRect>& scroll, bool (*keep)(int type)) {
    qe::UiRect* under = parent.get();
    if (!under || !animalCollect_FamilyTemplate.get()) return;
    TabRows& t = tabs_[tab];
    t.parent = parent;
    // Filtering keeps the order of Animal_List, so the entries need no sort of their own.
    t.entries.clear();
    for (const Info& e : Animal_List)
        if (keep(e.type)) t.entries.push_back(e);
    // One row's height more than the rows, so the last row's pop-ups have room.
    if (!t.entries.empty())
        if (qe::UiRect* s = scroll.get()) s->size = {0, kRowStep * static_cast<float>(t.entries.size() + 1)};
    // An empty tab says who will come to it.
    if (qe::GameObject* list = under->gameObject().parent())
        if (qe::GameObject* empty = list->child("empty")) empty->setActive(t.entries.empty());
    // The rebuild is forced because an index may now mean another animal, even if the first row in
    // view has the same number as before.
    placeRows(t, true);
}

// Gives row objects to the entries in view and reuses those that scrolled out. With rebuild it
// starts from nothing; without it, it changes only what the scroll has changed.
void animalCollectManager::placeRows(TabRows& t, bool rebuild) {
    qe::UiRect* under = t.parent.get();
    qe::GameObject* templ = animalCollect_FamilyTemplate.get();
    if (!under || !templ) return;
    qe::GameObject& p = under->gameObject();
    if (rebuild) {
        // Rows are made afresh: the press that rebuilds the tab may come from one of them,
        // so the old ones go at the end of the frame.
        for (size_t i = p.childCount(); i-- > 0;)
            if (qe::GameObject* row = p.child(i)) {
                row->setActive(false);
                world().destroy(row);
            }
        // The spare rows are children of the same content and were destroyed with the rest, so
        // both lists have to be emptied together.
        t.shown.clear();
        t.spare.clear();
    }
    // The window of entries in view, and one row more on each side.
    qe::GameObject* view = p.parent();
    auto* viewRect = view ? view->get<qe::UiRect>() : nullptr;
    // Until the view has a height of its own, four rows are assumed, so a list built that early is
    // not left empty.
    const float viewHeight = viewRect && viewRect->rect.h > 0 ? viewRect->rect.h : kRowStep * 4;
    // The first entry in view. The position grows as the list scrolls down, and a pull above the
    // top counts as 0; scrolled by two and a half rows, first is 2.
    const long first = static_cast<long>(std::floor(std::max(under->pos.y, 0.0f) / kRowStep));
    // Update comes here every frame, so the work ends here until the scroll crosses into another
    // row.
    if (!rebuild && first == t.first) return;
    t.first = first;
    const long inView = static_cast<long>(std::ceil(viewHeight / kRowStep)) + 1;
    const size_t from = static_cast<size_t>(std::max(first - 1, 0L));
    // With a view four rows high and first at 2, inView is 5, from is 1 and to is 8, so entries 1
    // to 7 get rows. At the top, from is held at 0 before the cast, and a short list cuts to down
    // to its size. If from is not below to, the loop below places nothing.
    const size_t to = std::min(t.entries.size(), static_cast<size_t>(first + inView + 1));
    // Rows outside the window are hidden and kept as spares, which saves making new objects while
    // scrolling. Those still inside keep their place and contents.
    std::erase_if(t.shown, [&](const std::pair<size_t, qe::ObjRef>& s) {
        if (s.first >= from && s.first < to) return false;
        if (qe::GameObject* row = s.second.get()) {
            row->setActive(false);
            t.spare.push_back(row);
        }
        return true;
    });
    for (size_t i = from; i < to; ++i) {
        // An entry that has its row already is passed over, so its contents are not refreshed
        // until the tab is rebuilt.
        if (std::any_of(t.shown.begin(), t.shown.end(), [i](const auto& s) { return s.first == i; }))
            continue;
        qe::GameObject* row = nullptr;
        // A spare may have lost its object in the meantime. Such entries are dropped until a live
        // row turns up, and a new one is made only when none is left.
        while (!row && !t.spare.empty()) {
            row = t.spare.back().get();
            t.spare.pop_back();
        }
        if (!row) row = world().instantiate(*templ, &p);
        const Info& e = t.entries[i];
        // Named by the animal's unum and not by its place in the list, so the name stays with the
        // animal under any order. A reused row is renamed here.
        row->name = "row" + std::to_string(e.unum);
        // Rows stand one under the other.
        if (auto* r = row->get<qe::UiRect>()) r->pos = {0, -kRowStep * static_cast<float>(i)};
        row->setActive(true);
        // A spare still holds the animal it showed last, so each row is filled again when it is
        // placed.
        if (auto* ui = row->get<animalCollectUI_family>()) ui->InitListUI(e.id, e.unum);
        t.shown.emplace_back(i, row);
    }
}

void animalCollectManager::Update() {
    // The range check protects the index into tabs_ and relies on Animals being the lowest tab
    // value and Family the highest. A tab not built yet has no parent, and placeRows returns at
    // once.
    if (indexTab >= Animals && indexTab <= Family) placeRows(tabs_[indexTab], false);
}

// The two check pop-ups are closed along with the panel, so neither is still open at the next
// showing.
void animalCollectManager::On_Click_Close() {
    playSound(Sfx::PanelClose);
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(animalCollectObj, false);
    if (shown(popCheck_1)) show(popCheck_1, false);
    if (shown(popCheck_2)) show(popCheck_2, false);
    if (qe::GameObject* s = world().find("Canvas/script"))
        if (MenuManager* mm = s->get<MenuManager>())
            for (const qe::ObjRef& marker : mm->rightMenuActive) show(marker, false);
}

void animalCollectManager::On_Click_DetailPop_Close() {}

// Lets go of the animal under the player's control. The global mode ends even if the animal list
// is missing or no animal carries the flag.
void animalCollectManager::On_Click_ControlFree() {
    show(controlFreeSelect, false);
    globalData::Instance().isControlMode = false;
    animalListManager* list = animalListManager::Instance();
    if (!list) return;
    for (const qe::ObjRef& o : list->fieldAnimalObj) {
        qe::GameObject* a = o.get();
        moveManager* m = a ? a->get<moveManager>() : nullptr;
        if (!m || !m->isControlAnimal) continue;
        m->isControlAnimal = false;
        if (qe::GameObject* bubble = m->requestObj.get(); bubble && bubble->activeSelf()) {
            // The children are hidden one by one as well as the bubble, so the old request is not
            // still showing when the bubble next opens.
            for (size_t i = 0; i < bubble->childCount(); ++i) bubble->child(i)->setActive(false);
            bubble->setActive(false);
        }
        // Whatever it was asking for when it was let go goes with its bubble, so the
        // field's request count keeps to the bubbles shown.
        m->isRequest = false;
        m->releaseRequestPlace();
        m->OnReset();
        return;  // one animal at a time is under control
    }
}

// Marks a pop-up as open for as long as a press on the panel lasts.
void animalCollectManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}
void animalCollectManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

// The sorted copy, the rows of the tabs and started_ are not registered; the panel makes them anew
// when it runs.
void animalCollectManager::describe(qe::TypeBuilder<animalCollectManager>& t) {
    using S = animalCollectManager;
    t.field("tap_family", &S::tap_family)
        .field("tap_friend", &S::tap_friend)
        .field("tap_animals", &S::tap_animals)
        .field("list_family", &S::list_family)
        .field("list_friend", &S::list_friend)
        .field("list_animals", &S::list_animals)
        .field("content_family", &S::content_family)
        .field("content_friend", &S::content_friend)
        .field("content", &S::content)
        .field("m_content_family", &S::m_content_family)
        .field("m_content_friend", &S::m_content_friend)
        .field("m_content_all", &S::m_content_all)
        .field("animalCollect_FamilyTemplate", &S::animalCollect_FamilyTemplate)
        .field("familyCount", &S::familyCount)
        .field("friendCount", &S::friendCount)
        .field("animalCount", &S::animalCount)
        .field("count_family", &S::count_family)
        .field("count_friend", &S::count_friend)
        .field("count_animal", &S::count_animal)
        .field("indexTab", &S::indexTab)
        .field("faithSelect", &S::faithSelect)
        .field("groupSelect", &S::groupSelect)
        .field("getOrderSelect", &S::getOrderSelect)
        .field("animalCollectObj", &S::animalCollectObj)
        .field("controlFreeSelect", &S::controlFreeSelect)
        .field("popCheck_1", &S::popCheck_1)
        .field("popCheck_2", &S::popCheck_2)
        .handler("allAnimalListCount", &S::allAnimalListCount)
        .handler("sortInit_faith", &S::sortInit_faith)
        .handler("sortInit_id", &S::sortInit_id)
        .handler("sortInit_unum", &S::sortInit_unum)
        .handler("On_Click_TapFamily", &S::On_Click_TapFamily)
        .handler("On_Click_TapFriend", &S::On_Click_TapFriend)
        .handler("On_Click_TapAnimals", &S::On_Click_TapAnimals)
        .handler("On_Click_SortFaith", &S::On_Click_SortFaith)
        .handler("On_Click_SortID", &S::On_Click_SortID)
        .handler("On_Click_SortGetOrder", &S::On_Click_SortGetOrder)
        .handler("displayList", &S::displayList)
        .handler("familyAnimalList", &S::familyAnimalList)
        .handler("friendAnimalList", &S::friendAnimalList)
        .handler("allAnimalList", &S::allAnimalList)
        .handler("On_Click_Close", &S::On_Click_Close)
        .handler("On_Click_DetailPop_Close", &S::On_Click_DetailPop_Close)
        .handler("On_Click_ControlFree", &S::On_Click_ControlFree)
        .handler("On_EventTrigger_Down", &S::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &S::On_EventTrigger_Up);
}
QE_COMPONENT(animalCollectManager);
