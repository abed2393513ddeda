// The quest tab: the card of the current quest of the quest line, its claim,
// the family quest, and the conversations of questManager.
#include <fmt/format.h>

#include "collection/new_member_pops.h"
#include "field/main_controller.h"
#include "missions/board_widgets.h"
#include "missions/family_quest_row.h"
#include "missions/mission_manager.h"
#include "missions/mission_rules.h"
#include "platform/core/log.h"
#include "screen/menu_manager.h"
#include "screen/reward_notice.h"
#include "state/animal_icons.h"
#include "state/codes.h"
#include "state/data_manager.h"
#include "state/global_data.h"

using namespace missions::board;

namespace {

// Ids 1 to 25 get a number and a title on the card. For an id outside that range Quest_Normal
// hides the number and looks up no title.
constexpr int kNamedQuests = 25;
// Stands in a condition's species column when the row does not ask for that condition.
constexpr int kNoCondition = -1;
// These relations are compared by size with the type of an owned animal, so their order matters:
// asking for 1 also accepts 2.
constexpr int kFriendOrMore = 1;
constexpr int kFamily = 2;
enum QuestReward { Jewels = 1, Notes = 2 };

DataManager& data() {
    return *DataManager::Instance();
}

// Row id - 1 of the quest table, or none.
const quest_con::Param* questRow(int id) {
    // Ids count from 1 while the rows count from 0. With 30 rows, id 1 gives rows[0], id 30 gives
    // rows[29], and ids 0 and 31 give null. The pointer leads into the table itself, so the caller
    // must not free it.
    const auto& table = data()._questData;
    if (!table || table->sheets.empty() || id < 1) return nullptr;
    const auto& rows = table->sheets.front().list;
    return id <= static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(id - 1)] : nullptr;
}

// The end of the quest line: a row that asks for nothing and pays nothing.
bool endOfLine(const quest_con::Param* row) {
    // Both halves are needed. A row without a condition that still pays is a real quest, and so is
    // a row with a condition that pays nothing.
    return !row || (row->quest_con_1 == kNoCondition && row->quest_reward_type != Jewels &&
                    row->quest_reward_type != Notes);
}

// Owned animals of the species with at least the relation, up to family; drawn visitors never count.
int owned(int species, int lowest) {
    int n = 0;
    // Each comparison adds 0 or 1. For one species with relations 0, 1, 2, 2 and 3, a lowest of 1
    // counts three animals and a lowest of 2 counts two.
    for (const save::MyAnimal& a : data().user.myAnimals)
        n += a.id == species && a.type >= lowest && a.type <= kFamily;
    return n;
}

void fillCondition(qe::GameObject* group, int species, int type, int amount) {
    if (!group) return;
    if (qe::GameObject* icon = below(group, "ImgIconRect/imgIcon"))
        if (auto* image = icon->get<qe::Image>()) {
            getAnimalIcon* lookup = getAnimalIcon::Instance();
            // A species the table cannot name has no picture.
            showPicture(*image,
                        species >= 0 && lookup ? lookup->GetAnimalCardSprite(species) : std::string());
        }
    setText(labelBelow(group, "ImgInfoRect/txtSpecies"),
            species >= 0 ? newMemberCard::speciesName(species) : std::string("?"));
    // The count is not capped at the amount, so five animals for a quest that wants three read
    // "(5/3)".
    setText(labelBelow(group, "ImgInfoRect/txtAmount"), fmt::format("({}/{})", owned(species, type), amount));
    setText(labelBelow(group, "ImgInfoRect2/txtType"),
            text(type == kFriendOrMore ? "UI_Condition_Quest1" : "UI_Condition_Quest2"));
}

// The quest's name stands right of its number; the finished line has no number, and its
// title is centred over the whole card like the picture below it.
void centreTitle(qe::GameObject* card, bool centred) {
    qe::Label* title = labelBelow(card, "txtName");
    if (!title) return;
    title->align = centred ? qe::TextAlign::Center : qe::TextAlign::Left;
    // Position and width change together: beside the number the title sits 48 units further right
    // and is 88 units narrower (-120 against -32).
    if (auto* rect = title->gameObject().get<qe::UiRect>()) {
        rect->pos.x = centred ? 0.0f : 48.0f;
        rect->size.x = centred ? -32.0f : -120.0f;
    }
}

// Gives null when the object or its component is absent, so a caller has to test the result.
MenuManager* screen(qe::World& world) {
    qe::GameObject* o = world.find("Canvas/script");
    return o ? o->get<MenuManager>() : nullptr;
}

}  // namespace

