// What the animals ask of the screen controller, the mission board and the
// collection screen. Those screens set the calls they answer when they start;
// a call nobody answers does nothing, so the field also runs on its own.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"

// A play's result as the field hands it to the screen's win or lose pop-up.
struct PlayResult {
    enum Heading { WinRace, WinHide, LoseRace };
    Heading heading = WinRace;
    int species = 0;
    std::string name;
    std::string faithText;  // "+ 5"
    double prize = 0;       // hearts paid, shown in the big-number format
    int raceWins = 0;       // the racer's race wins, shown on a lost race
};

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
    // The input hub's animal information card closes when it is shown.
    std::function<void()> closeInfoCard;

    // The plays' screen side: the race text and start effect, the new-record animation,
    // the win and lose pop-ups, the battle's bet pop-up and results, the total race's result.
    std::function<void(bool on)> showRaceText;
    std::function<void(bool on)> showRaceRecordAni;
    std::function<void(const PlayResult& result)> showPlayResult;
    std::function<void(bool on)> showBattlePop;
    std::function<void()> InitBattle;
    std::function<void(int winType)> SetResultBattle;
    std::function<void()> SetResultTotalRace;
    // The collection panel closes as a play starts from it; the right menu comes back after one.
    std::function<void()> closeCollection;
    std::function<void()> showRightMenu;
    // The screen keeps the hiding animal for the end of the countdown.
    std::function<void(qe::GameObject* animal)> setPlayAnimalObj;

    static AnimalScreenCalls& get();
};
