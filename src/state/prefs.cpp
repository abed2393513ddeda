#include "state/prefs.h"

#include <map>

namespace {
std::map<std::string, int>& store() {
    static std::map<std::string, int> values;
    return values;
}
}  // namespace

int prefInt(const std::string& key, int fallback) {
    auto it = store().find(key);
    return it == store().end() ? fallback : it->second;
}

void setPrefInt(const std::string& key, int value) {
    store()[key] = value;
}

void clearPrefs() {
    store().clear();
}
