/*
 * Fetches the whole text a TCP server sends on connection, without sending a request.
 * readDaytime() resolves the host, tries its addresses in turn through connectTo(), then collects
 * bytes until the server closes or maxBytes is reached. Sockets are non-blocking and each wait
 * goes through waitFor() against one shared deadline, so a slow connection leaves less time for
 * reading.
 */
#include "platform/services/daytime_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace qe {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative timeout as waiting without end; 0 makes it look
// once and return.
int msLeft(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Waits for the socket to be ready for events; false at the deadline.
bool waitFor(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, msLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
        // A signal only interrupts the wait: the loop goes round with the time that is left, not
        // the full time again.
        if (errno != EINTR) return false;
    }
}

// A non-blocking connection to one address, within the deadline.
bool connectTo(const addrinfo& a, Socket& s, SteadyClock::time_point deadline, std::string& error) {
    s.fd = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol);
    if (s.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::connect(s.fd, a.ai_addr, a.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) {
        error = std::strerror(errno);
        return false;
    }
    if (!waitFor(s.fd, POLLOUT, deadline)) {
        error = "no connection in time";
        return false;
    }
    // Writable means the attempt has ended, not that it succeeded; SO_ERROR tells a refused
    // connection from an open one.
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        error = std::strerror(soError);
        return false;
    }
    return true;
}

}  // namespace

DaytimeReply readDaytime(const std::string& host, int port, std::chrono::milliseconds timeout,
                         size_t maxBytes) {
    auto deadline = SteadyClock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int r = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); r != 0)
        return {std::nullopt, host + ": " + ::gai_strerror(r)};
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);

    Socket s;
    std::string error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        // A failed attempt closes its descriptor at the end of each round. On success the swap
        // moves it to s and leaves -1 behind, so nothing is closed here. error keeps the reason of
        // the last failure.
        Socket attempt;
        if (connectTo(*a, attempt, deadline, error)) {
            std::swap(s.fd, attempt.fd);
            break;
        }
        if (msLeft(deadline) == 0) break;
    }
    if (s.fd < 0) return {std::nullopt, host + ": " + error};

    std::string text;
    char buffer[kDaytimeMaxReply];
    // Reaching maxBytes ends the loop as a success with the text cut there, whereas a timeout
    // discards what has arrived. With a limit of 100 and 90 bytes held, at most 10 more are asked
    // for.
    while (text.size() < maxBytes) {
        if (!waitFor(s.fd, POLLIN, deadline)) return {std::nullopt, host + ": no whole answer in time"};
        size_t want = std::min(sizeof buffer, maxBytes - text.size());
        ssize_t n = ::recv(s.fd, buffer, want, 0);
        if (n == 0) break;  // the server closed: the answer is complete
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return {std::nullopt, host + ": " + std::strerror(errno)};
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return {std::move(text), {}};
}

}  // namespace qe
