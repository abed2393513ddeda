/*
 * Checks how the time is taken from time servers, through the reply parser, timeManager, and the
 * ReceiveRealTime routine of DataManager. The fixture sets an asker that keeps the hosts in order
 * and connects to a loopback server or a closed port, and it also fixes the device's clock. Both
 * classes stop at the first server that answers and report through a static IsDone. When none
 * answers, timeManager reports false after a wait, while DataManager takes the device's time and
 * reports nothing.
 */
#include "state/daytime_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/services/loopback_server.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/settings.h"
#include "steps.h"

namespace {

using testnet::Behaviour;

// The line break at the front and the text after the time are there on purpose, since the parser
// has to cope with both.
constexpr const char* kReply = "\n59277 21-03-04 05:06:07 00 0 0 50.0 UTC(NIST) *\n";
constexpr const char* kDevice = "2026-06-06 06:06:06";
constexpr const char* kDeviceFallback = "time server error: 2026-06-06 06:06:06";

TEST(DaytimeReply, TakesTheTimeAfterTheFirstBlankAndMovesItNineHours) {
    struct Case {
        const char* reply;
        std::optional<qe::CivilTime> utc;
    };
    // The second reply ends right after the seconds, so nothing is needed behind the time. The
    // two-digit year 21 is read as 2021.
    const Case cases[] = {
        {kReply, qe::CivilTime{2021, 3, 4, 5, 6, 7}},
        {"59277 21-03-04 05:06:07", qe::CivilTime{2021, 3, 4, 5, 6, 7}},
        {"59277 21-03-04 05:06", std::nullopt},  // too short
        {"21-03-04T05:06:07xx", std::nullopt},   // no blank
        {"59277 not a time at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(daytime::parseReply(c.reply), c.utc);
    }
    // 23:30 plus nine hours is 8:30 on the next day, which here also changes the month and the
    // year.
    auto late = daytime::parseReply("1 21-12-31 23:30:00 UTC");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->plusSeconds(daytime::kServerZoneShiftHours * 3600),
              (qe::CivilTime{2022, 1, 1, 8, 30, 0}));
}

// Servers asked in turn: the first refuses, the second answers from a real
// loopback server; the asked hosts are kept.
class Daytime : public ::testing::Test {
  protected:
    void SetUp() override {
        // A copy of the shared globalData, which the teardown puts back after the test has written
        // to it.
        saved.emplace(globalData::Instance());
        world.createScene("main");
        // The text is read as local time, so the expected strings do not depend on the time zone
        // of the machine.
        qe::WallTime device = qe::fromLocal(*qe::parseTime(kDevice));
        qe::setTimeSources({[device] { return device; }, {}});
        // Drops log lines from earlier tests, which logged could otherwise find.
        qe::log::takeRecent();
    }
    void TearDown() override {
        daytime::setAsker({});
        timeManager::IsDone = {};
        DataManager::IsDone = {};
        qe::resetTimeSources();
        globalData::Instance() = *saved;
    }
    // The answering server stands at position `answering` of the list; -1 none.
    void servers(int answering) {
        daytime::setAsker([this, answering](const std::string& host) {
            // The position is the number of hosts asked so far, so asked must be emptied before
            // servers is used for another round.
            int position = static_cast<int>(asked.size());
            asked.push_back(host);
            int port = position == answering ? answers.port() : testnet::closedPort();
            return qe::readDaytime("127.0.0.1", port, std::chrono::milliseconds(500));
        });
    }
    // Takes the recent lines out of the log as it searches, so a second call does not see them
    // again.
    bool logged(const std::string& part) {
        for (const std::string& line : qe::log::takeRecent())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    testnet::TcpServer answers{Behaviour::Answer, kReply};
    std::vector<std::string> asked;
    std::vector<bool> done;
    std::optional<globalData> saved;
    qe::World world;
};

TEST_F(Daytime, TheFirstServerThatAnswersGivesTheTimeAndTheRestAreNotAsked) {
    servers(1);
    timeManager::IsDone = [this](bool ok) { done.push_back(ok); };
    // No step follows before the checks: the servers are already asked while the component is
    // being added.
    world.create("time")->add<timeManager>();
    const auto& list = settings().timeServers;
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(asked, (std::vector<std::string>{list[0], list[1]}));
    // 05:06:07 in the reply plus nine hours.
    EXPECT_EQ(globalData::Instance().currentTime, "2021-03-04 14:06:07");
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(logged("2021-03-04 14:06"));
}

TEST_F(Daytime, WhenEveryServerFailsTheFailureIsReportedAfterTheWaitAndNothingIsLogged) {
    servers(-1);
    globalData::Instance().currentTime = "earlier";
    timeManager::IsDone = [this](bool ok) { done.push_back(ok); };
    world.create("time")->add<timeManager>();
    EXPECT_EQ(asked.size(), settings().timeServers.size());
    constexpr float kStep = 0.25f;
    // Runs to one second before the report is due and finds nothing. The eight steps after it add
    // two seconds and so pass the moment.
    for (int i = stepsFor(daytime::kReportTimeOut - 1, kStep); i > 0; --i) world.step(kStep);
    EXPECT_TRUE(done.empty());
    for (int i = 0; i < 8; ++i) world.step(kStep);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(globalData::Instance().currentTime, "earlier");
    EXPECT_FALSE(logged("현재 시간"));
    EXPECT_EQ(asked.size(), settings().timeServers.size());  // never asked again
}

TEST_F(Daytime, TheSaveKeepersCheckFallsBackToTheDeviceTimeOnEachFailedServer) {
    // With 2, two servers fail before the third answers; with -1, all of them fail.
    for (int answering : {2, -1}) {
        SCOPED_TRACE(answering);
        asked.clear();
        done.clear();
        servers(answering);
        DataManager::IsDone = [this](bool ok) { done.push_back(ok); };
        qe::GameObject* o = world.create("dataManager");
        auto* data = o->add<DataManager>();
        // The routine runs to its end within this call, as the checks follow without a step.
        data->startRoutine(data->ReceiveRealTime());
        globalData& g = globalData::Instance();
        // Holds in both rounds: each has failed servers, and the device's time is taken on a
        // failure even when a later server answers and replaces it.
        EXPECT_TRUE(logged(kDeviceFallback));
        if (answering >= 0) {
            EXPECT_EQ(asked.size(), 3u);
            EXPECT_EQ(g.currentTime, "2021-03-04 14:06:07");
            EXPECT_TRUE(g.isNTP_Server);
            EXPECT_EQ(done, std::vector<bool>{true});
        } else {
            EXPECT_EQ(asked, settings().dataTimeServers);
            EXPECT_EQ(g.currentTime, kDevice);
            EXPECT_FALSE(g.isNTP_Server);
            // Falling back to the device's time is not reported as success, nor is false reported.
            EXPECT_TRUE(done.empty());
        }
        // The manager goes before the next round creates another under the same name.
        world.destroy(o);
        world.step(0.1f);
    }
}

}  // namespace
