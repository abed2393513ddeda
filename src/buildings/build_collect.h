// The buildings screen on the buildings panel: a page for each of the six
// buildings and three weather skills with its level, stock, rate, heart
// income and the price of the next level; the level-ups; the one-time
// openings of farm 2, farm 3, the mine, the Indian village and the green
// ranch; the race, battle and total race unlocks; the home-level bonus.
//
// Every page, check and level-up is one line over a table of the buildings
// (build_pages.cpp); the openings, unlocks and bonus are in
// build_openings.cpp; what runs when the panel starts, is shown and each
// frame it is up, in build_refresh.cpp.
#pragma once

#include <memory>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "state/tables.h"

struct BuildingPage;
struct SkillPage;
struct Opening;
struct PlayUnlock;

class buildCollectManager : public qe::Component {
  public:
    // Level-up buttons.
    qe::Ref<qe::Button> upgradeHomeBtn, upgradeMineBtn, upgradeFarm1Btn, upgradeFarm2Btn, upgradeFarm3Btn,
        upgradeIndianBtn, upgradeRainBtn, upgradeSakuraBtn, upgradeNoteBtn;

    // Openings.
    qe::Ref<qe::Button> openFarm2Btn, openFarm3Btn, openMineBtn, openIndianBtn, openGreenBtn;
    qe::ObjRef openFarm2Abilty, openFarm3Abilty, openMineAbilty, openIndianAbilty, openGreenAbilty;
    qe::ObjRef openFarm2Lock, openFarm3Lock, openMineLock, openIndianLock, openRaceLock, openBattleLock,
        openTotalRaceLock, openGreenLock;
    qe::ObjRef openFarm2LockFree, openFarm3LockFree, openMineLockFree, openIndianLockFree, openGreenLockFree;
    qe::Ref<qe::Label> openNeedCarrotForFarm2Txt, openNeedMushForFarm3Txt, openNeedStrawForMineTxt,
        openNeedWoodForIndianTxt, openNeedFarm1LvForFarm2Txt, openNeedFarm2LvForFarm3Txt,
        openNeedFarm3LvForMineTxt;

    // The pages.
    qe::Ref<qe::Label> indian_produce_heart, indian_produce_max, indian_produce_rate,
        indian_need_upgrade_acorn, indian_need_upgrade_wood, indian_name, indian_level;
    int indianProductMax = 0, indianProductRate = 0, indianNeedAcornUpgrade = 0, indianNeedWoodUpgrade = 0;
    qe::Ref<qe::Label> rain_need_upgrade_juwel, rain_name, rain_level, rain_produce_heart, rainTime;
    int rainProductRate = 0, rainNeedJuwelUpgrade = 0;  // the price is in carrots
    qe::Ref<qe::Label> sakura_need_upgrade_juwel, sakura_name, sakura_level, sakura_produce_heart, sakuraTime;
    int sakuraProductRate = 0, sakuraNeedJuwelUpgrade = 0;  // in wood
    qe::Ref<qe::Label> note_need_upgrade_juwel, note_name, note_level, note_produce_heart, noteTime;
    int noteProductRate = 0, noteNeedJuwelUpgrade = 0;  // in herbs
    qe::Ref<qe::Label> home_name, home_level, home_produce_heart, home_produce_max, home_produce_rate,
        home_need_upgrade_acorn, home_need_upgrade_wood;
    int homeProductMax = 0, homeProductRate = 0, homeNeedAcornUpgrade = 0, homeNeedWoodUpgrade = 0;
    qe::Ref<qe::Label> mine_name, mine_level, mine_produce_heart, mine_produce_max, mine_produce_rate,
        mine_need_upgrade_acorn, mine_need_upgrade_wood;
    int mineProductMax = 0, mineProductRate = 0, mineNeedAcornUpgrade = 0, mineNeedWoodUpgrade = 0;
    qe::Ref<qe::Label> farm1_name, farm1_level, farm1_produce_heart, farm1_produce_max, farm1_produce_rate,
        farm1_need_upgrade_acorn, farm1_need_upgrade_wood;
    int farm1ProductMax = 0, farm1ProductRate = 0, farm1NeedAcornUpgrade = 0, farm1NeedWoodUpgrade = 0;
    qe::Ref<qe::Label> farm2_name, farm2_level, farm2_produce_heart, farm2_produce_max, farm2_produce_rate,
        farm2_need_upgrade_acorn, farm2_need_upgrade_wood;
    int farm2ProductMax = 0, farm2ProductRate = 0, farm2NeedAcornUpgrade = 0, farm2NeedWoodUpgrade = 0;
    qe::Ref<qe::Label> farm3_name, farm3_level, farm3_produce_heart, farm3_produce_max, farm3_produce_rate,
        farm3_need_upgrade_acorn, farm3_need_upgrade_wood;
    int farm3ProductMax = 0, farm3ProductRate = 0, farm3NeedAcornUpgrade = 0, farm3NeedWoodUpgrade = 0;

    qe::ObjRef buildCollectPop;
    qe::Ref<qe::Label> myWinRace, myWinBattle, myWinSeek;
    qe::Ref<qe::Slider> myHomeLvSlider;
    qe::ObjRef bonusBtn, bonusEff;
    qe::Ref<qe::Button> openRaceObj, openBattleObj, openTotalRaceObj;

