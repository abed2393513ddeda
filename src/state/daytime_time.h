// A second source of trusted time: servers of the daytime protocol, asked
// in turn, whose answer (UTC) is moved to the game's home zone and written
// into globalData.currentTime. A scene that carries timeManager runs it once
// when the component is created; IsDone reports the outcome once.
//
//     timeManager::IsDone = [](bool ok) { ... };
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "platform/services/daytime_client.h"

namespace daytime {

constexpr int kServerZoneShiftHours = 9;  // the game's home zone ahead of UTC
constexpr float kReportTimeOut = 100;     // seconds before a total failure is reported

// The time in a reply: the 17 characters after its first blank, "YY-MM-DD
// HH:MM:SS" in UTC. Nothing when the reply is too short or no date.
std::optional<qe::CivilTime> parseReply(const std::string& reply);

// How one server is asked; the real client on port 13 unless replaced.
using Asker = std::function<qe::DaytimeReply(const std::string& host)>;
void setAsker(Asker asker);
qe::DaytimeReply ask(const std::string& host);

}  // namespace daytime

class timeManager : public qe::Component {
  public:
    static timeManager* Instance() { return instance_.get(); }
    static inline std::function<void(bool)> IsDone;

    float timeOut = daytime::kReportTimeOut;

    void Awake() override;
    void OnDestroy() override;
    qe::Routine ReceiveRealTime();
    void InvokeEvent(bool isDone);

    static void describe(qe::TypeBuilder<timeManager>& t);

  private:
    static inline qe::Ref<timeManager> instance_;
    qe::CivilTime currentTime;  // zero until a server answered
    std::vector<std::string> servers;
    std::string ntpServer;
};
