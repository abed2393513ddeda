// build/pacing [--seed N] [--hours H] [--csv FILE]
// Plays a new game steadily for H game hours and prints when each milestone
// was reached beside the window it should fall in, the longest waits between
// purchases, and, with --csv, the economy once a game minute and every purchase.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pacing.h"

namespace {

// Drops fractions and leaves hours unpadded: 5025.9 gives "1:23:45", from 1 hour, 83 % 60 minutes
// and 5025 % 60 seconds.
std::string clock(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", int(s / 3600), int(s / 60) % 60, int(s) % 60);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    quenlory::pacing::Options o;
    std::string csv;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--seed")
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--hours")
            o.gameSeconds = std::atof(value.c_str()) * 3600;
        else if (flag == "--csv")
            csv = value;
        else {
            std::fprintf(stderr, "usage: pacing [--seed N] [--hours H] [--csv FILE]\n");
            return 2;
        }
    }
    // Declared outside the block below because the callbacks hold it by reference and run during
    // play().
    std::ofstream out;
    if (!csv.empty()) {
        out.open(csv);
        // Samples and purchases share these eleven columns. A sample fills the first eight and
        // leaves three empty; a purchase fills the time and the last three. A new column must be
        // added to the header and to both rows.
        out << "seconds,notes,per_second,per_tap,acorns,wood,carrots,animals,purchase,currency,price\n";
        o.onSample = [&out](const quenlory::pacing::Sample& s) {
            out << s.t << "," << s.notes << "," << s.perSecond << "," << s.perTap << "," << s.acorns << ","
                << s.wood << "," << s.carrots << "," << s.animals << ",,,\n"
                << std::flush;
        };
        o.onPurchase = [&out](const quenlory::pacing::Purchase& p) {
            out << p.t << ",,,,,,,," << p.what << "," << p.currency << "," << p.price << "\n" << std::flush;
        };
    }
    o.onMilestone = [](const quenlory::pacing::Milestone& m) {
        // The callback comes after the milestone's time is set, so reached can be read without a
        // test.
        std::printf("%s  %s\n", clock(*m.reached).c_str(), m.name.c_str());
        std::fflush(stdout);
    };
    o.onFirstFamily = [](int species, double t) {
        std::printf("%s    a family member of species %d\n", clock(t).c_str(), species);
        std::fflush(stdout);
    };
    quenlory::pacing::Report r = quenlory::pacing::play(o);
    std::printf("\n%-42s %-10s %s\n", "milestone", "reached", "window");
    int missed = 0;
    for (const auto& m : r.milestones) {
        const bool in = m.reached && *m.reached >= m.from && *m.reached <= m.to;
        // A milestone is judged once the run gets to the start of its window. In a six-hour run
        // the mine, due from hour 8, cannot be missed, while one reached before its window opened
        // counts as missed if the run lasted into that window.
        const bool due = m.from <= r.gameSeconds;
        if (due && !in) ++missed;
        std::printf("%-42s %-10s %s - %s%s\n", m.name.c_str(), m.reached ? clock(*m.reached).c_str() : "-",
                    clock(m.from).c_str(), clock(m.to).c_str(),
                    !due ? ""
                    : in ? "  ok"
                         : "  MISSED");
    }
    // Waits are split at the first hour, and the stretches before the first purchase and after the
    // last one count as waits too.
    std::printf("\nlongest wait between purchases: first hour %s, after it %s (%zu purchases)\n",
                clock(r.longestWait(0, 3600)).c_str(), clock(r.longestWait(3600, r.gameSeconds)).c_str(),
                r.purchases.size());
    std::printf("a play's price against its prize, highest (when) and at the end:");
    for (const auto& p : r.plays)
        if (p.seen)
            std::printf("  %s %.3g (%s) %.3g", p.play.c_str(), p.highest, clock(p.at).c_str(), p.last);
    std::printf("\n");
    std::printf("first family member of each species:");
    // The index is the species id, and a dash marks one that had no family member.
    for (size_t id = 0; id < r.firstFamily.size(); ++id)
        std::printf(" %zu %s", id, r.firstFamily[id] ? clock(*r.firstFamily[id]).c_str() : "-");
    std::printf("\n");
    // The exit code follows the windows alone; waits and play prices are only printed.
    return missed == 0 ? 0 : 1;
}
