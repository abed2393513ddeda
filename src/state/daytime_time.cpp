/*
 * Asks a list of daytime servers for the time and reports whether one was obtained. firstAnswer
 * tries the hosts in order, through a replaceable asker, and shifts the first readable reply to
 * the home zone. Both ReceiveRealTime methods do this asking during the call itself; the routine
 * they return only watches `currentTime` and reports once. They differ on failure: timeManager
 * stays silent, while DataManager puts the device's time into globalData.
 */
#include "state/daytime_time.h"

#include <mutex>

#include "platform/core/log.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/settings.h"

namespace daytime {

namespace {

// 8 characters of date, 1 blank and 8 of time.
constexpr size_t kTimeLength = 17;      // "YY-MM-DD HH:MM:SS"
constexpr const char* kCentury = "20";  // two-digit years are of this century
constexpr long long kShiftSeconds = kServerZoneShiftHours * 3600LL;

std::mutex askerLock;
Asker& asker() {
    static Asker a;
    return a;
}

// The first server of the list that answers with a time, moved to the home
// zone; failed is told of each one that does not.
std::optional<qe::CivilTime> firstAnswer(const std::vector<std::string>& servers, std::string& asking,
                                         const std::function<void(const std::string&)>& failed) {
    for (const std::string& host : servers) {
        // Set before asking, so afterwards it names the host that answered or, if none did, the
        // last one tried.
        asking = host;
        qe::DaytimeReply reply = ask(host);
        std::optional<qe::CivilTime> utc = reply ? parseReply(*reply.text) : std::nullopt;
        if (utc) return utc->plusSeconds(kShiftSeconds);
        if (failed) failed(reply ? "no time in \"" + *reply.text + "\"" : reply.error);
    }
    return std::nullopt;
}

// Reports at once when a time was found, else after timeOut seconds of
// frames; nothing asks the servers again in the wait.
qe::Routine reportWhenKnown(const qe::CivilTime& known, const float& timeOut,
                            std::function<void(bool)> report) {
    float waited = 0;
    // A zero time means not yet known. Both arguments are references, so changes made during the
    // wait are seen, and their owner must outlive the routine.
    while (known == qe::CivilTime{}) {
        qe::World* w = qe::World::current();
        // Without a current world the wait does not advance. With a timeOut of 2 and frames of 0.5
        // seconds, the fourth pass reports false.
        waited += w ? w->time().deltaTime : 0;
        if (waited >= timeOut) {
            report(false);
            co_return;
        }
        co_await qe::nextFrame();
    }
    report(true);
}

}  // namespace

// Skips everything up to the first blank, then needs 17 characters: with a five-digit day number
// the blank is at 5 and the reply must have at least 23.
std::optional<qe::CivilTime> parseReply(const std::string& reply) {
    size_t blank = reply.find(' ');
    if (blank == std::string::npos || reply.size() < blank + 1 + kTimeLength) return std::nullopt;
    std::string text = reply.substr(blank + 1, kTimeLength);
    return qe::parseTime(kCentury + text);
}

void setAsker(Asker a) {
    std::lock_guard lock(askerLock);
    asker() = std::move(a);
}

qe::DaytimeReply ask(const std::string& host) {
    Asker a;
    {
        // The asker is copied under the lock and called outside it, so a slow host does not block
        // setAsker.
        std::lock_guard lock(askerLock);
        a = asker();
    }
    return a ? a(host) : qe::readDaytime(host);
}

}  // namespace daytime

void timeManager::describe(qe::TypeBuilder<timeManager>& t) {
    t.field("timeOut", &timeManager::timeOut).handler("InvokeEvent", &timeManager::InvokeEvent);
}
QE_COMPONENT(timeManager);

void timeManager::Awake() {
    instance_ = this;
    servers = settings().timeServers;
    startRoutine(ReceiveRealTime());
}

void timeManager::OnDestroy() {
    // An older instance destroyed after a newer one has awoken must not clear the newer one's
    // entry.
    if (instance_.get() == this) instance_ = {};
}

qe::Routine timeManager::ReceiveRealTime() {
    // A server that fails is skipped without a word.
    if (auto t = daytime::firstAnswer(servers, ntpServer, {})) {
        currentTime = *t;
        globalData& g = globalData::Instance();
        g.currentTime = qe::formatTime(currentTime);
        qe::log::error("현재 시간 : {}", qe::formatTime(currentTime));
        qe::log::error("현재 시간 : {}",
                       qe::formatMinutes(qe::parseTime(g.currentTime).value_or(currentTime)));
    }
    return daytime::reportWhenKnown(currentTime, timeOut, [this](bool ok) { InvokeEvent(ok); });
}

void timeManager::InvokeEvent(bool isDone) {
    if (IsDone) IsDone(isDone);
}

qe::Routine DataManager::ReceiveRealTime() {
    globalData& g = globalData::Instance();
    // Each failed server leaves the device's time in place meanwhile.
    auto failed = [&g](const std::string& why) {
        std::string local = qe::formatTime(qe::toLocal(qe::deviceNow()));
        qe::log::error("time server error: {}", local);
        g.currentTime = local;
        g.isNTP_Server = false;
    };
    // Filled from the settings only when empty, so a list set earlier is kept.
    if (servers.empty()) servers = settings().dataTimeServers;
    if (auto t = daytime::firstAnswer(servers, ntpServer, failed)) {
        currentTime = *t;
        g.currentTime = qe::formatTime(currentTime);
        // Comes after the asking because each failure clears the flag: if the first host fails and
        // the second answers, it ends true.
        g.isNTP_Server = true;
        qe::log::error("현재 시간 : {}", qe::formatTime(qe::parseTime(g.currentTime).value_or(currentTime)));
    }
    return daytime::reportWhenKnown(currentTime, timeOut, [this](bool ok) { InvokeEvent(ok); });
}

void DataManager::InvokeEvent(bool isDone) {
    if (IsDone) IsDone(isDone);
}
