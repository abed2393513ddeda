/*
 * Converts between calendar times, second counts and system clock values, parses and prints them,
 * and tells the current time. CivilTime carries no time zone; toLocal, toUtc and fromLocal decide
 * which zone is meant. The device and network clocks can be replaced through one shared
 * TimeSources, guarded by a mutex.
 */
#include "platform/services/clock.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>
#include <mutex>

#include "platform/services/http_time.h"

namespace qe {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Does not check its arguments; parseTime tests the date before it accepts one.
std::chrono::sys_days dateOf(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
}

// Day 0 of the serial count, so 0001-01-01 00:00:00 has serial 0.
const std::chrono::sys_days kZeroDate = dateOf(1, 1, 1);

std::mutex sourcesLock;
// Hold sourcesLock while using the returned reference.
TimeSources& sources() {
    static TimeSources s;
    return s;
}

// std::tm counts years from 1900 and months from 0.
CivilTime fromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Reads exactly `width` digits at pos.
bool digits(const std::string& s, size_t& pos, size_t width, int& out) {
    // On failure pos stays where it was, but out may hold part of a number.
    if (pos + width > s.size()) return false;
    out = 0;
    for (size_t i = 0; i < width; ++i) {
        char c = s[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    pos += width;
    return true;
}

bool literal(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// For example, 0001-01-02 01:00:00 is 1 * 86400 + 3600 = 90000.
long long CivilTime::serial() const {
    long long days = (dateOf(year, month, day) - kZeroDate).count();
    return days * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
}

CivilTime CivilTime::fromSerial(long long seconds) {
    long long days = seconds / kSecondsPerDay;
    long long rest = seconds % kSecondsPerDay;
    // Integer division rounds toward zero, so a time before day 0 leaves a negative rest. For -1
    // the rest becomes 86399 and the day -1, which is 23:59:59 on the day before.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    std::chrono::year_month_day ymd{kZeroDate + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

std::string formatTime(const CivilTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

std::string formatMinutes(const CivilTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

// Accepts a date alone, a date with hours and minutes, or one with seconds too, split by a space
// or a T: 2024-05-06, 2024-05-06 07:08, 2024-05-06T07:08:09. Blanks around it are ignored; any
// other form gives nullopt.
std::optional<CivilTime> parseTime(const std::string& raw) {
    size_t from = raw.find_first_not_of(" \t");
    size_t to = raw.find_last_not_of(" \t\r\n");
    if (from == std::string::npos) return std::nullopt;
    std::string s = raw.substr(from, to - from + 1);
    CivilTime t;
    size_t p = 0;
    if (!digits(s, p, 4, t.year) || !literal(s, p, '-') || !digits(s, p, 2, t.month) || !literal(s, p, '-') ||
        !digits(s, p, 2, t.day))
        return std::nullopt;
    if (p < s.size()) {
        if (s[p] != ' ' && s[p] != 'T') return std::nullopt;
        ++p;
        if (!digits(s, p, 2, t.hour) || !literal(s, p, ':') || !digits(s, p, 2, t.minute))
            return std::nullopt;
        // Seconds may be missing, but nothing else may follow, so a trailing Z or zone offset is
        // refused.
        if (p < s.size() && (!literal(s, p, ':') || !digits(s, p, 2, t.second))) return std::nullopt;
        if (p != s.size()) return std::nullopt;
    }
    std::chrono::year_month_day given{std::chrono::year{t.year},
                                      std::chrono::month{static_cast<unsigned>(t.month)},
                                      std::chrono::day{static_cast<unsigned>(t.day)}};
    // The digits alone would let through 2023-02-29 or 24:00, so the calendar and the ranges are
    // checked here.
    if (t.year < 1 || !given.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

// Signed, and with fractions: 1.5 when b is 90 seconds after a, -1.5 the other way round.
double minutesBetween(const CivilTime& a, const CivilTime& b) {
    return static_cast<double>(b.serial() - a.serial()) / 60.0;
}

int compareTimes(const CivilTime& a, const CivilTime& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

CivilTime toLocal(WallTime t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // Fills the caller's own tm instead of a shared static one, so several threads can convert at
    // once.
    localtime_r(&s, &tm);
    return fromTm(tm);
}

CivilTime toUtc(WallTime t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return fromTm(tm);
}

WallTime fromLocal(const CivilTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;  // the zone's own rule for that date
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

WallTime deviceNow() {
    // The source is copied under the lock and called after it is released. A source may thus be
    // slow, or call back into these functions, without blocking others or deadlocking on the
    // mutex.
    std::function<WallTime()> device;
    {
        std::lock_guard lock(sourcesLock);
        device = sources().device;
    }
    return device ? device() : std::chrono::system_clock::now();
}

NetworkTime networkNow(const std::string& url) {
    std::function<NetworkTime()> network;
    {
        std::lock_guard lock(sourcesLock);
        network = sources().network;
    }
    // The url is used only when no replacement source is set.
    return network ? network() : fetchHttpDate(url);
}

void setTimeSources(TimeSources s) {
    std::lock_guard lock(sourcesLock);
    sources() = std::move(s);
}

void resetTimeSources() {
    // Empty functions bring back the system clock and the HTTP fetch.
    setTimeSources({});
}

}  // namespace qe
