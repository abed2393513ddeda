/*
 * Works by polling: every frame the components read the shared flags in globalData and the saved
 * user in DataManager, then bring buttons, captions and badges into line. The press handlers only
 * leave a reward type or a flag in globalData. One countdown routine serves both boosts through
 * tables of member pointers, and it alone here changes the time left; the card clock just reads
 * it, so the two need no link to each other.
 */
#include "platform/ui/label_text.h"
#include "screen/shop_offers.h"

#include <fmt/format.h>

#include <cmath>

#include "screen/menu_manager.h"
#include "state/ad_mob_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

using qe::setText;
// Gives an empty string while there is no textManager, so callers can pass the result on
// unchecked.
std::string message(const char* key) {
    textManager* t = textManager::Instance();
    return t ? t->GetMessage(key) : std::string();
}
// Calls setActive only on a real change, since callers ask for the same state again frame after
// frame.
void setShown(qe::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// Positions in both adBtn and shopAdText, so the two lists must be filled in the same order.
constexpr size_t kNoteOffer = 0, kFoodOffer = 1;
constexpr const char* kWatchKey = "UI_SHOP_Tab2_Item1_Money";
constexpr const char* kNoteTakenKey = "Code_Text_GetNoteCompleted";

}  // namespace

void shopManager::Awake() {
    Instance = qe::Ref<shopManager>(this);
}

// The order matters: the lock branch treats all offers alike, and the note offer's own lines at
// the end then overwrite what it set for that one. Moving them up would shut the note offer during
// the lock.
void shopManager::Update() {
    const globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // A list shorter than expected yields null here instead of reading past its end.
    auto button = [&](size_t i) { return i < adBtn.size() ? adBtn[i].get() : nullptr; };
    auto caption = [&](size_t i) { return i < shopAdText.size() ? shopAdText[i].get() : nullptr; };
    if (g.isADview) {
        // Whole seconds to the nearest: with AdViewTime at 12.4, 47.6 are left and the captions
        // read 48.
        const long left = std::lround(kLockSeconds - g.AdViewTime);
        for (size_t i = 0; i < adBtn.size(); ++i) {
            if (qe::Button* b = button(i)) b->interactable = false;
            setText(caption(i), fmt::format("{:02}", left));
        }
    } else {
        // Only the food offer is reopened here, as the note offer is set below in either case.
        if (qe::Button* b = button(kFoodOffer)) b->interactable = true;
        setText(caption(kFoodOffer), message(kWatchKey));
    }
    // Twelve hours' worth at the present rate: a heartUnitCount of 10 gives 10 * 43200 = 432000,
    // which is then turned into text.
    if (data) setText(NoteAmount.get(), data->ReturnNumber2Char(g.heartUnitCount * kNoteOfferSeconds));
    // The note offer is open once a day and never waits out the lock; once taken
    // it stays shut until the next day.
    const bool taken = data && data->user.getNote == 1;
    if (qe::Button* b = button(kNoteOffer)) b->interactable = !taken;
    setText(caption(kNoteOffer), message(taken ? kNoteTakenKey : kWatchKey));
}

void shopManager::On_Click_AdviewForShop() {
    // Set even when today's notes are taken: the video request that follows on
    // the same button then refuses, instead of replaying whatever reward the
    // last video paid.
    globalData::Instance().rewardTypeforAD = AdRewardType::Notes;
}

void shopManager::On_Click_AdviewForShop_SpecialFood() {
    globalData::Instance().rewardTypeforAD = AdRewardType::Fruit;
}

// Raised for as long as the press lasts; the matching Up handler has to follow, as nothing else in
// this class lowers the flag.
void shopManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}
void shopManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void shopManager::describe(qe::TypeBuilder<shopManager>& t) {
    t.field("adBtn", &shopManager::adBtn)
        .field("shopAdText", &shopManager::shopAdText)
        .field("NoteAmount", &shopManager::NoteAmount)
        .handler("On_Click_AdviewForShop", &shopManager::On_Click_AdviewForShop)
        .handler("On_Click_AdviewForShop_SpecialFood", &shopManager::On_Click_AdviewForShop_SpecialFood)
        .handler("On_EventTrigger_Down", &shopManager::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &shopManager::On_EventTrigger_Up);
}
QE_COMPONENT(shopManager);

// What one boost keeps, saved and shown.
struct shopCoolTime::Boost {
    // Pointers to members rather than values, so one constant table fits whatever user, component
    // and globalData exist when step runs.
    int save::User::*on;
    float save::User::*left;
    qe::ObjRef shopCoolTime::*badge;
    qe::Ref<qe::Label> shopCoolTime::*caption;
    bool globalData::*running;
    void (DataManager::*saveLeft)(float);
    void (DataManager::*saveOn)(int);
};

