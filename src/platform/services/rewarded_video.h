// The platform's rewarded-video advertising service: one shared video that
// is loaded, asked whether it is ready and shown, with seven events. The
// events are delivered on the frame thread, between frames.
#pragma once

#include <functional>
#include <string>

namespace qe {

struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> started;
    std::function<void(const std::string& rewardType, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    RewardedVideoEvents events;
};

// The service of this platform; null where it has none (a desktop run).
RewardedVideoService* rewardedVideoService();
// Puts a service in place (a platform adapter, or a scripted one in tests); null removes it.
void setRewardedVideoService(RewardedVideoService* service);

}  // namespace qe
