/*
 * Runs reads and writes of a folder, local or WebDAV, on one worker thread and hands the results
 * back on the thread that calls deliver(). A request passes through enqueue() into jobs_;
 * workerLoop() takes it and calls run(), which picks the file or the HTTP functions by the
 * address; the result waits in done_ until deliver() swaps it out. mutex_ guards both queues, the
 * address and the limits, while the handler maps have no lock and belong to the delivering thread.
 * The generation, raised by initialise() and close(), marks work for an earlier address so that
 * its result is dropped.
 */
#include "platform/services/cloud_store.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/world.h"
#include "platform/services/pref_store.h"

namespace qe {

namespace {

namespace fs = std::filesystem;

// The worker and a caller of redacted() can both be the first to need curl; call_once lets one run
// the global set-up while the other waits.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Null when curl cannot allocate the handle or cannot read the address, so callers test the
// pointer first. No default scheme is supplied: "dav.example.org/x" is refused.
UrlHandle parseUrl(const std::string& address) {
    initCurlOnce();
    UrlHandle u(curl_url(), curl_url_cleanup);
    if (u && curl_url_set(u.get(), CURLUPART_URL, address.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) u.reset();
    return u;
}

// Empty when the part is missing, such as the user of an address without one. The text belongs to
// curl and is copied before it is freed.
std::string urlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The key becomes a file name and the end of a URL without escaping. With dots and slashes
// refused, a key such as "../a" cannot lead out of the folder; 200 characters pass, 201 do not.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 200) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// ---- A folder on this device ----------------------------------------------

struct Folder {
    fs::path path;
};

std::optional<Folder> folderOf(const std::string& address) {
    UrlHandle u = parseUrl(address);
    if (!u || lower(urlPart(u.get(), CURLUPART_SCHEME)) != "file") return std::nullopt;
    std::string host = urlPart(u.get(), CURLUPART_HOST);
    if (!host.empty() && lower(host) != "localhost") return std::nullopt;
    std::string path = urlPart(u.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (path.empty() || path[0] != '/') return std::nullopt;
    return Folder{path};
}

// A mark compared only for equality: changed seconds, nanoseconds or size make a different text.
// It is empty when stat() fails, which run() takes as no version known.
std::string fileVersion(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_size);
}

CloudReply openFolder(const Folder& f) {
    std::error_code ec;
    fs::create_directories(f.path, ec);
    // The error code of create_directories() is not consulted; what counts is whether a directory
    // is there afterwards, made now or earlier.
    if (!fs::is_directory(f.path)) return {CloudStatus::Failed, {}, "the folder cannot be made"};
    if (::access(f.path.c_str(), R_OK | W_OK | X_OK) != 0)
        return {CloudStatus::Failed, {}, "the folder cannot be written"};
    return {CloudStatus::Ok, {}, {}};
}

CloudReply readFolder(const Folder& f, const std::string& key, const CloudLimits& limits,
                      std::string& version) {
    fs::path file = f.path / key;
    std::error_code ec;
    if (!fs::exists(file, ec)) return {CloudStatus::Absent, {}, {}};
    auto size = fs::file_size(file, ec);
    if (ec) return {CloudStatus::Failed, {}, "the file cannot be read"};
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxText bytes is still read.
    if (size > limits.maxText) return {CloudStatus::Failed, {}, "the value is too long"};
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return {CloudStatus::Failed, {}, "the file cannot be read"};
    version = fileVersion(file);
    return {CloudStatus::Ok, std::move(text), {}};
}

CloudReply writeFolder(const Folder& f, const std::string& key, const std::string& text) {
    if (!writeFileDurably(f.path / key, text)) return {CloudStatus::Failed, {}, "the file cannot be written"};
    return {CloudStatus::Ok, {}, {}};
}

// ---- A WebDAV folder ------------------------------------------------------

struct Http {
    long status = 0;
    std::string body;
    std::string version;  // the entity tag, else the modification date
    std::string error;    // the transfer failed
};

// The state shared by the curl callbacks of one request. It lives on the stack of request() and
// owns none of what it points to, so the pointers need only last until curl_easy_perform()
// returns.
struct Transfer {
    Http* out;
    size_t maxText;
    const std::atomic<bool>* cancel;
    bool tooLong = false;
    const std::string* upload = nullptr;
    size_t sent = 0;
    std::string etag, modified;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The sum is tested before appending, so body stays within maxText: with a limit of 10 and 8
    // bytes held, a piece of 3 is refused. tooLong records the cause, since curl itself reports
    // only a failed write.
    if (t->out->body.size() + n > t->maxText) {
        t->tooLong = true;
        return 0;  // stops the transfer
    }
    t->out->body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // curl passes one header line at a time without a terminating zero, hence the copy by length.
    // The status line "HTTP/1.1 200 OK" has no colon and is skipped; returning less than n would
    // abort the transfer.
    std::string line(data, n);
    size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string name = lower(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    size_t from = value.find_first_not_of(" \t");
    size_t to = value.find_last_not_of(" \t\r\n");
    value = from == std::string::npos ? std::string() : value.substr(from, to - from + 1);
    if (name == "etag") t->etag = value;
    if (name == "last-modified") t->modified = value;
    return n;
}

// Called at least once a second while a request is under way: a store that
// is closing or moving elsewhere stops its request rather than wait it out.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl give up, and curl_easy_perform() then returns an error.
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

size_t onUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Hands out the next piece, at most what the buffer holds. Once sent reaches the size of the
    // text, n is 0, which curl reads as the end of the upload.
    size_t n = std::min(size * count, t->upload->size() - t->sent);
    std::copy_n(t->upload->data() + t->sent, n, buffer);
    t->sent += n;
    return n;
}

// One blocking HTTP exchange on the calling thread. error is set only when the transfer itself
// fails; a 404 or 500 is a completed transfer, so callers check error first and then status.
Http request(const std::string& method, const std::string& url, const std::string* upload,
             const CloudLimits& limits, const std::atomic<bool>& cancel) {
    initCurlOnce();
    Http out;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        out.error = "the HTTP client could not start";
        return out;
    }
    CURL* c = curl.get();
    Transfer t{&out, limits.maxText, &cancel};
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // curl leaves the progress callback off by default; without this line onProgress() would not
    // run and cancel would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (upload) {
        t.upload = upload;
        // Upload mode makes curl send PUT by itself, so method is not passed on in this branch. An
        // empty text still counts as an upload, because the pointer is tested and not the length.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, onUpload);
        curl_easy_setopt(c, CURLOPT_READDATA, &t);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->size()));
    } else if (method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    // Comes before the curl code, because stopping in onBody() also gives an error code, whose
    // message would hide the real reason.
    if (t.tooLong) {
        out.error = "the value is too long";
    } else if (code != CURLE_OK) {
        out.error = message[0] ? message : curl_easy_strerror(code);
    }
    out.version = !t.etag.empty() ? t.etag : t.modified;
    return out;
}

