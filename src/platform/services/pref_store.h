// The lasting key-value store of preferences and the save: whole numbers and
// texts by key, kept in memory for reading and written to a SQLite file in
// the data folder. Changes reach the disk at frame boundaries as one
// transaction each, written by a thread of the store's own so the frame never
// waits on the disk; a crash loses at most the last flush interval.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace qe {

class World;

enum class StoreOpen {
    Opened,    // an existing file was read
    Created,   // there was no file: a new one was made
    SetAside,  // the file could not be read: it was renamed (setAsidePath) and a new one made
    Failed,    // no file could be opened or made: the store keeps its values in memory only
};

struct PrefStoreOptions {
    // A cap on the file's size in database pages (0: none), so a runaway
    // writer cannot fill the device; reaching it fails a flush like a full disk.
    long maxPages = 0;
};

class PrefStore {
  public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr double kFlushSeconds = 0.5;  // while something changed, at most this long in memory only
    static constexpr double kRetrySeconds = 2.0;  // after a failed write, the next try

    using Producer = std::function<std::string()>;

    PrefStore() = default;
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The store the game uses. It holds values in memory until it is opened.
    static PrefStore& shared();

    // Opens the file, or makes it, and reads every value. What the store held
    // before is forgotten. An unreadable file is never written over.
    StoreOpen open(const std::filesystem::path& file, PrefStoreOptions options = {});
    // Writes what changed, waits for it, and closes; the values are forgotten.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& setAsidePath() const { return setAside_; }

    bool has(const std::string& key) const;
    bool isInt(const std::string& key) const;
    // A text stored under the key counts when it reads as a whole number.
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, std::string value);
    // The text under key is due to be remade by producer: it is produced when
    // read or flushed, not now, so a text changed many times a frame is made
    // about once. A later set of the key drops the producer.
    void setDeferred(const std::string& key, Producer producer);
    // Produces a due text now and drops its producer (its owner is going away).
    void settle(const std::string& key);
    void remove(const std::string& key);
    void deleteAll();

    // At a frame boundary: hands what changed to the writer once the flush
    // interval has passed, and reports a failed write once.
    void flushIfDue(double now);
    // On an orderly exit: hands over what changed and waits until it is written.
    // False when the write failed (the old values on disk are intact).
    bool flushNow();
    bool changed() const { return cleared_ || !changes_.empty(); }

    // Told on the frame thread when writing fails, once until a write succeeds again.
    std::function<void(const std::string& reason)> onWriteError;
    long flushCount() const { return flushes_; }
    long failureCount() const { return failures_; }

  private:
    struct Entry {
        bool isInt = false;
        int number = 0;
        std::string text;
        Producer make;  // set while the text is due
    };
    struct Stored {
        bool isInt = false;
        int number = 0;
        std::string text;
    };
    struct Job {
        bool cleared = false;
        std::map<std::string, std::optional<Stored>> changes;  // none: removed
    };

    Entry* find(const std::string& key) const;
    void mark(const std::string& key);
    void handOver();
    void takeResult();
    void writerLoop();
    bool write(const Job& job, std::string& error);
    void stopWriter();

    mutable std::map<std::string, Entry, std::less<>> values_;
    std::map<std::string, bool> changes_;  // keys changed since the last hand-over; false: removed
    bool cleared_ = false;
    double lastHandOver_ = -1e9;
    bool failing_ = false;
    long flushes_ = 0, failures_ = 0;

    std::filesystem::path file_, setAside_;
    sqlite3* db_ = nullptr;

    // Shared with the writer thread.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<Job> job_;     // waiting for the writer
    bool busy_ = false;          // the writer holds a job
    std::optional<Job> failed_;  // a job that could not be written, to try again
    std::string failure_;
    bool succeeded_ = false;
    bool stop_ = false;
    std::thread writer_;
};

// Writes a whole file so that a crash leaves either the old one or the new
// one: a temporary file beside it, flushed to the disk, then renamed over it.
bool writeFileDurably(const std::filesystem::path& file, const std::string& text);
// A name beside file, never used before, for keeping an unreadable file: "<file>.unreadable-<time>".
std::filesystem::path asideName(const std::filesystem::path& file);

// Flushes the store at the end of every frame of the world (after the late update).
void connectPrefStore(World& world, PrefStore& store);

}  // namespace qe