// Redraws the card from the table and the owned animals without changing the save, so it may be
// called at any time. The same card also serves the finished line, which is why the parts
// showUnknownQuest hides are switched on again here.
void missionManager::Quest_Normal(int questID) {
    qe::GameObject* card = currentQuestMission.get();
    if (!card) return;
    const quest_con::Param* row = questRow(questID);
    if (endOfLine(row)) {
        showUnknownQuest();
        return;
    }
    show(below(card, "done"), false);
    centreTitle(card, false);
    show(below(card, "number"), questID >= 1 && questID <= kNamedQuests);
    show(below(card, "hint"), true);
    show(below(card, "btnBGM"), true);
    if (questID >= 1 && questID <= kNamedQuests) {
        setText(labelBelow(card, "txtName"), text(fmt::format("UI_Name_Quest{}", questID)));
        setText(labelBelow(card, "number/txtNumber"), fmt::format("{}/{}", questID, kNamedQuests));
    }
    qe::GameObject* button = below(card, "btnBGM");
    if (row->quest_reward_type == Jewels || row->quest_reward_type == Notes) {
        qe::GameObject* reward = named(button, "txtReward");
        setText(reward ? reward->get<qe::Label>() : nullptr, std::to_string(row->quest_reward_amount));
        show(named(button, "jewel"), row->quest_reward_type == Jewels);
        show(named(button, "note"), row->quest_reward_type == Notes);
    }
    // Set in both directions on each drawing. It is only as fresh as that drawing, so
    // On_Click_Reward asks CheckQuestClear again before it pays.
    if (qe::Button* b = button ? button->get<qe::Button>() : nullptr)
        b->interactable = data().CheckQuestClear(questID);
    if (row->quest_con_1 == kNoCondition) return;
    qe::GameObject* first = named(card, "condition1");
    qe::GameObject* second = named(card, "condition2");
    show(first, true);
    fillCondition(first, row->quest_con_1, row->con_type_1, row->quest_con_amount_1);
    // Reached only when the first condition exists, so a row must fill its first condition before
    // its second.
    const bool two = row->quest_con_2 != kNoCondition;
    show(second, two);
    if (two) fillCondition(second, row->quest_con_2, row->con_type_2, row->quest_con_amount_2);
}

// Past the last quest, or an id the table does not hold: the line is done and nothing is offered.
void missionManager::showUnknownQuest() {
    // Quest_Normal has tested the card for null before it calls this.
    qe::GameObject* card = currentQuestMission.get();
    setText(labelBelow(card, "txtName"), text("UI_Quest_AllDone"));
    centreTitle(card, true);
    show(below(card, "number"), false);
    show(named(card, "condition1"), false);
    show(named(card, "condition2"), false);
    show(below(card, "btnBGM"), false);
    show(below(card, "hint"), false);
    show(below(card, "done"), true);
    if (qe::GameObject* b = below(card, "btnBGM"))
        if (auto* button = b->get<qe::Button>()) button->interactable = false;
}

// Checks, pays, moves the quest line on and redraws, in that order. The id is copied first because
// the global one changes before the method ends.
void missionManager::On_Click_Reward() {
    globalData& g = globalData::Instance();
    const int questID = g.currentQuestId;
    const quest_con::Param* row = questRow(questID);
    // Tested again: a card drawn before its animals left, or an id past the table, pays nothing.
    if (endOfLine(row) || !data().CheckQuestClear(questID)) {
        Quest_Normal(questID);
        return;
    }
    const int amount = row->quest_reward_amount;
    if (row->quest_reward_type == Notes) {
        g.userLv_TotalExp += amount;
        // This call takes the new total, while UpdateData_rewardAmount below takes only the gain.
        // With 200 in hand and a reward of 50, the first gets 250 and the second would get 50.
        data().UpdateData_heartAmount(g.userLv_TotalExp);
    } else if (row->quest_reward_type == Jewels) {
        g.juwelCount += amount;
        data().UpdateData_rewardAmount(0, 0, amount);
        // The last argument spells the name of the method that hides the effect, so the two have
        // to be renamed together.
        showEffect(questRewardEff.get(), std::to_string(amount), "questRewardEffOFF");
        // The notice is optional. The jewels are already booked above, so a missing screen or
        // pop-up only skips the display.
        if (MenuManager* m = screen(world()))
            if (qe::GameObject* pop = m->rewardNoticePop.get()) {
                pop->setActive(true);
                if (auto* notice = pop->get<rewardNoticeManager>())
                    notice->InitPop(RewardNoticeKind::Quest, amount);
            }
    }
    // Moving on right after paying makes a second click test the next quest instead of paying this
    // one again. The id may run past the last row; questRow then gives null and the card shows the
    // finished line.
    ++g.currentQuestId;
    data().UpdateData_userQuest(g.currentQuestId);
    Quest_Normal(g.currentQuestId);
    playSound(Sfx::RewardShown);
    // Comes after the id has moved on, so the tab marks are refreshed for the next quest and not
    // for the one just paid.
    markTabs();
}

