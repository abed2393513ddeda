/*
 * Works out folders and language from overrides, environment variables and built-in defaults, in
 * that order of precedence where each exists. Nothing is cached, so a changed override or variable
 * counts from the next call on.
 */
#include "platform/services/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace qe {

namespace {
std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the working directory when the link cannot be read.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}
std::string env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return v ? v : "";
}
}  // namespace

namespace {
// Empty means no override, so setting an empty value brings the device's own choice back.
std::filesystem::path gDataOverride;
std::string gLanguageOverride;
}  // namespace

void setDataFolderOverride(const std::filesystem::path& folder) {
    gDataOverride = folder;
}
void setLanguageOverride(const std::string& language) {
    gLanguageOverride = language;
}

std::filesystem::path assetRoot() {
    if (auto e = env("QUENLORY_ASSETS"); !e.empty()) return e;
    std::filesystem::path built = QUENLORY_ASSET_DIR;
    // Looks for "scenes" inside, so an asset folder without it is not taken.
    if (std::filesystem::exists(built / "scenes")) return built;
    return programFolder() / "assets";
}

std::filesystem::path bakedRoot() {
    if (auto e = env("QUENLORY_BAKED"); !e.empty()) return e;
    std::filesystem::path built = QUENLORY_BAKED_DIR;
    if (std::filesystem::exists(built)) return built;
    return programFolder() / "baked";
}

std::filesystem::path dataFolder() {
    if (!gDataOverride.empty()) {
        std::error_code ec;
        // The error code keeps a failure from throwing; the path is returned either way, and the
        // caller finds out when it uses it.
        std::filesystem::create_directories(gDataOverride, ec);
        return gDataOverride;
    }
    std::filesystem::path base;
    if (auto x = env("XDG_DATA_HOME"); !x.empty())
        base = x;
    else if (auto h = env("HOME"); !h.empty())
        base = std::filesystem::path(h) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    auto dir = base / "quenlory";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string languageFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"ko", "Korean"},  {"ja", "Japanese"}, {"de", "German"},     {"fr", "French"},
        {"es", "Spanish"}, {"it", "Italian"}, {"zh", "Chinese"},  {"pt", "Portuguese"}, {"ru", "Russian"},
    };
    // Cuts at the first separator: "ko_KR.UTF-8" gives "ko" and "de@euro" gives "de". Without one
    // the whole text is the code.
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    auto it = names.find(code);
    // No code, "C" and "POSIX" name no language and count as English; a code outside the table,
    // such as "nl", gives "Unknown".
    return it == names.end() ? (code.empty() || code == "C" || code == "POSIX" ? "English" : "Unknown")
                             : it->second;
}

std::string systemLanguage() {
    if (!gLanguageOverride.empty()) return gLanguageOverride;
    // The order POSIX gives these variables for messages: LC_ALL beats LC_MESSAGES, which beats
    // LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto v = env(var); !v.empty()) return languageFromLocale(v);
    return "English";
}

}  // namespace qe
