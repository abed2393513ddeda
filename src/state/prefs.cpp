/*
 * Passes each preference call straight to the one shared store and keeps no copy here, so a read
 * after a write asks the store again, whichever part of the game made the write.
 */
#include "state/prefs.h"

#include "platform/services/pref_store.h"

namespace {
qe::PrefStore& store() {
    return qe::PrefStore::shared();
}
}  // namespace

int prefInt(const std::string& key, int fallback) {
    return store().getInt(key, fallback);
}

void setPrefInt(const std::string& key, int value) {
    store().setInt(key, value);
}

std::string prefString(const std::string& key, const std::string& fallback) {
    return store().getString(key, fallback);
}

void setPrefString(const std::string& key, const std::string& value) {
    store().setString(key, value);
}

bool hasPref(const std::string& key) {
    return store().has(key);
}

void deletePref(const std::string& key) {
    store().remove(key);
}

void clearPrefs() {
    store().deleteAll();
}
