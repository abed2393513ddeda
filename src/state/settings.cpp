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
        if (std::isupper(static_cast<unsigned char>(c))) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string read(const YAML::Node& doc, const std::string& key) {
    if (const char* v = std::getenv(envName(key).c_str())) return v;
    return doc[key] ? doc[key].as<std::string>() : std::string();
}
}  // namespace

const Settings& settings() {
    static const Settings s = [] {
        auto file = qe::assetRoot() / "settings.yaml";
        YAML::Node doc;
        try {
            doc = YAML::LoadFile(file.string());
        } catch (const YAML::Exception& e) {
            throw qe::DataError(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
        }
        Settings out;
        out.storePage = read(doc, "storePage");
        out.socialPage = read(doc, "socialPage");
        out.appId = read(doc, "appId");
        return out;
    }();
    return s;
}
