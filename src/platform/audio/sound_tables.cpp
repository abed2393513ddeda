/*
 * Turns a YAML file into three maps from index to name, or throws at the first bad entry, so a
 * caller gets all the tables or none. A table must be present but may be an empty map.
 */
#include "platform/audio/sound_tables.h"

#include <yaml-cpp/yaml.h>

#include <stdexcept>

namespace qe::audio {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const YAML::Node& node, const std::string& why) {
    throw std::runtime_error(file.string() + ":" + std::to_string(node.Mark().line + 1) + ": " + why);
}

std::map<int, std::string> readTable(const std::filesystem::path& file, const YAML::Node& root,
                                     const char* key) {
    const YAML::Node table = root[key];
    if (!table) fail(file, root, std::string("missing table '") + key + "'");
    if (!table.IsMap()) fail(file, table, std::string("'") + key + "' must map numbers to clip names");
    std::map<int, std::string> out;
    for (const auto& entry : table) {
        int index = 0;
        // decode returns false on a bad number instead of throwing, so the error can carry the
        // file and line.
        if (!YAML::convert<int>::decode(entry.first, index) || index < 0) {
            fail(file, entry.first, "an index must be a number from 0");
        }
        if (!entry.second.IsScalar() || entry.second.Scalar().empty()) {
            fail(file, entry.second, "index " + std::to_string(index) + " needs a clip name");
        }
        // emplace keeps the first entry and reports false for a repeated index.
        if (!out.emplace(index, entry.second.Scalar()).second) {
            fail(file, entry.first, "index " + std::to_string(index) + " is listed twice");
        }
    }
    return out;
}

}  // namespace

SoundTables loadSoundTables(const std::filesystem::path& file) {
    YAML::Node root;
    try {
        root = YAML::LoadFile(file.string());
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
    // The order must match the fields of SoundTables: "se" fills effects.
    return {readTable(file, root, "music"), readTable(file, root, "se"), readTable(file, root, "voice")};
}

}  // namespace qe::audio
