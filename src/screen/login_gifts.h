// The ten-day cycle of login gifts: what each day gives and how much. The
// login-bonus pop-up grants them; the reward notice names them.
#pragma once

#include <array>

namespace LoginGift {

// What a day's gift is paid in.
enum class Kind { Carrots, Acorns, Jewels, Wood, Notes };

struct Day {
    Kind kind;
    double amount;
    const char* nameKey;  // the resource's name in the text table
    const char* emoji;    // its icon
};

constexpr int kCycleDays = 10;

inline const Day& day(int index) {
    static constexpr std::array<Day, kCycleDays> cycle{{
        {Kind::Carrots, 1000, "Code_Text_Carrot", "🥕"},
        {Kind::Acorns, 2000, "Code_Text_Acorn", "🌰"},
        {Kind::Jewels, 20, "Code_Text_Juwel", "💎"},
        {Kind::Wood, 3000, "Code_Text_Wood", "🪵"},
        {Kind::Jewels, 50, "Code_Text_Juwel", "💎"},
        {Kind::Notes, 6e11, "Code_Text_Note", "🎵"},
        {Kind::Jewels, 10, "Code_Text_Juwel", "💎"},
        {Kind::Jewels, 10, "Code_Text_Juwel", "💎"},
        {Kind::Jewels, 10, "Code_Text_Juwel", "💎"},
        {Kind::Jewels, 50, "Code_Text_Juwel", "💎"},
    }};
    int d = index % kCycleDays;
    return cycle[static_cast<size_t>(d < 0 ? d + kCycleDays : d)];
}

}  // namespace LoginGift
