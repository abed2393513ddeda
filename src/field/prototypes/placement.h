// A small placement scheme for trial scenes, apart from the game's own buildings: a button
// picks one of the building kinds, a click on the terrain puts its model under construction
// there, and after its construction time the finished model takes its place. Beside it, an
// object that sways between two points and a tower part that turns towards a target in range.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"

class ConstructionBehaviour;

// One kind of building, listed on the manager in the scene.
struct Building {
    std::string Name;
    qe::ObjRef InConstruction;  // template of the model shown while it is built
    qe::ObjRef Finished;        // template of the finished model
    int ConstructionTime = 0;   // seconds
    qe::ObjRef _inConstructionBuilding;

    // A copy of the construction model at a point, with a clock that starts now.
    ConstructionBehaviour* InstantiateBuilding(qe::Vec3 position);
};

template <>
struct qe::Codec<Building> {
    static void decode(const Value& v, Building& out, const LoadContext& c);
    static Value encode(const Building& b);
};
template <>
struct qe::RefWalk<Building> {
    static constexpr bool has = true;
    static void walk(Building& b, const IdMap& m) {
        RefWalk<ObjRef>::walk(b.InConstruction, m);
        RefWalk<ObjRef>::walk(b.Finished, m);
        RefWalk<ObjRef>::walk(b._inConstructionBuilding, m);
    }
};

// Added to a construction model; swaps it for the finished one when its time is up.
class ConstructionBehaviour : public qe::Component {
  public:
    int ConstructionTime = 0;
    qe::ObjRef FinishedBuilding;
    float _creationTimeStamp = 0;

    // True once construction is over; the finished model has then taken its place.
    bool CheckFinished();
    void BuildingFinished();
    void ResetTimeStamp();
    static void describe(qe::TypeBuilder<ConstructionBehaviour>& t);
};

class DemoManagerBehaviour : public qe::Component {
  public:
    std::vector<Building> Buildings;
    bool _selectMode = false;
    int _selectedBuilding = -1;  // the chosen entry of Buildings; -1 none
    std::vector<qe::Ref<ConstructionBehaviour>> InConstruction;
    std::vector<qe::Ref<ConstructionBehaviour>> buildingsFinished;

    // The entries the three buttons choose.
    static constexpr int kButtonEntries[3] = {1, 3, 13};

    static DemoManagerBehaviour* Instance();
    void Update() override;
    void On_Click_build_1() { choose(kButtonEntries[0]); }
    void On_Click_build_2() { choose(kButtonEntries[1]); }
    void On_Click_build_3() { choose(kButtonEntries[2]); }
    // Places the chosen building where the pointer's ray meets the terrain.
    void EnvironmentClicked();
    const Building* selected() const;
    static void describe(qe::TypeBuilder<DemoManagerBehaviour>& t);

  private:
    void choose(int entry);
    static inline qe::Ref<DemoManagerBehaviour> _instance;
};

// A press and release over its object's collider tells the manager that the ground was clicked.
class ClickBehaviour : public qe::Component {
  public:
    void Update() override;
    static void describe(qe::TypeBuilder<ClickBehaviour>& t);

  private:
    bool pressedHere_ = false;
};

// Sways between From and To, turning back about a unit short of each.
class MoveTarget : public qe::Component {
  public:
    qe::Vec3 From{0}, To{0};
    bool back = false;

    static constexpr float kTurnDistance = 1;

    void Start() override;
    void Update() override;
    static void describe(qe::TypeBuilder<MoveTarget>& t);
};

// Turns a tower part about the vertical towards a target that comes within range.
class FollowTarget : public qe::Component {
  public:
    qe::ObjRef TowerRotator;
    qe::ObjRef Target;
    float Range = 10;
    float Speed = 2;

    void Start() override;
    void Update() override;
    static void describe(qe::TypeBuilder<FollowTarget>& t);
};