std::string statusText(long status) {
    if (status == 401 || status == 403)
        return "the server refused the login (" + std::to_string(status) + ")";
    return "the server answered " + std::to_string(status);
}

bool isHttp(const std::string& address) {
    UrlHandle u = parseUrl(address);
    if (!u) return false;
    std::string scheme = lower(urlPart(u.get(), CURLUPART_SCHEME));
    return scheme == "http" || scheme == "https";
}

CloudReply openDav(const std::string& folder, const CloudLimits& limits, const std::atomic<bool>& cancel) {
    // Making the folder proves the server answers and takes this login; a
    // folder that is already there is refused with 405.
    Http h = request("MKCOL", folder, nullptr, limits, cancel);
    if (!h.error.empty()) return {CloudStatus::Failed, {}, h.error};
    // Other answers fail the opening, such as 409, which WebDAV servers give when the parent
    // folder is missing.
    if ((h.status >= 200 && h.status < 300) || h.status == 405) return {CloudStatus::Ok, {}, {}};
    return {CloudStatus::Failed, {}, statusText(h.status)};
}

CloudReply readDav(const std::string& folder, const std::string& key, const CloudLimits& limits,
                   const std::atomic<bool>& cancel, std::string& version) {
    Http h = request("GET", folder + key, nullptr, limits, cancel);
    if (!h.error.empty()) return {CloudStatus::Failed, {}, h.error};
    if (h.status == 404 || h.status == 410) return {CloudStatus::Absent, {}, {}};
    // Redirects are not followed, so a 301 arrives here as its own status and fails instead of
    // passing its body off as the value.
    if (h.status != 200) return {CloudStatus::Failed, {}, statusText(h.status)};
    version = h.version;
    return {CloudStatus::Ok, std::move(h.body), {}};
}

