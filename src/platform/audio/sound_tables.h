// The game's three sound tables (music, effects, voices): index to clip name.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace qe::audio {

struct SoundTables {
    std::map<int, std::string> music;
    std::map<int, std::string> effects;
    std::map<int, std::string> voices;
};

// Reads a YAML file with the maps "music", "se" and "voice"; throws std::runtime_error
// with the file and line of the first bad entry.
SoundTables loadSoundTables(const std::filesystem::path& file);

}  // namespace qe::audio
