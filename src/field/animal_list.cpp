/*
 * Keeps the register of field animals and the bar of icons that stands for them. Adding an animal
 * appends its serial, its object and its icon to three lists; deleting one looks it up again by
 * object and by serial. A press on an icon picks the animal for the total race. The herd methods
 * read and write the animals' own components through field names given as strings, so those names
 * must match the component's fields.
 */
#include "field/animal_list.h"

#include "field/event_script_calls.h"
#include "platform/core/log.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
constexpr int kChicken = 0;
constexpr int kHerdOfChickens = 1;
constexpr int kLastHerd = 4;

// The blank row is static, so the returned reference stays valid after the call even when no table
// is loaded.
const animalData::Param& speciesRow(int id) {
    static const animalData::Param blank{};
    const DataManager* data = DataManager::Instance();
    return data && data->entityAnimal ? tableRow(*data->entityAnimal, 0, id) : blank;
}

int serialOf(const qe::GameObject* animal) {
    return named::get(named::moveManagerOf(animal), "animal_Unum", -1);
}
}  // namespace

void animalListUI::InitListUI(const animalData::Param& /*animalParam*/, int id, int idnum, int type,
                              bool /*isNew*/, qe::GameObject* GO) {
    m_Obj = GO;
    unum = idnum;
    if (qe::Image* icon = m_icon.get())
        if (const getAnimalIcon* icons = getAnimalIcon::Instance())
            showPicture(*icon, icons->GetAnimalIconSprite(id));
    if (qe::Button* b = m_listButton.get()) {
        // Clearing first keeps a repeated InitListUI from leaving the previous animal's action on
        // the button.
        b->onClick.clear();
        // The action keeps an ObjRef and resolves it only at the press, and OnClickComplete copes
        // with a null result.
        qe::ObjRef animal = GO;
        b->bind("OnClickComplete", idnum,
                [this, id, idnum, type, animal] { OnClickComplete(id, idnum, type, animal.get()); });
    }
}

void animalListUI::OnClickComplete(int id, int idNum, int type, qe::GameObject* GO) {
    qe::log::info("id: {} idNum: {} type: {} GO:{}", id, idNum, type, GO ? GO->name : std::string());
    globalData& g = globalData::Instance();
    // The choice is frozen while hide and seek runs; a press then only writes the log line.
    if (!g.isHideSeek) g.TotalRaceAnimalObj = GO;
}

void animalListUI::describe(qe::TypeBuilder<animalListUI>& t) {
    t.field("m_icon", &animalListUI::m_icon)
        .field("m_listButton", &animalListUI::m_listButton)
        .field("unum", &animalListUI::unum)
        .field("m_Obj", &animalListUI::m_Obj);
}
QE_COMPONENT(animalListUI);

void animalListManager::Start() {
    if (qe::GameObject* o = world().find("mainManager")) MC = o->component("mainC");
}

// Each call adds one entry to all three lists, with a null icon when there is no template, so an
// added animal has the same position in each list if they were level before.
void animalListManager::AddAnimalID(int unum, int index, int type, bool isNew, qe::GameObject* GO) {
    activeAnimalList.push_back(unum);
    fieldAnimalObj.push_back(GO);
    qe::GameObject* icon = nullptr;
    if (qe::GameObject* templ = m_template.get()) {
        qe::UiRect* content = m_content.get();
        icon = world().instantiate(*templ, content ? &content->gameObject() : nullptr);
        // Switched on explicitly, so the copy shows even if the template is kept inactive.
        icon->setActive(true);
        icon->setLocalPosition({0, 0, 0});
        if (auto* ui = icon->get<animalListUI>())
            ui->InitListUI(speciesRow(index), index, unum, type, isNew, GO);
    }
    activeAnimalObj.push_back(icon);
    const int count = static_cast<int>(activeAnimalList.size());
    // The width leaves room for one icon more than the count: 10 animals give 10 * 85 + 85 = 935.
    // Below 10 the scene's own width stays.
    if (count >= kWideFrom)
        if (qe::UiRect* content = m_content.get())
            content->size = {count * kIconWidth + kIconWidth, content->size.y};
}

void animalListManager::InitList() {
    qe::GameObject* templ = m_template.get();
    if (!templ) return;
    qe::UiRect* content = m_content.get();
    for (size_t i = 0; i < activeAnimalList.size(); ++i) {
        qe::GameObject* icon = world().instantiate(*templ, content ? &content->gameObject() : nullptr);
        icon->setLocalPosition({0, 0, 0});
    }
}

