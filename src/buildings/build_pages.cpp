// The building and skill pages, their affordability marks and level-ups.
#include <cmath>

#include "buildings/build_tables.h"
#include "platform/core/log.h"
#include "state/audio_pooling.h"
#include "state/text_manager.h"

using namespace buildscreen;

namespace {

using G = globalData;
using U = save::User;

// The text key five of the six building rows use as the unit after their rate. It is a key and not
// finished text, so page() looks it up again on each redraw.
constexpr const char* kPerSec = "UI_PerSecond";

// The rows are picked by casting a Building value to an index, so their order has to follow that
// enum. The leading number is a different thing, the sheet in the level table: Indian is the sixth
// row yet reads sheet 7, because sheets 5 and 6 price the skills. Values are matched to
// BuildingPage by position alone, and many neighbours share a type, so two swapped entries would
// still compile and put a figure in the wrong label. The saving lambda of each row passes a single
// level step for its own building.
const std::array<BuildingPage, 6> kBuildingPages{{
    {0,
     &G::homeLv,
     &U::homeLevel,
     "BUILD_Home_Name",
     &G::farmWood_Get,
     0.33f,
     "Code_Text_Wood",
     kPerSec,
     nullptr,
     &M::home_name,
     &M::home_level,
     &M::home_produce_max,
     &M::home_produce_rate,
     &M::home_need_upgrade_acorn,
     &M::home_need_upgrade_wood,
     &M::home_produce_heart,
     &M::homeProductMax,
     &M::homeProductRate,
     &M::homeNeedAcornUpgrade,
     &M::homeNeedWoodUpgrade,
     &M::homeCheckOK_1,
     &M::homeCheckYet_1,
     &M::homeCheckOK_2,
     &M::homeCheckYet_2,
     &M::upgradeHomeBtn,
     &M::homeUpgradeEffect,
     &M::homeUpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_TotalUser(0, 1, 0, 0, 0, 0); },
     &G::heartUnit_home},
    {1,
     &G::mineLv,
     &U::mineLevel,
     "BUILD_Mine_Name",
     &G::farmJuwel_Get,
     1,
     "Code_Text_Juwel",
     "",
     "Code_Text_JuwelGet",
     &M::mine_name,
     &M::mine_level,
     &M::mine_produce_max,
     &M::mine_produce_rate,
     &M::mine_need_upgrade_acorn,
     &M::mine_need_upgrade_wood,
     &M::mine_produce_heart,
     &M::mineProductMax,
     &M::mineProductRate,
     &M::mineNeedAcornUpgrade,
     &M::mineNeedWoodUpgrade,
     &M::mineCheckOK_1,
     &M::mineCheckYet_1,
     &M::mineCheckOK_2,
     &M::mineCheckYet_2,
     &M::upgradeMineBtn,
     &M::mineUpgradeEffect,
     &M::mineUpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_TotalUser(0, 0, 0, 0, 0, 1); },
     &G::heartUnit_mine},
    {2,
     &G::farmLv_1,
     &U::farmLevel_1,
     "BUILD_Farm1_Name",
     &G::farmFood_Get_1,
     1,
     "Code_Text_Carrot",
     kPerSec,
     nullptr,
     &M::farm1_name,
     &M::farm1_level,
     &M::farm1_produce_max,
     &M::farm1_produce_rate,
     &M::farm1_need_upgrade_acorn,
     &M::farm1_need_upgrade_wood,
     &M::farm1_produce_heart,
     &M::farm1ProductMax,
     &M::farm1ProductRate,
     &M::farm1NeedAcornUpgrade,
     &M::farm1NeedWoodUpgrade,
     &M::farm1CheckOK_1,
     &M::farm1CheckYet_1,
     &M::farm1CheckOK_2,
     &M::farm1CheckYet_2,
     &M::upgradeFarm1Btn,
     &M::farm1UpgradeEffect,
     &M::farm1UpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_TotalUser(0, 0, 1, 0, 0, 0); },
     &G::heartUnit_farm_1},
    {3,
     &G::farmLv_2,
     &U::farmLevel_2,
     "BUILD_Farm2_Name",
     &G::farmFood_Get_2,
     0.33f,
     "Code_Text_Mush",
     kPerSec,
     nullptr,
     &M::farm2_name,
     &M::farm2_level,
     &M::farm2_produce_max,
     &M::farm2_produce_rate,
     &M::farm2_need_upgrade_acorn,
     &M::farm2_need_upgrade_wood,
     &M::farm2_produce_heart,
     &M::farm2ProductMax,
     &M::farm2ProductRate,
     &M::farm2NeedAcornUpgrade,
     &M::farm2NeedWoodUpgrade,
     &M::farm2CheckOK_1,
     &M::farm2CheckYet_1,
     &M::farm2CheckOK_2,
     &M::farm2CheckYet_2,
     &M::upgradeFarm2Btn,
     &M::farm2UpgradeEffect,
     &M::farm2UpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_TotalUser(0, 0, 0, 1, 0, 0); },
     &G::heartUnit_farm_2},
    {4,
     &G::farmLv_3,
     &U::farmLevel_3,
     "BUILD_Farm3_Name",
     &G::farmFood_Get_3,
     0.2f,
     "Code_Text_Straw",
     kPerSec,
     nullptr,
     &M::farm3_name,
     &M::farm3_level,
     &M::farm3_produce_max,
     &M::farm3_produce_rate,
     &M::farm3_need_upgrade_acorn,
     &M::farm3_need_upgrade_wood,
     &M::farm3_produce_heart,
     &M::farm3ProductMax,
     &M::farm3ProductRate,
     &M::farm3NeedAcornUpgrade,
     &M::farm3NeedWoodUpgrade,
     &M::farm3CheckOK_1,
     &M::farm3CheckYet_1,
     &M::farm3CheckOK_2,
     &M::farm3CheckYet_2,
     &M::upgradeFarm3Btn,
     &M::farm3UpgradeEffect,
     &M::farm3UpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_TotalUser(0, 0, 0, 0, 1, 0); },
     &G::heartUnit_farm_3},
    {7,
     &G::indianLv,
     &U::indianLevel,
     "Code_Text_Indian",
     &G::indianBox_Get,
     0.33f,
     "Code_Text_Herb",
     kPerSec,
     nullptr,
     &M::indian_name,
     &M::indian_level,
     &M::indian_produce_max,
     &M::indian_produce_rate,
     &M::indian_need_upgrade_acorn,
     &M::indian_need_upgrade_wood,
     &M::indian_produce_heart,
     &M::indianProductMax,
     &M::indianProductRate,
     &M::indianNeedAcornUpgrade,
     &M::indianNeedWoodUpgrade,
     &M::indianCheckOK_1,
     &M::indianCheckYet_1,
     &M::indianCheckOK_2,
     &M::indianCheckYet_2,
     &M::upgradeIndianBtn,
     &M::indianUpgradeEffect,
     &M::indianUpgradeEffect_Object,
     [](DataManager& d) { d.UpdateData_UserIndian(1); },
     &G::heartUnit_indian},
}};