namespace {

// All seven entries must belong to the same boost; a mixed row would count one boost down and save
// or end the other.
const shopCoolTime::Boost kAutoGet{&save::User::autoGet,
                                   &save::User::autoGetRemainTime,
                                   &shopCoolTime::shopBtnAutoGetTimer,
                                   &shopCoolTime::remainTimeAutoGet,
                                   &globalData::isAutoGet,
                                   &DataManager::UpdateData_AutoGetRemainTime,
                                   &DataManager::UpdateData_AutoGetSet};
const shopCoolTime::Boost kAutoFeed{&save::User::autoFeed,
                                    &save::User::autoFeedRemainTime,
                                    &shopCoolTime::shopBtnAutoFeedTimer,
                                    &shopCoolTime::remainTimeAutoFeed,
                                    &globalData::isAutoFeed,
                                    &DataManager::UpdateData_AutoFeedRemainTime,
                                    &DataManager::UpdateData_AutoFeedSet};

// "hh:mm:ss" of whole seconds; a fresh boost reads 24:00:00.
std::string hms(float seconds) {
    // The fraction is dropped: 3725.9 becomes 3725 and reads 01:02:05.
    const int s = static_cast<int>(seconds);
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60);
}

}  // namespace

// Called every frame with the boost's own accumulator. Most calls only add time; when more than
// kTickSeconds has gathered, one tick shows, lowers and saves the time left, and ends the boost if
// nothing remains.
bool shopCoolTime::step(const Boost& b, float& accumulator) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    qe::GameObject* badge = (this->*b.badge).get();
    // Checked on every call, not just on ticks, so a boost switched off elsewhere loses its badge
    // and running flag in the next frame.
    if (!data || data->user.*b.on != 1) {
        if (badge && badge->activeSelf()) badge->setActive(false);
        g.*b.running = false;
        return false;
    }
    accumulator += world().time().deltaTime;
    if (accumulator <= kTickSeconds) return false;
    accumulator = 0;
    // A reference into the saved user, so the changes below reach the user data directly before
    // the save calls are made.
    float& left = data->user.*b.left;
    bool ran = false;
    if (left > 0) {
        setShown(badge, true);
        g.*b.running = true;
        // Shown before the second is taken off, so a full 86400 reads 24:00:00 and 86399 is then
        // saved.
        setText((this->*b.caption).get(), hms(left));
        left -= 1;
        (data->*b.saveLeft)(left);
        ran = true;
    }
    // Tested after the decrement, not as an else: with 1 second left the tick above shows
    // 00:00:01, and the same call ends the boost. A boost found on with no time left skips the
    // tick and is ended here too.
    if (left <= 0) {
        setShown(badge, false);
        // The decrement can go below zero, as 0.5 becomes -0.5, so the time is set back to 0
        // before the end is saved.
        left = 0;
        data->user.*b.on = 0;
        (data->*b.saveLeft)(0);
        (data->*b.saveOn)(0);
        g.*b.running = false;
    }
    // Still true on the tick that ended the boost, so the last second counts as run.
    return ran;
}

void shopCoolTime::Update() {
    // Collecting hangs on the tick, so the lookup by path happens about once a second, not every
    // frame. A missing object or MenuManager just skips that round.
    if (step(kAutoGet, f_time))
        if (qe::GameObject* s = world().find("Canvas/script"))
            if (auto* menu = s->get<MenuManager>()) menu->CollectReady();
    // Stands outside the condition above and has its own accumulator, so auto-feed counts down
    // whether or not auto-collect runs.
    step(kAutoFeed, f_time_2);
}

void shopCoolTime::describe(qe::TypeBuilder<shopCoolTime>& t) {
    t.field("shopBtnAutoGetTimer", &shopCoolTime::shopBtnAutoGetTimer)
        .field("shopBtnAutoFeedTimer", &shopCoolTime::shopBtnAutoFeedTimer)
        .field("remainTimeAutoGet", &shopCoolTime::remainTimeAutoGet)
        .field("remainTimeAutoFeed", &shopCoolTime::remainTimeAutoFeed)
        .field("f_time", &shopCoolTime::f_time)
        .field("f_time_2", &shopCoolTime::f_time_2);
}
QE_COMPONENT(shopCoolTime);

void boostCardClock::Update() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    // Any value other than 1 is treated as auto-collect.
    const bool feed = boost == 1;
    const float left = feed ? data->user.autoFeedRemainTime : data->user.autoGetRemainTime;
    // Needs both the switch and some time left, so the chip hides at zero even if the switch is
    // still on.
    const bool runs = (feed ? data->user.autoFeed : data->user.autoGet) == 1 && left > 0;
    setShown(chip.get(), runs);
    if (runs) setText(clock.get(), hms(left));
}

void boostCardClock::describe(qe::TypeBuilder<boostCardClock>& t) {
    t.field("boost", &boostCardClock::boost)
        .field("chip", &boostCardClock::chip)
        .field("clock", &boostCardClock::clock);
}
QE_COMPONENT(boostCardClock);
