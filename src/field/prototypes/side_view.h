// A side-view enemy in the flat world: it patrols, turning at obstacles its sight line
// meets, spots its target within range and from then on only chases it, faster while the
// target looks away. A player landing on it above its weak point defeats it.
#pragma once

#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics2d_components.h"

class new_enemy : public qe::Component {
  public:
    std::vector<qe::ObjRef> sprites;  // looks: 0 while the target faces it, 1 while it looks away
    qe::ObjRef target;
    float ratio = 0.05f;
    bool gotIt = false;
    float range = 3;
    qe::ObjRef explosion, magItem, effectObj;
    float velocity = 1;
    qe::ObjRef sightStart, sightEnd;
    int detectWhat = 0;  // layer mask of what counts as an obstacle
    qe::ObjRef weakness;
    bool colliding = false;

    static constexpr float kPushUp = 100;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(qe::GameObject& other) override;
    void OnCollisionEnter2D(qe::GameObject& other, qe::Vec2 contactPoint) override;
    void Die();
    void Die_noBonus();
    void Dies();
    static void describe(qe::TypeBuilder<new_enemy>& t);

  private:
    bool isTarget(const qe::GameObject* o) const;
    void show(size_t sprite);
    void spawn(const qe::ObjRef& templ);
};
