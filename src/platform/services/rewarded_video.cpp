/*
 * Holds one pointer to the current service, null until set; replacing it deletes nothing.
 */
#include "platform/services/rewarded_video.h"

namespace qe {

namespace {
RewardedVideoService* g_service = nullptr;
}

RewardedVideoService* rewardedVideoService() {
    return g_service;
}

void setRewardedVideoService(RewardedVideoService* service) {
    g_service = service;
}

}  // namespace qe
