/*
 * Loads and shows rewarded videos and pays for those watched. Start picks the platform's service
 * or the offline client, hooks the events and asks for the first video; closing a video asks for
 * the next. Both ways of watching end in payReward, which reads the reward type from globalData,
 * changes the totals there, passes them to DataManager and opens a notice. Update ends the lock
 * that a paid video sets.
 */
#include "state/ad_mob_manager.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "screen/menu_manager.h"
#include "screen/reward_notice.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// Returns null if any link on the way is missing, and callers then skip the notice while the
// reward stays paid. The pop-up is switched on before its component is fetched, so it is already
// active when InitPop runs.
rewardNoticeManager* openNotice(qe::World& w) {
    qe::GameObject* script = w.find("Canvas/script");
    MenuManager* menu = script ? script->get<MenuManager>() : nullptr;
    qe::GameObject* pop = menu ? menu->rewardNoticePop.get() : nullptr;
    if (!pop) return nullptr;
    pop->setActive(true);
    return pop->get<rewardNoticeManager>();
}

}  // namespace

void OfflineRewardedVideoClient::initialize(const std::string&) {
    qe::log::info("Dummy initialize");
}
void OfflineRewardedVideoClient::load(const std::string&) {
    qe::log::info("Dummy load");
}
bool OfflineRewardedVideoClient::isLoaded() const {
    qe::log::info("Dummy isLoaded");
    return true;
}
void OfflineRewardedVideoClient::show() {
    qe::log::info("Dummy show");
    // Runs inside show(), so the reward is paid before showAd returns.
    if (onWatched) onWatched();
}

void AdMobManager::Start() {
    rewardVideo = qe::rewardedVideoService();
    if (!rewardVideo) {
        offline_ = std::make_unique<OfflineRewardedVideoClient>();
        // Capturing this directly works because offline_ belongs to this component and goes with
        // it.
        offline_->onWatched = [this] { payReward(true); };
        // rewardVideo does not own what it points to; the offline client is owned by offline_.
        rewardVideo = offline_.get();
    }
    rewardVideo->initialize(appId);
    // The service is not owned here, so its events hold a Ref and do nothing once it no longer
    // gives the component.
    qe::Ref<AdMobManager> self(this);
    auto on = [self](void (AdMobManager::*handler)()) {
        return [self, handler] {
            if (AdMobManager* m = self.get()) (m->*handler)();
        };
    };
    qe::RewardedVideoEvents& e = rewardVideo->events;
    e.loaded = on(&AdMobManager::HandleRewardBasedVideoLoaded);
    e.failedToLoad = [self](const std::string& message) {
        if (AdMobManager* m = self.get()) m->HandleRewardBasedVideoFailedToLoad(message);
    };
    e.opened = on(&AdMobManager::HandleRewardBasedVideoOpened);
    e.started = on(&AdMobManager::HandleRewardBasedVideoStarted);
    e.rewarded = [self](const std::string& type, double amount) {
        if (AdMobManager* m = self.get()) m->HandleRewardBasedVideoRewarded(type, amount);
    };
    e.closed = on(&AdMobManager::HandleRewardBasedVideoClosed);
    e.leftApplication = on(&AdMobManager::HandleRewardBasedVideoLeftApplication);
    // Comes after the hooks, so that the outcome of the first load finds its handlers in place.
    requestRewardBasedVideo();
}

void AdMobManager::Update() {
    globalData& g = globalData::Instance();
    if (!g.isADview) return;
    g.AdViewTime += world().time().deltaTime;
    // The lock ends in the first frame that takes the time past 60 seconds; exactly 60 still holds
    // it.
    if (g.AdViewTime > kLockSeconds) {
        g.AdViewTime = 0;
        g.isADview = false;
    }
}

void AdMobManager::On_Click_AD() {
    const DataManager* data = DataManager::Instance();
    // A getNote of 1 means the day's notes are already taken. Only this entry checks it; a direct
    // showAd does not.
    if (globalData::Instance().rewardTypeforAD == AdRewardType::Notes && data && data->user.getNote == 1)
        return;
    showAd();
}

void AdMobManager::showAd() {
    // If no video is ready, the press has no effect and nothing is queued.
    if (rewardVideo && rewardVideo->isLoaded()) rewardVideo->show();
}

void AdMobManager::requestRewardBasedVideo() {
    if (rewardVideo) rewardVideo->load(android_reward_id);
}

