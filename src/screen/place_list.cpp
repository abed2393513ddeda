/*
 * Turns the save's opening flags into a list of places that can be pressed or are locked.
 * openingOf picks a place's flag and placeOpen reads it; refresh applies the answer to the tiles,
 * and On_Click_Place checks it again for the press itself. The toggle and close handlers show and
 * hide the list and keep the opener's marker in step.
 */
#include "screen/place_list.h"

#include "field/event_script.h"
#include "platform/ui/widgets.h"
#include "state/codes.h"
#include "state/data_manager.h"

namespace {

// The save's opening flag of each place's area; null: always there.
int save::User::*openingOf(int index) {
    switch (index) {
        case CameraPlaceIndex::Wood:
            return &save::User::openIndian;
        case CameraPlaceIndex::Mine:
            return &save::User::openMine;
        case CameraPlaceIndex::Green:
            return &save::User::openGreen;
        case CameraPlaceIndex::Farm2:
            return &save::User::openFarm_2;
        case CameraPlaceIndex::Farm3:
            return &save::User::openFarm_3;
        default:
            return nullptr;
    }
}

}  // namespace

bool placeList::placeOpen(int index) {
    int save::User::*opening = openingOf(index);
    if (!opening) return true;
    const DataManager* data = DataManager::Instance();
    // Without a DataManager a place that has a flag counts as closed; with one, a value from 1 up
    // opens it.
    return data && data->user.*opening >= 1;
}

void placeList::On_Click_Toggle() {
    gameObject().setActive(!gameObject().activeSelf());
    markOpener(gameObject().activeSelf());
}

void placeList::On_Click_Close() {
    gameObject().setActive(false);
    markOpener(false);
}

void placeList::On_Click_Place(int index) {
    if (!placeOpen(index)) return;
    if (EventScript* hub = EventScript::Find()) hub->On_Click_buildInfor(index);
    On_Click_Close();
}

void placeList::OnEnable() {
    refresh();
}

void placeList::Update() {
    // The list belongs to the left menu: when a play or another view puts the menu away, it goes too.
    qe::GameObject* o = opener.get();
    if (o && !o->activeInHierarchy()) {
        On_Click_Close();
        return;
    }
    // Repeated on each update, so a place that opens while the list is up loses its lock at once.
    refresh();
}

void placeList::refresh() {
    for (size_t i = 0; i < tiles.size(); ++i) {
        qe::GameObject* tile = tiles[i].get();
        if (!tile) continue;
        // Tiles count from 0 and places from 1: tile 0 asks for place 1, tile 8 for place 9.
        const bool open = placeOpen(static_cast<int>(i) + 1);
        if (auto* b = tile->get<qe::Button>()) b->interactable = open;
        // The lock must be the reverse of open, so equal values mean it is out of date; setActive
        // is called only then.
        if (qe::GameObject* lock = tile->child("lock"); lock && lock->activeSelf() == open)
            lock->setActive(!open);
    }
}

void placeList::markOpener(bool open) {
    if (qe::GameObject* o = opener.get())
        if (qe::GameObject* marker = o->child("active")) marker->setActive(open);
}

void placeList::describe(qe::TypeBuilder<placeList>& t) {
    t.field("tiles", &placeList::tiles)
        .field("opener", &placeList::opener)
        .handler("On_Click_Toggle", &placeList::On_Click_Toggle)
        .handler("On_Click_Place", &placeList::On_Click_Place)
        .handler("On_Click_Close", &placeList::On_Click_Close);
}
QE_COMPONENT(placeList);
