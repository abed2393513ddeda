// A small body walking round a round planet: the planet pulls bodies to its centre and
// stands them upright on its surface, a body gives up the world's gravity for its planet's
// pull, and a wanderer walks ahead and takes a new heading every four seconds.
#pragma once

#include "platform/core/world.h"

class PlanetScript : public qe::Component {
  public:
    float gravity = -12;  // along the line from the centre to the body; below 0 pulls inwards

    // Pulls the body once and turns its up axis towards the surface's.
    void Attract(qe::GameObject& body);
    static void describe(qe::TypeBuilder<PlanetScript>& t);
};

class PlayerGravityBody : public qe::Component {
  public:
    qe::Ref<PlanetScript> attractorPlanet;
    qe::ObjRef playerTransform;

    void Start() override;
    void FixedUpdate() override;
    static void describe(qe::TypeBuilder<PlayerGravityBody>& t);
};

class PlayerMovementScript : public qe::Component {
  public:
    float moveSpeed = 1;
    qe::Vec3 moveDirection{0};
    int moveFlag = 0;
    qe::Quat q{1, 0, 0, 0};
    float fTime = 0;

    static constexpr float kHeadingSeconds = 4;
    static constexpr float kFallLimit = -10;
    static constexpr float kRespawnHeight = 10;

    void Update() override;
    void FixedUpdate() override;
    static void describe(qe::TypeBuilder<PlayerMovementScript>& t);

  private:
    bool headed_ = false;  // a heading has been drawn
};
