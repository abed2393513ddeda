// The two timed tap challenges. Each button charges for ten minutes; a full
// charge makes it usable. The animal challenge fills the meadow with 200
// copies of one species to tap away in 50 seconds and pays acorns by the home
// level, with faith for the species when every copy was caught. The herb
// challenge turns every touch into a herb for 50 seconds and pays double from
// 300 taps. The input hub counts the taps; these components own the charge,
// the countdown, the result and its payment.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

// The fields both challenges have.
#define QUENLORY_TAP_CHALLENGE_FIELDS                               \
    int goalCount = 0;                                              \
    int remainTime = 0;                                             \
    bool isClickStart = false;                                      \
    float f_time = 0, f_Time = 0;                                   \
    bool effectFlag = false;                                        \
    qe::Ref<qe::Button> burnningBtn;                                \
    qe::Ref<qe::Image> barImage;                                    \
    qe::ObjRef selectImage, burnningCanEffect, burnningPop;         \
    qe::Ref<qe::Label> clickCount, remainTimeText, maxText;         \
    qe::ObjRef burnningResult;                                      \
    qe::Ref<qe::Label> goalCountText, resultCountText, resultCount; \
    qe::Ref<qe::Label> resultAcorn;                                 \
    qe::ObjRef successMark, failMark, perfectMark;                  \
    static constexpr int kFullCharge = 600;                         \
    static constexpr int kSeconds = 50;                             \
    static constexpr float kSuccessShare = 0.8f;                    \
    static constexpr float kReadyEffectSeconds = 2;                 \
    void CanEffectOff();                                            \
    void OnResult();                                                \
    void On_Click_EndBurnning();                                    \
    void Update() override

class burnningManager : public qe::Component {
  public:
    static constexpr int kFaithBonus = 10;
    QUENLORY_TAP_CHALLENGE_FIELDS;
    qe::Ref<qe::Image> icon, resultIcon;
    qe::Ref<qe::Label> homeLvText;

    burnningManager() { goalCount = 200; }
    void On_Click_StartBurnning();
    static void describe(qe::TypeBuilder<burnningManager>& t);
};

class burrnningHerbManager : public qe::Component {
  public:
    QUENLORY_TAP_CHALLENGE_FIELDS;
    qe::Ref<qe::Label> bonusText;

    burrnningHerbManager() { goalCount = 300; }
    void On_Click_StartBurnning_herb();
    static void describe(qe::TypeBuilder<burrnningHerbManager>& t);
};

#undef QUENLORY_TAP_CHALLENGE_FIELDS