// The note skill has no sheet of its own and is priced from the sakura sheet.
const std::array<SkillPage, 3> kSkillPages{{
    {5, &G::rainLv, &U::rainLevel, &G::farmFood_Remain_1,
     [](DataManager& d, int p) { d.UpdateData_farmAmount(-p, 0, 0, 0); },
     [](DataManager& d) { d.UpdateData_UserRainSakura(1, 0); },
     [](DataManager& d) { d.ShowNoticeNotEnoughFarm(); }, &M::rainUpgradeEffect, "Code_Text_Rain",
     &M::rain_name, &M::rain_level, &M::rain_need_upgrade_juwel, &M::rain_produce_heart, &M::rainTime,
     &M::rainNeedJuwelUpgrade, &M::upgradeRainBtn, &G::heartUnit_rain, "Code_Text_3Times"},
    {6, &G::sakuraLv, &U::sakuraLevel, &G::woodCount,
     [](DataManager& d, int p) { d.UpdateData_rewardAmount(0, -p, 0); },
     [](DataManager& d) { d.UpdateData_UserRainSakura(0, 1); },
     [](DataManager& d) { d.ShowNoticeNotEnoughWood(); }, &M::sakuraUpgradeEffect, "Code_Text_Sakura",
     &M::sakura_name, &M::sakura_level, &M::sakura_need_upgrade_juwel, &M::sakura_produce_heart,
     &M::sakuraTime, &M::sakuraNeedJuwelUpgrade, &M::upgradeSakuraBtn, &G::heartUnit_sakura,
     "Code_Text_3Times_wood"},
    {6, &G::noteLv, &U::noteLevel, &G::drugCount,
     [](DataManager& d, int p) { d.UpdateData_farmAmount(0, 0, 0, -p); },
     [](DataManager& d) { d.UpdateData_UserNote(1); }, [](DataManager& d) { d.ShowNoticeNotEnoughFarm(); },
     &M::noteUpgradeEffect, "Code_Text_Note", &M::note_name, &M::note_level, &M::note_need_upgrade_juwel,
     &M::note_produce_heart, &M::noteTime, &M::noteNeedJuwelUpgrade, &M::upgradeNoteBtn, &G::heartUnit_note,
     "Code_Text_3Times_note"},
}};

