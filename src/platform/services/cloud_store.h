// A key-value store of texts kept off the device, for a copy of the save that
// another device can bring back. The store is a folder, named by an address:
//
//     file:///home/ana/Sync/quenlory/     a folder, perhaps one a sync tool shares
//     https://dav.example.org/quenlory/   a WebDAV folder; http:// on loopback too
//
// Each key is one file in the folder. Requests run on a thread of the store's
// own, one after another, so the frame never waits on the network or a disk;
// their answers are handed back on the frame thread by deliver(), once a frame.
//
// Over HTTP the server's certificate is always checked, redirects are not
// followed, and the user name and password come from the user's netrc file
// only. Addresses are written to the log with any user part removed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qe {

class World;

enum class CloudStatus {
    Ok,      // done; for a read, text holds the value
    Absent,  // a read of a key that holds nothing
    Failed,  // the store could not be reached or refused; error says why
};

struct CloudReply {
    CloudStatus status = CloudStatus::Failed;
    std::string text;
    std::string error;
};

struct CloudLimits {
    std::chrono::milliseconds timeout{15000};  // a whole request, connection included
    size_t maxText = 16u << 20;                // a longer value is refused while it is read
};

class CloudStore {
  public:
    using Answer = std::function<void(const CloudReply&)>;
    using InitialisedHandler = std::function<void(bool success)>;
    using ChangedHandler =
        std::function<void(const std::string& reason, const std::vector<std::string>& keys)>;
    // The reason given when a key was found changed by someone else since this run last saw it.
    static constexpr const char* kServerChange = "ServerChange";

    CloudStore();
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    static CloudStore& shared();

    // Opens the store at an address; the initialised handlers are told whether
    // it answered. Requests made before it answered wait for it. Opening again
    // forgets the requests of the earlier address still waiting.
    void initialise(const std::string& address);
    // Forgets the address and every answer not yet delivered (a new run starts clean).
    void close();
    bool initialised() const { return initialised_; }
    // Why the last opening failed, for the log.
    const std::string& openError() const { return openError_; }

    // Reads or writes the text of a key (letters, digits and underscores).
    void get(const std::string& key, Answer answer);
    void set(const std::string& key, std::string text, Answer answer);

    int onInitialised(InitialisedHandler handler);
    int onChanged(ChangedHandler handler);
    void removeHandler(int id);

    // On the frame thread: runs the answers and events of finished requests.
    void deliver();
    // For the test driver: deliver() first waits for every request under way,
    // so that a scripted run gets its answers on the same frame each time.
    void setWaitForReplies(bool wait) { waitForReplies_ = wait; }
    void setLimits(CloudLimits limits);
    // Requests made and not yet delivered.
    bool busy() const;

    // The address without a user name or password, for the log.
    static std::string redacted(const std::string& address);

  private:
    struct Job {
        enum Kind { Open, Get, Set } kind = Get;
        std::string key, text;
        Answer answer;
        uint64_t generation = 0;
    };
    struct Done {
        Job job;
        CloudReply reply;
        std::vector<std::string> changedKeys;
    };

    void workerLoop();
    CloudReply run(const Job& job, const std::string& address, const CloudLimits& limits,
                   std::vector<std::string>& changedKeys);
    void enqueue(Job job);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool working_ = false;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};  // the request under way is to stop
    uint64_t generation_ = 0;
    std::string address_;
    CloudLimits limits_;
    std::map<std::string, std::string> versions_;  // per key, the version this run last saw (worker only)
    uint64_t versionsGeneration_ = 0;
    std::thread worker_;

    // Frame thread only.
    bool initialised_ = false;
    std::string openError_;
    bool waitForReplies_ = false;
    int nextHandler_ = 1;
    std::map<int, InitialisedHandler> initialisedHandlers_;
    std::map<int, ChangedHandler> changedHandlers_;
};

// Delivers the store's answers at the end of every frame of the world.
void connectCloudStore(World& world, CloudStore& store);

}  // namespace qe
