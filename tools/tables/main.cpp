// Writes the data tables into an assets folder (by default the repository's),
// and with --report prints what the curves mean for the pace of play.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tables_gen.h"

namespace {

// Evaluates the curves directly, without the rounding the written tables apply, so its figures can
// differ slightly from the sheets.
void report() {
    using namespace tablegen;
    std::printf("animals  price      wait   hearts/s   per tap    bonus%%    reached\n");
    double hours = 0;
    for (int n = 1; n <= 120; ++n) {
        Income in = modelIncome(n);
        double wait = waitSeconds(n);
        // Animals whose row is skipped still add their wait, so the last column is a running
        // total. For n = 1 the wait is 60 x (1 + 1/250) = 60.24 s.
        hours += wait / 3600;
        if (n <= 12 || n % 6 == 0)
            std::printf("%5d  %9.3g  %6.0fs  %9.3g  %9.3g  %8.1f  %6.2fh\n", n,
                        (in.perSecond + kTapsPerSecond * in.perTap) * wait, wait, in.perSecond, in.perTap,
                        n * kSecondBonusBase * std::pow(kBonusGrowth, n), hours);
    }
    for (size_t s = 0; s < kBuildings.size(); ++s) {
        const BuildingTuning& b = kBuildings[s];
        double gold = 0, wood = 0;
        std::printf("%-8s", b.sheet);
        for (int level = 1; level < kBuildingLevels; ++level) {
            // A level's price pays for the step to the next: the sums after level 10 are the cost
            // of reaching 11, hence level + 1 below.
            gold += b.goldBase * priceFactor(level);
            wood += b.woodBase * woodFactor(level);
            if (level == 10 || level == 20 || level == 30 || level == 50 || level == 100)
                std::printf("  to %d: %.3g/%.3g", level + 1, gold, wood);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path root = "assets/tables";  // run from the repository, as tools/tables/generate does
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Reporting ends the run before any table is written, even if a folder was named.
        if (a == "--report") {
            report();
            return 0;
        }
        root = a;
    }
    try {
        // All texts are built before the first file is opened, so a value too large for an int
        // throws while the old tables are still whole.
        for (const tablegen::File& f : tablegen::allTables()) {
            std::filesystem::path p = root / f.path;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << f.text;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tables: %s\n", e.what());
        return 1;
    }
    std::printf("tables written to %s\n", std::filesystem::weakly_canonical(root).c_str());
    return 0;
}
