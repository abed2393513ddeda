// The buildings screen's life with its panel: the start, the rebuild each
// time the panel is shown, and the per-frame state that follows the balances
// while it is up. Balances change elsewhere without telling the screen, so
// it polls.
#include "buildings/build_tables.h"
#include "screen/map_manager.h"

using namespace buildscreen;

namespace {

// A private copy of the helper in build_pages.cpp. Both sit in unnamed namespaces, so they do not
// clash when linked. It needs a live DataManager as well.
DataManager& data() {
    return *DataManager::Instance();
}

// Makes the button usable and hides its child named "disable", which is found by name, so renaming
// that child leaves it on screen. A null button is ignored, and show() copes if the child is
// absent.
void nightButtonOn(qe::Button* b) {
    if (!b) return;
    b->interactable = true;
    show(b->gameObject().findRelative("disable"), false);
}

}  // namespace

// Fills the screen once from the saved data. OnEnable() does the same and more on each showing, so
// a change to how the pages are first filled usually concerns both.
void buildCollectManager::Start() {
    // allPages() begins with CheckHome(), which prices the level held in globalData, and only then
    // does homePage() reload it from the save. Copying the home level first makes that first check
    // use the saved level.
    globalData::Instance().homeLv = data().user.homeLevel;
    allPages();
    nightButtonOn(nightModeBtn.get());
    // The cover over the Indian skill stays up while openIndian is zero or less. OnEnable() writes
    // the same test as "below 1", which is equal for whole numbers.
    show(lockIndianSkill.get(), data().user.openIndian <= 0);
}

// Rebuilds the whole panel each time it is shown. The map references and the home level come
// first, then the pages, then the win counts, and the offers and unlocks after that. The heart
// units are updated at the end, when the levels in globalData have been reloaded from the save.
void buildCollectManager::OnEnable() {
    // The three maps are taken from the map manager at each showing and are not among the fields
    // registered in describe(). Without a manager the references keep what they held before.
    if (mapManager* maps = mapManager::Instance()) {
        IndianTownMap = maps->IndianMap;
        MineMap = maps->MineMap;
        GreenMap = maps->GreenMap;
    }
    // A reference into the DataManager's user data, not a copy, so the lines after allPages() read
    // the current values.
    const save::User& u = data().user;
    // Needed ahead of allPages() for the same reason as in Start(): the home check runs before the
    // home page reloads its level.
    globalData::Instance().homeLv = u.homeLevel;
    // Repeated at each showing, so a night button that was disabled in the meantime is usable
    // again whenever the panel opens.
    nightButtonOn(nightModeBtn.get());
    show(lockIndianSkill.get(), u.openIndian < 1);
    // Draws locked buildings too, so their labels already hold proper figures when an unlock
    // reveals them.
    allPages();
    // The win counts are written only here, so a win counted while the panel stays open appears at
    // its next showing. A count of 1500 reads "1,500".
    setText(myWinRace.get(), grouped(u.raceWin));
    setText(myWinBattle.get(), grouped(u.battleWin));
    setText(myWinSeek.get(), grouped(u.seekWin));
    // The same sum as in page(), which allPages() has already run for the home row; the two have
    // to stay in step. Level 45 gives 5 / 20 = 0.25. The divisor is a float, as an integer
    // division would leave the slider at 0.
    if (qe::Slider* s = myHomeLvSlider.get()) s->value = static_cast<float>(u.homeLevel % 20) / 20.0f;
    // The offers and then the unlocks are prepared after the pages, so both start from levels and
    // prices that are already loaded.
    offersWhenShown();
    unlocksWhenShown();
    // Comes after allPages() because that call may have changed the levels in globalData.
    data().Update_HeartUnit();
}

