/*
 * Sends each line to a bounded list in memory and, once a file is open, to the file. Folding
 * applies to the file only: the list keeps each repeat. The public functions share one State and
 * hold its mutex throughout.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>
#include <mutex>

namespace qe::log {

namespace {
constexpr size_t kFileBytes = 2 * 1024 * 1024;
constexpr size_t kFiles = 2;
constexpr size_t kRecentLines = 500;

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> file;
    std::string last;
    int repeats = 0;
    std::deque<std::string> recent;
};
// Built on first use, so logging works even from another file's static initialiser.
State& state() {
    static State s;
    return s;
}

void emit(State& s, Level level, const std::string& line) {
    if (!s.file) return;
    switch (level) {
        case Level::Info:
            // With a single argument spdlog takes the line as plain text, so braces in it are not
            // read as format fields.
            s.file->info(line);
            break;
        case Level::Warning:
            s.file->warn(line);
            break;
        case Level::Error:
            s.file->error(line);
            break;
    }
}
}  // namespace

void open(const std::string& dataFolder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    try {
        s.file = spdlog::rotating_logger_mt("quenlory", dataFolder + "/quenlory.log", kFileBytes, kFiles);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        // Info lines may wait in the buffer until a warning or error flushes them.
        s.file->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex&) {
        s.file.reset();  // no log file: the game goes on without one
    }
}

void write(Level level, const std::string& line) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.push_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
    // Repeats are folded into one line that says how often.
    if (line == s.last) {
        // The count is written when a different line arrives: A, A, A, B gives A, "repeated 2
        // times", B.
        ++s.repeats;
        return;
    }
    if (s.repeats > 0) emit(s, Level::Info, fmt::format("(the line before repeated {} times)", s.repeats));
    s.repeats = 0;
    s.last = line;
    emit(s, level, line);
}

std::vector<std::string> takeRecent() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(s.recent.begin(), s.recent.end());
    s.recent.clear();
    return out;
}

}  // namespace qe::log
