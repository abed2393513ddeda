/*
 * Fills the two tabs of the animal shop and starts the adoptions made there. Opening a tab
 * destroys its old rows and makes one row per species from the first species sheet; each row tests
 * its two conditions against the current levels and the player's animals, and gets a price and a
 * working button once it passes. A purchase goes to the field controller, after which the whole
 * tab is built again so that prices, counts and conditions follow it. Rows reach the shop through
 * plain pointers, which makeRow sets before a row is filled.
 */
#include "collection/animal_buy.h"

#include <algorithm>
#include <optional>

#include "field/animal/move_manager.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/core/theme_colors.h"
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/codes.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

using qe::show;

using qe::setText;
// Without a text manager the key itself comes back, so a label shows the key rather than staying
// blank.
std::string text(const TextKey& key) {
    const textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : key;
}

// Points into the data manager's own table. Null stands for no data manager, no animal table or a
// table without sheets, and the list builders then make no rows.
const std::vector<animalData::Param>* speciesRows() {
    DataManager* data = DataManager::Instance();
    if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty()) return nullptr;
    return &data->entityAnimal->sheets[0].list;
}
// The id is used as the index into the list, so the sheet has to hold its rows in id order from 0.
// With 22 rows, ids 0 to 21 are found, while -1 and 22 give null.
const animalData::Param* speciesRow(int id) {
    const auto* rows = speciesRows();
    if (!rows || id < 0 || id >= static_cast<int>(rows->size())) return nullptr;
    return &(*rows)[static_cast<size_t>(id)];
}

// Counts the animals of a species whatever their relation, unlike the tally in allAnimalList_2,
// which looks for family members.
int ownedOf(int species) {
    const auto& mine = DataManager::Instance()->user.myAnimals;
    return static_cast<int>(std::count_if(mine.begin(), mine.end(),
                                          [species](const save::MyAnimal& a) { return a.id == species; }));
}

// The price of the next animal: the price row of the normal animals owned. Past the
// table's last row the last price holds.
double nextPrice() {
    DataManager* data = DataManager::Instance();
    if (!data->priceAnimal || data->priceAnimal->sheets.empty() || data->priceAnimal->sheets[0].list.empty())
        return 0;
    const auto& rows = data->priceAnimal->sheets[0].list;
    // A negative count is raised to 0 before the cast, as it would otherwise turn into a huge
    // index. The check for an empty list above keeps size() - 1 from wrapping. With 30 price rows,
    // a count of 12 reads row 12 and a count of 45 reads row 29.
    const size_t row =
        std::min(static_cast<size_t>(std::max(data->GetAnimalCountforPrice(), 0)), rows.size() - 1);
    return rows[row].price;
}

// Condition 1 of a species by its kind: the text key of the building and its level.
struct LevelCondition {
    TextKey building;
    int level = 0;
};
constexpr int kHomeCondition = 4;  // the kind of condition 1 that counts the home's level
// The level is copied at the time of the call, so a row shows the level it was built with until
// the list is built again. A kind outside 1 to 4 gives nothing, which showLevelCondition treats as
// a condition not met.
std::optional<LevelCondition> levelCondition(int farmType) {
    const globalData& g = globalData::Instance();
    switch (farmType) {
        case 1:
            return LevelCondition{"Code_Text_CarrotFarm", g.farmLv_1};
        case 2:
            return LevelCondition{"Code_Text_MushFarm", g.farmLv_2};
        case 3:
            return LevelCondition{"Code_Text_StrawFarm", g.farmLv_3};
        case kHomeCondition:
            return LevelCondition{"BUILD_Home_Name", g.homeLv};
        default:
            return std::nullopt;
    }
}

constexpr int kPreviousOwned = 2;  // animals of the species before that open the next
constexpr const char* kNew = "Code_Text_New";

}  // namespace

// ---- one row ----