void missionManager::questRewardEffOFF() {
    show(questRewardEff, false);
}

void missionManager::Quest_Family() {
    globalData& g = globalData::Instance();
    // Must be zeroed before the rows are set up and read only after them: nothing in this method
    // itself raises the count, and InitQuest_all runs for each row in between.
    g.familyQuestCount = 0;
    qe::UiRect* list = content.get();
    qe::GameObject* templ = animalListIconTemplete.get();
    if (list) {
        qe::GameObject& parent = list->gameObject();
        // Runs from the last child to the first, so a removal cannot shift the children still to
        // be visited. Three children are taken as 2, 1, 0, and an empty list ends at the first
        // test.
        for (size_t i = parent.childCount(); i-- > 0;)
            if (qe::GameObject* old = parent.child(i)) {
                // Hidden before it is destroyed, so an old row cannot show among the new ones even
                // if its removal is delayed.
                old->setActive(false);
                world().destroy(old);
            }
    }
    if (list && templ && data().entityAnimal && !data().entityAnimal->sheets.empty())
        for (const animalData::Param& s : data().entityAnimal->sheets.front().list) {
            // Ids 0 to 21 are the normal species. Skipping instead of stopping means the table
            // need not be sorted by id.
            if (s.id >= missions::kFamilyQuestSpecies) continue;
            qe::GameObject* row = world().instantiate(*templ, &list->gameObject());
            qe::Vec3 p = row->localPosition();
            row->setLocalPosition({p.x, p.y, 0});
            row->setActive(true);
            if (auto* ui = row->get<animalCollectUI_quest>()) ui->InitQuest_all(s.id);
        }
    const int n = g.familyQuestCount;
    setText(familyAmount, fmt::format("({}/{})", n, missions::kFamilyQuestSpecies));
    // The casts keep the fraction: 11 of 22 gives 0.5, where whole-number division would give 0.
    setSlider(familySlider.get(), static_cast<float>(n) / static_cast<float>(missions::kFamilyQuestSpecies));
    const bool taken = data().user.familyQuestClear != 0;
    qe::GameObject* btn = familyQuestRewardBtn.get();
    show(below(btn, "clear"), taken);
    if (n == missions::kFamilyQuestSpecies && !taken)
        if (auto* b = btn ? btn->get<qe::Button>() : nullptr) b->interactable = true;
}

void missionManager::On_Click_FamilyQuestClear() {
    qe::GameObject* btn = familyQuestRewardBtn.get();
    auto* button = btn ? btn->get<qe::Button>() : nullptr;
    // Tested again from the save: a member may have left the family since the album was drawn.
    if (!missions::familyQuestReady()) {
        if (button) button->interactable = false;
        return;
    }
    qe::GameObject* field = world().find("mainManager");
    if (mainC* mc = field ? field->get<mainC>() : nullptr)
        for (int i = 0; i < missions::kFamilyQuestCows; ++i)
            mc->NewSetAnimalPosition(GachaRange::FamilyQuestCow);
    // Records the claim in the save. Quest_Family reads a non-zero familyQuestClear as taken and
    // shows the button's "clear" mark from then on.
    data().UpdateData_familyQuestClear(1);
    // Paid once: the button says so.
    if (button) button->interactable = false;
    show(below(btn, "clear"), true);
    markTabs();
}

void questManager::Start() {
    qe::log::error("current questId: {}", DataManager::Instance()->user.questID);
    // Starts with every conversation hidden; initQuest brings up a single one by its id.
    for (const qe::ObjRef& c : conversation) show(c, false);
}

void questManager::On_Click_Quest() {
    const int id = globalData::Instance().currentQuestId;
    qe::log::error("current quest id: {}", id);
    initQuest(id);
}

void questManager::initQuest(int id) {
    // The id is used directly as the index, unlike in the quest table: quest 1 opens
    // conversation[1], the second entry. An id outside the list shows nothing.
    if (id >= 0 && id < static_cast<int>(conversation.size()))
        show(conversation[static_cast<size_t>(id)], true);
}

void questManager::describe(qe::TypeBuilder<questManager>& t) {
    t.field("conversation", &questManager::conversation)
        .handler("On_Click_Quest", &questManager::On_Click_Quest)
        .handler("initQuest", &questManager::initQuest);
}

QE_COMPONENT(questManager);
