// The pacing player: plays a new game through its controls only, as a steady
// player would (two taps a second on the animals, every request served, every
// ripe farm and full site collected, the useful purchase made), and notes the
// game time at which each milestone of the island's growth is reached. It gets
// no gifts from outside the game and writes nothing to its state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quenlory::pacing {

struct Milestone {
    std::string name;
    double from = 0, to = 0;        // the window it should fall in, game seconds
    std::optional<double> reached;  // when it was, if it was
};

// A sample of the economy, once a game minute.
struct Sample {
    double t = 0;
    double notes = 0;      // the notes balance
    double perSecond = 0;  // the idle income
    double perTap = 0;     // the income of one tap
    double acorns = 0, wood = 0, carrots = 0;
    int animals = 0;
};

struct Purchase {
    double t = 0;
    std::string what;
    std::string currency;  // what it took most of; empty for an animal or a bonus
    double price = 0;
};

// A play's entry price against the notes it pays when won, while the play is open.
struct PlayPrice {
    std::string play;
    double highest = 0;  // the highest price / prize over the samples
    double at = 0;       // the game time of the highest
    double last = 0;     // at the last sample
    bool seen = false;
};

struct Options {
    uint64_t seed = 1;
    double gameSeconds = 3600;
    std::string language = "en";
    // Called at each milestone as it is reached, each sample as it is taken and
    // each purchase as it is made, so that a long play can be read as it goes.
    std::function<void(const Milestone&)> onMilestone;
    std::function<void(const Sample&)> onSample;
    std::function<void(const Purchase&)> onPurchase;
    std::function<void(int species, double t)> onFirstFamily;
};

struct Report {
    std::vector<Milestone> milestones;
    std::vector<Sample> samples;
    std::vector<Purchase> purchases;
    std::vector<PlayPrice> plays;  // the race, the battle and the family race
    // When each of the 22 species the family quest counts first had a family member.
    std::vector<std::optional<double>> firstFamily;
    double gameSeconds = 0;
    // The longest stretch without a purchase within [from, to) of game time.
    double longestWait(double from, double to) const;
};

Report play(const Options& options);

// The milestones and their windows, in order.
std::vector<Milestone> milestones();

}  // namespace quenlory::pacing