void animalCollectUI_Buy::Start() {
    animalCount = 0;
    if (qe::GameObject* m = world().find("mainManager")) MC = m->get<mainC>();
    // makeRow has already set ABM on the rows it makes, so this search serves a row that came
    // about in another way.
    if (!ABM)
        if (qe::GameObject* s = world().find(animalBuyManager::kPath)) ABM = s->get<animalBuyManager>();
}

// Shows exactly one of the two marks.
void animalCollectUI_Buy::setMarks(const qe::ObjRef& ok, const qe::ObjRef& no, bool met) {
    show(ok, met);
    show(no, !met);
}

// Writes condition 1 and leaves its outcome in isConditionFarmLv, which the two fill methods read
// next. A level of 3 with 5 needed shows "(3/5)" and the NO mark; 5 of 5 is enough. If the species
// has no row or its kind is unknown, the condition fails and the label and marks stay as the
// template has them.
void animalCollectUI_Buy::showLevelCondition(int id, bool wildTab) {
    const animalData::Param* row = speciesRow(id);
    std::optional<LevelCondition> c = row ? levelCondition(row->conditionFarmType) : std::nullopt;
    if (!c) {
        isConditionFarmLv = false;
        return;
    }
    // The farms are named in the player's language; the home on the wild tab has its fixed label.
    const int need = row->conditionFarmLv;
    const bool fixedHome = wildTab && row->conditionFarmType == kHomeCondition;
    setText(condition_1, (fixedHome ? std::string("Home Lv(") : text(c->building) + " Lv(") +
                             std::to_string(c->level) + "/" + std::to_string(need) + ")");
    isConditionFarmLv = c->level >= need;
    setMarks(condition_OK_1, condition_NO_1, isConditionFarmLv);
}

// Fills a tab 1 row from top to bottom and reaches showBuy only if the species may be bought. A
// row that stops earlier keeps the template's button as it is, with nothing bound to it here.
void animalCollectUI_Buy::InitListUI_all(int id) {
    if (const getAnimalIcon* icons = getAnimalIcon::Instance())
        if (qe::Image* icon = m_icon.get()) showPicture(*icon, icons->GetAnimalIconSprite(id));
    setText(m_name, mainC::shownName(id));
    showLevelCondition(id, false);

    // The chicken's second condition is set as met without counting anything. Any other species
    // looks at the id just below its own, so species 5 needs two animals of species 4.
    if (id == AnimalSpeciesId::Chicken) {
        setText(condition_2, mainC::shownName(0) + " 1" + text("Code_Text_NeedAnimal"));
        isAnimalCount = true;
    } else {
        setText(condition_2, mainC::shownName(id - 1) + " " + std::to_string(kPreviousOwned) +
                                 text("Code_Text_NeedAnimal"));
        isAnimalCount = ownedOf(id - 1) >= kPreviousOwned;
    }
    setMarks(condition_OK_2, condition_NO_2, isAnimalCount);

    // Has to be set before showBuy, which uses the count to tell a new species from one already
    // owned.
    animalCount = ownedOf(id);
    setText(animalCountText, std::to_string(animalCount));
    // The chicken is always on offer, so a new game can adopt whatever its farm level.
    if (id != AnimalSpeciesId::Chicken && !(isConditionFarmLv && isAnimalCount)) return;
    showBuy(id, false);
}

// The wild row uses the card sprite and has no exception for the chicken: both conditions must
// hold. It reads normalAnimalCount as allAnimalList_2 left it, so that method must count before it
// makes rows. At 20 of 21 families the row stays closed.
void animalCollectUI_Buy::InitListUI_all_2(int id) {
    const globalData& g = globalData::Instance();
    if (const getAnimalIcon* icons = getAnimalIcon::Instance())
        if (qe::Image* icon = m_icon.get()) showPicture(*icon, icons->GetAnimalCardSprite(id));
    setText(m_name, mainC::shownName(id));
    showLevelCondition(id, true);
    setText(condition_2, "Family Animal (" + std::to_string(g.normalAnimalCount) + "/" +
                             std::to_string(animalBuyManager::kFamilySpecies) + ")");
    isAnimalCount = g.normalAnimalCount >= animalBuyManager::kFamilySpecies;
    setMarks(condition_OK_2, condition_NO_2, isAnimalCount);
    animalCount = ownedOf(id);
    setText(animalCountText, std::to_string(animalCount));
    if (!(isConditionFarmLv && isAnimalCount)) return;
    showBuy(id, true);
}

