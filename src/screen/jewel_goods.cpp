// The goods of the jewel shop: the two 24-hour boosts (auto-collect and
// auto-feed, 100 jewels each) and the packs of wood and acorns (10,000 for 10
// jewels, 100,000 for 100). A pack is bought from its confirmation: the plain
// button buys one and closes it, the other two buy and keep it open for more.
// Each purchase shows its gain for a second and a half. A shortage is silent;
// the shop's buttons are already off by then.
#include "screen/menu_manager.h"
#include "screen/scene_switches.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr int kPackJewels = 10, kPackAmount = 10000;
constexpr int kTenPacks = 10;

}  // namespace

void MenuManager::On_Click_Auto_Shop(int index) {
    globalData& g = globalData::Instance();
    if (g.juwelCount < kBoostJewels || (index != 0 && index != 1)) return;
    DataManager* data = DataManager::Instance();
    g.juwelCount -= kBoostJewels;
    data->UpdateData_rewardAmount(0, 0, -kBoostJewels);
    // A boost bought again while it runs starts its 24 hours over.
    if (index == 1) {
        data->user.autoFeedRemainTime = kBoostSeconds;
        data->user.autoFeed = 1;
        data->UpdateData_AutoFeedRemainTime(kBoostSeconds);
        data->UpdateData_AutoFeedSet(1);
        g.isAutoFeed = true;
    } else {
        data->user.autoGetRemainTime = kBoostSeconds;
        data->user.autoGet = 1;
        data->UpdateData_AutoGetRemainTime(kBoostSeconds);
        data->UpdateData_AutoGetSet(1);
        g.isAutoGet = true;
    }
}

// One way of buying a pack: what it gives, what it costs, and how its gain shows.
struct MenuManager::Pack {
    bool wood;  // else acorns
    int jewels;
    int amount;
    bool closes;  // the first purchase closes the confirmation
    qe::ObjRef MenuManager::*gain;
    const char* hide;  // the delayed call that hides the gain
};

void MenuManager::buyPack(const Pack& p) {
    globalData& g = globalData::Instance();
    if (g.juwelCount < p.jewels) return;
    DataManager* data = DataManager::Instance();
    g.juwelCount -= p.jewels;
    data->UpdateData_rewardAmount(0, 0, -p.jewels);
    if (p.wood) {
        g.woodCount += p.amount;
        data->UpdateData_rewardAmount(0, p.amount, 0);
    } else {
        g.acornCount += p.amount;
        data->UpdateData_rewardAmount(p.amount, 0, 0);
    }
    const qe::ObjRef& gain = this->*p.gain;
    if (p.closes) {
        showObject(p.wood ? CheckPopForBuy_1 : CheckPopForBuy_2, false);
    } else if (objectShown(gain)) {
        // The running gain starts again from its beginning; every delayed call
        // of the screen is cancelled with its hide.
        cancelInvoke();
        showObject(gain, false);
    }
    showObject(gain, true);
    if (qe::GameObject* o = gain.get())
        if (qe::GameObject* t = o->findRelative("txtReward"))
            if (auto* label = t->get<qe::Label>()) label->setText(data->ReturnNumber2Char(p.amount));
    invoke(p.hide, kPackGainSeconds);
}

void MenuManager::openPackConfirm(const qe::ObjRef& confirm) {
    if (globalData::Instance().juwelCount < kPackJewels) return;
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::JewelBought);
    showObject(confirm, true);
}

void MenuManager::On_Click_BuyWood() {
    openPackConfirm(CheckPopForBuy_1);
}
void MenuManager::On_Click_BuyAcorn() {
    openPackConfirm(CheckPopForBuy_2);
}
void MenuManager::On_Click_BuyWood_NO() {
    showObject(CheckPopForBuy_1, false);
}
void MenuManager::On_Click_BuyAcorn_NO() {
    showObject(CheckPopForBuy_2, false);
}

