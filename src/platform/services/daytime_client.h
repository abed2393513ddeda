// The daytime protocol: a TCP connection on which the server sends one line
// of text with its time and closes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace qe {

constexpr int kDaytimePort = 13;
constexpr size_t kDaytimeMaxReply = 256;  // a real reply is one short line

struct DaytimeReply {
    std::optional<std::string> text;
    std::string error;
    explicit operator bool() const { return text.has_value(); }
};

// Connects to host:port and reads until the server closes, at most
// maxBytes. The whole exchange gives up after timeout, so a server that
// accepts and never answers or never closes costs no more than that.
DaytimeReply readDaytime(const std::string& host, int port = kDaytimePort,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(2000),
                         size_t maxBytes = kDaytimeMaxReply);

}  // namespace qe
