// Fruit dropped on the meadow from the fruit inventory. initFruit glides the
// camera to the farm and lets one fruit of the chosen kind fall every half
// second, at most nine a use, while fewer of that kind lie on the field than
// the player owns; the stop button ends a drop early. The animals who love
// that fruit run to it and eat it, which spends it (the animals' behaviour).
// Each fallen fruit (moveFruit) puffs where it lands and goes once none of
// its kind is left on the field.
//
//     drop->On_Click_FruitUse(0);  // apples, if any are owned
#pragma once

#include <vector>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

class MenuManager;

class initFruit : public qe::Component {
  public:
    static constexpr int kFruitKinds = 10;
    static constexpr int kMostPerUse = 9;
    static constexpr float kDropSeconds = 0.5f;
    static constexpr float kFarmDistance = 15;
    static constexpr float kScatter = 0.1f;  // a fruit falls up to half a unit off the drop point

    std::vector<qe::ObjRef> fruitArray;  // one template per fruit kind
    qe::ObjRef startPoint;               // above the meadow
    qe::ObjRef stopFruitBtn;
    qe::ObjRef dirObj;  // where the fallen fruit live
    qe::Ref<MenuManager> MM;

    void Start() override;
    void Update() override;
    void On_Click_FruitUse(int index);
    void On_Click_StopFruit();
    qe::Routine UseFruit(int index);
    static void describe(qe::TypeBuilder<initFruit>& t);

  private:
    bool isStop = false;
    void findScreen();
};

class moveFruit : public qe::Component {
  public:
    qe::ObjRef fruitEff;  // the puff where it lands

    void setFruitType(int type) { fruitType = type; }
    int kind() const { return fruitType; }
    bool landed() const { return isGround; }
    void Update() override;
    void OnCollisionEnter(qe::GameObject& other) override;
    static void describe(qe::TypeBuilder<moveFruit>& t);

  private:
    int fruitType = -1;
    bool isGround = false;
};
