/*
 * Checks calendar arithmetic, the replaceable clocks and two clients that read the time over a
 * network, without leaving the machine. The calendar tests run tables of cases through parsing,
 * formatting and differences. The client tests talk to loopback servers that answer properly,
 * answer badly, stay silent or send without end. A failing client must return a reason, and do so
 * within a bounded time.
 */
#include <gtest/gtest.h>

#include "platform/services/clock.h"
#include "platform/services/daytime_client.h"
#include "platform/services/http_time.h"
#include "platform/services/loopback_server.h"

namespace {

using std::chrono::milliseconds;
using testnet::Behaviour;
using testnet::TcpServer;

// The limit handed to the clients. kHung lies far above it, to allow for a slow machine, but below
// the 10 seconds after which a silent server closes by itself, so a client that merely waits for
// that close still fails the test.
constexpr milliseconds kShortWait{300};
// Generous: only a client that ignores its limit takes this long.
constexpr auto kHung = std::chrono::seconds(5);

TEST(CivilTime, ReadsTheSaveFormsAndRefusesWhatIsNoDate) {
    struct Case {
        const char* text;
        std::optional<qe::CivilTime> want;
    };
    // Missing parts count as zero: "09:05" gets 0 seconds and a bare date means midnight. Hours
    // end at 23, so 24:00:00 is refused and not carried into the next day.
    const Case cases[] = {
        {"2026-03-01 09:00:00", qe::CivilTime{2026, 3, 1, 9, 0, 0}},
        {"2026-03-01 09:05", qe::CivilTime{2026, 3, 1, 9, 5, 0}},
        {"2026-03-01T23:59:59", qe::CivilTime{2026, 3, 1, 23, 59, 59}},
        {"  2024-02-29  ", qe::CivilTime{2024, 2, 29, 0, 0, 0}},
        {"2026-02-29 10:00:00", std::nullopt},  // no leap day that year
        {"2026-13-01 10:00:00", std::nullopt},
        {"2026-03-01 24:00:00", std::nullopt},
        {"2026-03-01 09:00:00 PM", std::nullopt},
        {"03/01/2026 09:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qe::parseTime(c.text), c.want);
        if (c.want) {
            // Formatting an accepted time and parsing it again must lose nothing, whichever form
            // it came in.
            EXPECT_EQ(qe::parseTime(qe::formatTime(*c.want)), c.want);
        }
    }
}

TEST(CivilTime, CountsMinutesAndDatesAcrossMonthsYearsAndLeapDays) {
    struct Case {
        qe::CivilTime from, to;
        double minutes;
        bool sameDate;
    };
    // Minutes and dates are judged apart: 23:59 to 00:01 is only 2 minutes but two dates. 28
    // February to 1 March 2024 takes in the 29th, hence 2 days or 2880 minutes. The result is
    // negative when the second time is the earlier one.
    const Case cases[] = {
        {{2026, 3, 1, 23, 59, 0}, {2026, 3, 2, 0, 1, 0}, 2, false},
        {{2026, 3, 1, 2, 0, 0}, {2026, 3, 1, 9, 0, 0}, 420, true},
        {{2025, 3, 1, 9, 0, 0}, {2026, 3, 1, 9, 0, 0}, 365 * 1440, false},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2 * 1440, false},
        {{2026, 3, 1, 9, 0, 30}, {2026, 3, 1, 9, 0, 0}, -0.5, true},
        {{}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qe::formatTime(c.from) + " to " + qe::formatTime(c.to));
        EXPECT_DOUBLE_EQ(qe::minutesBetween(c.from, c.to), c.minutes);
        EXPECT_EQ(c.from.sameDate(c.to), c.sameDate);
        EXPECT_EQ(qe::CivilTime::fromSerial(c.to.serial()), c.to);
    }
    // 23:30 plus 9 hours is 32:30, which is 08:30 on the next day and here in the next year. The
    // extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((qe::CivilTime{2021, 12, 31, 23, 30, 0}.plusSeconds(9 * 3600)),
              (qe::CivilTime{2022, 1, 1, 8, 30, 0}));
}

TEST(CivilTime, LocalWallClockRoundTrips) {
    // An hour that a clock change skips or repeats has no single instant, so only an ordinary hour
    // like this one can be expected to come back unchanged.
    const qe::CivilTime t{2026, 3, 1, 9, 0, 0};
    EXPECT_EQ(qe::toLocal(qe::fromLocal(t)), t);
}

