/*
 * Reads settings.yaml from the asset root and lets environment variables win over it. Both public
 * functions parse the file through settingsFile and look keys up through the same helpers.
 * settings keeps its first result for the rest of the process, while cloudAddress starts from the
 * file again.
 */
#include "state/settings.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/registry.h"
#include "platform/services/paths.h"

namespace {
std::string envName(const std::string& key) {
    std::string out = "QUENLORY_";
    for (char c : key) {
        // The underscore goes before a capital, so cloudUrl gives QUENLORY_CLOUD_URL. The casts
        // keep a negative char out of the cctype calls, where it is undefined behaviour.
        if (std::isupper(static_cast<unsigned char>(c))) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string read(const YAML::Node& doc, const std::string& key) {
    // A variable that is set but empty still wins and blanks the setting.
    if (const char* v = std::getenv(envName(key).c_str())) return v;
    return doc[key] ? doc[key].as<std::string>() : std::string();
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes size() so that the last item is taken: " a,,b " gives a and b, and empty
    // text gives no items.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = text.substr(start, comma - start);
        size_t from = item.find_first_not_of(" \t");
        size_t to = item.find_last_not_of(" \t");
        if (from != std::string::npos) out.push_back(item.substr(from, to - from + 1));
        start = comma + 1;
    }
    return out;
}

// A list in the file, or comma-separated text in the variable.
std::vector<std::string> readList(const YAML::Node& doc, const std::string& key) {
    if (const char* v = std::getenv(envName(key).c_str())) return splitList(v);
    const YAML::Node& node = doc[key];
    if (!node) return {};
    if (node.IsSequence()) return node.as<std::vector<std::string>>();
    return splitList(node.as<std::string>());
}

YAML::Node settingsFile() {
    auto file = qe::assetRoot() / "settings.yaml";
    try {
        return YAML::LoadFile(file.string());
    } catch (const YAML::Exception& e) {
        // yaml-cpp counts lines from 0, hence the + 1.
        throw qe::DataError(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
}
}  // namespace

const Settings& settings() {
    // A throw leaves s unbuilt, so the next call tries again; variables changed after a success go
    // unseen.
    static const Settings s = [] {
        YAML::Node doc = settingsFile();
        Settings out;
        out.storePage = read(doc, "storePage");
        out.socialPage = read(doc, "socialPage");
        out.appId = read(doc, "appId");
        out.timeUrl = read(doc, "timeUrl");
        out.timeServers = readList(doc, "timeServers");
        out.dataTimeServers = readList(doc, "dataTimeServers");
        return out;
    }();
    return s;
}

std::string cloudAddress() {
    std::string address = read(settingsFile(), "cloudUrl");
    if (!address.empty()) return address;
    return "file://" + (qe::dataFolder() / "cloud").string() + "/";
}
