// The game's log: a size-limited file in the data folder, repeats folded.
// The terminal stays quiet.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

namespace qe::log {

enum class Level { Info, Warning, Error };

void open(const std::string& dataFolder);  // before: lines are kept in memory only
void write(Level level, const std::string& line);
// Lines written since the last call, for the test driver's events.
std::vector<std::string> takeRecent();

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
    write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warning(fmt::format_string<A...> f, A&&... a) {
    write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
    write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace qe::log
