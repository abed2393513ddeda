// Rewarded videos: the component on "admobManager" keeps one video loaded,
// shows it when an ad button asks, and when the service says the video was
// watched to the end it pays the reward chosen beforehand in
// globalData.rewardTypeforAD, counts the video and starts a one-minute lock
// of the shop's video buttons. Where the platform has no video service the
// offline client stands in and pays at once.
//
//     g.rewardTypeforAD = AdRewardType::Fruit;
//     admob->On_Click_AD();
#pragma once

#include <memory>
#include <string>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/rewarded_video.h"

// What the next video pays.
namespace AdRewardType {
inline constexpr int None = 0;        // nothing asked for: the video pays nothing
inline constexpr int LoginBonus = 1;  // the day's login gift once more
inline constexpr int Notes = 2;       // twelve hours of income, once a day
inline constexpr int Fruit = 3;       // ten of one random fruit
inline constexpr int LakeBox = 4;     // the lake box's prize
}  // namespace AdRewardType

// Stands in for the service on a desktop: every video is ready, nothing is
// loaded and no events come; a video shown is watched at once.
class OfflineRewardedVideoClient : public qe::RewardedVideoService {
  public:
    void initialize(const std::string& appId) override;
    void load(const std::string& unitId) override;
    bool isLoaded() const override;
    void show() override;
    std::function<void()> onWatched;
};

class AdMobManager : public qe::Component {
  public:
    static constexpr float kLockSeconds = 60;
    static constexpr double kNotesVideoSeconds = 60.0 * 60.0 * 12.0;
    static constexpr int kFruitKinds = 10;
    static constexpr int kFruitPerVideo = 10;
    static constexpr int kOfflineDailyCount = 3;

    std::string appId;
    std::string android_reward_id;
    qe::RewardedVideoService* rewardVideo = nullptr;

    void Start() override;
    void Update() override;
    void On_Click_AD();
    void showAd();
    void requestRewardBasedVideo();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    static void describe(qe::TypeBuilder<AdMobManager>& t);

  private:
    void payReward(bool offline);
    std::unique_ptr<OfflineRewardedVideoClient> offline_;
};