// Writes the heart share of each building and skill, and the duration of each skill. Update()
// calls it every frame, so a new share or a change of language shows at the next frame without a
// separate signal. The unit texts are looked up once per call and shared by all rows.
void buildCollectManager::heartTexts() {
    const globalData& g = globalData::Instance();
    // The units read as on the heads-up display, in the player's language.
    const std::string perTap = text("UI_PerTap"), perSecond = text("UI_PerSecond");
    // The home row alone is labelled per tap and the other five per second. The comparison is
    // between addresses in the same table, so it relies on looping by reference: with a copied row
    // it would never match, and home would read per second.
    for (const BuildingPage& p : buildingPages())
        setText((this->*p.heartText).get(),
                big(g.*p.heartShare) + (&p == &buildingPage(Building::Home) ? perTap : perSecond));
    // Skills have no per-tap case, so all three share the per-second unit.
    for (const SkillPage& s : skillPages()) {
        setText((this->*s.heartText).get(), big(g.*s.heartShare) + perSecond);
        // The number shown is the skill's level itself, so each level adds one to it: at level 4
        // the label is the duration word, a space, 4 and then the row's own ending. A change in
        // how long a skill lasts has to be matched here.
        setText((this->*s.timeText).get(),
                text("Code_Text_Duration") + " " + std::to_string(g.*s.level) + text(s.durationKey));
    }
}

// Brings the marks, heart texts and buttons up to date with the balances every frame. It redraws
// no names, levels or prices; those change only through the pages. The order matters at the
// buttons, which are set by the checks and then again by the loop below.
void buildCollectManager::Update() {
    globalData& g = globalData::Instance();
    // Nothing is touched until the data is marked complete, so marks and buttons are not worked
    // out from balances that are still loading.
    if (!g.isCompletedData) return;
    const save::User& u = data().user;
    // Runs before the marks, so a balance it changes is already counted in the same frame.
    offersEachFrame();
    // Home and the first farm have no open flag in the save and are checked every time.
    CheckHome();
    CheckFarm1();
    // The other four buildings are checked only once they are open, so the marks of a closed one
    // stay as the last allPages() left them. Their upgrade buttons are still set by the loop
    // further down.
    if (u.openIndian > 0) CheckIndian();
    if (u.openMine > 0) CheckMine();
    if (u.openFarm_2 > 0) CheckFarm2();
    if (u.openFarm_3 > 0) CheckFarm3();
    heartTexts();
    // Covers all six buildings, open or not. Each row has its own button, so the order within the
    // list makes no difference, but a new Building has to be added here by hand because the loop
    // does not walk the table.
    for (Building b : {Building::Farm1, Building::Farm2, Building::Farm3, Building::Mine, Building::Home,
                       Building::Indian}) {
        const BuildingPage& p = buildingPage(b);
        // Uses the level in globalData, which upgrade() raises at once, so the button follows the
        // next level's price from the following frame.
        const buildData::Param* r = row(p.sheet, g.*p.level);
        // Unlike check(), a missing row counts as a no here. Once a level runs past the end of its
        // sheet, row() returns null and the button goes off, where check() would leave it as it
        // was. The null test has to stay first, since the rest of the condition reads through r.
        // With 300 acorns against a price of 300 the button is on, as an exact match is enough.
        setInteractable((this->*p.button).get(),
                        r && g.acornCount >= r->need_gold && g.woodCount >= r->need_wood);
    }
    for (const SkillPage& s : skillPages()) {
        // row() has no entry for level 0, so without this step a skill not yet raised would never
        // be affordable. Only the copy in globalData changes; the save keeps its 0, and
        // skillPage() applies the same floor when it reads it.
        if (g.*s.level == 0) g.*s.level = 1;
        // The result is not needed here, as the call has already set the button.
        skillAffordable(s);
    }
    // Called last, so whatever it sets is what stands at the end of this frame's pass.
    unlocksEachFrame();
}

// Raises the popup flag for as long as the press lasts. It leaves isPopMenuForClick alone, which
// On_Click_Close() clears together with this one.
void buildCollectManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}

