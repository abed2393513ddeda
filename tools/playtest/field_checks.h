// What the long runs (the soak, the monkey, the map switches) look at: which
// animals show a food bubble, and how much memory the process holds.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

#include "field/animal/move_manager.h"

namespace quenlory {

// The animal's request bubble is up and shows one of its three foods.
inline bool foodBubbleOpen(const moveManager* m) {
    qe::GameObject* b = m->requestObj.get();
    if (!b || !b->activeInHierarchy()) return false;
    for (const char* c : {"food1", "food2", "food3"})
        if (qe::GameObject* child = b->child(c); child && child->activeSelf()) return true;
    return false;
}

// The resident memory of this process, in kilobytes.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// What the game holds from the heap, in kilobytes: unlike the resident memory it
// does not move with how the allocator keeps the pages freed.
inline long heapKb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

}  // namespace quenlory
