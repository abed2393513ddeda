#include "platform/services/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qe {

bool DataLock::acquire(const std::filesystem::path& folder) {
    release();
    std::filesystem::path file = folder / kFileName;
    // The file stays: removing it would let a third copy lock a new file while the second holds the old.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void DataLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace qe
