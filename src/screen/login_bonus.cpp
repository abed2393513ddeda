/*
 * Runs the daily gift calendar in stages. Start finds today's box, paints the days and grants an
 * owed gift, for most kinds into the save alone; On_Click_GetBonus then brings it into the
 * balances in globalData and sends icons flying. On_Click_GetBonusCheckPop marks the gift for a
 * second payment, which OnGetLoginBonus_AdViewResult makes to balance and save together. The flags
 * granted_, claimed_ and doubled_ keep the steps in order and from repeating, and refresh sets the
 * buttons from them. currentLoginIndex names the day throughout, while lastLoginIndex counts the
 * gifts granted.
 */
#include "screen/login_bonus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "screen/login_gifts.h"
#include "screen/menu_manager.h"
#include "screen/reward_notice.h"
#include "state/ad_mob_manager.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

constexpr int kFlyingIcons = 5;
constexpr int kMiddleIcon = kFlyingIcons / 2;  // flies straight; the others fan out on both sides
constexpr float kFlySeconds = 0.75f, kFlyStagger = 0.08f, kFlyArc = 90;
constexpr float kFlyStartSize = 64, kFlyEndSize = 36;
constexpr const char* kVideoService = "admobManager";

std::string text(const char* key) {
    textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : std::string();
}
std::string bigNumber(double amount) {
    return DataManager::Instance()->ReturnNumber2Char(amount);
}
// Accepts null, so a box may lack any of its optional children, and leaves an object alone that is
// already in the wanted state.
void show(qe::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
// Without an object or a rectangle the centre is the point 0, 0.
qe::Vec2 centreOf(const qe::GameObject* o) {
    auto* r = o ? o->get<qe::UiRect>() : nullptr;
    return r ? r->rect.center() : qe::Vec2(0);
}
void setLabel(qe::GameObject* o, const std::string& s) {
    if (auto* l = o ? o->get<qe::Label>() : nullptr) l->setText(s);
}

}  // namespace

// Turns false as soon as OnGetLoginBonus clears loginBonusOwed, and stays false for good once the
// count reaches MaxBonus.
bool loginBonusManager::bonusDue() const {
    const DataManager* data = DataManager::Instance();
    return data && data->loginBonusOwed && globalData::Instance().lastLoginIndex < data->MaxBonus;
}

// Settles the day before anything is painted or granted. With a saved count of 3 and a gift owed,
// today is index 3; after the grant the count is 4, and a later start the same day takes 4 - 1 and
// lands on index 3 again. The count grows past the cycle, so the remainder brings it back to a
// box, and max keeps a count of 0 from giving -1.
void loginBonusManager::Start() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    g.isPopMenuForClick = true;
    // The saved count is the truth: the mirror is read from the save only on a
    // start that owes a gift, and a pop-up opened on a same-day start must not
    // count from 0.
    g.lastLoginIndex = data->user.lastLoginBonusIndex;
    // Today is the gift about to be granted, or the one last granted.
    g.currentLoginIndex =
        (bonusDue() ? g.lastLoginIndex : std::max(g.lastLoginIndex - 1, 0)) % LoginGift::kCycleDays;
    qe::log::error("current log index : {}", g.currentLoginIndex);
    const std::string dayText = text("UI_Login_Day");
    for (size_t i = 0; i < box.size(); ++i) {
        qe::GameObject* b = box[i].get();
        if (!b) continue;
        int day = static_cast<int>(i);
        // Days 0 and 5, and days past the end of loginBonus_reward, show the amount of the gift
        // table; the others show the number set in the list. The payment itself reads the table
        // for every day.
        double amount = day == 0 || day == 5 || day >= static_cast<int>(loginBonus_reward.size())
                            ? LoginGift::day(day).amount
                            : loginBonus_reward[i];
        setLabel(b->findRelative("Reward/txtRewardCnt"), bigNumber(amount));
        std::string label = dayText;
        // The placeholder is five characters long and gives way to the day counted from 1, so
        // index 0 reads as day 1. A text without it is shown as it is.
        if (size_t at = label.find("{day}"); at != std::string::npos)
            label.replace(at, 5, std::to_string(day + 1));
        setLabel(b->findRelative("Day"), label);
        int today = g.currentLoginIndex;
        // Every day but today is covered; of the covered ones only the past days carry the check
        // mark.
        show(b->findRelative("Disable"), day != today);
        show(b->findRelative("Disable/imgChecked"), day < today);
        show(b->findRelative("Today"), day == today);
    }
    // Must follow the choice of currentLoginIndex, which says what to grant, and come before
    // refresh, which reads granted_.
    OnGetLoginBonus();
    // Until this is set OnEnable does nothing, so the buttons are not drawn from a day that has
    // not been worked out.
    setUp_ = true;
    refresh();
}