CloudReply writeDav(const std::string& folder, const std::string& key, const std::string& text,
                    const CloudLimits& limits, const std::atomic<bool>& cancel) {
    Http h = request("PUT", folder + key, &text, limits, cancel);
    if (!h.error.empty()) return {CloudStatus::Failed, {}, h.error};
    if (h.status < 200 || h.status >= 300) return {CloudStatus::Failed, {}, statusText(h.status)};
    return {CloudStatus::Ok, {}, {}};
}

}  // namespace

CloudStore::CloudStore() = default;

// stop_ is set under the mutex so the worker cannot miss it between testing its condition and
// falling asleep. The join comes after the unlock, since the worker needs the mutex again when
// run() returns. Waiting requests are discarded unanswered.
CloudStore::~CloudStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        cancel_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

CloudStore& CloudStore::shared() {
    static CloudStore store;
    return store;
}

std::string CloudStore::redacted(const std::string& address) {
    UrlHandle u = parseUrl(address);
    if (!u) return "(an address that cannot be read)";
    curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
    return urlPart(u.get(), CURLUPART_URL);
}

// Stamps the job with the current generation, so the 0 given by callers is only a placeholder. The
// thread starts with the first job, under the mutex, so two callers cannot both start one.
void CloudStore::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        job.generation = generation_;
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

// Raising the generation before queueing makes the Open job current and the running one stale: a
// job of generation 3 that ends when the count is 4 is dropped. The queue has just been emptied,
// so Open runs ahead of requests made afterwards. They run even if it fails, since run() does not
// look at initialised_.
void CloudStore::initialise(const std::string& address) {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        if (working_) cancel_ = true;
        jobs_.clear();
        done_.clear();
        address_ = address;
    }
    initialised_ = false;
    enqueue({Job::Open, {}, {}, {}, 0});
}

// Requests made after this fail in run() on the empty address until initialise() gives a new one.
// nextHandler_ is not reset, so an old id cannot remove a handler added later.
void CloudStore::close() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        if (working_) cancel_ = true;
        jobs_.clear();
        done_.clear();
        address_.clear();
        limits_ = CloudLimits();
    }
    initialised_ = false;
    initialisedHandlers_.clear();
    changedHandlers_.clear();
}

// The answer may be empty, and is then skipped. If initialise() or close() comes while the request
// is queued or under way, the answer is dropped without being called.
void CloudStore::get(const std::string& key, Answer answer) {
    enqueue({Job::Get, key, {}, std::move(answer), 0});
}

void CloudStore::set(const std::string& key, std::string text, Answer answer) {
    enqueue({Job::Set, key, std::move(text), std::move(answer), 0});
}

// The worker copies the limits when it takes a job, so a request already under way keeps the old
// ones.
void CloudStore::setLimits(CloudLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

// Answers run after deliver() has emptied done_, so seen from inside an answer the batch being
// delivered no longer counts.
bool CloudStore::busy() const {
    std::lock_guard lock(mutex_);
    return working_ || !jobs_.empty() || !done_.empty();
}

// Both kinds of handler draw ids from one counter, which is why removeHandler() can erase an id
// from both maps without hitting a stranger.
int CloudStore::onInitialised(InitialisedHandler handler) {
    initialisedHandlers_[nextHandler_] = std::move(handler);
    return nextHandler_++;
}

int CloudStore::onChanged(ChangedHandler handler) {
    changedHandlers_[nextHandler_] = std::move(handler);
    return nextHandler_++;
}

void CloudStore::removeHandler(int id) {
    initialisedHandlers_.erase(id);
    changedHandlers_.erase(id);
}

void CloudStore::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        working_ = true;
        // Clears a cancel meant for an earlier job. This happens under the mutex and after the
        // stop_ test, so it cannot wipe out the destructor's request.
        cancel_ = false;
        if (job.generation != versionsGeneration_) {
            versions_.clear();  // another address, or a new run: nothing seen yet
            versionsGeneration_ = job.generation;
        }
        // Copies are taken because initialise() or close() may change the members while run()
        // works without the mutex.
        std::string address = address_;
        CloudLimits limits = limits_;
        lock.unlock();
        std::vector<std::string> changed;
        CloudReply reply = run(job, address, limits, changed);
        lock.lock();
        working_ = false;
        if (job.generation == generation_)
            done_.push_back({std::move(job), std::move(reply), std::move(changed)});
        // Also signalled when the result was dropped, since a waiting deliver() looks at jobs_ and
        // working_, not at done_.
        idle_.notify_all();
    }
}