TEST(TimeSources, ReplacedClocksAnswerUntilReset) {
    const qe::WallTime planted = qe::fromLocal({2030, 1, 2, 3, 4, 5});
    // The first function replaces the device's clock, the second the network's. The first holds
    // planted by reference, so the reset has to come before this test ends.
    qe::setTimeSources({[&] { return planted; }, [] { return qe::NetworkTime{std::nullopt, "offline"}; }});
    EXPECT_EQ(qe::deviceNow(), planted);
    EXPECT_EQ(qe::networkNow("http://127.0.0.1:1/").error, "offline");
    qe::resetTimeSources();
    EXPECT_NE(qe::deviceNow(), planted);
}

TEST(HttpTime, ReadsTheDateHeaderOfALoopbackWebServer) {
    testnet::WebServer web;
    ASSERT_FALSE(web.url().empty()) << "nginx did not start (is the nginx package installed?)";
    qe::NetworkTime t = qe::fetchHttpDate(web.url());
    ASSERT_TRUE(t) << t.error;
    auto off = std::chrono::abs(*t.time - std::chrono::system_clock::now());
    // The Date header carries whole seconds and the request itself takes time, so the two clocks
    // can only agree roughly.
    EXPECT_LT(off, std::chrono::minutes(1));
}

TEST(HttpTime, FailsWithAReasonAndGivesUpInTime) {
    TcpServer silent(Behaviour::Silent);
    TcpServer noDate(Behaviour::Answer, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
    TcpServer badDate(Behaviour::Answer, "HTTP/1.0 200 OK\r\nDate: not a date\r\nContent-Length: 0\r\n\r\n");
    struct Case {
        std::string url;
        const char* reason;
    };
    // In order: a refused connection, silence, a reply without a date, and a date that cannot be
    // read. The closed port is picked while the three servers hold theirs, so it cannot be one of
    // them.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/", ""},
        {"http://127.0.0.1:" + std::to_string(silent.port()) + "/", ""},
        {"http://127.0.0.1:" + std::to_string(noDate.port()) + "/", "no Date header"},
        {"http://127.0.0.1:" + std::to_string(badDate.port()) + "/", "unreadable Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto begin = std::chrono::steady_clock::now();
        qe::NetworkTime t = qe::fetchHttpDate(c.url, kShortWait);
        EXPECT_FALSE(t);
        EXPECT_FALSE(t.error.empty());
        EXPECT_NE(t.error.find(c.reason), std::string::npos) << t.error;
        EXPECT_LT(std::chrono::steady_clock::now() - begin, kHung);
    }
    // The header's time is UTC, so the expected value is built from sys_days and does not depend
    // on the machine's time zone.
    EXPECT_EQ(qe::parseHttpDate("Sun, 01 Mar 2026 09:00:00 GMT"),
              std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) + std::chrono::hours(9));
}

TEST(DaytimeClient, ReadsOneReplyAndNeverHangsOrOverreads) {
    const std::string line = "\n60673 21-03-04 05:06:07 00 0 0 812.3 UTC(NIST) *\n";
    TcpServer answers(Behaviour::Answer, line);
    TcpServer silent(Behaviour::Silent);
    TcpServer flood(Behaviour::Flood);
    // Room for the whole 50-byte line above, but far less than the 1024 bytes the flooding server
    // sends at a time.
    constexpr size_t kLimit = 64;

    qe::DaytimeReply ok = qe::readDaytime("127.0.0.1", answers.port(), kShortWait, kLimit);
    ASSERT_TRUE(ok) << ok.error;
    // The reply comes back untouched, with the line breaks at both ends.
    EXPECT_EQ(*ok.text, line);

    qe::DaytimeReply big = qe::readDaytime("127.0.0.1", flood.port(), kShortWait, kLimit);
    ASSERT_TRUE(big) << big.error;
    // Exactly the limit: the client stops reading there and counts the cut reply as a success.
    EXPECT_EQ(big.text->size(), kLimit);

    for (int port : {silent.port(), testnet::closedPort()}) {
        SCOPED_TRACE(port);
        auto begin = std::chrono::steady_clock::now();
        qe::DaytimeReply none = qe::readDaytime("127.0.0.1", port, kShortWait, kLimit);
        EXPECT_FALSE(none);
        EXPECT_FALSE(none.error.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - begin, kHung);
    }
}

}  // namespace