void loginBonusManager::OnEnable() {
    // Shown again: the same days, with the button as things stand now.
    if (setUp_) refresh();
}

// Writes the gift to the save when the calendar starts, so it is kept even if the player never
// presses the claim button. It is also a registered handler, and the check on bonusDue makes a
// second call harmless to the count.
void loginBonusManager::OnGetLoginBonus() {
    if (!bonusDue()) return;  // granted already, or nothing owed this run
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    data->loginBonusOwed = false;
    const LoginGift::Day& day = LoginGift::day(g.currentLoginIndex);
    int amount = static_cast<int>(day.amount);
    switch (day.kind) {
        case LoginGift::Kind::Carrots:
            // The tutorial's carrots come with the claim, into the stock and the save at once.
            if (!g.isTutorial) data->UpdateData_farmAmount(amount, 0, 0, 0);
            break;
        case LoginGift::Kind::Acorns:
            data->UpdateData_rewardAmount(amount, 0, 0);
            break;
        case LoginGift::Kind::Wood:
            data->UpdateData_rewardAmount(0, amount, 0);
            break;
        case LoginGift::Kind::Jewels:
            data->UpdateData_rewardAmount(0, 0, amount);
            break;
        case LoginGift::Kind::Notes:
            // The save takes the new total here, not the gain as for the other kinds, so the
            // balance has to be raised at once and the claim adds nothing.
            g.userLv_TotalExp += day.amount;
            data->UpdateData_heartAmount(g.userLv_TotalExp);
            break;
    }
    // Only the count moves on; currentLoginIndex stays on the day just granted, for the claim, the
    // notice and the video.
    g.lastLoginIndex += 1;
    data->UpdateData_Logbonus(g.lastLoginIndex);
    granted_ = true;
}

