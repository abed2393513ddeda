// The event feed down the side of the screen: one row per thing that happened
// to an animal. The screen draws the rows; the field adds them.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "state/singleton_behaviour.h"

// The codes of the feed's rows.
namespace EventFeedCode {
inline constexpr int NewAnimal = 0;
inline constexpr int FellSick = 4;
inline constexpr int RaceCard = 5;
inline constexpr int HideSeekCard = 7;
inline constexpr int FaithGained = 8;
inline constexpr int WentToCave = 9;
inline constexpr int CameBack = 10;
inline constexpr int RaceServed = 55;
inline constexpr int Battle = 66;
inline constexpr int HideSeekStarted = 77;
inline constexpr int TotalRaceCard = 555;
}  // namespace EventFeedCode

class eventPopManager : public SingletonBehaviour<eventPopManager> {
  public:
    struct Row {
        int unum = 0;
        int species = 0;
        int status = 0;
        int code = 0;
        int faith = -1;  // shown before the text; -1 none
        qe::ObjRef object;
    };
    std::vector<int> unumList;  // never shortened
    std::vector<Row> rows;

    void AddAnimalID(int unum, int index, int type, int eventIndex, int faith, qe::GameObject* GO);
    static void describe(qe::TypeBuilder<eventPopManager>&) {}
};

// Adds a row when the feed is on the field.
void addFeedRow(int unum, int species, int status, int code, int faith, qe::GameObject* object);
