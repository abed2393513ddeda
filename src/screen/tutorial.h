// The screen's own tutorial pieces: the ten tutorial pop-ups of a new game
// (tutorialManager), the three-step short tutorial (simpleTutorialManager),
// the guide window with its pages (guideManager), and the pointing hand that
// sits beside the control a hint asks for (tutorialPointer).
#pragma once

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"

class MenuManager;

class tutorialManager : public SingletonBehaviour<tutorialManager> {
  public:
    static constexpr int kPopCount = 10;
    static constexpr const char* kStepKey = "QUENLORY_TUTORIAL";
    static constexpr float kSecondPopDelay = 1;
    static constexpr float kWelcomeDelay = 1.5f;  // the first friend is seen arriving first
    // How long a moment holds before its pop-up comes, so that the player sees what just
    // happened: the camera turning to the farm, the harvest, the panel opening, the meals.
    static constexpr float kCueDelay = 1.2f, kPanelCueDelay = 0.6f, kFriendCueDelay = 2.5f;

    qe::ObjRef tutorialPop_1, tutorialPop_2, tutorialPop_3, tutorialPop_4, tutorialPop_5;
    qe::ObjRef tutorialPop_6, tutorialPop_7, tutorialPop_8, tutorialPop_9, tutorialPop_10;

    void Start() override;
    void Update() override;

    void On_Click_Tutorial_1_OK();
    void On_Click_Tutorial_2_OK();
    void On_Click_Tutorial_3_OK();
    void On_Click_Tutorial_4_OK();
    void On_Click_Tutorial_5_OK();
    void On_Click_Tutorial_6_OK();
    void On_Click_Tutorial_7_OK();
    void On_Click_Tutorial_8_OK();
    void On_Click_Tutorial_9_OK();
    void On_Click_Tutorial_10_OK();
    void Tutorial_2() { showPop(2, true); }
    void Tutorial_3() { showPop(3, true); }
    void Tutorial_4() { showPop(4, true); }
    void Tutorial_5() { showPop(5, true); }
    void Tutorial_6() { showPop(6, true); }
    void Tutorial_7() { showPop(7, true); }
    void Tutorial_8() { showPop(8, true); }
    void Tutorial_10() { showPop(10, true); }

    static void describe(qe::TypeBuilder<tutorialManager>& t);

  private:
    qe::ObjRef* pop(int n);
    void showPop(int n, bool on);
    // Sets the step reached and, where the step is kept, stores it.
    void reach(int index, bool store);
    // One of the screen controller's click hints, by its field.
    void showHint(qe::ObjRef MenuManager::*hint);
    void makeTutorialAnimalFriend();

    // The moments that bring pop-ups 3 to 10: which pop-up is due now, and after how long.
    struct Cue {
        int pop = 0;
        float after = 0;
    };
    void leadOn();
    Cue nextCue();
    bool anyPopShown();
    bool screenBusy() const;  // a panel, card, show or play holds the screen
    bool someoneAsks() const;
    bool cued(int n) const { return cuedPops & (1u << n); }

    MenuManager* MM = nullptr;
    bool welcomed = false;  // the first pop-up came up in this run
    float sinceArrival = 0;
    unsigned cuedPops = 0;      // the pop-ups this run has brought up by their moments
    int waitingFor = 0;         // the pop-up whose moment holds now
    float waited = 0;           // for how long it has held
    bool foodHintSeen = false;  // the feed-all hint has come up
};

class simpleTutorialManager : public qe::Component {
  public:
    qe::ObjRef step_1, step_2, step_3;
    void Start() override { On_Click_ToStep_1(); }
    void On_Click_ToStep_1() { toStep(1); }
    void On_Click_ToStep_2() { toStep(2); }
    void On_Click_ToStep_3() { toStep(3); }
    static void describe(qe::TypeBuilder<simpleTutorialManager>& t);

  private:
    void toStep(int n);
};

class guideManager : public qe::Component {
  public:
    std::vector<qe::ObjRef> button;  // tab buttons, in page order
    std::vector<qe::ObjRef> guide;   // the pages
    qe::ObjRef guidePop;
    void Start() override { openPage(1); }
    void On_Click_Guide_1() { openPage(1); }
    void On_Click_Guide_2() { openPage(2); }
    void On_Click_Guide_3() { openPage(3); }
    void On_Click_Guide_4() { openPage(4); }
    void On_Click_Guide_5() { openPage(5); }
    void On_Click_GuidePop_Close();
    static void describe(qe::TypeBuilder<guideManager>& t);

  private:
    void openPage(int n);
};

// Keeps its object beside a control of the screen, found by path, so that a
// hint points at the control without covering it; the hand bobs toward it.
// While the control is not shown the hand hides; once it is pressed, the hint
// it belongs to (`closes`) goes away.
class tutorialPointer : public qe::Component {
  public:
    std::string target;         // path of the control pointed at; none: the parent
    std::string side = "left";  // where the hand stands: left, right, above, below
    float gap = 6;              // units between the hand and the control
    float bob = 8;              // units of the bobbing toward the control
    qe::ObjRef hand;            // the part that hides while the control is not shown
    qe::ObjRef closes;          // the hint hidden once the control is pressed, or none

    void LateUpdate() override;
    static void describe(qe::TypeBuilder<tutorialPointer>& t);

  private:
    qe::Ref<qe::Button> watched;
    long clicksSeen = 0;
};
