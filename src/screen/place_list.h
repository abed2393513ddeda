// The list of the island's places beside the camera buttons: nine tiles that
// glide the camera to a place and open its building card. A place whose area
// is not open yet shows a lock and takes no press.
#pragma once

#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"

class placeList : public qe::Component {
  public:
    std::vector<qe::ObjRef> tiles;  // by place, from the home (1) to the straw farm (9)
    qe::ObjRef opener;              // the button that shows the list; its "active" child marks it open

    void On_Click_Toggle();
    void On_Click_Place(int index);
    void On_Click_Close();
    void OnEnable() override;
    void Update() override;
    static void describe(qe::TypeBuilder<placeList>& t);

    // Whether the area of a place is open in the save.
    static bool placeOpen(int index);

  private:
    void refresh();
    void markOpener(bool open);
};
