// Small TCP servers on the loopback address for the time clients' tests,
// and a web server (nginx) started from a config in a temporary folder.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace testnet {

// Binds a socket to a free loopback port and gives the port; throws when the
// system refuses, so that a test fails there rather than on a port of 0.
inline int bindLoopback(int fd) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::system_error(errno, std::generic_category(), "loopback socket");
    return ntohs(a.sin_port);
}

// How a server treats each connection.
enum class Behaviour {
    Answer,  // sends its reply and closes
    Silent,  // accepts, then says nothing and keeps the connection open
    Flood,   // sends without end
};

class TcpServer {
  public:
    explicit TcpServer(Behaviour b, std::string reply = {}) : behaviour_(b), reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        port_ = bindLoopback(fd_);
        if (::listen(fd_, 8) != 0) throw std::system_error(errno, std::generic_category(), "listen");
        thread_ = std::thread([this] { serve(); });
    }
    ~TcpServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

  private:
    static constexpr int kPollMs = 20;
    static constexpr auto kLongest = std::chrono::seconds(10);  // a server never outlives this

    void serve() {
        auto end = std::chrono::steady_clock::now() + kLongest;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            if (behaviour_ == Behaviour::Answer) {
                ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            } else {
                std::string chunk(1024, 'x');
                while (!stop_ && std::chrono::steady_clock::now() < end) {
                    if (behaviour_ == Behaviour::Flood &&
                        ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                        errno == EPIPE)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
                }
            }
            ::close(c);
        }
    }

    Behaviour behaviour_;
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// A loopback port that nothing listens on (just released).
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = bindLoopback(fd);
    ::close(fd);
    return port;
}

// Whether something on this machine takes connections on a loopback port.
inline bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// nginx on a free loopback port, in the foreground of its own process, with
// everything it writes in a temporary folder. Empty url() when it could not start.
class WebServer {
  public:
    WebServer() {
        dir_ = std::filesystem::temp_directory_path() / ("quenlory-web-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        port_ = closedPort();
        std::string d = dir_.string();
        std::ofstream(dir_ / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                           << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
                                           << "events { worker_connections 16; }\nhttp {\n access_log off;\n"
                                           << " client_body_temp_path " << d << "/body;\n"
                                           << " proxy_temp_path " << d << "/proxy;\n"
                                           << " fastcgi_temp_path " << d << "/fastcgi;\n"
                                           << " uwsgi_temp_path " << d << "/uwsgi;\n"
                                           << " scgi_temp_path " << d << "/scgi;\n"
                                           << " server { listen 127.0.0.1:" << port_ << ";\n"
                                           << "  location / { return 200 \"island\"; } }\n}\n";
        std::string conf = (dir_ / "nginx.conf").string();
        const char* argv[] = {"nginx", "-p", d.c_str(), "-c", conf.c_str(), nullptr};
        if (::posix_spawnp(&pid_, "nginx", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            pid_ = 0;
            return;
        }
        // Ready once it takes a connection.
        for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~WebServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string url() const { return ready() ? "http://127.0.0.1:" + std::to_string(port_) + "/" : ""; }

  private:
    bool ready() const { return pid_ > 0 && accepts(port_); }
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace testnet
