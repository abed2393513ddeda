// The pooled effects (a floating heart number, an effect placed at a point) and
// the small components that end an effect by themselves.
#pragma once

#include <string>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"
#include "state/pools.h"

// A floating number that shows an amount of hearts for a second, then goes back to its pool.
class heartScoreManager : public PoolableObject {
  public:
    static constexpr float kShowSeconds = 1.0f;

    qe::Ref<qe::Label> scoreText;
    std::string scroeABC;  // the text to show, set by the taker just before init
    int score = 0;

    void Dispose() override;
    void init();
    void destroyEff() { Dispose(); }

    static void describe(qe::TypeBuilder<heartScoreManager>& t);
};

// An effect placed at a point that goes back to its pool after fTime seconds,
// or earlier when its own clip calls DestroyEvent.
class DestroyObject : public PoolableObject {
  public:
    float fTime = 1;

    void Dispose() override;
    void SetSelectPos(qe::GameObject* start, qe::Vec3 pos);
    void SetStartPos(qe::GameObject* start, qe::Vec3 pos);  // one unit below pos
    void SetHeartPos(qe::GameObject* start, qe::Vec3 pos);  // half a unit above pos
    void init();
    void destroyEff() { Dispose(); }
    void DestroyEvent() { Dispose(); }

    qe::GameObject* startPos() const { return start_pos.get(); }
    static void describe(qe::TypeBuilder<DestroyObject>& t);

  private:
    qe::ObjRef start_pos;
};

// Destroys its object fTime seconds after it starts.
class destroyEffect : public qe::Component {
  public:
    float fTime = 1;
    void Start() override;
    void _destroy();
    static void describe(qe::TypeBuilder<destroyEffect>& t);
};

// Destroys its object destroyTime seconds after it starts.
class destroyObject_simple : public qe::Component {
  public:
    float destroyTime = 0.3f;
    void Start() override;
    static void describe(qe::TypeBuilder<destroyObject_simple>& t);
};

// A floating score text; its clip removes it when it has risen.
class score_eff_event : public qe::Component {
  public:
    qe::ObjRef scoreEffObj;
    void OnEnable() override;
    void SetText(const std::string& text);
    void score_eff_OFF();
    static void describe(qe::TypeBuilder<score_eff_event>& t);

  private:
    qe::Ref<qe::Label> damageText;
};

// A level-up show; its clip hides it at the end.
class levelupAni : public qe::Component {
  public:
    void levelupOut();
    static void describe(qe::TypeBuilder<levelupAni>& t) { t.handler("levelupOut", &levelupAni::levelupOut); }
};

// Makes floating score texts over points of the world, on the interface canvas.
class FloatingTextController : public qe::Component {
  public:
    static constexpr const char* kCanvasPath = "UICanvas";
    static constexpr const char* kPopupTemplate = "effects/floating_score";

    static inline std::string popupText;  // the template name, once loaded
    static inline qe::ObjRef canvas;

    static void Initialize();
    static score_eff_event* CreateFloatingText(const std::string& text, const qe::GameObject& location);
};
