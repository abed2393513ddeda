/*
 * Fills and closes the one panel that reports rewards; it prints what it is told and pays out
 * nothing itself. Each of the three InitPop methods first calls prepare, which clears the screen
 * behind the panel, then showGroup, which turns on one message group, and then writes the labels
 * and picture of that group. Both buttons end in close, which hides the panel, releases the shared
 * flags in globalData and, during the tutorial, moves it forward. Missing objects or managers are
 * skipped, so a line or picture may keep its earlier content.
 */
#include "platform/ui/label_text.h"
#include "screen/reward_notice.h"

#include <array>

#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "screen/login_gifts.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

// The screen's panels that a notice covers, by their names on the screen
// controller. They are read by name because the screen gains its panels one
// at a time; one it does not have is simply not there to hide.
constexpr std::array kCoveredPanels{"achievementPop", "bgmPop",       "buildPop", "collectAnimalPop",
                                    "AnimalBuyPop",   "inventoryPop", "shopPop",  "configPop",
                                    "WinPop",         "LosePop"};

// The position is the fruit id, 0 to 9, and both InitPop and InitPopForAD index it, so the order
// must stay in step with the ids.
constexpr std::array<const char*, 10> kFruitEmoji{"🍎",    "🍌", "🧀", "🍉", "🍅",
                                                  "🦐", "🍍", "🥜", "🍙", "🥥"};
constexpr int kVideoFruitCount = 10;  // a fruit video gives ten of one fruit
// Multiplied by an animal's rarity for its card: rarity 3 shows 3 * 1500 = 4500 and 3 * 1000 =
// 3000.
constexpr int kSecondHeartPerRarity = 1500, kTapHeartPerRarity = 1000;

MenuManager* screen(qe::World& w) {
    qe::GameObject* o = w.find("Canvas/script");
    return o ? o->get<MenuManager>() : nullptr;
}

// A panel of the screen controller named by its field, when it is up.
qe::GameObject* shownPanel(const MenuManager& menu, std::string_view field) {
    // The name has to match the one MenuManager registers for the field. An unknown name, or a
    // value that is not a path string, gives null, which hide accepts.
    if (!menu.type().field(field)) return nullptr;
    qe::Value path = menu.getField(field);
    return path.is_string() ? menu.world().find(path.get<std::string>()) : nullptr;
}

void hide(qe::GameObject* o) {
    if (o && o->activeSelf()) o->setActive(false);
}
void hide(const qe::ObjRef& o) {
    hide(o.get());
}

// Without a text manager this gives an empty string, so a message is still put together from its
// other pieces.
std::string text(const char* key) {
    textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : std::string();
}
std::string bigNumber(double amount) {
    DataManager* data = DataManager::Instance();
    // The fallback cuts off the fraction: 1234.9 becomes "1234".
    return data ? data->ReturnNumber2Char(amount) : std::to_string(static_cast<long long>(amount));
}
void picture(const qe::Ref<qe::Image>& image, const std::string& emoji) {
    if (qe::Image* i = image.get()) showPicture(*i, "emoji:" + emoji);
}

}  // namespace

// The result is a position in Msg_Notice, so the order of that list matters. Kinds and groups do
// not run in parallel: both login kinds share group 0, both video kinds share group 2, and
// VillageOpened, kind 7, uses group 5. No kind leads to group 4.
int rewardNoticeManager::messageGroup(int kind) {
    switch (kind) {
        case RewardNoticeKind::LoginBonus:
        case RewardNoticeKind::LoginBonusDouble:
            return 0;
        case RewardNoticeKind::NewAnimal:
            return 1;
        case RewardNoticeKind::VideoItem:
        case RewardNoticeKind::VideoNotes:
            return 2;
        case RewardNoticeKind::Quest:
            return 3;
        case RewardNoticeKind::VillageOpened:
            return 5;
        case RewardNoticeKind::MineOpened:
            return 6;
        case RewardNoticeKind::RanchOpened:
            return 7;
        default:
            return -1;
    }
}

void rewardNoticeManager::prepare() {
    // Every group goes off first, so the one showGroup turns on next stands alone, even when a
    // notice follows another without a close between them.
    for (const qe::ObjRef& group : Msg_Notice) hide(group);
    globalData& g = globalData::Instance();
    if (MenuManager* menu = screen(world())) {
        // This has to come before the loop below, which hides WinPop and LosePop themselves.
        menu->endShownResult();  // a play's result covered unread would leave its play running
        for (const char* panel : kCoveredPanels) hide(shownPanel(*menu, panel));
        for (const qe::ObjRef& marker : menu->rightMenuActive) hide(marker);
    }
    // Stays set while the notice is up; close clears it.
    g.isPopMenuForClick = true;
    if (EventScript* es = EventScript::Find()) {
        hide(es->selectAnimalCard);
        hide(es->buildInforPop);
    }
    if (qe::Animator* a = entrance.get()) a->Play("open");  // which chimes as it starts
}

