/*
 * Appends rows to the feed, dropping them silently while no feed exists, and owns the single set
 * of screen calls, built on first use.
 */
#include "field/animal/event_feed.h"

#include "field/animal/screen_calls.h"

QE_COMPONENT(eventPopManager);

// Here index is stored as the species, type as the status and eventIndex as the code.
void eventPopManager::AddAnimalID(int unum, int index, int type, int eventIndex, int faith,
                                  qe::GameObject* GO) {
    unumList.push_back(unum);
    rows.push_back(Row{unum, index, type, eventIndex, faith, qe::ObjRef(GO)});
}

void addFeedRow(int unum, int species, int status, int code, int faith, qe::GameObject* object) {
    if (eventPopManager* feed = eventPopManager::Instance())
        feed->AddAnimalID(unum, species, status, code, faith, object);
}

AnimalScreenCalls& AnimalScreenCalls::get() {
    static AnimalScreenCalls calls;
    return calls;
}
