// What the animals ask of the screen controller, the mission board and the
// collection screen. Those screens set the calls they answer when they start;
// a call nobody answers does nothing, so the field also runs on its own.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"

struct AnimalScreenCalls {
    // The screen's one-line notice (noticePopText, then noticePop shown).
    std::function<void(const std::string& text)> showNotice;
    std::function<void(qe::GameObject* animal)> new_SetFriendPop;
    std::function<void(qe::GameObject* animal)> new_SetFamilyPop;
    // The first two tutorial hints (tutorial_1, tutorial_2).
    std::function<void(int hint, bool on)> showTutorialHint;
    // Whether the mission board (achievementPop) and the collection (collectAnimalPop) show.
    std::function<bool()> achievementPopShown;
    std::function<bool()> collectAnimalPopShown;
    std::function<void(int questID)> Quest_Normal;
    std::function<void()> On_Click_TapFriend;
    std::function<void()> On_Click_TapFamily;
    // The hide-and-seek pop-up (seekAnimalIcon, seekAnimalNmae, hideSeekPop).
    std::function<void(int species, const std::string& name)> showHideSeekPop;
    // The input hub's glide of the camera to an object.
    std::function<void(qe::GameObject* target)> ESCameraMove;

    static AnimalScreenCalls& get();
};
