// The two clocks the game trusts for its day changes: the device's own, and a
// time taken from the network. Both can be replaced, so a run with a planted
// time repeats exactly and never touches the network.
//
//     qe::NetworkTime t = qe::networkNow(url);
//     if (t) qe::CivilTime now = qe::toLocal(*t.time);
//     else qe::log::error("error {}", t.error);
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace qe {

using WallTime = std::chrono::system_clock::time_point;

// A calendar date and time of day with no zone: the wall clock as shown.
// The zero value is 1 January of year 1, midnight.
struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison has no pointer in it
    auto operator<=>(const CivilTime&) const = default;
    bool sameDate(const CivilTime& o) const { return year == o.year && month == o.month && day == o.day; }
    // Seconds since the zero value, for differences.
    long long serial() const;
    static CivilTime fromSerial(long long seconds);
    CivilTime plusSeconds(long long s) const { return fromSerial(serial() + s); }
};

// "yyyy-MM-dd HH:mm:ss", or the shorter "yyyy-MM-dd HH:mm".
std::string formatTime(const CivilTime& t);
std::string formatMinutes(const CivilTime& t);
// Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd", with a
// 'T' allowed between date and time; nothing when the text is not a real date.
std::optional<CivilTime> parseTime(const std::string& text);
// Minutes from a to b, fractional; negative when b is earlier.
double minutesBetween(const CivilTime& a, const CivilTime& b);
// -1, 0 or 1 as a is earlier than, equal to or later than b.
int compareTimes(const CivilTime& a, const CivilTime& b);

// The wall clock of the device's zone at a moment, and back.
CivilTime toLocal(WallTime t);
CivilTime toUtc(WallTime t);
WallTime fromLocal(const CivilTime& t);

// A time from the network, or why there is none.
struct NetworkTime {
    std::optional<WallTime> time;
    std::string error;
    explicit operator bool() const { return time.has_value(); }
};

// The device's clock.
WallTime deviceNow();
// A trusted time: by default the "Date" header of a plain HTTP request to
// url, given up after two seconds in all.
NetworkTime networkNow(const std::string& url);

// Replacements for either clock; an empty function keeps the real one.
struct TimeSources {
    std::function<WallTime()> device;
    std::function<NetworkTime()> network;
};
void setTimeSources(TimeSources sources);
void resetTimeSources();

}  // namespace qe
