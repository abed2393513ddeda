// Stored preferences by key, over the game's lasting store: the mute flags,
// camera and tutorial marks, and the save text itself.
#pragma once

#include <string>

int prefInt(const std::string& key, int fallback);
void setPrefInt(const std::string& key, int value);
std::string prefString(const std::string& key, const std::string& fallback = {});
void setPrefString(const std::string& key, const std::string& value);
bool hasPref(const std::string& key);
void deletePref(const std::string& key);
// Forgets every stored value, the save included.
void clearPrefs();

// The keys of the stored values.
namespace prefKey {
constexpr const char* kBgm = "Quenlory_BGM";            // the chosen tune
constexpr const char* kTapSound = "Quenlory_TapSound";  // the chosen tap sound
constexpr const char* kMuteBgm = "Quenlory_MuteBGM";
constexpr const char* kMuteSe = "Quenlory_MuteSE";
// The tutorial's hints, each shown once: the first meal, the second, the first farm.
constexpr const char* kFirstHint = "Quenlory_Tut1";
constexpr const char* kSecondHint = "Quenlory_Tut2";
constexpr const char* kFarmHint = "Quenlory_Tut3";
constexpr const char* kInventoryHint = "Quenlory_Tut4";
}  // namespace prefKey