// Clears the flag whoever raised it, since it is a plain bool and not a count. A popup that had
// set it before the press would find it cleared on release.
void buildCollectManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

// Ties each registered name to a member. The names are plain strings, so the compiler checks the
// pointer but not the text: renaming a member in C++ leaves its string behind, and a string paired
// with the wrong member of the same type still compiles. Spellings such as "openFarm2Abilty" and
// "On_Click_TapIndain" are part of the names and have to be kept wherever they are used.
void buildCollectManager::describe(qe::TypeBuilder<buildCollectManager>& t) {
    using M = buildCollectManager;
    // One chained statement, fields first and handlers after, so a new entry goes inside the chain
    // ahead of the closing semicolon. The figures such as homeProductMax are registered too, but
    // page() overwrites them as soon as the level has a row. buildTable and the three maps are not
    // registered: row() falls back to the DataManager's table when the first is unset, and
    // OnEnable() fills the others.
    t.field("upgradeHomeBtn", &M::upgradeHomeBtn)
        .field("upgradeMineBtn", &M::upgradeMineBtn)
        .field("upgradeFarm1Btn", &M::upgradeFarm1Btn)
        .field("upgradeFarm2Btn", &M::upgradeFarm2Btn)
        .field("upgradeFarm3Btn", &M::upgradeFarm3Btn)
        .field("upgradeIndianBtn", &M::upgradeIndianBtn)
        .field("upgradeRainBtn", &M::upgradeRainBtn)
        .field("upgradeSakuraBtn", &M::upgradeSakuraBtn)
        .field("upgradeNoteBtn", &M::upgradeNoteBtn)
        .field("openFarm2Btn", &M::openFarm2Btn)
        .field("openFarm3Btn", &M::openFarm3Btn)
        .field("openMineBtn", &M::openMineBtn)
        .field("openIndianBtn", &M::openIndianBtn)
        .field("openGreenBtn", &M::openGreenBtn)
        .field("openFarm2Abilty", &M::openFarm2Abilty)
        .field("openFarm3Abilty", &M::openFarm3Abilty)
        .field("openMineAbilty", &M::openMineAbilty)
        .field("openIndianAbilty", &M::openIndianAbilty)
        .field("openGreenAbilty", &M::openGreenAbilty)
        .field("openFarm2Lock", &M::openFarm2Lock)
        .field("openFarm3Lock", &M::openFarm3Lock)
        .field("openMineLock", &M::openMineLock)
        .field("openIndianLock", &M::openIndianLock)
        .field("openRaceLock", &M::openRaceLock)
        .field("openBattleLock", &M::openBattleLock)
        .field("openTotalRaceLock", &M::openTotalRaceLock)
        .field("openGreenLock", &M::openGreenLock)
        .field("openFarm2LockFree", &M::openFarm2LockFree)
        .field("openFarm3LockFree", &M::openFarm3LockFree)
        .field("openMineLockFree", &M::openMineLockFree)
        .field("openIndianLockFree", &M::openIndianLockFree)
        .field("openGreenLockFree", &M::openGreenLockFree)
        .field("openNeedCarrotForFarm2Txt", &M::openNeedCarrotForFarm2Txt)
        .field("openNeedMushForFarm3Txt", &M::openNeedMushForFarm3Txt)
        .field("openNeedStrawForMineTxt", &M::openNeedStrawForMineTxt)
        .field("openNeedWoodForIndianTxt", &M::openNeedWoodForIndianTxt)
        .field("openNeedFarm1LvForFarm2Txt", &M::openNeedFarm1LvForFarm2Txt)
        .field("openNeedFarm2LvForFarm3Txt", &M::openNeedFarm2LvForFarm3Txt)
        .field("openNeedFarm3LvForMineTxt", &M::openNeedFarm3LvForMineTxt)
        .field("indian_produce_heart", &M::indian_produce_heart)
        .field("indian_produce_max", &M::indian_produce_max)
        .field("indian_produce_rate", &M::indian_produce_rate)
        .field("indian_need_upgrade_acorn", &M::indian_need_upgrade_acorn)
        .field("indian_need_upgrade_wood", &M::indian_need_upgrade_wood)
        .field("indian_name", &M::indian_name)
        .field("indian_level", &M::indian_level)
        .field("indianProductMax", &M::indianProductMax)
        .field("indianProductRate", &M::indianProductRate)
        .field("indianNeedAcornUpgrade", &M::indianNeedAcornUpgrade)
        .field("indianNeedWoodUpgrade", &M::indianNeedWoodUpgrade)
        .field("rain_need_upgrade_juwel", &M::rain_need_upgrade_juwel)
        .field("rain_name", &M::rain_name)
        .field("rain_level", &M::rain_level)
        .field("rain_produce_heart", &M::rain_produce_heart)
        .field("rainTime", &M::rainTime)
        .field("rainProductRate", &M::rainProductRate)
        .field("rainNeedJuwelUpgrade", &M::rainNeedJuwelUpgrade)
        .field("sakura_need_upgrade_juwel", &M::sakura_need_upgrade_juwel)
        .field("sakura_name", &M::sakura_name)
        .field("sakura_level", &M::sakura_level)
        .field("sakura_produce_heart", &M::sakura_produce_heart)
        .field("sakuraTime", &M::sakuraTime)
        .field("sakuraProductRate", &M::sakuraProductRate)
        .field("sakuraNeedJuwelUpgrade", &M::sakuraNeedJuwelUpgrade)
        .field("note_need_upgrade_juwel", &M::note_need_upgrade_juwel)
        .field("note_name", &M::note_name)
        .field("note_level", &M::note_level)
        .field("note_produce_heart", &M::note_produce_heart)
        .field("noteTime", &M::noteTime)
        .field("noteProductRate", &M::noteProductRate)
        .field("noteNeedJuwelUpgrade", &M::noteNeedJuwelUpgrade)
        .field("home_name", &M::home_name)
        .field("home_level", &M::home_level)
        .field("home_produce_heart", &M::home_produce_heart)
        .field("home_produce_max", &M::home_produce_max)
        .field("home_produce_rate", &M::home_produce_rate)
        .field("home_need_upgrade_acorn", &M::home_need_upgrade_acorn)
        .field("home_need_upgrade_wood", &M::home_need_upgrade_wood)
        .field("homeProductMax", &M::homeProductMax)
        .field("homeProductRate", &M::homeProductRate)
        .field("homeNeedAcornUpgrade", &M::homeNeedAcornUpgrade)
        .field("homeNeedWoodUpgrade", &M::homeNeedWoodUpgrade)
        .field("mine_name", &M::mine_name)
        .field("mine_level", &M::mine_level)
        .field("mine_produce_heart", &M::mine_produce_heart)
        .field("mine_produce_max", &M::mine_produce_max)
        .field("mine_produce_rate", &M::mine_produce_rate)
        .field("mine_need_upgrade_acorn", &M::mine_need_upgrade_acorn)
        .field("mine_need_upgrade_wood", &M::mine_need_upgrade_wood)
        .field("mineProductMax", &M::mineProductMax)
        .field("mineProductRate", &M::mineProductRate)
        .field("mineNeedAcornUpgrade", &M::mineNeedAcornUpgrade)
        .field("mineNeedWoodUpgrade", &M::mineNeedWoodUpgrade)
        .field("farm1_name", &M::farm1_name)
        .field("farm1_level", &M::farm1_level)
        .field("farm1_produce_heart", &M::farm1_produce_heart)
        .field("farm1_produce_max", &M::farm1_produce_max)
        .field("farm1_produce_rate", &M::farm1_produce_rate)
        .field("farm1_need_upgrade_acorn", &M::farm1_need_upgrade_acorn)
        .field("farm1_need_upgrade_wood", &M::farm1_need_upgrade_wood)
        .field("farm1ProductMax", &M::farm1ProductMax)
        .field("farm1ProductRate", &M::farm1ProductRate)
        .field("farm1NeedAcornUpgrade", &M::farm1NeedAcornUpgrade)
        .field("farm1NeedWoodUpgrade", &M::farm1NeedWoodUpgrade)
        .field("farm2_name", &M::farm2_name)
        .field("farm2_level", &M::farm2_level)
        .field("farm2_produce_heart", &M::farm2_produce_heart)
        .field("farm2_produce_max", &M::farm2_produce_max)
        .field("farm2_produce_rate", &M::farm2_produce_rate)
        .field("farm2_need_upgrade_acorn", &M::farm2_need_upgrade_acorn)
        .field("farm2_need_upgrade_wood", &M::farm2_need_upgrade_wood)
        .field("farm2ProductMax", &M::farm2ProductMax)
        .field("farm2ProductRate", &M::farm2ProductRate)
        .field("farm2NeedAcornUpgrade", &M::farm2NeedAcornUpgrade)
        .field("farm2NeedWoodUpgrade", &M::farm2NeedWoodUpgrade)
        .field("farm3_name", &M::farm3_name)
        .field("farm3_level", &M::farm3_level)
        .field("farm3_produce_heart", &M::farm3_produce_heart)
        .field("farm3_produce_max", &M::farm3_produce_max)
        .field("farm3_produce_rate", &M::farm3_produce_rate)
        .field("farm3_need_upgrade_acorn", &M::farm3_need_upgrade_acorn)
        .field("farm3_need_upgrade_wood", &M::farm3_need_upgrade_wood)
        .field("farm3ProductMax", &M::farm3ProductMax)
        .field("farm3ProductRate", &M::farm3ProductRate)
        .field("farm3NeedAcornUpgrade", &M::farm3NeedAcornUpgrade)
        .field("farm3NeedWoodUpgrade", &M::farm3NeedWoodUpgrade)
        .field("buildCollectPop", &M::buildCollectPop)
        .field("myWinRace", &M::myWinRace)
        .field("myWinBattle", &M::myWinBattle)
        .field("myWinSeek", &M::myWinSeek)
        .field("myHomeLvSlider", &M::myHomeLvSlider)
        .field("bonusBtn", &M::bonusBtn)
        .field("bonusEff", &M::bonusEff)
        .field("openRaceObj", &M::openRaceObj)
        .field("openBattleObj", &M::openBattleObj)
        .field("openTotalRaceObj", &M::openTotalRaceObj)
        .field("homeUpgradeEffect", &M::homeUpgradeEffect)
        .field("mineUpgradeEffect", &M::mineUpgradeEffect)
        .field("indianUpgradeEffect", &M::indianUpgradeEffect)
        .field("farm1UpgradeEffect", &M::farm1UpgradeEffect)
        .field("farm2UpgradeEffect", &M::farm2UpgradeEffect)
        .field("farm3UpgradeEffect", &M::farm3UpgradeEffect)
        .field("rainUpgradeEffect", &M::rainUpgradeEffect)
        .field("sakuraUpgradeEffect", &M::sakuraUpgradeEffect)
        .field("noteUpgradeEffect", &M::noteUpgradeEffect)
        .field("homeUpgradeEffect_Object", &M::homeUpgradeEffect_Object)
        .field("mineUpgradeEffect_Object", &M::mineUpgradeEffect_Object)
        .field("indianUpgradeEffect_Object", &M::indianUpgradeEffect_Object)
        .field("farm1UpgradeEffect_Object", &M::farm1UpgradeEffect_Object)
        .field("farm2UpgradeEffect_Object", &M::farm2UpgradeEffect_Object)
        .field("farm3UpgradeEffect_Object", &M::farm3UpgradeEffect_Object)
        .field("mineOpenEffect_Object", &M::mineOpenEffect_Object)
        .field("indianOpenEffect_Object", &M::indianOpenEffect_Object)
        .field("farm2OpenEffect_Object", &M::farm2OpenEffect_Object)
        .field("farm3OpenEffect_Object", &M::farm3OpenEffect_Object)
        .field("nightModeBtn", &M::nightModeBtn)
        .field("IndianOpenEffect", &M::IndianOpenEffect)
        .field("MineOpenEffect", &M::MineOpenEffect)
        .field("GreenOpenEffect", &M::GreenOpenEffect)
        .field("IndianOpenBar", &M::IndianOpenBar)
        .field("MineOpenBar", &M::MineOpenBar)
        .field("GreenOpenBar", &M::GreenOpenBar)
        .field("homeCheckOK_1", &M::homeCheckOK_1)
        .field("homeCheckOK_2", &M::homeCheckOK_2)
        .field("homeCheckYet_1", &M::homeCheckYet_1)
        .field("homeCheckYet_2", &M::homeCheckYet_2)
        .field("farm1CheckOK_1", &M::farm1CheckOK_1)
        .field("farm1CheckOK_2", &M::farm1CheckOK_2)
        .field("farm1CheckYet_1", &M::farm1CheckYet_1)
        .field("farm1CheckYet_2", &M::farm1CheckYet_2)
        .field("farm2CheckOK_1", &M::farm2CheckOK_1)
        .field("farm2CheckOK_2", &M::farm2CheckOK_2)
        .field("farm2CheckYet_1", &M::farm2CheckYet_1)
        .field("farm2CheckYet_2", &M::farm2CheckYet_2)
        .field("farm3CheckOK_1", &M::farm3CheckOK_1)
        .field("farm3CheckOK_2", &M::farm3CheckOK_2)
        .field("farm3CheckYet_1", &M::farm3CheckYet_1)
        .field("farm3CheckYet_2", &M::farm3CheckYet_2)
        .field("indianCheckOK_1", &M::indianCheckOK_1)
        .field("indianCheckOK_2", &M::indianCheckOK_2)
        .field("indianCheckYet_1", &M::indianCheckYet_1)
        .field("indianCheckYet_2", &M::indianCheckYet_2)
        .field("mineCheckOK_1", &M::mineCheckOK_1)
        .field("mineCheckOK_2", &M::mineCheckOK_2)
        .field("mineCheckYet_1", &M::mineCheckYet_1)
        .field("mineCheckYet_2", &M::mineCheckYet_2)
        .field("openMushOK_1", &M::openMushOK_1)
        .field("openMushYet_1", &M::openMushYet_1)
        .field("openMushOK_2", &M::openMushOK_2)
        .field("openMushYet_2", &M::openMushYet_2)
        .field("openStrawOK_1", &M::openStrawOK_1)
        .field("openStrawYet_1", &M::openStrawYet_1)
        .field("openStrawOK_2", &M::openStrawOK_2)
        .field("openStrawYet_2", &M::openStrawYet_2)
        .field("openIndianOK_1", &M::openIndianOK_1)
        .field("openIndianYet_1", &M::openIndianYet_1)
        .field("openIndianOK_2", &M::openIndianOK_2)
        .field("openIndianYet_2", &M::openIndianYet_2)
        .field("openIndianOK_3", &M::openIndianOK_3)
        .field("openIndianYet_3", &M::openIndianYet_3)
        .field("openMineOK_1", &M::openMineOK_1)
        .field("openMineYet_1", &M::openMineYet_1)
        .field("openMineOK_2", &M::openMineOK_2)
        .field("openMineYet_2", &M::openMineYet_2)
        .field("openMineOK_3", &M::openMineOK_3)
        .field("openMineYet_3", &M::openMineYet_3)
        .field("openRanchOK_1", &M::openRanchOK_1)
        .field("openRanchYet_1", &M::openRanchYet_1)
        .field("unlockMark_Race", &M::unlockMark_Race)
        .field("unlockMark_Battle", &M::unlockMark_Battle)
        .field("unlockMark_TotalRace", &M::unlockMark_TotalRace)
        .field("lockIndianSkill", &M::lockIndianSkill)
        .field("indianAniSkill", &M::indianAniSkill)
        .field("activeNoteBtn", &M::activeNoteBtn)
        .handler("On_Click_TapHome", &M::On_Click_TapHome)
        .handler("On_Click_TapMine", &M::On_Click_TapMine)
        .handler("On_Click_TapFarm1", &M::On_Click_TapFarm1)
        .handler("On_Click_TapFarm2", &M::On_Click_TapFarm2)
        .handler("On_Click_TapFarm3", &M::On_Click_TapFarm3)
        .handler("On_Click_TapIndain", &M::On_Click_TapIndain)
        .handler("On_Click_TapRain", &M::On_Click_TapRain)
        .handler("On_Click_TapSakura", &M::On_Click_TapSakura)
        .handler("On_Click_TapNote", &M::On_Click_TapNote)
        .handler("homePage", &M::homePage)
        .handler("minePage", &M::minePage)
        .handler("farmPage_1", &M::farmPage_1)
        .handler("farmPage_2", &M::farmPage_2)
        .handler("farmPage_3", &M::farmPage_3)
        .handler("indianPage", &M::indianPage)
        .handler("rainPage", &M::rainPage)
        .handler("sakuraPage", &M::sakuraPage)
        .handler("notePage", &M::notePage)
        .handler("CheckHome", &M::CheckHome)
        .handler("CheckMine", &M::CheckMine)
        .handler("CheckFarm1", &M::CheckFarm1)
        .handler("CheckFarm2", &M::CheckFarm2)
        .handler("CheckFarm3", &M::CheckFarm3)
        .handler("CheckIndian", &M::CheckIndian)
        .handler("On_Click_Upgrade_Home", &M::On_Click_Upgrade_Home)
        .handler("On_Click_Upgrade_Mine", &M::On_Click_Upgrade_Mine)
        .handler("On_Click_Upgrade_Farm_1", &M::On_Click_Upgrade_Farm_1)
        .handler("On_Click_Upgrade_Farm_2", &M::On_Click_Upgrade_Farm_2)
        .handler("On_Click_Upgrade_Farm_3", &M::On_Click_Upgrade_Farm_3)
        .handler("On_Click_Upgrade_Indian", &M::On_Click_Upgrade_Indian)
        .handler("On_Click_Upgrade_rain", &M::On_Click_Upgrade_rain)
        .handler("On_Click_Upgrade_sakura", &M::On_Click_Upgrade_sakura)
        .handler("On_Click_Upgrade_note", &M::On_Click_Upgrade_note)
        .handler("On_Click_Close", &M::On_Click_Close)
        .handler("On_Click_OpenFarm2", &M::On_Click_OpenFarm2)
        .handler("On_Click_OpenFarm3", &M::On_Click_OpenFarm3)
        .handler("On_Click_OpenMine", &M::On_Click_OpenMine)
        .handler("On_Click_OpenIndian", &M::On_Click_OpenIndian)
        .handler("On_Click_OpenGreen", &M::On_Click_OpenGreen)
        .handler("On_Click_OpenRace", &M::On_Click_OpenRace)
        .handler("On_Click_OpenBattle", &M::On_Click_OpenBattle)
        .handler("On_Click_OpenTotalRace", &M::On_Click_OpenTotalRace)
        .handler("On_Click_Bonus", &M::On_Click_Bonus)
        .handler("OffEffectMine", &M::OffEffectMine)
        .handler("OffEffectIndian", &M::OffEffectIndian)
        .handler("OffEffectGreen", &M::OffEffectGreen)
        .handler("OffBonusAni", &M::OffBonusAni)
        .handler("On_EventTrigger_Down", &M::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &M::On_EventTrigger_Up);
}
// Takes the class name itself, so a rename of the class has to reach this line as well as
// describe().
QE_COMPONENT(buildCollectManager);
