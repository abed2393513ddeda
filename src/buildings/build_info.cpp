/*
 * Fills the small building card and builds the text record for the longer detail view, both from
 * one table of levelled buildings, kRows. SelectBuildInfo stores the kind in _type and writes
 * icon, name and level; Update then rewrites amounts and rates while the card is up, and detail()
 * reads the same _type on request. The ranch has no row in kRows, so each path that takes a kind
 * branches off for it before indexing. The mine has a row with a null stock pointer, which selects
 * its own wording and no slider. Until a kind has been selected, Update does nothing and detail()
 * returns empty texts.
 */
#include "buildings/build_info.h"

#include <array>
#include <cctype>

#include "buildings/build_tables.h"
#include "field/event_script.h"

using namespace buildscreen;

namespace {

using G = globalData;
using B = buildInfoManager;

// Kinds 1 to 6 in order; the ranch has no level and no table row.
struct InfoRow {
    // Member pointers let one row name the player's level and stock in globalData and the card's
    // own max and rate fields, so no code below is written per building.
    int G::*level;
    int sheet;
    const char* nameKey;
    int G::*stock;  // null: the mine, which keeps nothing waiting
    float factor;   // what one production tick adds, from the row's rate
    const char* productKey;
    int B::*max;
    int B::*rate;
};
// Indexed by kind minus one, so the rows must stay in the order of Kind. The sheet numbers follow
// the building table instead: farm 1 is kind 2 but sheet 2, while the mine is kind 6 and sheet 1.
const std::array<InfoRow, 6> kRows{{
    {&G::homeLv, 0, "BUILD_Home_Name", &G::farmWood_Get, 0.33f, "Code_Text_Wood", &B::homeProductMax,
     &B::homeProductRate},
    {&G::farmLv_1, 2, "BUILD_Farm1_Name", &G::farmFood_Get_1, 1, "Code_Text_Carrot", &B::farmProductMax_1,
     &B::farmProductRate_1},
    {&G::farmLv_2, 3, "BUILD_Farm2_Name", &G::farmFood_Get_2, 0.33f, "Code_Text_Mush", &B::farmProductMax_2,
     &B::farmProductRate_2},
    {&G::farmLv_3, 4, "BUILD_Farm3_Name", &G::farmFood_Get_3, 0.2f, "Code_Text_Straw", &B::farmProductMax_3,
     &B::farmProductRate_3},
    {&G::indianLv, 7, "Code_Text_Indian", &G::indianBox_Get, 0.33f, "Code_Text_Herb", &B::indianProductMax,
     &B::indianProductRate},
    {&G::mineLv, 1, "BUILD_Mine_Name", nullptr, 1, "Code_Text_Juwel", &B::mineProductMax,
     &B::mineProductRate},
}};
constexpr const char* kRanchNameKey = "BUILD_Green_Name";
constexpr const char* kMineChance = "40%";

// Levels count from 1 and rows from 0, so level 5 reads index 4. Null comes back for no table, a
// sheet beyond the table, level 0, or a level past the last row; callers use that last case to
// recognise the top level.
const buildData::Param* levelRow(const buildData* table, int sheet, int level) {
    if (!table || sheet >= static_cast<int>(table->sheets.size())) return nullptr;
    const auto& list = table->sheets[static_cast<size_t>(sheet)].list;
    if (level < 1 || level > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(level - 1)];
}
// The cast drops the fraction: a row rate of 10 at factor 0.33 gives 3, and a rate of 2 gives 0.
int tickRate(const InfoRow& r, const buildData::Param& p) {
    return static_cast<int>(static_cast<float>(p.produce_per_min) * r.factor);
}
// Two texts as one phrase: the texts come trimmed, so a following word that
// starts with a Latin letter ("give milk", "a find") gets its space back, while
// a Korean particle or a bracket joins as it is.
std::string phrase(const std::string& a, const std::string& b) {
    // The cast to unsigned char is needed because isalpha is undefined for negative values, which
    // the bytes of Korean UTF-8 text can be where char is signed.
    const bool word = !b.empty() && std::isalpha(static_cast<unsigned char>(b[0]));
    return word ? a + " " + b : a + b;
}
// The ranch's milk in whole numbers with thousands marks; past what a whole number
// holds, in the number format, so a huge balance never reads as a negative one.
std::string milkLine(double milk) {
    // Below this bound a double still holds every whole number exactly and the cast to long long
    // cannot overflow.
    constexpr double kWhole = 1e15;
    return milk < kWhole ? grouped(static_cast<long long>(milk)) : big(milk);
}
// How the ranch gives milk: the cows, then the rest of the sentence.
std::string ranchLine() {
    return phrase(text("Code_Text_Cow"), text("txtRewardKey"));
}
// What a building makes at a rate, as the card and the detail write it.
std::string rateLine(const InfoRow& r, int rate) {
    // A null stock pointer marks the mine, whose sentence puts the amount before the verb and has
    // no per-second ending.
    if (!r.stock) return phrase(text("Code_Text_Juwel") + "." + grouped(rate), text("Code_Text_Mine1"));
    return text(r.productKey) + "  " + grouped(rate) + text("UI_PerSecond");
}

}  // namespace

