/*
 * Exercises a key-value store kept in an SQLite file, and the lock on its folder. Each test gets a
 * fresh folder, changes values through the store, and compares the store's own answers with what a
 * second, read-only SQLite connection finds in the file. Changes wait in memory, so a test calls
 * flushNow() or close() before it looks at the file. flushIfDue() takes the time as a plain number
 * of seconds, which lets the tests cross the flush interval without sleeping.
 */
#include "platform/services/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/services/data_lock.h"

namespace {

namespace fs = std::filesystem;

class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/quenlory-store-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        folder = pattern;
        file = folder / qe::PrefStore::kFileName;
    }
    void TearDown() override { fs::remove_all(folder); }

    // What a separate reader finds in the file: the text or number under key, or "-" for none.
    std::string onDisk(const std::string& key) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        std::string out = "-";
        // A failed prepare, as when the table does not exist, also ends in "-"; finalize and close
        // both accept the null pointers that leaves.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLite converts a stored integer to text here, so a value of 2 compares as "2". The
            // text belongs to the statement and must be copied before finalize.
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    fs::path folder, file;
};

TEST_F(Store, ValuesLastAcrossReopeningAndDeleteAllEmptiesTheFile) {
    {
        // The inner scope destroys the first store, so the second one opens a file nobody else
        // holds.
        qe::PrefStore store;
        EXPECT_EQ(store.open(file), qe::StoreOpen::Created);
        store.setInt("mute", 1);
        store.setString("name", "Hüpf \"the\" rabbit");
        store.setString("gone", "soon");
        store.setInt("number-as-text", 3);
        // Replaces the number 3 under the same key with a text; getInt below must read that text
        // as -42.
        store.setString("number-as-text", "-42");
        store.remove("gone");
        EXPECT_TRUE(store.flushNow());
    }
    qe::PrefStore store;
    EXPECT_EQ(store.open(file), qe::StoreOpen::Opened);
    EXPECT_EQ(store.getInt("mute", 0), 1);
    EXPECT_TRUE(store.isInt("mute"));
    EXPECT_EQ(store.getString("name"), "Hüpf \"the\" rabbit");
    EXPECT_FALSE(store.has("gone"));
    EXPECT_EQ(store.getInt("number-as-text", 0), -42);
    EXPECT_EQ(store.getInt("name", 7), 7);  // a text that is no number
    // A value set after deleteAll() must survive it, though both reach the file by the same
    // close().
    store.deleteAll();
    store.setInt("after", 2);
    store.close();
    EXPECT_EQ(onDisk("mute"), "-");
    EXPECT_EQ(onDisk("after"), "2");
}

TEST_F(Store, ADeferredTextIsMadeOnlyWhenReadOrFlushedAndIsNeverStale) {
    qe::PrefStore store;
    store.open(file);
    int made = 0, version = 0;
    auto save = [&] {
        ++version;
        // The maker reads version when it runs, not when it is set, so one late call gives the
        // newest text.
        store.setDeferred("save", [&] {
            ++made;
            return "v" + std::to_string(version);
        });
    };
    for (int i = 0; i < 100; ++i) save();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(store.getString("save"), "v100");
    EXPECT_EQ(store.getString("save"), "v100");
    EXPECT_EQ(made, 1);
    save();
    EXPECT_EQ(store.getString("save"), "v101");  // a change after a read is seen
    save();
    store.flushIfDue(10.0);
    // Three texts for 102 saves: v100 and v101 for the reads, v102 for the flush.
    EXPECT_EQ(made, 3);
    store.flushNow();
    EXPECT_EQ(onDisk("save"), "v102");
}

TEST_F(Store, FlushesWaitForTheIntervalAndEachIsWhole) {
    qe::PrefStore store;
    store.open(file);
    store.setInt("hearts", 1);
    store.flushIfDue(100.0);  // the first change after a quiet spell goes at once
    EXPECT_FALSE(store.changed());
    store.flushNow();  // waits for the writer
    store.setInt("hearts", 2);
    store.setInt("jewels", 2);
    store.flushIfDue(100.1);  // inside the interval: stays in memory
    EXPECT_TRUE(store.changed());
    // Exactly one interval after the flush at 100.0, so the end of the interval already counts as
    // due.
    store.flushIfDue(100.0 + qe::PrefStore::kFlushSeconds);
    EXPECT_FALSE(store.changed());
    store.flushNow();
    EXPECT_EQ(onDisk("hearts"), "2");
    EXPECT_EQ(onDisk("jewels"), "2");
    // Only a lower bound, so a flushNow() that finds nothing to write may or may not count.
    EXPECT_GE(store.flushCount(), 2);
}

TEST_F(Store, AnUnreadableFileIsKeptAsideUntouchedAndAFreshOneMade) {
    const std::string garbage = "this is not a database, and it stays as it is";
    std::ofstream(file) << garbage;
    qe::PrefStore store;
    EXPECT_EQ(store.open(file), qe::StoreOpen::SetAside);
    ASSERT_FALSE(store.setAsidePath().empty());
    std::ifstream kept(store.setAsidePath());
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, garbage);
    store.setInt("fresh", 1);
    EXPECT_TRUE(store.flushNow());
    EXPECT_EQ(onDisk("fresh"), "1");
}

TEST_F(Store, AFullDiskIsReportedOnceKeepsTheOldValuesAndIsTriedAgain) {
    // With SQLite's usual pages of 4096 bytes this is 32 KiB, half of the 64 KiB value written
    // below.
    constexpr long kPages = 8;  // a few pages: room for small values only
    qe::PrefStore store;
    store.open(file, {kPages});
    int reports = 0;
    store.onWriteError = [&](const std::string&) { ++reports; };
    store.setString("save", "old");
    ASSERT_TRUE(store.flushNow());
    store.setString("save", std::string(64 * 1024, 'x'));
    EXPECT_FALSE(store.flushNow());
    EXPECT_FALSE(store.flushNow());
    store.flushIfDue(1000.0);
    store.flushNow();
    // Several tries have failed by now, yet the callback ran once; failureCount() goes on
    // counting.
    EXPECT_EQ(reports, 1);
    EXPECT_GE(store.failureCount(), 2);
    EXPECT_EQ(onDisk("save"), "old");
    // Room again (the value shrank): the next try writes it.
    store.setString("save", "new");
    EXPECT_TRUE(store.flushNow());
    EXPECT_EQ(onDisk("save"), "new");
    store.setString("save", std::string(64 * 1024, 'y'));
    EXPECT_FALSE(store.flushNow());
    EXPECT_EQ(reports, 2);  // a new failure after a success is told again
}

TEST_F(Store, OnlyOneLockOnAFolderAtATime) {
    // Both locks live in one process, so a lock owned by the process as a whole, as with fcntl,
    // would wrongly let the second through.
    qe::DataLock first, second;
    EXPECT_TRUE(first.acquire(folder));
    EXPECT_FALSE(second.acquire(folder));
    first.release();
    EXPECT_TRUE(second.acquire(folder));
}

}  // namespace