void MenuManager::On_Click_BuyWood_OK() {
    buyPack({true, kPackJewels, kPackAmount, true, &MenuManager::aniWood_one, "OffAniWood_one"});
}
void MenuManager::On_Click_ContinueBuyWood_OK() {
    buyPack({true, kPackJewels, kPackAmount, false, &MenuManager::aniWood, "OffAniWood"});
}
void MenuManager::On_Click_ContinueBuyWood10_OK() {
    buyPack(
        {true, kTenPacks * kPackJewels, kTenPacks * kPackAmount, false, &MenuManager::aniWood, "OffAniWood"});
}
void MenuManager::On_Click_BuyAcorn_OK() {
    buyPack({false, kPackJewels, kPackAmount, true, &MenuManager::aniAcorn_one, "OffAniAcorn_one"});
}
void MenuManager::On_Click_ContinueBuyAcorn_OK() {
    buyPack({false, kPackJewels, kPackAmount, false, &MenuManager::aniAcorn, "OffAniAcorn"});
}
void MenuManager::On_Click_ContinueBuyAcorn10_OK() {
    buyPack({false, kTenPacks * kPackJewels, kTenPacks * kPackAmount, false, &MenuManager::aniAcorn,
             "OffAniAcorn"});
}

void MenuManager::OffAniWood() {
    showObject(aniWood, false);
}
void MenuManager::OffAniWood_one() {
    showObject(aniWood_one, false);
}
void MenuManager::OffAniAcorn() {
    showObject(aniAcorn, false);
}
void MenuManager::OffAniAcorn_one() {
    showObject(aniAcorn_one, false);
}

void MenuManager::describeJewelGoods(qe::TypeBuilder<MenuManager>& t) {
    t.field("aniWood_one", &MenuManager::aniWood_one)
        .field("aniAcorn_one", &MenuManager::aniAcorn_one)
        .field("aniWood", &MenuManager::aniWood)
        .field("aniAcorn", &MenuManager::aniAcorn)
        .handler("On_Click_Auto_Shop", &MenuManager::On_Click_Auto_Shop)
        .handler("On_Click_BuyWood", &MenuManager::On_Click_BuyWood)
        .handler("On_Click_BuyAcorn", &MenuManager::On_Click_BuyAcorn)
        .handler("On_Click_BuyWood_NO", &MenuManager::On_Click_BuyWood_NO)
        .handler("On_Click_BuyAcorn_NO", &MenuManager::On_Click_BuyAcorn_NO)
        .handler("On_Click_BuyWood_OK", &MenuManager::On_Click_BuyWood_OK)
        .handler("On_Click_ContinueBuyWood_OK", &MenuManager::On_Click_ContinueBuyWood_OK)
        .handler("On_Click_ContinueBuyWood10_OK", &MenuManager::On_Click_ContinueBuyWood10_OK)
        .handler("On_Click_BuyAcorn_OK", &MenuManager::On_Click_BuyAcorn_OK)
        .handler("On_Click_ContinueBuyAcorn_OK", &MenuManager::On_Click_ContinueBuyAcorn_OK)
        .handler("On_Click_ContinueBuyAcorn10_OK", &MenuManager::On_Click_ContinueBuyAcorn10_OK)
        .handler("OffAniWood", &MenuManager::OffAniWood)
        .handler("OffAniWood_one", &MenuManager::OffAniWood_one)
        .handler("OffAniAcorn", &MenuManager::OffAniAcorn)
        .handler("OffAniAcorn_one", &MenuManager::OffAniAcorn_one);
}

// Greys a jewel-price button while the balance does not cover its price, so a
// shortage never reaches the handler through it.
class jewelPriceTag : public qe::Component {
  public:
    int price = 0;
    void Update() override {
        if (auto* b = gameObject().get<qe::Button>())
            b->interactable = globalData::Instance().juwelCount >= price;
    }
    static void describe(qe::TypeBuilder<jewelPriceTag>& t) { t.field("price", &jewelPriceTag::price); }
};
QE_COMPONENT(jewelPriceTag);