// Dereferences the instance without a test, so the DataManager has to exist before a page is drawn
// or checked.
DataManager& data() {
    return *DataManager::Instance();
}

// The prefix is fixed and does not go through the text tables, so level 7 reads "Lv.7" in every
// language.
std::string levelText(int level) {
    return "Lv." + std::to_string(level);
}

// A product of a table number and a factor, taken in single precision and truncated.
int scaled(int value, float factor) {
    // The cast drops the fraction and does not round: 10 at 0.33 gives 3, and 3 at 0.33 gives 0.
    // Small table numbers can therefore show a rate of zero.
    return static_cast<int>(static_cast<float>(value) * factor);
}

}  // namespace

// Returns the table row itself, never a copy. page() and heartTexts() recognise the home row by
// comparing addresses, which would fail on a copied BuildingPage. The index is not checked, so
// each Building value needs a row.
const BuildingPage& buildingPage(Building b) {
    return kBuildingPages[static_cast<size_t>(b)];
}
const std::array<BuildingPage, 6>& buildingPages() {
    return kBuildingPages;
}
// Uses the Skill value as the row index, unchecked, so kSkillPages has to keep the enum's order.
// The sheet number cannot serve as the index, since two skills share sheet 6.
const SkillPage& skillRow(Skill s) {
    return kSkillPages[static_cast<size_t>(s)];
}
const std::array<SkillPage, 3>& skillPages() {
    return kSkillPages;
}

