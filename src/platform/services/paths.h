// Where the game finds its assets and keeps its data.
#pragma once

#include <filesystem>
#include <string>

namespace qe {

// The assets folder: QUENLORY_ASSETS, else the source tree's, else beside the program.
std::filesystem::path assetRoot();
// Files baked at build time (sounds, navigation): QUENLORY_BAKED, else the build tree's.
std::filesystem::path bakedRoot();
// $XDG_DATA_HOME/quenlory, else ~/.local/share/quenlory; created when missing.
std::filesystem::path dataFolder();

// A data folder and a language chosen by the caller (the test driver) instead of the device's.
void setDataFolderOverride(const std::filesystem::path& folder);
void setLanguageOverride(const std::string& language);

// The device language as the game names it: "English", "Korean", "Japanese", "German", ...
std::string systemLanguage();
// The same from a locale text such as "ko_KR.UTF-8".
std::string languageFromLocale(const std::string& locale);

}  // namespace qe