// Runs on the worker without the mutex, so it may touch versions_ and cancel_ but no member that
// the mutex guards.
CloudReply CloudStore::run(const Job& job, const std::string& address, const CloudLimits& limits,
                           std::vector<std::string>& changedKeys) {
    std::optional<Folder> folder = folderOf(address);
    bool dav = !folder && isHttp(address);
    if (!folder && !dav) return {CloudStatus::Failed, {}, "the address is neither file:// nor http(s)://"};
    // A login written into the address is not used: it comes from the netrc file only.
    std::string davFolder = dav ? withSlash(redacted(address)) : std::string();
    if (job.kind == Job::Open) return folder ? openFolder(*folder) : openDav(davFolder, limits, cancel_);
    // Comes after Open, which carries no key and would fail the test.
    if (!validKey(job.key))
        return {CloudStatus::Failed, {}, "the key \"" + job.key + "\" cannot name a file"};
    if (job.kind == Job::Set) {
        CloudReply r = folder ? writeFolder(*folder, job.key, job.text)
                              : writeDav(davFolder, job.key, job.text, limits, cancel_);
        // What this run wrote is the version it knows; the next read learns its mark.
        if (r.status == CloudStatus::Ok) versions_.erase(job.key);
        return r;
    }
    std::string version;
    CloudReply r = folder ? readFolder(*folder, job.key, limits, version)
                          : readDav(davFolder, job.key, limits, cancel_, version);
    if (r.status == CloudStatus::Ok && !version.empty()) {
        auto seen = versions_.find(job.key);
        // The first read only records the mark. Reads that see A, A, B report the key once, at B,
        // because B then replaces A. An absent key or a reply without a version leaves the map as
        // it was.
        if (seen != versions_.end() && seen->second != version) changedKeys.push_back(job.key);
        versions_[job.key] = version;
    }
    return r;
}

void CloudStore::deliver() {
    std::deque<Done> done;
    {
        std::unique_lock lock(mutex_);
        if (waitForReplies_) idle_.wait(lock, [this] { return jobs_.empty() && !working_; });
        // Swapping lets the answers run without the mutex, so they may call get() or set();
        // results of those wait for a later deliver().
        done.swap(done_);
    }
    for (Done& d : done) {
        if (!d.changedKeys.empty()) {
            // A handler may add or remove handlers, so the loop walks a copy and the lookup in the
            // live map skips one removed meanwhile. Change events come before the answer of the
            // read that found them.
            auto handlers = changedHandlers_;
            for (auto& [id, h] : handlers)
                if (changedHandlers_.count(id)) h(kServerChange, d.changedKeys);
        }
        if (d.job.kind == Job::Open) {
            initialised_ = d.reply.status == CloudStatus::Ok;
            openError_ = d.reply.error;
            auto handlers = initialisedHandlers_;
            for (auto& [id, h] : handlers)
                if (initialisedHandlers_.count(id)) h(initialised_);
            continue;
        }
        if (d.job.answer) d.job.answer(d.reply);
    }
}

// Keeps the hook already installed and runs it first. The store is held by reference and must
// outlive the hook.
void connectCloudStore(World& world, CloudStore& store) {
    auto previous = world.hooks().afterLateUpdate;
    world.hooks().afterLateUpdate = [previous, &store](float dt) {
        if (previous) previous(dt);
        store.deliver();
    };
}

}  // namespace qe