void rewardNoticeManager::showGroup(int kind) {
    int group = messageGroup(kind);
    // A kind without a group, or a list too short for it, shows no message, but the panel itself
    // stays up.
    if (group < 0 || group >= static_cast<int>(Msg_Notice.size())) return;
    if (qe::GameObject* o = Msg_Notice[static_cast<size_t>(group)].get()) o->setActive(true);
}

// The meaning of id depends on the kind: a day, a row, a fruit or an amount. The kinds for an
// opened village, mine or ranch reach the default, where the group alone is the message and id is
// not read.
void rewardNoticeManager::InitPop(int index, int id) {
    prepare();
    showGroup(index);
    switch (index) {
        case RewardNoticeKind::LoginBonus:
        case RewardNoticeKind::LoginBonusDouble: {
            if (id < 0) break;  // no day to tell of: the line stays as it was
            const LoginGift::Day& day = LoginGift::day(id);
            bool doubled = index == RewardNoticeKind::LoginBonusDouble;
            // The day's amount is the single one, so it is doubled here for the text: 50 prints as
            // " + 50", or as " Total + 100" for the double bonus.
            setText(dailyLoginBonus_text, text(day.nameKey) + (doubled ? " Total + " : " + ") +
                                              bigNumber(doubled ? day.amount * 2 : day.amount));
            picture(dailyLoginBonus_icon, day.emoji);
            break;
        }
        case RewardNoticeKind::NewAnimal: {
            DataManager* data = DataManager::Instance();
            // The group is already on at this point; leaving early keeps the labels and picture as
            // they were.
            if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty()) break;
            const auto& rows = data->entityAnimal->sheets[0].list;
            // id is used as a row position in the first sheet, so the rows must stay in species
            // order.
            if (id < 0 || id >= static_cast<int>(rows.size())) break;
            const animalData::Param& row = rows[static_cast<size_t>(id)];
            const std::string& lang = globalData::Instance().sysLang;
            // Any language other than these two falls back to the plain name column.
            setText(newAnimal_name, lang == "Japanese" ? row.name_jp
                                    : lang == "Korean" ? row.name_kr
                                                       : row.name);
            setText(newAnimal_secondHeart,
                    bigNumber(static_cast<double>(row.rarity) * kSecondHeartPerRarity));
            setText(newAnimal_tapHeart, bigNumber(static_cast<double>(row.rarity) * kTapHeartPerRarity));
            if (getAnimalIcon* icons = getAnimalIcon::Instance())
                if (qe::Image* i = newAnimal_icon.get()) showPicture(*i, icons->GetAnimalCardSprite(id));
            break;
        }
        case RewardNoticeKind::VideoItem:
            setText(rewardAD_text, globalData::Instance().FavoriteFood(id) + " " +
                                       std::to_string(kVideoFruitCount) + text("Code_Text_GetItem"));
            // An id outside 0 to 9 leaves the earlier picture in place.
            if (id >= 0 && id < static_cast<int>(kFruitEmoji.size()))
                picture(rewardAD_icon, kFruitEmoji[static_cast<size_t>(id)]);
            break;
        case RewardNoticeKind::Quest:
            // Here id is the number of jewels and is printed as it is.
            setText(rewardQuest_text,
                    text("Code_Text_Juwel") + " " + std::to_string(id) + text("Code_Text_GetItem"));
            break;
        default:
            break;
    }
}