void animalListManager::DeleteAnimalID(qe::GameObject* GO) {
    std::erase_if(fieldAnimalObj, [GO](const qe::ObjRef& r) { return r.get() == GO; });
    // The serial is read while the object still exists; it is the key for both searches below.
    const int serial = serialOf(GO);
    qe::log::error("unum: {}", serial);
    if (auto it = std::find(activeAnimalList.begin(), activeAnimalList.end(), serial);
        it != activeAnimalList.end())
        activeAnimalList.erase(it);
    for (auto it = activeAnimalObj.begin(); it != activeAnimalObj.end(); ++it) {
        qe::GameObject* icon = it->get();
        const animalListUI* ui = icon ? icon->get<animalListUI>() : nullptr;
        qe::log::error("{}", ui ? ui->unum : -1);
        if (ui && ui->unum == serial) {
            // Erasing invalidates the iterator, so the loop must end in this branch. The icon
            // pointer was taken beforehand and can still be destroyed. The animal's object goes
            // together with its icon.
            activeAnimalObj.erase(it);
            world().destroy(icon);
            if (GO) world().destroy(GO);
            break;
        }
    }
    qe::log::error("DeleteAnimalID completed");
}

// Counted afresh from the animals' components, so a changed groupID shows at the next call.
int animalListManager::groupIDCount(int groupIndex) const {
    int n = 0;
    for (const qe::ObjRef& a : fieldAnimalObj)
        if (named::get(named::moveManagerOf(a.get()), "groupID", -1) == groupIndex) ++n;
    return n;
}

// Marks every member of the herd as grouped, finds the one with the most faith and makes it
// leader. Chickens compete apart from the other species. The returned serial belongs to the best
// animal that is not a chicken, or is -1 when the herd has none.
int animalListManager::leaderAnimal(int groupID) {
    globalData& g = globalData::Instance();
    int result = -1;
    // Starting at -1 lets an animal with 0 faith win. The comparisons are strict, so on a tie the
    // animal registered first stays ahead.
    int bestFaith = -1, bestChickenFaith = -1;
    qe::ObjRef* herdLeaders[] = {&g.leaderAnimal_1, &g.leaderAnimal_2, &g.leaderAnimal_3, &g.leaderAnimal_4};
    for (const qe::ObjRef& a : fieldAnimalObj) {
        qe::Component* m = named::moveManagerOf(a.get());
        if (!m || named::get(m, "groupID", -1) != groupID) continue;
        named::set(m, "isGroup", true);
        const int faith = named::get(m, "faithExp", 0);
        const int species = named::get(m, "animal_id", -1);
        if (species == kChicken) {
            g.is_leaderObj_chicken = true;
            if (faith > bestChickenFaith) {
                bestChickenFaith = faith;
                _leaderObj_chicken = a;
                if (groupID == kHerdOfChickens) g.leaderAnimal_1 = a;
            }
        } else if (faith > bestFaith) {
            bestFaith = faith;
            _leaderObj = a;
            result = named::get(m, "animal_Unum", -1);
            if (species == 1) {
                if (groupID == kHerdOfChickens) g.leaderAnimal_1 = a;
            } else if (groupID >= 1 && groupID <= kLastHerd) {
                *herdLeaders[groupID - 1] = a;
            }
        }
    }
    // In herd 1 a chicken goes before the other species whatever their faith: a chicken with 5
    // leads over another animal with 40. The assignment below then replaces what the loop put in
    // leaderAnimal_1.
    qe::ObjRef& leader =
        groupID == kHerdOfChickens && g.is_leaderObj_chicken ? _leaderObj_chicken : _leaderObj;
    named::set(named::moveManagerOf(leader.get()), "isLeader", true);
    if (groupID == kHerdOfChickens) g.leaderAnimal_1 = leader;
    return result;
}

// Asks each animal's component for its serial instead of relying on list positions, and returns
// the first match.
qe::GameObject* animalListManager::animalOf(int unum) const {
    for (const qe::ObjRef& a : fieldAnimalObj)
        if (serialOf(a.get()) == unum) return a.get();
    return nullptr;
}

void animalListManager::describe(qe::TypeBuilder<animalListManager>& t) {
    t.field("m_template", &animalListManager::m_template).field("m_content", &animalListManager::m_content);
}
QE_COMPONENT(animalListManager);
