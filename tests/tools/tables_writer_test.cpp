#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "../../tools/tables/tables_gen.h"
#include "platform/services/paths.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed tables are the writer's output, so that a tuning lives in one
// place: a hand edit of a sheet, or a curve changed without rewriting, fails here.
TEST(TablesWriter, ReproducesTheCommittedTables) {
    const std::filesystem::path root = qe::assetRoot() / "tables";
    std::set<std::filesystem::path> written;
    for (const tablegen::File& f : tablegen::allTables()) {
        SCOPED_TRACE(f.path);
        written.insert(root / f.path);
        EXPECT_EQ(readFile(root / f.path), f.text) << "run tools/tables/generate";
    }
    // Nor may a folder the writer owns hold a sheet it did not write.
    std::set<std::filesystem::path> folders;
    for (const auto& p : written) folders.insert(p.parent_path());
    for (const auto& folder : folders)
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(written.count(e.path())) << e.path();
}

TEST(TablesWriter, RoundingKeepsValuesRisingAndReadable) {
    struct Case {
        double value, previous;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {1234, 0, 2, 1200},          // plain rounding
        {1234, 1200, 2, 1300},       // equal after rounding: one step up
        {1.52e9, 1.6e9, 3, 1.61e9},  // below the previous one: still a step above it
        {87.4, 30, 3, 87.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(tablegen::risingRound(c.value, c.previous, c.digits), c.expected);
    }
    EXPECT_EQ(tablegen::number(2500000), "2500000");
    EXPECT_EQ(tablegen::number(2.45e73, 3), "2.45e+73");
    EXPECT_THROW(tablegen::whole(3e9, "x"), std::runtime_error);
}

}  // namespace
