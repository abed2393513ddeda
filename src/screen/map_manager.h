// The map component on "Map": the optional island areas of the day or night
// map, shown or hidden by the saved opening flags.
#pragma once

#include "platform/core/routine.h"
#include "state/singleton_behaviour.h"

class mapManager : public SingletonBehaviour<mapManager> {
  public:
    qe::ObjRef IndianMap, MineMap, GreenMap;
    void Start() override;
    // Waits for the saved game, then shows the parts it has opened.
    qe::Routine InitMap();
    // Shows or hides the three parts by the save record's flags.
    void showOpened();
    static void describe(qe::TypeBuilder<mapManager>& t);
};
