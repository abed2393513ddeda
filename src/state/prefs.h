// Stored preferences by key. For now they live in memory for the run; the
// lasting store takes over these functions later.
#pragma once

#include <string>

int prefInt(const std::string& key, int fallback);
void setPrefInt(const std::string& key, int value);
void clearPrefs();
