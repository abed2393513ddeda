// The game's settings: addresses and ids from assets/settings.yaml, each of
// which an environment variable may override (QUENLORY_ plus the name in
// upper snake case, for instance QUENLORY_STORE_PAGE; a list there is
// comma-separated).
#pragma once

#include <string>
#include <vector>

struct Settings {
    std::string storePage;  // the store page, with "{0}" where the application id goes
    std::string socialPage;
    std::string appId;
    std::string timeUrl;                       // a web site whose answers carry a "Date" header
    std::vector<std::string> timeServers;      // daytime servers, tried in order
    std::vector<std::string> dataTimeServers;  // the longer list of the save keeper's own check
};

const Settings& settings();

// Where the cloud copy of the save is kept (cloudUrl, QUENLORY_CLOUD_URL): a
// file:// folder or a WebDAV folder over http(s)://. Read afresh at each call;
// empty means the folder "cloud" in the data folder.
std::string cloudAddress();
