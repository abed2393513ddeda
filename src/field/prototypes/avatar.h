// Trial walkers beside the game's own animals: an avatar on the navigation mesh that runs
// to the point the player clicks with the secondary button, a keyboard walker that jumps,
// and a helper that puts an agent's object onto the navigation mesh when it starts.
#pragma once

#include <vector>

#include "platform/animation/animator_component.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_components.h"
#include "platform/physics/physics_components.h"

class playerMoveManager : public qe::Component {
  public:
    enum class AnimalState {
        IDLE = 0,
        WALK,
        RUN,
        EAT,
        REST,
        SICK,
        PLAY,
        RACE,
        RACEREADY,
        FRUIT,
        BATTLEREADY,
        BATTLEREADY2,
        BATTLE,
        RAND,
        RETURN,
        TOTALRACE,
        DISABLE,
    };

    AnimalState animalState = AnimalState::IDLE;
    qe::Ref<qe::NavAgent> agent;
    qe::Ref<qe::Animator> anim;
    std::vector<qe::ObjRef> wayPoints_player{1};
    int wayPointIndex = 0;
    float runSpeed = 2;
    float walkSpeed = 0.5f;
    qe::Vec3 tapPoint{0};

    static constexpr float kArrival = 0.2f;
    static constexpr float kClickReach = 100;

    void Start() override;
    void Update() override;
    void SetMovePosition(qe::Vec3 point);
    void PlayerAction();
    static void describe(qe::TypeBuilder<playerMoveManager>& t);

  private:
    void clicked();
};

class CharacterMovement : public qe::Component {
  public:
    float speed = 7;
    float gravity = 15;
    qe::Ref<qe::CharacterController> controller;
    qe::Vec3 moveDirection{0};

    void Start() override;
    void Update() override;
    static void describe(qe::TypeBuilder<CharacterMovement>& t);
};

class AnimalManager : public qe::Component {
  public:
    qe::Ref<qe::NavAgent> m_nav;
    qe::Ref<qe::Animator> m_anim;

    void Awake() override;
    void Start() override;
    void SetMovePos(qe::Vec3 point);
    static void describe(qe::TypeBuilder<AnimalManager>& t);
};
