// The base of the scene managers that exist once per run and are reached
// through their type. Instance finds the live component on first use and
// again after the remembered one was destroyed; a second component of the
// same type is only reported, never destroyed.
#pragma once

#include "platform/core/log.h"
#include "platform/core/world.h"

template <class T>
class SingletonBehaviour : public qe::Component {
  public:
    static T* Instance() {
        if (!instance_.get()) {
            qe::World* w = qe::World::current();
            instance_ = w ? qe::Ref<T>(w->template findComponent<T>()) : qe::Ref<T>();
        }
        return instance_.get();
    }

    void Awake() override {
        T* registered = Instance();
        if (registered != static_cast<T*>(this))
            qe::log::warning(" this : {} <!> Instance : {}", gameObject().name,
                             registered ? registered->gameObject().name : std::string("none"));
    }

    void OnDestroy() override { instance_ = {}; }

  private:
    static inline qe::Ref<T> instance_;
};
