// One copy of the game per data folder: the first to start holds a lock on a
// file there until it ends (the system drops it even when the process is
// killed); a second copy finds it taken and leaves the folder alone.
#pragma once

#include <filesystem>

namespace qe {

class DataLock {
  public:
    static constexpr const char* kFileName = "quenlory.lock";

    DataLock() = default;
    ~DataLock() { release(); }
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // False when another process (or another lock in this one) holds the folder.
    bool acquire(const std::filesystem::path& folder);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace qe
