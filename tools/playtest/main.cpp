// The test driver: runs the real game with no window and answers one JSON
// line for each JSON command line on standard input.
//
//   build/playtest [--data DIR] [--lang en|ko|ja] [--seed N] [--size WxH]
#include <cstdio>
#include <iostream>
#include <string>

#include "driver.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace {
// Turns the command line into a DriverOptions, builds one Driver from it and hands it each
// non-empty input line in order, so what one command changes is there for the next. Answers go to
// standard output; usage errors and caught exceptions go to standard error. The exit code is 0 at
// the end of input or after the help, 1 for a caught exception and 2 for bad usage.
constexpr const char* kUsage = "usage: playtest [--data DIR] [--lang en|ko|ja] [--seed N] [--size WxH]\n";
constexpr const char* kHelp =
    "One JSON command a line on standard input, one JSON answer a line back.\n"
    "  [\"start\"]                    runs from the title into the island\n"
    "  [\"start\", SCENE]             opens a scene by name instead, such as the trial scenes\n"
    "                                trial_cameras, trial_placement, trial_planet, trial_avatar and\n"
    "                                trial_side_view, which the game's own screens never lead to\n"
    "  [\"wait\", SECONDS, DT?]       steps frames without drawing\n"
    "  [\"press\", \"Comp.Handler\", ARG?]  taps the shown control bound to that handler\n"
    "  [\"tap\", X, Y] [\"tap\", TARGET]  one touch down and up; a last \"right\" uses the secondary button\n"
    "  [\"drag\", X0, Y0, X1, Y1]     a one-finger drag; [\"point\", X, Y] moves the pointer, no button\n"
    "  [\"key\", NAME, HELD?]         a key (\"w\", \"space\", \"left shift\") held, let go, or pressed "
    "once\n"
    "  [\"pinch\", FROM, TO] [\"type\", TEXT] [\"answer\", CAPTION]\n"
    "  [\"get\", REF] [\"set\", REF, VALUE] [\"call\", \"Comp.operation\", ARG...]\n"
    "  [\"pref\", KEY, VALUE?] [\"clock\", TIME] [\"offline\", BOOL] [\"show\", PATH, BOOL]\n"
    "  [\"screen\"] [\"events\"] [\"shot\", FILE] [\"frames\", N]\n";
}  // namespace

int main(int argc, char** argv) {
    quenlory::DriverOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the value after the current option and moves i onto it, so the loop's own step
        // then lands on the next option. With nothing left it ends the process.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data")
            options.dataFolder = next();
        else if (a == "--lang")
            options.language = next();
        else if (a == "--seed")
            options.seed = std::stoull(next());
        else if (a == "--size") {
            std::string s = next();
            // For "1280x720" x is 4, which leaves "1280" for the width and "720" for the height.
            size_t x = s.find('x');
            options.size = {std::stof(s.substr(0, x)), std::stof(s.substr(x + 1))};
        } else if (a == "--help" || a == "-h") {
            std::printf("%s%s", kUsage, kHelp);
            return 0;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    try {
        quenlory::Driver driver(options);
        std::string line;
        while (std::getline(std::cin, line)) {
            // A blank line gets no answer, so a caller pairing answers with commands must not
            // count it.
            if (line.empty()) continue;
            // The flush in endl matters: a caller on a pipe may wait for this answer before it
            // sends the next command.
            std::cout << driver.run(line).dump() << std::endl;
        }
        // Called inside the try, so an exception from it is still reported with exit code 1.
        driver.shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
