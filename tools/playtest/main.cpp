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

int main(int argc, char** argv) {
    quenlory::DriverOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            size_t x = s.find('x');
            options.size = {std::stof(s.substr(0, x)), std::stof(s.substr(x + 1))};
        } else {
            std::fprintf(stderr, "usage: playtest [--data DIR] [--lang en|ko|ja] [--seed N] [--size WxH]\n");
            return 2;
        }
    }
    try {
        quenlory::Driver driver(options);
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.empty()) continue;
            std::cout << driver.run(line).dump() << std::endl;
        }
        driver.shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