const buildData* buildInfoManager::table() const {
    return buildTable ? buildTable.get() : DataManager::Instance()->_buildData.get();
}

// Writes through the member pointers of each row. A building whose level has no row keeps the
// figures it had before, zero at first.
void buildInfoManager::computeRates() {
    const globalData& g = globalData::Instance();
    for (const InfoRow& r : kRows)
        if (const buildData::Param* p = levelRow(table(), r.sheet, g.*r.level)) {
            this->*r.max = p->max;
            this->*r.rate = tickRate(r, *p);
        }
}

void buildInfoManager::OnEnable() {
    if (EventScript* hub = EventScript::Find()) show(hub->selectAnimalCard.get(), false);
    computeRates();
}

// An index outside the kinds leaves the previous selection standing. Icons are matched by
// position, so icon 0 belongs to kind 1.
void buildInfoManager::SelectBuildInfo(int index) {
    if (index < Home || index > Ranch) return;
    _type = index;
    for (size_t i = 0; i < icon.size(); ++i) show(icon[i].get(), static_cast<int>(i) == index - 1);
    // The ranch has to leave here: its index minus one is 6, one past the last row of kRows.
    if (index == Ranch) {
        setText(level.get(), "");
        setText(buildName.get(), text(kRanchNameKey));
        return;
    }
    const InfoRow& r = kRows[static_cast<size_t>(index - 1)];
    setText(level.get(), "Lv." + std::to_string(globalData::Instance().*r.level));
    setText(buildName.get(), text(r.nameKey));
}

void buildInfoManager::Update() {
    const globalData& g = globalData::Instance();
    qe::GameObject* pop = Pop.get();
    // _type is 0 until the first selection, and indexing kRows with it would reach below the first
    // row.
    if (!g.isCompletedData || !pop || !pop->activeInHierarchy() || _type < Home) return;
    computeRates();
    qe::GameObject* bar = produceSlider ? &produceSlider->gameObject() : nullptr;
    if (_type == Ranch) {
        setText(produceAmountText.get(), text("UI_MilkChange_RemainMilk"));
        setText(produceRateText.get(), text("Code_Text_MilkMethod"));
        setText(produceAmount.get(), milkLine(g.milkCount));
        setText(produceRate.get(), ranchLine());
        show(bar, false);
        return;
    }
    const InfoRow& r = kRows[static_cast<size_t>(_type - 1)];
    if (!r.stock) {
        setText(produceAmountText.get(), "");
        setText(produceRateText.get(), "");
        setText(produceAmount.get(), text("Code_Text_Mine2") + " " + kMineChance + " ");
        setText(produceRate.get(), rateLine(r, this->*r.rate));
        show(bar, false);
        return;
    }
    // The cap was refreshed by computeRates earlier in this same call, so a level-up shows in the
    // amount and the slider within the frame.
    const int stock = g.*r.stock, cap = this->*r.max;
    show(bar, true);
    setText(produceAmountText.get(), text("Code_Text_BuildInfo_Produce"));
    setText(produceRateText.get(), text("Code_Text_BuildInfo_ProduceRate"));
    setText(produceAmount.get(), grouped(stock) + "/" + grouped(cap));
    setText(produceRate.get(), rateLine(r, this->*r.rate));
    // A cap of 0, as when no level row was found, would divide by zero, so the slider is set to
    // empty. A stock of 30 with a cap of 120 gives 0.25.
    if (qe::Slider* s = produceSlider.get()) s->value = cap > 0 ? static_cast<float>(stock) / cap : 0;
}

