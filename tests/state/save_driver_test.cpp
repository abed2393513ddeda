// The test driver's stored values: planted before a start, read back, kept
// on disk across runs, and a folder held by one copy of the game at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveDriver, PrefsArePlantedReadAndKeptAcrossRunsOfOneCopyAtATime) {
    char pattern[] = "/tmp/quenlory-driver-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    quenlory::DriverOptions options;
    options.dataFolder = pattern;
    const qe::Value save = {{"myLevel", 4}, {"juwelAmount", 25.0}};
    {
        quenlory::Driver driver(options);
        EXPECT_EQ(driver.run(std::string(R"(["pref", "Quenlory_MuteSE"])"))["value"], nullptr);
        EXPECT_TRUE(driver.run(std::string(R"(["pref", "Quenlory_MuteSE", 1])"))["ok"]);
        EXPECT_TRUE(driver.run(qe::Value::array({"pref", "KEY_SAVE_DATA_QUENLORY", save}))["ok"]);
        EXPECT_FALSE(driver.run(std::string(R"(["pref", "x", 1.5])"))["ok"]);
        EXPECT_THROW(quenlory::Driver{options}, std::runtime_error);  // the folder is taken
    }
    {
        quenlory::Driver again(options);
        EXPECT_EQ(again.run(std::string(R"(["pref", "Quenlory_MuteSE"])"))["value"], 1);
        EXPECT_EQ(
            qe::Value::parse(
                again.run(std::string(R"(["pref", "KEY_SAVE_DATA_QUENLORY"])"))["value"].get<std::string>()),
            save);
    }
    fs::remove_all(pattern);
}

}  // namespace
