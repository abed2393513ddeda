/*
 * Keeps preferences in memory and saves them to an SQLite file from a thread of its own. Reads and
 * writes by the game touch only the maps in memory, which hold the newest values. From time to
 * time the changed keys are copied into a job, the writer thread commits it as one transaction,
 * and the next flush call collects the outcome. A failed job's keys become due again. Only the
 * job, its outcome and the flags around them are shared between the threads, under one mutex.
 */
#include "platform/services/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace qe {

namespace {

// The companions SQLite keeps beside a database file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Local time as "20260301-090000", fit for a file name.
std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames an unreadable file and its companions out of the way.
std::filesystem::path setAside(const std::filesystem::path& file) {
    std::filesystem::path target = asideName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    // When the main file cannot be moved nothing else is touched, and the empty path reports it.
    if (ec) return {};
    // The companions have to go along: a -wal left behind would sit beside the new database of the
    // same name, and the kept copy would lack its latest writes.
    for (const char* c : kCompanions) {
        std::filesystem::path companion = file.string() + c;
        if (std::filesystem::exists(companion)) std::filesystem::rename(companion, target.string() + c, ec);
    }
    return target;
}

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    // The message belongs to SQLite's allocator; freeing null is allowed.
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool unreadable(int rc) {
    // Extended codes carry the primary code in the low eight bits: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_ERROR || rc == SQLITE_FORMAT;
}

// Unreadable means the content is at fault, and a fresh file may help. Failed covers the rest,
// such as a lock or missing rights, where the file must stay where it is.
enum class ReadResult { Ok, Unreadable, Failed };

// Checks the file and reads every value into out.
template <class Put>
ReadResult readAll(sqlite3* db, Put put, std::string& error) {
    sqlite3_stmt* check = nullptr;
    // Opening a database hardly reads it, so a file that is no database shows itself here. A sound
    // file gives the single row "ok"; other text describes damage.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return unreadable(rc) ? ReadResult::Unreadable : ReadResult::Failed;
    }
    rc = sqlite3_step(check);
    bool ok = rc == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) error = rc == SQLITE_ROW ? "the file is damaged" : sqlite3_errmsg(db);
    sqlite3_finalize(check);
    if (!ok) return rc == SQLITE_ROW || unreadable(rc) ? ReadResult::Unreadable : ReadResult::Failed;
    // Gives a new file its table. The value column has no declared type, so integers and texts
    // keep their own type and come back as what they were stored as.
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return unreadable(rc) ? ReadResult::Unreadable : ReadResult::Failed;
    }
    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return unreadable(rc) ? ReadResult::Unreadable : ReadResult::Failed;
    }
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(all, 1);
            // SQLite integers have 64 bits: 3000000000 is read as 2147483647 instead of wrapping
            // round.
            put(key, true, static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX)), std::string());
        } else {
            const unsigned char* text = sqlite3_column_text(all, 1);
            // Asked for after the text, since fetching the text may convert the value and change
            // its size. With the size, zero bytes inside a text survive.
            int size = sqlite3_column_bytes(all, 1);
            put(key, false, 0, text ? std::string(reinterpret_cast<const char*>(text), size) : std::string());
        }
    }
    // The loop also ends on an error. Values passed on until then are discarded by open().
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return unreadable(rc) ? ReadResult::Unreadable : ReadResult::Failed;
    return ReadResult::Ok;
}

}  // namespace

