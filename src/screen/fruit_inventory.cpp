/*
 * Fills the fruit panel: names once in Start, species pictures at each enabling, amounts every
 * frame, and a hint on a tap. The fruit's number is the common index into the labels, the hint
 * keys, the picture lists and the amounts kept in globalData. The label, mark and picture lists
 * may be shorter than the number of fruits or hold empty references, so they are checked before
 * use and the gaps are passed over.
 */
#include "screen/fruit_inventory.h"

#include <fmt/format.h>

#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

constexpr std::array<const char*, inventoryManager::kFruitKinds> kHintKeys{
    "Code_Text_FruitHint_0", "Code_Text_FruitHint_1", "Code_Text_FruitHint_2", "Code_Text_FruitHint_3",
    "Code_Text_FruitHint_4", "Code_Text_FruitHint_5", "Code_Text_FruitHint_6", "Code_Text_FruitHint_7",
    "Code_Text_FruitHint_8", "Code_Text_FruitHint_9"};

// "#,0": a whole number with group separators.
std::string grouped(int n) {
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    std::string s = std::to_string(n < 0 ? -static_cast<long long>(n) : n);
    // Works from the right: 1234567 has seven digits, so commas go in at 4 and then at 1, giving
    // 1,234,567. With three digits i starts at 0 and nothing is inserted.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return (n < 0 ? "-" : "") + s;
}

using M = inventoryManager;
// Lets the separately named lists be reached by fruit number. The order must match kIconFields,
// since describe pairs the two by position.
constexpr std::array<M::Icons M::*, M::kFruitKinds> kIcons{
    &M::animalIcon_1, &M::animalIcon_2, &M::animalIcon_3, &M::animalIcon_4, &M::animalIcon_5,
    &M::animalIcon_6, &M::animalIcon_7, &M::animalIcon_8, &M::animalIcon_9, &M::animalIcon_10};
constexpr std::array<const char*, M::kFruitKinds> kIconFields{
    "animalIcon_1", "animalIcon_2", "animalIcon_3", "animalIcon_4", "animalIcon_5",
    "animalIcon_6", "animalIcon_7", "animalIcon_8", "animalIcon_9", "animalIcon_10"};

template <class T>
T* slot(const std::vector<qe::Ref<T>>& refs, size_t i) {
    return i < refs.size() ? refs[i].get() : nullptr;
}

}  // namespace

// Has no range check: the caller must pass 0 to kFruitKinds - 1, as OnEnable does by skipping
// other fruit types first.
inventoryManager::Icons& inventoryManager::iconsOf(int fruit) {
    return this->*kIcons[static_cast<size_t>(fruit)];
}

void inventoryManager::Start() {
    globalData& g = globalData::Instance();
    for (size_t i = 0; i < fruitNameText.size() && i < kFruitKinds; ++i)
        if (qe::Label* l = fruitNameText[i].get()) l->setText(g.FavoriteFood(static_cast<int>(i)));
}

void inventoryManager::OnEnable() {
    const DataManager* data = DataManager::Instance();
    const getAnimalIcon* icons = getAnimalIcon::Instance();
    if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty() || !icons) return;
    // Every species in table order; a fruit loved by more than four shows its
    // first three and, last, the last of the others.
    std::array<int, kFruitKinds> filled{};
    // Each fruit has its own count of filled places. Pictures that no species reaches are left as
    // they were.
    for (const auto& row : data->entityAnimal->sheets[0].list) {
        if (row.fruitType < 0 || row.fruitType >= kFruitKinds) continue;
        const size_t f = static_cast<size_t>(row.fruitType);
        if (qe::Image* image = slot(iconsOf(row.fruitType), static_cast<size_t>(filled[f])))
            showPicture(*image, icons->GetAnimalIconSprite(row.id));
        // The count stops at 3, so with six species the fourth, fifth and sixth are all written to
        // place 3 and the sixth stays.
        if (filled[f] < kIconsPerFruit - 1) ++filled[f];
    }
}

void inventoryManager::Update() {
    const globalData& g = globalData::Instance();
    for (size_t i = 0; i < fruitRemainText.size() && i < kFruitKinds; ++i)
        if (qe::Label* l = fruitRemainText[i].get()) {
            // An amount list too short for this fruit counts as 0.
            const int held = i < g.fruitAmount.size() ? g.fruitAmount[i] : 0;
            const int lying = i < g.fruitFieldAmount.size() ? g.fruitFieldAmount[i] : 0;
            std::string text = grouped(held) + " ( " + std::to_string(lying) + ")";
            // The text is built every frame but handed to the label only when it differs, for
            // example when "1,200 ( 3)" becomes "1,200 ( 2)".
            if (l->text != text) l->setText(text);
        }
}

// All marks are cleared before the index is checked, so an index out of range leaves no fruit
// picked out, while the hint text stays.
void inventoryManager::On_Click_FruitInfo(int index) {
    for (const qe::ObjRef& o : selectObj)
        if (qe::GameObject* g = o.get()) g->setActive(false);
    if (index < 0 || index >= kFruitKinds) return;
    if (static_cast<size_t>(index) < selectObj.size())
        if (qe::GameObject* g = selectObj[static_cast<size_t>(index)].get()) g->setActive(true);
    if (qe::Label* l = fruitInfoText.get())
        l->setText(textManager::Instance()
                       ? textManager::Instance()->GetMessage(kHintKeys[static_cast<size_t>(index)])
                       : std::string());
}

// The flag is up from press to release; both handlers are needed, or it would stay as the last one
// left it.
void inventoryManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}
void inventoryManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void inventoryManager::describe(qe::TypeBuilder<inventoryManager>& t) {
    t.field("fruitNameText", &inventoryManager::fruitNameText)
        .field("fruitRemainText", &inventoryManager::fruitRemainText)
        .field("selectObj", &inventoryManager::selectObj)
        .field("fruitInfoText", &inventoryManager::fruitInfoText);
    // Registers the picture lists under their own field names.
    for (size_t f = 0; f < kFruitKinds; ++f) t.field(kIconFields[f], kIcons[f]);
    t.handler("On_Click_FruitInfo", &inventoryManager::On_Click_FruitInfo)
        .handler("On_EventTrigger_Down", &inventoryManager::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &inventoryManager::On_EventTrigger_Up);
}
QE_COMPONENT(inventoryManager);