void AdMobManager::HandleRewardBasedVideoLoaded() {
    qe::log::info("HandleRewardBasedVideoLoaded event received");
}
void AdMobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    qe::log::info("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
    // No new load is asked for here; the next one comes from a closed video or an outside call to
    // requestRewardBasedVideo.
    if (DataManager* data = DataManager::Instance()) data->ShowNoticeNoADData();
}
void AdMobManager::HandleRewardBasedVideoOpened() {
    qe::log::info("HandleRewardBasedVideoOpened event received");
}
void AdMobManager::HandleRewardBasedVideoStarted() {
    qe::log::info("HandleRewardBasedVideoStarted event received");
}
void AdMobManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    // The service's type and amount are only logged; what is paid depends on rewardTypeforAD at
    // this moment.
    qe::log::info("event received for {} {}", amount, type);
    payReward(false);
}
void AdMobManager::HandleRewardBasedVideoClosed() {
    qe::log::info("HandleRewardBasedVideoClosed event received");
    requestRewardBasedVideo();
}
void AdMobManager::HandleRewardBasedVideoLeftApplication() {
    qe::log::info("HandleRewardBasedVideoLeftApplication event received");
}

void AdMobManager::payReward(bool offline) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // The type is read but not cleared, so it stays set for the next video until a caller changes
    // it.
    switch (g.rewardTypeforAD) {
        case AdRewardType::LoginBonus:
            g.OnGetLoginBonus_AdViewResult();
            if (rewardNoticeManager* n = openNotice(world()))
                n->InitPop(RewardNoticeKind::LoginBonusDouble, g.currentLoginIndex);
            break;
        case AdRewardType::Notes: {
            // Twelve hours are 43,200 seconds, so a heartUnitCount of 2 pays 86,400.
            double amount = g.heartUnitCount * 60 * 60 * 12;
            if (offline) qe::log::error("{}    {}", g.heartUnitCount, amount);
            g.userLv_TotalExp += amount;
            // Takes the new total, while UpdateData_fruitAmount below takes only the amount added.
            if (data) data->UpdateData_heartAmount(g.userLv_TotalExp);
            // Setting the time to zero gives the lock its full length, even if an earlier one was
            // still running.
            g.AdViewTime = 0;
            if (rewardNoticeManager* n = openNotice(world()))
                n->InitPopForADDouble(RewardNoticeKind::VideoNotes, amount);
            if (data) data->UpdateData_getNoteAD(1);
            break;
        }
        case AdRewardType::Fruit: {
            int fruit = world().random().range(0, kFruitKinds);
            g.fruitAmount[static_cast<size_t>(fruit)] += kFruitPerVideo;
            if (data) data->UpdateData_fruitAmount(fruit, kFruitPerVideo);
            g.AdViewTime = 0;
            if (rewardNoticeManager* n = openNotice(world())) n->InitPop(RewardNoticeKind::VideoItem, fruit);
            break;
        }
        case AdRewardType::LakeBox:
            // The handler is looked up by name on each component, so this code needs no knowledge
            // of the lake's type.
            if (qe::GameObject* lake = world().find("lakeProduct"))
                for (auto& c : lake->components())
                    if (c->type().handler("OnResultADReward")) c->call("OnResultADReward", {});
            break;
        default:
            break;
    }
    // Offline videos raise the daily count only up to 3, while real ones always raise it. The
    // total below rises in both cases, even when the type was None and nothing was paid.
    if (!offline || g.dailyAdviewCount < kOfflineDailyCount) {
        ++g.dailyAdviewCount;
        if (data) data->UpdateData_userDailyAmountAD(g.dailyAdviewCount);
    }
    ++g.totalAdCount;
    if (data) data->UpdateData_userTotalMission(1, 0);
    // The lock follows real videos only; offline the buttons stay free.
    if (!offline) g.isADview = true;
}

void AdMobManager::describe(qe::TypeBuilder<AdMobManager>& t) {
    t.field("appId", &AdMobManager::appId)
        .field("android_reward_id", &AdMobManager::android_reward_id)
        .handler("On_Click_AD", &AdMobManager::On_Click_AD)
        .handler("showAd", &AdMobManager::showAd)
        .handler("requestRewardBasedVideo", &AdMobManager::requestRewardBasedVideo);
}
QE_COMPONENT(AdMobManager);
