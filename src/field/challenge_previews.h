// The copies of one species that fill the meadow during the acorn tap
// challenge: made together on one spot, each hops out to a place of its own
// round it and stands there until it is tapped away.
#pragma once

#include "platform/core/world.h"

class burnningPreview : public qe::Component {
  public:
    float radius = 4.5f;      // how far from the spot a copy may land
    float hopSeconds = 0.7f;  // the hop out
    float hopHeight = 1.2f;   // its top over the line from spot to place

    void Start() override;
    void Update() override;
    static void describe(qe::TypeBuilder<burnningPreview>& t);

  private:
    qe::Vec3 from_{0}, to_{0};
    float t_ = -1;  // time into the hop; below 0 before it starts, past hopSeconds after it
};