// Opens a row for sale. The price depends on the number of animals owned and not on the species,
// so the rows of one build agree on it, and it is also left in the global animalBuyPrice.
void animalCollectUI_Buy::showBuy(int id, bool wildTab) {
    globalData& g = globalData::Instance();
    g.animalBuyPrice = nextPrice();
    setText(m_price, DataManager::Instance()->ReturnNumber2Char(g.animalBuyPrice));
    qe::Button* button = m_buyButton.get();
    // Title and price take the place of the lock. A row whose conditions fail never gets here and
    // keeps the children as the template shows them.
    if (button) {
        qe::GameObject& b = button->gameObject();
        if (qe::GameObject* c = b.child("title")) c->setActive(true);
        if (qe::GameObject* c = b.child("price")) c->setActive(true);
        if (qe::GameObject* c = b.child("lock")) c->setActive(false);
    }
    // Both tabs are paid in notes, so both show the note marker.
    show(m_heart, true);
    show(m_juwel, false);

    auto& newList = g.isNewMarkforAnimalBuy_list;
    // Having exactly the price is enough. A row that is too dear still gets its handler below, but
    // its button cannot be pressed.
    const bool affordable = g.userLv_TotalExp >= g.animalBuyPrice;
    if (button) button->interactable = affordable;
    // Keeps the list of species to be marked as new: affordable, none owned yet, and not the
    // chicken. Owning one takes the species off. allAnimalList empties the list before filling tab
    // 1, but tab 2 adds to what is there, so the search before push_back prevents a second entry
    // when tab 2 is rebuilt.
    if (affordable && id != AnimalSpeciesId::Chicken) {
        if (animalCount > 0) {
            std::erase(newList, id);
        } else {
            setText(animalCountText, text(kNew));
            if (qe::Label* l = animalCountText.get()) l->color = qe::themeColors().at("berryDeep");
            if (std::find(newList.begin(), newList.end(), id) == newList.end()) newList.push_back(id);
        }
    }
    if (!button) return;
    // Old handlers go first, or a row filled twice would adopt two animals on one press.
    button->onClick.clear();
    // The handler holds a Ref and asks it again at each press, so a press that arrives after the
    // row is gone does nothing.
    qe::Ref<animalCollectUI_Buy> self(this);
    if (wildTab)
        button->bind("animalCollectUI_Buy.OnClickComplete_all_2", id, [self, id] {
            if (animalCollectUI_Buy* row = self.get()) row->OnClickComplete_all_2(id);
        });
    else
        button->bind("animalCollectUI_Buy.OnClickComplete_all", id, [self, id] {
            if (animalCollectUI_Buy* row = self.get()) row->OnClickComplete_all(id);
        });
}

// The adoption comes before the rebuild, because the new rows read the animals owned and the next
// price. The shop's field controller is preferred; a row without a shop falls back on its own
// pointer and rebuilds nothing.
void animalCollectUI_Buy::OnClickComplete_all(int id) {
    qe::log::info("id: {}", id);
    animalBuyManager* shop = ABM;
    mainC* field = shop ? shop->fieldController() : MC;
    if (field) field->On_Click_NormalBuy(id);
    if (shop) shop->allAnimalList();  // replaces this row too
}

