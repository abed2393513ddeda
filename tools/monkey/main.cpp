// build/monkey [--seed N] [--save new|middle|late] [--hours H] [--lang en|ko|ja]
// Plays the game carelessly for H game hours and prints every fault it finds,
// with the steps that led to it, and the memory at each game hour. Exits 1 on
// any fault.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "monkey.h"

int main(int argc, char** argv) {
    quenlory::monkey::Options o;
    o.gameSeconds = 3600;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--seed")
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--save")
            o.save = quenlory::monkey::saveKindFromName(value);
        else if (flag == "--hours")
            o.gameSeconds = std::atof(value.c_str()) * 3600;
        else if (flag == "--steps" && value == "show")
            o.onStep = [](const std::string& s) { std::printf("%s\n", s.c_str()); };
        else if (flag == "--lang")
            o.language = value;
        else {
            std::fprintf(stderr,
                         "usage: monkey [--seed N] [--save new|middle|late] [--hours H] [--lang en|ko|ja] "
                         "[--steps show]\n");
            return 2;
        }
    }
    o.onHour = [](int hour, long kb) {
        std::printf("hour %d: %ld KB resident\n", hour, kb);
        std::fflush(stdout);
    };
    o.onFault = [](const std::string& f) {
        std::printf("%s\n", f.c_str());
        std::fflush(stdout);
    };
    quenlory::monkey::Report r = quenlory::monkey::run(o);
    std::printf(
        "%d steps, %d presses, %d restarts, %d clock jumps, %d walks back, %.0f game seconds, %zu faults\n",
        r.steps, r.presses, r.restarts, r.clockJumps, r.wayBacks, r.gameSeconds, r.faults.size());
    if (r.residentKbByHour.size() > 8)
        std::printf("memory hour 1 to hour 8: %+.1f %%\n",
                    100.0 * (r.residentKbByHour[8] - r.residentKbByHour[1]) / r.residentKbByHour[1]);
    return r.faults.empty() ? 0 : 1;
}
