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
