// Small pieces of the screen, each complete in itself: a half-second fader,
// a card that keeps beside its target, a generic close button, the hide at
// the end of a building's upgrade effect, a debug screen capture, and the
// flying reward icons that four effect pools hold.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"
#include "state/pools.h"

class UIFader : public qe::Component {
  public:
    static constexpr float kSeconds = 0.5f;
    qe::Ref<qe::CanvasGroup> uiElement;

    void FadeIn();
    void FadeOut();
    static void describe(qe::TypeBuilder<UIFader>& t);

  private:
    qe::Routine Fade(float from, float to);
};

class inforcardManager : public qe::Component {
  public:
    static constexpr qe::Vec3 kOffset{1, 1, 0};
    qe::ObjRef obj;

    void InitPos(qe::ObjRef go);
    void Update() override;
    static void describe(qe::TypeBuilder<inforcardManager>& t);
};

class popManager : public qe::Component {
  public:
    qe::ObjRef popObj;

    void On_Click_Close();
    static void describe(qe::TypeBuilder<popManager>& t);
};

class eventUpgradeEffectFalse : public qe::Component {
  public:
    void eventUpgradeEffectClose();
    static void describe(qe::TypeBuilder<eventUpgradeEffectFalse>& t);
};

// Writes the screen to "Screenshot.png" in the game's data folder when it
// starts and on every press on its object.
class ss : public qe::Component {
  public:
    void Start() override;
    void OnPointerDown();
    static void describe(qe::TypeBuilder<ss>& t);
};

// A flying reward icon of the heart, clover, wood and jewel pools.
class eventMoveManager : public PoolableObject {
  public:
    void Create(ObjectPool<PoolableObject>* pool) override { PoolableObject::Create(pool); }
    void Dispose() override { PoolableObject::Dispose(); }
    void _OnEnableContents() override { PoolableObject::_OnEnableContents(); }
    void _OnDisableContents() override { PoolableObject::_OnDisableContents(); }
    static void describe(qe::TypeBuilder<eventMoveManager>&) {}
};