void rewardNoticeManager::InitPopForAD(int index, int id, int count) {
    prepare();
    // Only VideoItem has a message here; for another kind the method ends with the screen cleared
    // and every group hidden.
    if (index != RewardNoticeKind::VideoItem) return;
    showGroup(index);
    // Jewels and fruit keep this plain count; acorns and wood replace it with the bigNumber form.
    std::string first, amount = std::to_string(count);
    std::string emoji;
    switch (id) {
        case VideoItemCode::Acorns:
            first = text("Code_Text_Acorn");
            amount = bigNumber(count);
            emoji = "🌰";
            break;
        case VideoItemCode::Wood:
            first = text("Code_Text_Wood");
            amount = bigNumber(count);
            emoji = "🪵";
            break;
        case VideoItemCode::Jewels:
            first = text("Code_Text_Juwel");
            emoji = "💎";
            break;
        default:
            // Codes that are not a prize of their own are taken as a fruit id.
            first = globalData::Instance().FavoriteFood(id);
            if (id >= 0 && id < static_cast<int>(kFruitEmoji.size()))
                emoji = kFruitEmoji[static_cast<size_t>(id)];
            break;
    }
    setText(rewardAD_text, first + " " + amount + text("Code_Text_GetItem"));
    // emoji is still empty for a code outside the fruit table, and the picture is then left alone.
    if (!emoji.empty()) picture(rewardAD_icon, emoji);
}

// Prints amount as it is passed, so the caller must already have doubled it if it should be. The
// line and picture are the same ones InitPopForAD writes.
void rewardNoticeManager::InitPopForADDouble(int index, double amount) {
    prepare();
    if (index != RewardNoticeKind::VideoNotes) return;
    showGroup(index);
    setText(rewardAD_text, text("Code_Text_Note") + " " + bigNumber(amount) + text("Code_Text_GetItem"));
    picture(rewardAD_icon, "🎵");
}

void rewardNoticeManager::On_Click_OK() {
    close();
}
void rewardNoticeManager::On_Click_Close() {
    close();
}

void rewardNoticeManager::close() {
    hide(rewardNoticeObj);
    globalData& g = globalData::Instance();
    g.isPopMenuForClick = false;
    // prepare hides achievementPop and bgmPop without touching this flag, which they set on
    // opening; clearing it here keeps it from staying set with neither of them open.
    g.isPopMenu = false;
    g.isGacha = false;  // a draw or buy show is over once its notice is closed
    if (MenuManager* menu = screen(world()))
        for (const qe::ObjRef& marker : menu->rightMenuActive) hide(marker);
    DataManager* data = DataManager::Instance();
    // Comes before the tutorial check, so the income is recounted on every close.
    if (data) data->Update_HeartUnit();
    if (!g.isTutorial) return;
    // The tutorial goes on to its first animal, with carrots put by for it.
    g.isTutorialAnimalAppear = false;
    if (data) data->UpdateData_farmAmount(kTutorialFarm1, 0, 0, 0);
    // The quest line starts at quest 1; a later notice of the tutorial leaves it where it is.
    if (g.currentQuestId < 1) {
        // Changed in memory first, then handed to the DataManager. 0 becomes 1, while a player
        // already at quest 3 stays there.
        g.currentQuestId = 1;
        if (data) data->UpdateData_userQuest(g.currentQuestId);
    }
    // Logged on the normal path of each tutorial close; it does not signal a failure.
    qe::log::error("quest id: {}", g.currentQuestId);
}

void rewardNoticeManager::describe(qe::TypeBuilder<rewardNoticeManager>& t) {
    t.field("rewardNoticeObj", &rewardNoticeManager::rewardNoticeObj, true)
        .field("Msg_Notice", &rewardNoticeManager::Msg_Notice)
        .field("dailyLoginBonus_text", &rewardNoticeManager::dailyLoginBonus_text)
        .field("newAnimal_name", &rewardNoticeManager::newAnimal_name)
        .field("newAnimal_secondHeart", &rewardNoticeManager::newAnimal_secondHeart)
        .field("newAnimal_tapHeart", &rewardNoticeManager::newAnimal_tapHeart)
        .field("rewardAD_text", &rewardNoticeManager::rewardAD_text)
        .field("rewardQuest_text", &rewardNoticeManager::rewardQuest_text)
        .field("dailyLoginBonus_icon", &rewardNoticeManager::dailyLoginBonus_icon)
        .field("newAnimal_icon", &rewardNoticeManager::newAnimal_icon)
        .field("rewardAD_icon", &rewardNoticeManager::rewardAD_icon)
        .field("entrance", &rewardNoticeManager::entrance)
        .handler("InitPop", &rewardNoticeManager::InitPop)
        .handler("InitPopForAD", &rewardNoticeManager::InitPopForAD)
        .handler("InitPopForADDouble", &rewardNoticeManager::InitPopForADDouble)
        .handler("On_Click_OK", &rewardNoticeManager::On_Click_OK)
        .handler("On_Click_Close", &rewardNoticeManager::On_Click_Close);
}
QE_COMPONENT(rewardNoticeManager);