    // Level-up effects on the panel and at the building on the field.
    qe::ObjRef homeUpgradeEffect, mineUpgradeEffect, indianUpgradeEffect, farm1UpgradeEffect,
        farm2UpgradeEffect, farm3UpgradeEffect, rainUpgradeEffect, sakuraUpgradeEffect, noteUpgradeEffect;
    qe::ObjRef homeUpgradeEffect_Object, mineUpgradeEffect_Object, indianUpgradeEffect_Object,
        farm1UpgradeEffect_Object, farm2UpgradeEffect_Object, farm3UpgradeEffect_Object;
    qe::ObjRef mineOpenEffect_Object, indianOpenEffect_Object, farm2OpenEffect_Object, farm3OpenEffect_Object;
    qe::Ref<qe::Button> nightModeBtn;
    qe::ObjRef IndianOpenEffect, MineOpenEffect, GreenOpenEffect, IndianOpenBar, MineOpenBar, GreenOpenBar;

    // Affordability marks: wood, then acorns.
    qe::ObjRef homeCheckOK_1, homeCheckOK_2, homeCheckYet_1, homeCheckYet_2;
    qe::ObjRef farm1CheckOK_1, farm1CheckOK_2, farm1CheckYet_1, farm1CheckYet_2;
    qe::ObjRef farm2CheckOK_1, farm2CheckOK_2, farm2CheckYet_1, farm2CheckYet_2;
    qe::ObjRef farm3CheckOK_1, farm3CheckOK_2, farm3CheckYet_1, farm3CheckYet_2;
    qe::ObjRef indianCheckOK_1, indianCheckOK_2, indianCheckYet_1, indianCheckYet_2;
    qe::ObjRef mineCheckOK_1, mineCheckOK_2, mineCheckYet_1, mineCheckYet_2;

    // Condition marks of the openings.
    qe::ObjRef openMushOK_1, openMushYet_1, openMushOK_2, openMushYet_2;
    qe::ObjRef openStrawOK_1, openStrawYet_1, openStrawOK_2, openStrawYet_2;
    qe::ObjRef openIndianOK_1, openIndianYet_1, openIndianOK_2, openIndianYet_2, openIndianOK_3,
        openIndianYet_3;
    qe::ObjRef openMineOK_1, openMineYet_1, openMineOK_2, openMineYet_2, openMineOK_3, openMineYet_3;
    qe::ObjRef openRanchOK_1, openRanchYet_1;
    qe::ObjRef unlockMark_Race, unlockMark_Battle, unlockMark_TotalRace;
    qe::ObjRef lockIndianSkill, indianAniSkill;
    qe::Ref<qe::Button> activeNoteBtn;

    // The map parts of the areas, taken from the map each time the panel is shown.
    qe::ObjRef IndianTownMap, MineMap, GreenMap;

    // The building table; the game's own unless handed over.
    std::shared_ptr<const buildData> buildTable;

    static constexpr float kAreaEffectSeconds = 4;
    static constexpr float kBonusEffectSeconds = 2;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Tabs.
    void On_Click_TapHome();
    void On_Click_TapMine();
    void On_Click_TapFarm1();
    void On_Click_TapFarm2();
    void On_Click_TapFarm3();
    void On_Click_TapIndain();
    void On_Click_TapRain();
    void On_Click_TapSakura();
    void On_Click_TapNote();
    // Pages.
    void homePage();
    void minePage();
    void farmPage_1();
    void farmPage_2();
    void farmPage_3();
    void indianPage();
    void rainPage();
    void sakuraPage();
    void notePage();
    // Affordability.
    void CheckHome();
    void CheckMine();
    void CheckFarm1();
    void CheckFarm2();
    void CheckFarm3();
    void CheckIndian();
    // Level-ups.
    void On_Click_Upgrade_Home();
    void On_Click_Upgrade_Mine();
    void On_Click_Upgrade_Farm_1();
    void On_Click_Upgrade_Farm_2();
    void On_Click_Upgrade_Farm_3();
    void On_Click_Upgrade_Indian();
    void On_Click_Upgrade_rain();
    void On_Click_Upgrade_sakura();
    void On_Click_Upgrade_note();
    void On_Click_Close();
    // Openings, unlocks and the bonus.
    void On_Click_OpenFarm2();
    void On_Click_OpenFarm3();
    void On_Click_OpenMine();
    void On_Click_OpenIndian();
    void On_Click_OpenGreen();
    void On_Click_OpenRace();
    void On_Click_OpenBattle();
    void On_Click_OpenTotalRace();
    void On_Click_Bonus();
    void OffEffectMine();
    void OffEffectIndian();
    void OffEffectGreen();
    void OffBonusAni();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();

    // Whether an opening's every condition holds, and whether a play can be unlocked now.
    bool openingReady(int opening) const;
    bool unlockReady(int play) const;
    // Whether a home-level bonus is owed.
    bool bonusDue() const;

    static void describe(qe::TypeBuilder<buildCollectManager>& t);

  private:
    static constexpr int MaxLv = 200;
    static constexpr int openNeedCarrotForFarm2 = 10000, openNeedMushForFarm3 = 50000,
                         openNeedStrawForMine = 100000, openNeedWoodForIndian = 50000;
    static constexpr int openNeedFarm1LvForFarm2 = 10, openNeedFarm2LvForFarm3 = 20,
                         openNeedFarm3LvForMine = 30;
    static constexpr int openRacePrice = 80000, openBattlePrice = 80000, openTotalRacePrice = 80000;

    const buildData::Param* row(int sheet, int level) const;
    void page(const BuildingPage& p);
    void check(const BuildingPage& p);
    void upgrade(const BuildingPage& p);
    void skillTab(const SkillPage& s);
    void skillPage(const SkillPage& s);
    void skillUpgrade(const SkillPage& s);
    bool skillAffordable(const SkillPage& s);
    void open(const Opening& o);
    void offAreaEffect(const Opening& o);
    void unlock(const PlayUnlock& p);
    void offersWhenShown();
    void offersEachFrame();
    void unlocksWhenShown();
    void unlocksEachFrame();
    void bonusRule();
    void allPages();
    void closePanels();
    void heartTexts();
};
