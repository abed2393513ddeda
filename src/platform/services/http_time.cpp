/*
 * Asks a web server for a page just to read the time from its Date header. libcurl runs the
 * request and calls back for each header line and each piece of the body; the header callback
 * stores the date, the body is dropped, and the stored text is then parsed. Failures come back as
 * an empty time with a reason.
 */
#include "platform/services/http_time.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace qe {

namespace {

struct Reply {
    std::string date;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// libcurl passes one whole header line per call, without a terminating zero. Names are compared in
// lower case because HTTP ignores their case; a status line such as "HTTP/1.1 200 OK" has no colon
// and is passed over.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    size_t n = size * count;
    std::string line(data, n);
    size_t colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == "date") {
        std::string value = line.substr(colon + 1);
        size_t from = value.find_first_not_of(" \t");
        size_t to = value.find_last_not_of(" \t\r\n");
        static_cast<Reply*>(user)->date = from == std::string::npos ? "" : value.substr(from, to - from + 1);
    }
    return n;
}

size_t dropBody(char*, size_t size, size_t count, void*) {
    // Claims all bytes as handled; any other count makes libcurl abort the transfer.
    return size * count;
}

void initCurlOnce() {
    // curl_global_init has to run before other libcurl use, and once is enough for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<WallTime> parseHttpDate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    time_t t = curl_getdate(text.c_str(), nullptr);
    if (t == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

NetworkTime fetchHttpDate(const std::string& url, std::chrono::milliseconds timeout) {
    initCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {std::nullopt, "the HTTP client could not start"};
    Reply reply;
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, dropBody);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, message);
    // One limit for everything: name lookup, connection and reading.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // The date comes from the server that was asked, not from one it redirects to. The status is
    // not looked at, so a 404 with a Date header serves as well.
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) return {std::nullopt, message[0] ? message : curl_easy_strerror(code)};
    if (reply.date.empty()) return {std::nullopt, "the answer has no Date header"};
    auto time = parseHttpDate(reply.date);
    if (!time) return {std::nullopt, "unreadable Date header \"" + reply.date + "\""};
    return {time, {}};
}

}  // namespace qe
