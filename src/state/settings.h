// The game's settings: addresses and ids from assets/settings.yaml, each of
// which an environment variable may override (QUENLORY_ plus the name in
// upper snake case, for instance QUENLORY_STORE_PAGE).
#pragma once

#include <string>

struct Settings {
    std::string storePage;  // the store page, with "{0}" where the application id goes
    std::string socialPage;
    std::string appId;
};

const Settings& settings();
