// Two small parts of the collection: the lock marks of a play selection
// (the plays not opened yet on the buildings screen are locked and their
// buttons off) and a panel that switches between a friend and a family tab.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class playPopManager : public qe::Component {
  public:
    qe::ObjRef racelockObj, battlelockObj, totalRacelockObj;
    qe::Ref<qe::Button> raceBtn, battleBtn, totalRaceBtn;

    void OnEnable() override;
    static void describe(qe::TypeBuilder<playPopManager>& t);
};

class myAnimalListManager : public qe::Component {
  public:
    qe::ObjRef tap_friend, tap_family;
    qe::ObjRef list_friend, list_family;

    void Start() override;
    void On_Click_TapFriend();
    void On_Click_TapFamily();
    void On_Click_Close() {}
    static void describe(qe::TypeBuilder<myAnimalListManager>& t);

  private:
    void showFamily(bool family);
};
