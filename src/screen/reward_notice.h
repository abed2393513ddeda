// The reward notice: the one panel that tells the player what they have just
// received. The payer grants and saves the reward first, then shows the panel
// and tells it what to say:
//
//     menu->rewardNoticePop->setActive(true);
//     menu->rewardNoticePop->get<rewardNoticeManager>()->InitPop(RewardNoticeKind::Quest, 30);
//
// Closing it frees the screen for touches, recounts the heart income and, in
// the tutorial, lets the first animal come.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator_component.h"
#include "platform/core/registry.h"
#include "platform/ui/widgets.h"

// What a notice reports, with the second argument its opener passes.
namespace RewardNoticeKind {
enum : int {
    LoginBonus = 0,        // login day
    NewAnimal = 1,         // species id
    VideoItem = 2,         // fruit (InitPop) or item code (InitPopForAD)
    Quest = 3,             // jewels paid
    VideoNotes = 5,        // hearts paid, through InitPopForADDouble
    LoginBonusDouble = 6,  // login day
    VillageOpened = 7,     // -1
    MineOpened = 8,        // -1
    RanchOpened = 9,       // -1
};
}

// Item codes of a video prize, besides the fruit 0 to 9.
namespace VideoItemCode {
enum : int { Jewels = 10, Wood = 11, Acorns = 12 };
}

class rewardNoticeManager : public qe::Component {
  public:
    // The message group shown for each kind; -1: none.
    static int messageGroup(int kind);
    static constexpr int kTutorialFarm1 = 1000;  // carrots put by for the tutorial's first meals

    qe::ObjRef rewardNoticeObj;
    std::vector<qe::ObjRef> Msg_Notice;
    qe::Ref<qe::Label> dailyLoginBonus_text;
    qe::Ref<qe::Label> newAnimal_name;
    qe::Ref<qe::Label> newAnimal_secondHeart;
    qe::Ref<qe::Label> newAnimal_tapHeart;
    qe::Ref<qe::Label> rewardAD_text;
    qe::Ref<qe::Label> rewardQuest_text;
    // The pictures beside the lines, and the panel's entrance.
    qe::Ref<qe::Image> dailyLoginBonus_icon;
    qe::Ref<qe::Image> newAnimal_icon;
    qe::Ref<qe::Image> rewardAD_icon;
    qe::Ref<qe::Animator> entrance;

    void InitPop(int index, int id);
    void InitPopForAD(int index, int id, int count);
    void InitPopForADDouble(int index, double amount);
    void On_Click_OK();
    void On_Click_Close();

    static void describe(qe::TypeBuilder<rewardNoticeManager>& t);

  private:
    void prepare();
    void showGroup(int kind);
    void close();
};