// Same order as on tab 1, but through the field's other purchase call. Rebuilding with
// allAnimalList_2 also counts the families again.
void animalCollectUI_Buy::OnClickComplete_all_2(int id) {
    qe::log::info("id: {}", id);
    animalBuyManager* shop = ABM;
    mainC* field = shop ? shop->fieldController() : MC;
    if (field) field->On_Click_BuyAnimal(id);
    if (shop) shop->allAnimalList_2();
}

// MC and ABM are not registered here; they are set in code by Start and makeRow.
void animalCollectUI_Buy::describe(qe::TypeBuilder<animalCollectUI_Buy>& t) {
    using R = animalCollectUI_Buy;
    t.field("m_icon", &R::m_icon)
        .field("m_lock", &R::m_lock)
        .field("m_name", &R::m_name)
        .field("m_price", &R::m_price)
        .field("m_buyButton", &R::m_buyButton)
        .field("m_heart", &R::m_heart)
        .field("m_juwel", &R::m_juwel)
        .field("condition_1", &R::condition_1)
        .field("condition_2", &R::condition_2)
        .field("condition_OK_1", &R::condition_OK_1)
        .field("condition_NO_1", &R::condition_NO_1)
        .field("condition_OK_2", &R::condition_OK_2)
        .field("condition_NO_2", &R::condition_NO_2)
        .field("isShow", &R::isShow)
        .field("isConditionFarmLv", &R::isConditionFarmLv)
        .field("isAnimalCount", &R::isAnimalCount)
        .field("animalCountText", &R::animalCountText)
        .field("animalCount", &R::animalCount)
        .field("buyButtonClickEffect", &R::buyButtonClickEffect)
        .handler("InitListUI_all", &R::InitListUI_all)
        .handler("InitListUI_all_2", &R::InitListUI_all_2)
        .handler("OnClickComplete_all", &R::OnClickComplete_all)
        .handler("OnClickComplete_all_2", &R::OnClickComplete_all_2);
}
QE_COMPONENT(animalCollectUI_Buy);

// ---- the shop ----

mainC* animalBuyManager::fieldController() {
    // A failed search is not remembered, so the next call tries again.
    if (!MC)
        if (qe::GameObject* m = world().find("mainManager")) MC = m->get<mainC>();
    return MC;
}

void animalBuyManager::showTab(bool first) {
    show(tap_animal_1, first);
    show(list_animals, first);
    show(tap_animal_2, !first);
    show(list_animals_2, !first);
}

void animalBuyManager::Start() {
    fieldController();
    // From here on OnEnable does its work; before this point it returns at once, so the first
    // showing does not build the list twice.
    started_ = true;
    showTab(true);
    On_Click_TapAnimals();
    globalData::Instance().isNewMarkForAnimalBuy = false;
}

void animalBuyManager::OnEnable() {
    // The first showing is handled by Start; each later one opens on tab 1 afresh.
    if (!started_) return;
    showTab(true);
    On_Click_TapAnimals();
}

// Start and OnEnable also come through here, so opening the shop plays the tab sound as well.
void animalBuyManager::On_Click_TapAnimals() {
    playSound(Sfx::Tab);
    showTab(true);
    allAnimalList();
}

void animalBuyManager::On_Click_TapAnimals_2() {
    playSound(Sfx::Tab);
    showTab(false);
    allAnimalList_2();
}

// Clears both pop-up flags before hiding the panel. The markers of the right-hand menu are
// switched off if the menu can be found; the shop closes either way.
void animalBuyManager::On_Click_Close() {
    playSound(Sfx::PanelClose);
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(animalCollectObj, false);
    if (qe::GameObject* s = world().find("Canvas/script"))
        if (MenuManager* mm = s->get<MenuManager>())
            for (const qe::ObjRef& marker : mm->rightMenuActive) show(marker, false);
}

// A press raises isPopMenu and its release lowers it; isPopMenuForClick is left alone by both.
void animalBuyManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}

void animalBuyManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void animalBuyManager::clearRows(const qe::Ref<qe::UiRect>& under) {
    qe::UiRect* parent = under.get();
    if (!parent) return;
    qe::GameObject& p = parent->gameObject();
    // Runs from the last child to the first, and the test before the decrement ends the loop at 0
    // without wrapping: three children are visited as 2, 1, 0. Each row is hidden at once, so it
    // does not show beside the new rows until it is destroyed.
    for (size_t i = p.childCount(); i-- > 0;)
        if (qe::GameObject* row = p.child(i)) {
            // Gone at the end of the frame: the press that rebuilds the list may come from one of them.
            row->setActive(false);
            world().destroy(row);
        }
}

// Returns null if the template, the parent or the row's component is missing, and the callers then
// skip that species. The pointers are set here, before the caller fills the row.
animalCollectUI_Buy* animalBuyManager::makeRow(const qe::Ref<qe::UiRect>& under) {
    qe::GameObject* templ = animalCollectTemplate.get();
    qe::UiRect* parent = under.get();
    if (!templ || !parent) return nullptr;
    qe::GameObject* row = world().instantiate(*templ, &parent->gameObject());
    row->setLocalPosition({0, 0, 0});
    row->setLocalRotation(qe::Quat(1, 0, 0, 0));
    row->setActive(true);
    auto* ui = row->get<animalCollectUI_Buy>();
    if (ui) {
        ui->ABM = this;
        ui->MC = fieldController();
    }
    return ui;
}

// The new-species list is emptied first, since the rows fill it again as they are made. The bound
// is inclusive, so species 21 has a row here although the family count stops at species 20.
void animalBuyManager::allAnimalList() {
    globalData::Instance().isNewMarkforAnimalBuy_list.clear();
    clearRows(content);
    if (const auto* rows = speciesRows())
        for (const animalData::Param& s : *rows)
            if (s.id <= kLastNormal)
                if (animalCollectUI_Buy* row = makeRow(content)) row->InitListUI_all(s.id);
}

// Counts species and not animals: three family members of species 0 add 1. The total is stored
// before any row is made, because InitListUI_all_2 compares it with the 21 required.
void animalBuyManager::allAnimalList_2() {
    globalData& g = globalData::Instance();
    const auto& mine = DataManager::Instance()->user.myAnimals;
    int families = 0;
    for (int species = 0; species < kFamilySpecies; ++species)
        if (std::any_of(mine.begin(), mine.end(), [species](const save::MyAnimal& a) {
                return a.id == species && a.type == Relation::Family;
            }))
            ++families;
    g.normalAnimalCount = families;
    qe::log::error("Family Count: {}", families);
    clearRows(content_2);
    if (const auto* rows = speciesRows())
        for (const animalData::Param& s : *rows)
            if (s.id >= AnimalSpeciesId::FirstSpecial)
                if (animalCollectUI_Buy* row = makeRow(content_2)) row->InitListUI_all_2(s.id);
}

// MC and started_ are left out, being set while the shop runs.
void animalBuyManager::describe(qe::TypeBuilder<animalBuyManager>& t) {
    using S = animalBuyManager;
    t.field("tap_animal_1", &S::tap_animal_1)
        .field("tap_animal_2", &S::tap_animal_2)
        .field("list_animals", &S::list_animals)
        .field("list_animals_2", &S::list_animals_2)
        .field("animalCollectObj", &S::animalCollectObj)
        .field("animalCollectTemplate", &S::animalCollectTemplate)
        .field("content", &S::content)
        .field("content_2", &S::content_2)
        .handler("allAnimalList", &S::allAnimalList)
        .handler("allAnimalList_2", &S::allAnimalList_2)
        .handler("On_Click_TapAnimals", &S::On_Click_TapAnimals)
        .handler("On_Click_TapAnimals_2", &S::On_Click_TapAnimals_2)
        .handler("On_Click_Close", &S::On_Click_Close)
        .handler("On_EventTrigger_Down", &S::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &S::On_EventTrigger_Up);
}
QE_COMPONENT(animalBuyManager);
