// The jewel shop's two video offers and the countdown of its two boosts.
//
// shopManager sits on the shop panel and runs while it is shown: it names the
// prize of the next video for the offer pressed (the same press then asks the
// ad service for the video) and keeps the offers' buttons and captions, with
// the one-minute lock after every rewarded video.
//
// shopCoolTime sits on the right menu's shop button and runs all game long: it
// counts the running boosts down a second at a time, saving the time left on
// every tick, shows their badges, collects for a running auto-collect boost,
// and ends a boost whose time is used up.
#pragma once

#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class shopManager : public qe::Component {
  public:
    static constexpr float kLockSeconds = 60;
    static constexpr double kNoteOfferSeconds = 60.0 * 60.0 * 12.0;
    static inline qe::Ref<shopManager> Instance;

    std::vector<qe::Ref<qe::Button>> adBtn;      // 0 the note offer, 1 the special food
    std::vector<qe::Ref<qe::Label>> shopAdText;  // their captions
    qe::Ref<qe::Label> NoteAmount;               // what the note offer pays now

    void Awake() override;
    void Update() override;
    void On_Click_AdviewForShop();
    void On_Click_AdviewForShop_SpecialFood();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();
    static void describe(qe::TypeBuilder<shopManager>& t);
};

class shopCoolTime : public qe::Component {
  public:
    static constexpr float kTickSeconds = 1;

    qe::ObjRef shopBtnAutoGetTimer, shopBtnAutoFeedTimer;
    qe::Ref<qe::Label> remainTimeAutoGet, remainTimeAutoFeed;
    float f_time = 0, f_time_2 = 0;

    void Update() override;
    static void describe(qe::TypeBuilder<shopCoolTime>& t);

    struct Boost;

  private:
    // True on a tick on which the boost ran.
    bool step(const Boost& boost, float& accumulator);
};

// The time left of a running boost on its card in the shop.
class boostCardClock : public qe::Component {
  public:
    int boost = 0;  // 0 auto-collect, 1 auto-feed
    qe::ObjRef chip;
    qe::Ref<qe::Label> clock;

    void Update() override;
    static void describe(qe::TypeBuilder<boostCardClock>& t);
};