// The pop-up opens on every press, but the payment below it runs once. The button can be pressed
// again after the claim while the tutorial's first animal waits, and then it only leads on.
void loginBonusManager::On_Click_GetBonus() {
    globalData& g = globalData::Instance();
    qe::log::error("Bonus index : {}", g.currentLoginIndex);
    show(rewardBonusPop.get(), true);
    const LoginGift::Day& day = LoginGift::day(g.currentLoginIndex);
    qe::GameObject* todayBox = g.currentLoginIndex < static_cast<int>(box.size())
                                   ? box[static_cast<size_t>(g.currentLoginIndex)].get()
                                   : nullptr;
    qe::GameObject* todayIcon = todayBox ? todayBox->findRelative("Reward/imgIcon") : nullptr;
    if (qe::Image* picture = bonusImage.get()) {
        // The picture is copied from today's box so that both look alike; the table's emoji stands
        // in when the box or its icon is missing.
        if (auto* from = todayIcon ? todayIcon->get<qe::Image>() : nullptr) {
            picture->emoji = from->emoji;
            picture->sprite = from->sprite;
        } else {
            showPicture(*picture, std::string("emoji:") + day.emoji);
        }
    }
    if (qe::Label* l = bonusAmount.get()) l->setText(bigNumber(day.amount));
    // What the set-up granted to the save reaches the balances on the claim, once.
    if (!granted_ || claimed_) return;
    // Set before the payment, so another press finds the gift taken.
    claimed_ = true;
    DataManager* data = DataManager::Instance();
    switch (day.kind) {
        case LoginGift::Kind::Carrots:
            g.farmFood_Remain_1 += day.amount;
            // In the tutorial the grant left the save untouched, so the carrots are written to it
            // here.
            if (g.isTutorial) data->UpdateData_farmAmount(kTutorialCarrots, 0, 0, 0);
            break;
        case LoginGift::Kind::Acorns:
            g.acornCount += day.amount;
            break;
        case LoginGift::Kind::Wood:
            g.woodCount += day.amount;
            break;
        case LoginGift::Kind::Jewels:
            g.juwelCount += day.amount;
            break;
        case LoginGift::Kind::Notes:
            break;  // already in the balance
    }
    // flyTargets is ordered by the numeric value of Kind. A missing entry or layer costs only the
    // flight, since the gift is already paid.
    size_t target = static_cast<size_t>(day.kind);
    if (target < flyTargets.size() && flyLayer.get())
        startRoutine(flyGift(centreOf(todayIcon), centreOf(flyTargets[target].get()), day.emoji));
    // Turns the claim button over to its next state and opens the video button, now that claimed_
    // is set.
    refresh();
}

// Leaves without the video: the calendar closes first, then the reward notice opens for the same
// day. Without the menu or its notice pop-up the method ends after closing.
void loginBonusManager::On_Click_GetBonusCheckPop_Close() {
    globalData& g = globalData::Instance();
    g.isPopMenuForClick = false;
    show(rewardBonusPop.get(), false);
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(Sfx::Upgrade);
    closeCalendar();
    qe::GameObject* script = world().find("Canvas/script");
    MenuManager* menu = script ? script->get<MenuManager>() : nullptr;
    qe::GameObject* pop = menu ? menu->rewardNoticePop.get() : nullptr;
    if (!pop) return;
    pop->setActive(true);
    if (auto* notice = pop->get<rewardNoticeManager>())
        notice->InitPop(RewardNoticeKind::LoginBonus, g.currentLoginIndex);
}

void loginBonusManager::On_Click_GetBonusCheckPop() {
    globalData& g = globalData::Instance();
    // Three cases get no second gift: the tutorial, a gift not yet claimed in this run, and one
    // already offered for doubling.
    if (g.isTutorial || !claimed_ || doubled_) {
        // The video that follows on this button must not pay an older reward.
        g.rewardTypeforAD = AdRewardType::None;
        return;
    }
    doubled_ = true;  // one second gift a day
    // Tells the video's result which reward to pay; nothing is added to the balances here.
    g.rewardTypeforAD = AdRewardType::LoginBonus;
    show(rewardBonusPop.get(), false);
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(Sfx::Upgrade);
    g.isPopMenuForClick = false;
    closeCalendar();
}

void loginBonusManager::closeCalendar() {
    // The notice that follows tells of the gift; the calendar has done its part.
    qe::GameObject* script = world().find("Canvas/script");
    // The menu closes its own pop-up, and only if that pop-up is this very object.
    if (MenuManager* menu = script ? script->get<MenuManager>() : nullptr)
        if (menu->loginBonusPop.get() == &gameObject()) menu->On_Click_LoginBonusPop_Close();
}

