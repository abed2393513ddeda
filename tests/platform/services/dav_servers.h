// Servers for the cloud store's tests, on loopback only (beside the plainer
// ones of loopback_server.h).
//
// NginxDav starts the system's nginx in a folder of its own on a free port,
// as a WebDAV server: /cloud/ is open, /locked/ asks for the login "island"
// with the password below. When nginx is not installed, available() is false
// and why() says so, for the test to skip with.
//
// ScriptedServer answers each connection with a canned reply of the test's
// choosing, or not at all, to stand for a server that misbehaves.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/services/loopback_server.h"

namespace testing_servers {

namespace fs = std::filesystem;

inline fs::path tempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

class NginxDav {
  public:
    static constexpr const char* kUser = "island";
    static constexpr const char* kPassword = "carrot-7-moon";

    NginxDav() {
        std::string binary = find();
        if (binary.empty()) {
            why_ = "nginx is not installed (./check installs it); the WebDAV tests are skipped";
            return;
        }
        folder_ = tempFolder("quenlory-nginx");
        fs::create_directories(folder_ / "www" / "cloud");
        fs::create_directories(folder_ / "www" / "locked");
        std::ofstream(folder_ / "users") << kUser << ":{PLAIN}" << kPassword << "\n";
        // A certificate of its own making, which no authority vouches for.
        std::string d = folder_.string();
        tls_ =
            std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" +
                         d + "/key.pem' -out '" + d + "/cert.pem' >/dev/null 2>&1")
                            .c_str()) == 0;
        for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt)
            start(binary, testnet::closedPort(), tls_ ? testnet::closedPort() : 0);
        if (pid_ <= 0) why_ = "nginx did not start: see " + (folder_ / "error.log").string();
    }
    ~NginxDav() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }

    bool available() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }
    // The same folders over TLS with the server's own certificate; empty without openssl.
    std::string httpsUrl(const std::string& path) const {
        return tlsPort_ ? "https://127.0.0.1:" + std::to_string(tlsPort_) + "/" + path : std::string();
    }
    // The file the server keeps for a path under its root.
    fs::path file(const std::string& path) const { return folder_ / "www" / path; }

  private:
    static std::string find() {
        std::vector<std::string> places;
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            size_t from = 0;
            while (from <= p.size()) {
                size_t colon = p.find(':', from);
                if (colon == std::string::npos) colon = p.size();
                places.push_back(p.substr(from, colon - from));
                from = colon + 1;
            }
        }
        for (const char* p : {"/usr/sbin", "/usr/local/sbin", "/usr/local/nginx/sbin"}) places.push_back(p);
        for (const auto& place : places) {
            fs::path candidate = fs::path(place) / "nginx";
            if (!place.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        return {};
    }

    void start(const std::string& binary, int port, int tlsPort) {
        std::string d = folder_.string();
        std::ofstream(folder_ / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\n"
            << "error_log " << d << "/error.log warn;\nevents { worker_connections 64; }\n"
            << "http {\n  access_log off;\n  client_max_body_size 64m;\n"
            << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
            << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
            << "  scgi_temp_path " << d << "/scgi;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << d << "/www;\n"
            << (tlsPort ? "    listen 127.0.0.1:" + std::to_string(tlsPort) + " ssl;\n    ssl_certificate " +
                              d + "/cert.pem;\n    ssl_certificate_key " + d + "/key.pem;\n"
                        : std::string())
            << "    location /cloud/ { dav_methods PUT DELETE MKCOL; create_full_put_path on; }\n"
            << "    location /locked/ { auth_basic \"island\"; auth_basic_user_file " << d << "/users;\n"
            << "      dav_methods PUT DELETE MKCOL; create_full_put_path on; }\n"
            << "  }\n}\n";
        pid_t pid = ::fork();
        if (pid == 0) {
            std::string conf = d + "/nginx.conf", log = d + "/error.log";
            ::execl(binary.c_str(), binary.c_str(), "-p", d.c_str(), "-c", conf.c_str(), "-e", log.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) return;
        for (int i = 0; i < 200; ++i) {
            if (testnet::accepts(port)) {
                pid_ = pid;
                port_ = port;
                tlsPort_ = tlsPort;
                return;
            }
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;  // it gave up (the port was taken, say)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    fs::path folder_;
    std::string why_;
    pid_t pid_ = -1;
    int port_ = 0, tlsPort_ = 0;
    bool tls_ = false;
};

// Takes connections on a free port and gives each the reply of the test's
// choosing: a whole HTTP answer, the start of one, or silence until it stops.
class ScriptedServer {
  public:
    // What the server does with a request: the bytes to send (then close), or
    // nothing and hold the connection open.
    struct Reply {
        std::string bytes;
        bool hang = false;
    };
    using Script = std::function<Reply(const std::string& requestLine)>;

    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        port_ = testnet::bindLoopback(listener_);
        if (::listen(listener_, 16) != 0) throw std::system_error(errno, std::generic_category(), "listen");
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        for (int c : held_) ::close(c);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }
    // The request lines seen so far ("PUT /cloud/KEY HTTP/1.1").
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    static Reply answer(int status, const std::string& body, const std::string& extraHeaders = {}) {
        return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body,
                false};
    }

  private:
    void serve() {
        while (!stop_) {
            int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buffer[4096];
            // The head, and a body as long as it says.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            size_t head = request.find("\r\n\r\n");
            size_t length = 0;
            if (auto at = request.find("Content-Length: "); at != std::string::npos && at < head)
                length = std::stoul(request.substr(at + 16));
            if (request.find("Expect: 100-continue") != std::string::npos) {
                const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(c, go, std::strlen(go), MSG_NOSIGNAL);
            }
            while (head != std::string::npos && request.size() < head + 4 + length) {
                ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string line = request.substr(0, request.find("\r\n"));
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(line);
            }
            Reply r = script_(line);
            if (r.hang) {
                held_.push_back(c);
                continue;
            }
            size_t sent = 0;
            while (sent < r.bytes.size()) {
                ssize_t n = ::send(c, r.bytes.data() + sent, r.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace testing_servers