// Works from the table directly and not from the cached max and rate fields, so it is right even
// if Update has not run since the last level-up.
buildInfoManager::Detail buildInfoManager::detail() const {
    Detail d;
    const globalData& g = globalData::Instance();
    if (_type == Ranch) {
        d.name = text(kRanchNameKey);
        d.storedCaption = text("UI_MilkChange_RemainMilk");
        d.stored = grouped(static_cast<long long>(g.milkCount));
        d.makes = ranchLine();
        d.topLevel = true;
        return d;
    }
    if (_type < Home || _type > Ranch) return d;
    const InfoRow& r = kRows[static_cast<size_t>(_type - 1)];
    const int lv = g.*r.level;
    const buildData* t = table();
    // The top level is the number of rows in the building's sheet, or 0 when the sheet is absent.
    const int top = t && r.sheet < static_cast<int>(t->sheets.size())
                        ? static_cast<int>(t->sheets[static_cast<size_t>(r.sheet)].list.size())
                        : 0;
    d.name = text(r.nameKey);
    d.level = grouped(lv) + "/" + grouped(top);
    const buildData::Param* now = levelRow(t, r.sheet, lv);
    if (r.stock) {
        d.storedCaption = text("Code_Text_BuildInfo_Produce");
        d.stored = grouped(g.*r.stock) + "/" + grouped(now ? now->max : 0);
    } else {
        d.storedCaption = text("Code_Text_Mine2");
        d.stored = kMineChance;
    }
    d.makes = rateLine(r, now ? tickRate(r, *now) : 0);
    // The row of a level holds the price of the level after it.
    const buildData::Param* next = levelRow(t, r.sheet, lv + 1);
    // Both rows are needed past this point: amounts come from the next one, the price from the
    // current one. At level 5 that is index 5 for amounts and index 4 for the price. On a sheet of
    // 200 rows, level 200 finds no next row and counts as the top.
    d.topLevel = !next || !now;
    if (d.topLevel) return d;
    if (r.stock) d.nextStored = grouped(next->max);
    d.nextMakes = rateLine(r, tickRate(r, *next));
    d.nextCost = "🌰 " + grouped(now->need_gold) + "   🪵 " + grouped(now->need_wood);
    return d;
}

// _type is registered read-only through kind(), so the selection changes only through
// SelectBuildInfo, which keeps icon, name and level in step with it.
void buildInfoManager::describe(qe::TypeBuilder<buildInfoManager>& t) {
    t.field("Pop", &B::Pop)
        .field("icon", &B::icon)
        .field("level", &B::level)
        .field("buildName", &B::buildName)
        .field("produceAmountText", &B::produceAmountText)
        .field("produceRateText", &B::produceRateText)
        .field("produceAmount", &B::produceAmount)
        .field("produceRate", &B::produceRate)
        .field("produceSlider", &B::produceSlider)
        .field("homeProductMax", &B::homeProductMax)
        .field("homeProductRate", &B::homeProductRate)
        .field("farmProductMax_1", &B::farmProductMax_1)
        .field("farmProductRate_1", &B::farmProductRate_1)
        .field("farmProductMax_2", &B::farmProductMax_2)
        .field("farmProductRate_2", &B::farmProductRate_2)
        .field("farmProductMax_3", &B::farmProductMax_3)
        .field("farmProductRate_3", &B::farmProductRate_3)
        .field("indianProductMax", &B::indianProductMax)
        .field("indianProductRate", &B::indianProductRate)
        .field("mineProductMax", &B::mineProductMax)
        .field("mineProductRate", &B::mineProductRate)
        .readonly("_type", [](const buildInfoManager& m) { return qe::Value(m.kind()); })
        .handler("SelectBuildInfo", &B::SelectBuildInfo);
}
QE_COMPONENT(buildInfoManager);