void loginBonusManager::refresh() {
    const globalData& g = globalData::Instance();
    // granted_ is set only by a grant in this run, so a calendar opened later the same day after a
    // restart has nothing to claim.
    bool claimable = granted_ && !claimed_;
    // While the tutorial's first animal waits, the button leads on to the notice
    // that brings it, even when the gift was taken on an earlier start today.
    bool leadsOn = g.isTutorial && g.isTutorialAnimalAppear;
    // Claiming goes before leading on: a tutorial player with a fresh gift first sees the claim
    // text, and the next text once it is taken.
    const char* key = claimable ? "UI_Login_Claim" : leadsOn ? "UI_Login_Next" : "UI_Login_Claimed";
    // Nor can the calendar be closed then: the first animal would wait for ever.
    show(closeBtn.get(), !leadsOn);
    if (qe::Button* b = getDailyBtn.get()) {
        b->interactable = claimable || leadsOn;
        setLabel(b->gameObject().child("label"), text(key));
    }
    // The box list may be shorter than the cycle. The stamp needs a gift already taken and a count
    // above 0, so a player who has never had one sees none.
    int today = g.currentLoginIndex;
    if (today >= 0 && today < static_cast<int>(box.size()))
        if (qe::GameObject* b = box[static_cast<size_t>(today)].get())
            show(b->findRelative("Stamp"), !claimable && g.lastLoginIndex > 0);
    if (qe::Button* video = rewardBtn2X.get()) {
        // Offered only once the gift is claimed, and only where videos can be shown.
        show(&video->gameObject(), world().find(kVideoService) != nullptr);
        video->interactable = !g.isTutorial && claimed_ && !doubled_;
    }
}

// The emoji is taken by value because the routine lives on over many frames after its caller has
// returned. The caller must have checked flyLayer, which is used here without a test.
qe::Routine loginBonusManager::flyGift(qe::Vec2 from, qe::Vec2 to, std::string emoji) {
    qe::GameObject* layer = flyLayer.get();
    auto* layerRect = layer->get<qe::UiRect>();
    // from and to are in the same space as the layer's rectangle; taking off its corner turns them
    // into positions inside the layer.
    qe::Vec2 origin = layerRect ? qe::Vec2(layerRect->rect.x, layerRect->rect.y) : qe::Vec2(0);
    // References are kept, not pointers, so an icon destroyed during the flight is passed over
    // instead of being touched.
    std::vector<qe::ObjRef> icons;
    for (int i = 0; i < kFlyingIcons; ++i) {
        qe::GameObject* o = world().create("gift", layer);
        auto* r = o->add<qe::UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->size = qe::Vec2(kFlyStartSize);
        r->pos = from - origin;
        auto* img = o->add<qe::Image>();
        img->emoji = emoji;
        img->color = qe::Color{1, 1, 1, 0};  // the icon alone, no plate under it
        img->raycastTarget = false;
        o->add<qe::CanvasGroup>()->alpha = 0;
        icons.emplace_back(o);
    }
    // The last icon starts 4 × 0.08 s late, so the whole flight takes 0.75 + 0.32 = 1.07 s.
    const float total = kFlySeconds + kFlyStagger * (kFlyingIcons - 1);
    // The flight runs on the frame clock until its time has passed.
    float t = 0;
    while (t < total) {
        for (int i = 0; i < kFlyingIcons; ++i) {
            qe::GameObject* o = icons[static_cast<size_t>(i)].get();
            if (!o) continue;
            // Each icon runs on its own clock from 0 to 1, held at 0 until its turn. At t = 0.455
            // icon 1 has u = (0.455 - 0.08) / 0.75 = 0.5, which eases to 0.5 and gives a size of
            // 64 - 28 × 0.5 = 50.
            float u = std::clamp((t - kFlyStagger * static_cast<float>(i)) / kFlySeconds, 0.0f, 1.0f);
            float eased = u * u * (3 - 2 * u);
            // Each takes a slightly different arc, so they read as a handful.
            float spread = static_cast<float>(i - kMiddleIcon) * 18.0f;
            // The sine is 0 at both ends, so all icons leave one point and meet at the target. In
            // between they spread sideways by -36, -18, 0, 18 and 36 at most, and the arc adds up
            // to 90 to the height value.
            qe::Vec2 p = from + (to - from) * eased + qe::Vec2(spread, kFlyArc) * std::sin(u * 3.14159265f);
            auto* r = o->get<qe::UiRect>();
            r->pos = p - origin;
            r->size = qe::Vec2(kFlyStartSize + (kFlyEndSize - kFlyStartSize) * eased);
            // Unseen before its start, full up to 85 % of the way, then fading: u = 0.925 gives
            // 0.075 / 0.15 = 0.5.
            o->get<qe::CanvasGroup>()->alpha = u <= 0 ? 0.0f : u < 0.85f ? 1.0f : (1 - u) / 0.15f;
        }
        // Gives the frame back before time is added; without it the loop would never let the
        // screen draw.
        co_await qe::nextFrame();
        t += world().time().deltaTime;
    }
    for (const qe::ObjRef& o : icons)
        if (qe::GameObject* g = o.get()) world().destroy(g);
}

