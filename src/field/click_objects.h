// Objects that answer a click of the pointer on their collider (an animal the
// camera follows, a fruit tree that shakes), and the pooled tap effect.
#pragma once

#include "platform/animation/animator_component.h"
#include "platform/core/registry.h"
#include "state/pools.h"

// A click means the pointer went down and up over the same collider.
class clickTarget : public qe::Component {
  public:
    void Update() override;
    virtual void OnClick() {}

  private:
    bool pressedHere_ = false;
};

class clickAnimal : public clickTarget {
  public:
    qe::ObjRef obj;
    void Awake() override { obj = &gameObject(); }
    void OnClick() override;
    static void describe(qe::TypeBuilder<clickAnimal>& t);
};

class clickTree : public clickTarget {
  public:
    qe::ObjRef obj;
    qe::Ref<qe::Animator> treeAni;
    void Awake() override;
    void OnClick() override;
    static void describe(qe::TypeBuilder<clickTree>& t);
};

// The tap note of an ordinary tap and the tap heart of the acorn challenge:
// placed by the input hub, back in its pool fTime seconds after init.
class clickManager : public PoolableObject {
  public:
    float fTime = 1;

    void Create(ObjectPool<PoolableObject>* pool) override { PoolableObject::Create(pool); }
    void Dispose() override;
    void _OnEnableContents() override { PoolableObject::_OnEnableContents(); }
    void _OnDisableContents() override { PoolableObject::_OnDisableContents(); }

    void init();
    void destroyEff() { Dispose(); }
    void DestroyEvent() { Dispose(); }
    void SetStartPos(qe::GameObject* start, qe::Vec3 pos);   // one unit below pos
    void SetSelectPos(qe::GameObject* start, qe::Vec3 pos);  // at pos
    void SetHeartPos(qe::GameObject* start, qe::Vec3 pos);   // half a unit above pos
    qe::GameObject* startPos() const { return start_pos.get(); }

    static void describe(qe::TypeBuilder<clickManager>& t);

  private:
    qe::ObjRef start_pos;
};