namespace buildscreen {
// Without a text manager the key itself is returned, so a label shows its key and not a blank. The
// key must not be null, which is why page() tests the optional tail key before asking.
std::string text(const char* key) {
    textManager* t = textManager::Instance();
    return t ? t->GetMessage(key) : std::string(key);
}
// Costs and heart figures go through this one DataManager format, while stock, rates and win
// counts use grouped().
std::string big(double amount) {
    return data().ReturnNumber2Char(amount);
}
// Puts a comma before each group of three digits counted from the right. The sign is set aside
// first so that it is not counted as a digit: -1234 becomes "-1,234".
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The digits still to come decide the comma. For 1234567 six remain at index 1 and three
        // at index 4, giving "1,234,567". The test on i keeps a number such as 123 from starting
        // with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}
// Accepts null, so callers can pass an unassigned reference straight from get(). The state is
// compared first because the checks run each frame, and setActive is then called only on a real
// change.
void show(qe::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
void setInteractable(qe::Button* b, bool on) {
    if (b) b->interactable = on;
}
// Without an audio pool the effect is dropped silently and the caller carries on.
void playSE(int effect) {
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(effect);
}
// Looks the menu up by its path in the scene on each call, so renaming or moving that object makes
// this return null. Callers have to test the result.
MenuManager* screen(qe::World& w) {
    qe::GameObject* o = w.find("Canvas/script");
    return o ? o->get<MenuManager>() : nullptr;
}
}  // namespace buildscreen

// The one gateway to the level table, and it returns null for a missing table, an unknown sheet or
// a level outside the list. The pointer refers into the table and is not owned by the caller.
const buildData::Param* buildCollectManager::row(int sheet, int level) const {
    // A table assigned to this component wins over the one the DataManager holds.
    const buildData* table = buildTable ? buildTable.get() : data()._buildData.get();
    if (!table || sheet < 0 || sheet >= static_cast<int>(table->sheets.size())) return nullptr;
    const auto& list = table->sheets[static_cast<size_t>(sheet)].list;
    // Levels count from 1 and the list from 0. With 20 rows, level 20 reads index 19, while levels
    // 0 and 21 both yield null.
    if (level < 1 || level > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(level - 1)];
}

// Redraws one building from the saved user data: level first, then the figures of that level's
// row, then the labels. It leaves the affordability marks and the button to check().
void buildCollectManager::page(const BuildingPage& p) {
    globalData& g = globalData::Instance();
    // The saved level overwrites the one in globalData, so a level raised only in globalData would
    // be lost here. upgrade() therefore runs saveStep before it calls this.
    g.*p.level = data().user.*p.saved;
    const int level = g.*p.level;
    // When the level has no row, the four figures keep their last values and the labels below are
    // drawn from those.
    if (const buildData::Param* r = row(p.sheet, level)) {
        this->*p.productMax = r->max;
        this->*p.productRate = scaled(r->produce_per_min, p.rateFactor);
        this->*p.needAcorn = r->need_gold;
        this->*p.needWood = r->need_wood;
    }
    setText((this->*p.name).get(), text(p.nameKey));
    setText((this->*p.levelText).get(), levelText(level));
    // Shows what is waiting against the most the building can hold, such as "1,250/3,000".
    setText((this->*p.maxText).get(), grouped(g.*p.waiting) + "/" + grouped(this->*p.productMax));
    std::string rate = text(p.productKey) + "." + grouped(this->*p.productRate) + text(p.rateUnitKey);
    // Only the mine row carries a tail key; the others hold null here.
    if (p.rateTailKey) rate += text(p.rateTailKey);
    setText((this->*p.rateText).get(), rate);
    setText((this->*p.acornText).get(), text("Code_Text_Acorn") + "." + big(this->*p.needAcorn));
    setText((this->*p.woodText).get(), text("Code_Text_Wood") + "." + big(this->*p.needWood));
    // The level slider and the bonus belong to the home page alone, and the row's address tells it
    // apart.
    if (&p == &buildingPage(Building::Home)) {
        // The slider shows progress within a block of 20 levels: level 27 gives 7 / 20 = 0.35, and
        // level 40 starts again at 0.
        if (qe::Slider* s = myHomeLvSlider.get())
            s->value = static_cast<float>(data().user.homeLevel % 20) / 20.0f;
        bonusRule();
    }
}

// Compares both balances with the price of the level in globalData. It does not reload that level
// from the save, so it sees whatever page() or upgrade() last stored there.
void buildCollectManager::check(const BuildingPage& p) {
    const globalData& g = globalData::Instance();
    const buildData::Param* r = row(p.sheet, g.*p.level);
    // Without a row the marks and the button stay as they were, whereas Update() turns the button
    // off in that case.
    if (!r) return;
    const bool wood = g.woodCount >= r->need_wood, acorns = g.acornCount >= r->need_gold;
    show((this->*p.woodOK).get(), wood);
    show((this->*p.woodYet).get(), !wood);
    show((this->*p.acornOK).get(), acorns);
    show((this->*p.acornYet).get(), !acorns);
    setInteractable((this->*p.button).get(), wood && acorns);
}

// Buys one level. The price comes from the row of the current level, so row 3 pays for the step
// from 3 to 4. The new level is saved before the balances are charged and the page is redrawn.
void buildCollectManager::upgrade(const BuildingPage& p) {
    globalData& g = globalData::Instance();
    if (g.*p.level > MaxLv) return;
    // Played ahead of the price check, so a refused tap is heard too.
    playSE(static_cast<int>(Sfx::Upgrade));
    const buildData::Param* r = row(p.sheet, g.*p.level);
    if (!r) return;
    const int gold = r->need_gold, wood = r->need_wood;
    if (g.acornCount < gold || g.woodCount < wood) {
        data().ShowNoticeNotEnoughWood();
        // The button stays off until check() or Update() finds both balances high enough again.
        setInteractable((this->*p.button).get(), false);
        return;
    }
    show((this->*p.effect).get(), true);
    show((this->*p.fieldEffect).get(), true);
    // Raised here and again in the save by the next call; page() then copies the saved level back
    // over this one.
    g.*p.level += 1;
    p.saveStep(data());
    // The cost goes to the DataManager as negative amounts and is also taken from globalData,
    // which the checks read. With 500 acorns and a price of 120, it passes -120 and leaves 380.
    data().UpdateData_rewardAmount(-gold, -wood, 0);
    g.acornCount -= gold;
    g.woodCount -= wood;
    page(p);
    data().Update_HeartUnit();
}

// Lifts a level of zero or less to 1 before anything else, because row() has no entry below 1 and
// the button would be turned off.
void buildCollectManager::skillTab(const SkillPage& s) {
    globalData& g = globalData::Instance();
    if (g.*s.level <= 0) g.*s.level = 1;
    skillAffordable(s);
    skillPage(s);
}

// A skill has a single price, taken from the wood column of its sheet whatever currency the row's
// balance points to. A missing row counts as not affordable and disables the button.
bool buildCollectManager::skillAffordable(const SkillPage& s) {
    globalData& g = globalData::Instance();
    const buildData::Param* r = row(s.sheet, g.*s.level);
    const bool ok = r && g.*s.balance >= r->need_wood;
    setInteractable((this->*s.button).get(), ok);
    return ok;
}

void buildCollectManager::skillPage(const SkillPage& s) {
    globalData& g = globalData::Instance();
    // A skill saved at level 0 is shown as level 1 with the price of row 1.
    g.*s.level = std::max(data().user.*s.saved, 1);
    if (const buildData::Param* r = row(s.sheet, g.*s.level)) this->*s.price = r->need_wood;
    setText((this->*s.name).get(), text(s.nameKey));
    setText((this->*s.levelText).get(), levelText(g.*s.level));
    setText((this->*s.priceText).get(), big(this->*s.price));
}

// Follows the same order as upgrade(), but charges one balance and takes the shortage notice, the
// saving and the payment from the skill's row.
void buildCollectManager::skillUpgrade(const SkillPage& s) {
    globalData& g = globalData::Instance();
    if (g.*s.level > MaxLv) return;
    playSE(static_cast<int>(Sfx::Upgrade));
    const buildData::Param* r = row(s.sheet, std::max(g.*s.level, 1));
    if (!r) return;
    const int price = r->need_wood;
    if (g.*s.balance < price) {
        s.shortage(data());
        setInteractable((this->*s.button).get(), false);
        return;
    }
    show((this->*s.effect).get(), true);
    g.*s.level += 1;
    s.saveStep(data());
    // The price is passed as a positive number and the row's lambda negates it: a price of 30 for
    // rain becomes -30 in the first slot. Negating it here as well would add to the balance.
    s.pay(data(), price);
    g.*s.balance -= price;
    skillPage(s);
    data().Update_HeartUnit();
}

// Refreshes every building, open or not, and then the three skills. The skill tap handlers can be
// reused for this because they only redraw and play no sound.
void buildCollectManager::allPages() {
    CheckHome();
    homePage();
    CheckMine();
    minePage();
    CheckFarm1();
    farmPage_1();
    CheckFarm2();
    farmPage_2();
    CheckFarm3();
    farmPage_3();
    CheckIndian();
    indianPage();
    On_Click_TapRain();
    On_Click_TapSakura();
    On_Click_TapNote();
}

void buildCollectManager::On_Click_Close() {
    playSE(static_cast<int>(Sfx::PanelClose));
    globalData& g = globalData::Instance();
    // Both popup flags are cleared before the panel is hidden; the event-trigger handlers touch
    // only the first of them.
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(buildCollectPop.get(), false);
    // The side-menu markers are cleared only if the menu is found; the panel is closed either way.
    if (MenuManager* menu = screen(world()))
        for (qe::ObjRef& marker : menu->rightMenuActive) show(marker.get(), false);
}

// The named entry points.
void buildCollectManager::homePage() {
    // Each named entry point only picks a row, so a change of behaviour belongs in page(), check()
    // or upgrade() and then reaches all six buildings.
    page(buildingPage(Building::Home));
}
void buildCollectManager::minePage() {
    page(buildingPage(Building::Mine));
}
void buildCollectManager::farmPage_1() {
    page(buildingPage(Building::Farm1));
}
void buildCollectManager::farmPage_2() {
    page(buildingPage(Building::Farm2));
}
void buildCollectManager::farmPage_3() {
    page(buildingPage(Building::Farm3));
}
void buildCollectManager::indianPage() {
    page(buildingPage(Building::Indian));
}
void buildCollectManager::CheckHome() {
    check(buildingPage(Building::Home));
}
void buildCollectManager::CheckMine() {
    check(buildingPage(Building::Mine));
}
void buildCollectManager::CheckFarm1() {
    check(buildingPage(Building::Farm1));
}
void buildCollectManager::CheckFarm2() {
    check(buildingPage(Building::Farm2));
}
void buildCollectManager::CheckFarm3() {
    check(buildingPage(Building::Farm3));
}
void buildCollectManager::CheckIndian() {
    check(buildingPage(Building::Indian));
}
// A tap on a tab refreshes the marks and then the labels; it neither buys anything nor plays a
// sound.
void buildCollectManager::On_Click_TapHome() {
    CheckHome();
    homePage();
}
void buildCollectManager::On_Click_TapMine() {
    CheckMine();
    minePage();
}
void buildCollectManager::On_Click_TapFarm1() {
    CheckFarm1();
    farmPage_1();
}
void buildCollectManager::On_Click_TapFarm2() {
    CheckFarm2();
    farmPage_2();
}
void buildCollectManager::On_Click_TapFarm3() {
    CheckFarm3();
    farmPage_3();
}
// The spelling is also the name given to the handler in describe(), so a rename has to cover both
// places.
void buildCollectManager::On_Click_TapIndain() {
    CheckIndian();
    indianPage();
}
void buildCollectManager::On_Click_Upgrade_Home() {
    upgrade(buildingPage(Building::Home));
}
void buildCollectManager::On_Click_Upgrade_Mine() {
    upgrade(buildingPage(Building::Mine));
}
void buildCollectManager::On_Click_Upgrade_Farm_1() {
    upgrade(buildingPage(Building::Farm1));
}
void buildCollectManager::On_Click_Upgrade_Farm_2() {
    upgrade(buildingPage(Building::Farm2));
}
void buildCollectManager::On_Click_Upgrade_Farm_3() {
    upgrade(buildingPage(Building::Farm3));
}
void buildCollectManager::On_Click_Upgrade_Indian() {
    upgrade(buildingPage(Building::Indian));
}
void buildCollectManager::On_Click_TapRain() {
    skillTab(skillRow(Skill::Rain));
}
void buildCollectManager::On_Click_TapSakura() {
    skillTab(skillRow(Skill::Sakura));
}
void buildCollectManager::On_Click_TapNote() {
    skillTab(skillRow(Skill::Note));
}
// Redraws name, level and price only. The button's state needs skillTab() or skillAffordable().
void buildCollectManager::rainPage() {
    skillPage(skillRow(Skill::Rain));
}
void buildCollectManager::sakuraPage() {
    skillPage(skillRow(Skill::Sakura));
}
void buildCollectManager::notePage() {
    skillPage(skillRow(Skill::Note));
}
void buildCollectManager::On_Click_Upgrade_rain() {
    skillUpgrade(skillRow(Skill::Rain));
}
void buildCollectManager::On_Click_Upgrade_sakura() {
    skillUpgrade(skillRow(Skill::Sakura));
}
void buildCollectManager::On_Click_Upgrade_note() {
    skillUpgrade(skillRow(Skill::Note));
}