// The day's gift once more, after a finished video; the notice of the doubled gift follows.
void globalData::OnGetLoginBonus_AdViewResult() {
    // Needs nothing from the calendar object, which may be closed by now: the day is read from
    // currentLoginIndex in globalData.
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const LoginGift::Day& day = LoginGift::day(currentLoginIndex);
    int amount = static_cast<int>(day.amount);
    switch (day.kind) {
        case LoginGift::Kind::Carrots:
            farmFood_Remain_1 += day.amount;
            data->UpdateData_farmAmount(amount, 0, 0, 0);
            break;
        case LoginGift::Kind::Acorns:
            acornCount += day.amount;
            data->UpdateData_rewardAmount(amount, 0, 0);
            break;
        case LoginGift::Kind::Wood:
            woodCount += day.amount;
            data->UpdateData_rewardAmount(0, amount, 0);
            break;
        case LoginGift::Kind::Jewels:
            juwelCount += day.amount;
            data->UpdateData_rewardAmount(0, 0, amount);
            break;
        // As in the first grant, the save is given the total, so the balance must be raised before
        // the call.
        case LoginGift::Kind::Notes:
            userLv_TotalExp += day.amount;
            data->UpdateData_heartAmount(userLv_TotalExp);
            break;
    }
}

// Granted and claimed are registered as read-only, so they can be looked at from outside but
// change only through the grant and the claim.
void loginBonusManager::describe(qe::TypeBuilder<loginBonusManager>& t) {
    t.field("box", &loginBonusManager::box)
        .field("loginBvnus_reward_type", &loginBonusManager::loginBvnus_reward_type)
        .field("loginBonus_reward", &loginBonusManager::loginBonus_reward)
        .field("getDailyBtn", &loginBonusManager::getDailyBtn)
        .field("rewardBonusPop", &loginBonusManager::rewardBonusPop)
        .field("bonusImage", &loginBonusManager::bonusImage)
        .field("bonusAmount", &loginBonusManager::bonusAmount)
        .field("logBonusIndex", &loginBonusManager::logBonusIndex)
        .field("rewardBtn2X", &loginBonusManager::rewardBtn2X)
        .field("flyTargets", &loginBonusManager::flyTargets)
        .field("flyLayer", &loginBonusManager::flyLayer)
        .field("closeBtn", &loginBonusManager::closeBtn)
        .readonly("granted", [](const loginBonusManager& m) { return qe::Value(m.granted()); })
        .readonly("claimed", [](const loginBonusManager& m) { return qe::Value(m.claimed()); })
        .handler("OnGetLoginBonus", &loginBonusManager::OnGetLoginBonus)
        .handler("On_Click_GetBonus", &loginBonusManager::On_Click_GetBonus)
        .handler("On_Click_GetBonusCheckPop_Close", &loginBonusManager::On_Click_GetBonusCheckPop_Close)
        .handler("On_Click_GetBonusCheckPop", &loginBonusManager::On_Click_GetBonusCheckPop);
}
QE_COMPONENT(loginBonusManager);