std::filesystem::path asideName(const std::filesystem::path& file) {
    std::string base = file.string() + ".unreadable-" + stamp();
    std::filesystem::path target = base;
    // The first free name wins: the plain one, then "-2", "-3" and so on when several files are
    // set aside within a second.
    for (int n = 2; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

// Writes the text to a ".new" file beside the target and renames it over, so a reader finds either
// the whole old content or the whole new one. On failure before the rename takes effect the target
// is unchanged.
bool writeFileDurably(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file.string() + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take fewer bytes than offered, so it goes on from where it stopped. An error
    // leaves done short of the size, which counts as failure below.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Synced before the rename; otherwise the new name could reach the disk ahead of its content.
    bool ok = done == text.size() && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on the disk too.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

PrefStore& PrefStore::shared() {
    static PrefStore store;
    return store;
}

PrefStore::~PrefStore() {
    close();
}

// Closes any store opened before and loads all values before the writer thread exists, so loading
// needs no lock.
StoreOpen PrefStore::open(const std::filesystem::path& file, PrefStoreOptions options) {
    close();
    file_ = file;
    setAside_.clear();
    bool existed = std::filesystem::exists(file);
    StoreOpen result = existed ? StoreOpen::Opened : StoreOpen::Created;
    // The second round is for the fresh file after an unreadable one was moved away. If that fails
    // too, the store gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        values_.clear();
        std::string error;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        ReadResult read = ReadResult::Failed;
        if (rc == SQLITE_OK) {
            read = readAll(
                db,
                [this](const char* key, bool isInt, int number, std::string text) {
                    Entry& e = values_[key];
                    e.isInt = isInt;
                    e.number = number;
                    e.text = std::move(text);
                },
                error);
        } else {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            if (unreadable(rc)) read = ReadResult::Unreadable;
        }
        if (read == ReadResult::Ok) {
            // With synchronous=FULL, SQLite syncs the log at every commit, so a committed write
            // outlasts a power cut. A failure here is only logged and the store opens all the
            // same.
            std::string pragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
            if (options.maxPages > 0)
                pragmas += " PRAGMA max_page_count=" + std::to_string(options.maxPages) + ";";
            if (!exec(db, pragmas.c_str(), &error)) log::warning("store {}: {}", file.string(), error);
            db_ = db;
            break;
        }
        // SQLite usually hands out a handle even when opening fails, and it must be closed; this
        // also releases the file before it is renamed.
        sqlite3_close(db);
        values_.clear();
        if (read == ReadResult::Failed || attempt > 0) {
            log::error("store {} cannot be opened: {}", file.string(), error);
            return StoreOpen::Failed;
        }
        // Never written over: kept under another name for a later look.
        setAside_ = setAside(file);
        if (setAside_.empty()) {
            log::error("store {} is unreadable ({}) and cannot be moved aside", file.string(), error);
            return StoreOpen::Failed;
        }
        log::error("store {} is unreadable ({}); kept as {}", file.string(), error, setAside_.string());
        result = StoreOpen::SetAside;
    }
    changes_.clear();
    cleared_ = false;
    failing_ = false;
    // Far enough in the past that the first change is due at once.
    lastHandOver_ = -1e9;
    stop_ = false;
    writer_ = std::thread([this] { writerLoop(); });
    return result;
}

void PrefStore::close() {
    if (db_) {
        // The order matters: pending changes go out while the writer runs, then the thread ends,
        // and only then may the database it uses be closed.
        flushNow();
        stopWriter();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    values_.clear();
    changes_.clear();
    cleared_ = false;
    job_.reset();
    failed_.reset();
}

PrefStore::Entry* PrefStore::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    Entry& e = it->second;
    // A deferred value is made on first need and its producer dropped, so each producer runs at
    // most once. This is why a reading method changes the entry.
    if (e.make) {
        e.text = e.make();
        e.make = nullptr;
    }
    return &e;
}

bool PrefStore::has(const std::string& key) const {
    return values_.count(key) > 0;
}

bool PrefStore::isInt(const std::string& key) const {
    // Looks at the map directly, so asking for the type does not run a producer; has() does the
    // same.
    auto it = values_.find(key);
    return it != values_.end() && it->second.isInt;
}

int PrefStore::getInt(const std::string& key, int fallback) const {
    const Entry* e = find(key);
    if (!e) return fallback;
    if (e->isInt) return e->number;
    int v = 0;
    const char* end = e->text.data() + e->text.size();
    // The whole text must be a number: "42" gives 42, while "42x", " 42", an empty text and
    // anything beyond int give the fallback.
    auto [p, ec] = std::from_chars(e->text.data(), end, v);
    return ec == std::errc() && p == end && !e->text.empty() ? v : fallback;
}

std::string PrefStore::getString(const std::string& key, const std::string& fallback) const {
    const Entry* e = find(key);
    if (!e) return fallback;
    return e->isInt ? std::to_string(e->number) : e->text;
}

// A key set many times between two flushes is noted once, and only its newest value is written.
void PrefStore::mark(const std::string& key) {
    auto it = changes_.find(key);
    if (it == changes_.end())
        changes_.emplace(key, true);
    else
        it->second = true;
}

void PrefStore::setInt(const std::string& key, int value) {
    Entry& e = values_[key];
    e = Entry{true, value, {}, nullptr};
    mark(key);
}

void PrefStore::setString(const std::string& key, std::string value) {
    Entry& e = values_[key];
    e.isInt = false;
    e.number = 0;
    e.text = std::move(value);
    // Drops an earlier deferred producer, which would otherwise replace the new text at the next
    // read.
    e.make = nullptr;
    mark(key);
}

// Stores the producer without running it; setting again before anyone reads or flushes just
// replaces it. It runs on the thread that reads or flushes, so what it captures must live until
// then.
void PrefStore::setDeferred(const std::string& key, Producer producer) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(key, Entry{}).first;
    it->second.isInt = false;
    it->second.make = std::move(producer);
    mark(key);
}

void PrefStore::settle(const std::string& key) {
    // Runs a waiting producer now, for callers whose data is about to change or go away.
    find(key);
}

void PrefStore::remove(const std::string& key) {
    values_.erase(key);
    // The key stays noted as a change although its value is gone, so that the row is deleted from
    // the file too.
    changes_[key] = false;
}

void PrefStore::deleteAll() {
    values_.clear();
    // Single pending changes no longer matter, as the next write begins by emptying the table.
    changes_.clear();
    cleared_ = true;
}

// Copies the due values into a job, so the game may change them while the writer works. Producers
// run here, before the lock is taken. Callers make sure that no job is waiting, since it would be
// overwritten.
void PrefStore::handOver() {
    Job job;
    job.cleared = cleared_;
    auto add = [&](const std::string& key) {
        const Entry* e = find(key);
        if (e)
            job.changes[key] = Stored{e->isInt, e->number, e->text};
        else
            job.changes[key] = std::nullopt;
    };
    if (cleared_) {
        // After a clear the file holds nothing: everything there is now goes in again.
        for (auto& [key, e] : values_) add(key);
    } else {
        for (auto& [key, present] : changes_) add(key);
    }
    changes_.clear();
    cleared_ = false;
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    wake_.notify_one();
}

void PrefStore::takeResult() {
    std::optional<Job> failed;
    std::string reason;
    bool succeeded;
    {
        std::lock_guard lock(mutex_);
        failed = std::move(failed_);
        // A moved-from optional still counts as holding a value, so it has to be reset or the same
        // failure would be taken twice.
        failed_.reset();
        reason = std::move(failure_);
        failure_.clear();
        succeeded = succeeded_;
        succeeded_ = false;
    }
    if (succeeded) {
        ++flushes_;
        failing_ = false;
    }
    // From here on no lock is held, so onWriteError may call back into the store.
    if (!failed) return;
    ++failures_;
    // Memory holds the newest values: the keys of the lost write are simply due again.
    if (failed->cleared) cleared_ = true;
    // Keys changed since the handover are already noted and are left alone. The retry sends the
    // value of that moment, not the one in the lost job.
    for (auto& [key, value] : failed->changes)
        if (!changes_.count(key)) changes_[key] = values_.count(key) > 0;
    // A run of failures is reported once; the next success arms the report again.
    if (!failing_) {
        failing_ = true;
        log::error("store {} cannot be written: {}", file_.string(), reason);
        if (onWriteError) onWriteError(reason);
    }
}

void PrefStore::flushIfDue(double now) {
    takeResult();
    if (!db_ || !changed()) return;
    double wait = failing_ ? kRetrySeconds : kFlushSeconds;
    // A time before the last handover means the clock has started over, as with 3 after 500, and
    // counts as due; otherwise nothing would be saved until it caught up.
    if (now >= lastHandOver_ && now - lastHandOver_ < wait) return;
    {
        std::lock_guard lock(mutex_);
        // One job at a time. Changes go on gathering and leave together with the next one.
        if (busy_ || job_) return;
    }
    lastHandOver_ = now;
    handOver();
}

// Blocks until the writer has finished. The first takeResult() may bring back keys of a failed
// write, which are then tried once more. The answer is true when no failure stands.
bool PrefStore::flushNow() {
    if (!db_) return false;
    auto idle = [this] {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !busy_ && !job_; });
    };
    idle();
    takeResult();
    if (changed()) {
        handOver();
        idle();
        takeResult();
    }
    return !failing_;
}

void PrefStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
        // Checked after the wait and without asking for stop_, so a job handed over before the
        // stop is still written.
        if (!job_) return;
        Job job = std::move(*job_);
        job_.reset();
        // Set under the same lock that takes the job, so flushNow() never sees the writer as idle
        // in between.
        busy_ = true;
        // The disk work runs unlocked, so flushIfDue() on the game's thread does not wait for it.
        lock.unlock();
        std::string error;
        bool ok = write(job, error);
        lock.lock();
        busy_ = false;
        if (ok) {
            succeeded_ = true;
        } else {
            // The job goes back whole so that takeResult() can mark its keys again.
            failed_ = std::move(job);
            failure_ = error;
        }
        done_.notify_all();
    }
}

bool PrefStore::write(const Job& job, std::string& error) {
    // All of a job is stored or none of it. IMMEDIATE takes the write lock at the start, so
    // another connection's lock shows here and not halfway through.
    if (!exec(db_, "BEGIN IMMEDIATE", &error)) return false;
    bool ok = true;
    if (job.cleared) ok = exec(db_, "DELETE FROM prefs", &error);
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", -1, &put,
                                nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = job.changes.begin(); ok && it != job.changes.end(); ++it) {
        // No value in the job means the key was removed.
        sqlite3_stmt* s = it->second ? put : del;
        // A statement that was stepped must be reset before it takes new values.
        sqlite3_reset(s);
        // SQLITE_STATIC makes SQLite use the job's own text without copying; the job outlives the
        // step.
        sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        if (it->second) {
            if (it->second->isInt)
                sqlite3_bind_int(s, 2, it->second->number);
            else
                sqlite3_bind_text(s, 2, it->second->text.data(), static_cast<int>(it->second->text.size()),
                                  SQLITE_STATIC);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok && error.empty()) error = sqlite3_errmsg(db_);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok) ok = exec(db_, "COMMIT", &error);
    // Some errors, a full disk among them, can make SQLite roll back by itself. Autocommit is off
    // only while the transaction is still open, and leaving it open would make the next BEGIN
    // fail.
    if (!ok && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return ok;
}

void PrefStore::stopWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the writer cannot miss it between checking and falling asleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    stop_ = false;
}

void connectPrefStore(World& world, PrefStore& store) {
    // Keeps the hook that was there, such as the engine's audio step, and runs it first. World and
    // store are held by reference and must outlive the hook.
    auto previous = world.hooks().afterLateUpdate;
    world.hooks().afterLateUpdate = [previous, &world, &store](float dt) {
        if (previous) previous(dt);
        store.flushIfDue(world.time().realTime);
    };
}

}  // namespace qe
