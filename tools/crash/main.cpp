// Kills the game's save loop at random moments and checks that every start
// finds a whole record, at most about a second behind what was spent.
//
//   save-crash [--kills N] [--seed S] [--data DIR]
//
// A child process plays a shopper: every frame it buys animals (hearts down,
// a jewel token up, an animal added: three saves each) and reports how many
// it has bought. The parent kills it with SIGKILL after a random delay, reads
// the store as the next start would, and checks the record: hearts, tokens
// and animals agree, serials run 1, 2, 3..., and the loss is at most about a
// second. The last round ends with SIGTERM instead, after which nothing may
// be lost. Exit status 0 when every check held.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/data_lock.h"
#include "platform/services/pref_store.h"
#include "state/data_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStartHearts = 1e12;
constexpr double kPrice = 1000;
constexpr int kBuysPerFrame = 3;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kMaxLossSeconds = 1.2;  // the flush interval and a disk wait, with room
constexpr double kMaxKillDelay = 1.5;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

volatile sig_atomic_t gStop = 0;

// Whether the record is whole; its number of purchases in bought.
bool whole(const save::User& u, int& bought, std::string& why) {
    bought = static_cast<int>(u.juwelAmount);
    if (u.myLevel_exp + u.juwelAmount * kPrice != kStartHearts) why = "hearts and tokens disagree";
    if (static_cast<int>(u.myAnimals.size()) != bought) why = "animals and tokens disagree";
    for (size_t i = 0; i < u.myAnimals.size() && why.empty(); ++i)
        if (u.myAnimals[i].unum != static_cast<int>(i) + 1) why = "serials are not 1, 2, 3...";
    return why.empty();
}

int child(const fs::path& folder) {
    ::signal(SIGTERM, [](int) { gStop = 1; });
    qe::DataLock lock;
    if (!lock.acquire(folder)) return 3;
    qe::PrefStore& store = qe::PrefStore::shared();
    store.open(folder / qe::PrefStore::kFileName);
    qe::World world;
    qe::connectPrefStore(world, store);
    world.createScene("main");
    auto* data = world.create("dataManager")->add<DataManager>();
    auto report = data->LoadUserFromStore();
    if (report.outcome == DataManager::LoadOutcome::Missing) {
        data->user = save::newGame();
        data->UpdateData_heartAmount(kStartHearts);
    } else if (report.outcome != DataManager::LoadOutcome::Loaded) {
        std::printf("start-failed\n");
        return 4;
    }
    int bought = 0;
    std::string why;
    if (!whole(data->user, bought, why)) {
        std::printf("start-broken %s\n", why.c_str());
        return 5;
    }
    std::printf("start %d\n", bought);
    std::fflush(stdout);
    double last = now();
    while (!gStop) {
        for (int i = 0; i < kBuysPerFrame; ++i) {
            data->UpdateData_heartAmount(data->user.myLevel_exp - kPrice);
            data->UpdateData_rewardAmount(0, 0, 1);
            data->UpdateData_AddAnimal(bought % DataManager::kNormalSpecies, 0, nullptr);
            ++bought;
        }
        double t = now();
        world.step(static_cast<float>(t - last));
        last = t;
        std::printf("%d %.6f\n", bought, now());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
    }
    store.flushNow();  // the orderly exit
    std::printf("stopped %d\n", bought);
    std::fflush(stdout);
    return 0;
}

struct Line {
    int bought;
    double time;
};

struct Round {
    int started = -1;
    std::vector<Line> lines;
    int stopped = -1;
    std::string broken;
};

// Runs one child until it is killed by signal after delay seconds.
Round runChild(const std::string& self, const fs::path& folder, int signal, double delay) {
    int out[2];
    if (pipe(out) != 0) std::exit(2);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self.c_str(), self.c_str(), "--child", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    Round r;
    std::string pending;
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) pending.append(buf, static_cast<size_t>(n));
        size_t at;
        while ((at = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, at);
            pending.erase(0, at + 1);
            int b = 0;
            double t = 0;
            char word[32] = {};
            if (std::sscanf(line.c_str(), "start %d", &b) == 1)
                r.started = b;
            else if (std::sscanf(line.c_str(), "stopped %d", &b) == 1)
                r.stopped = b;
            else if (std::sscanf(line.c_str(), "%d %lf", &b, &t) == 2)
                r.lines.push_back({b, t});
            else if (std::sscanf(line.c_str(), "%31s", word) == 1)
                r.broken = line;
        }
    };
    double end = now() + delay;
    while (now() < end) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    drain();
    double killedAt = now();
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    drain();
    if (signal == SIGTERM && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && r.broken.empty())
        r.broken = "did not stop in order";
    r.lines.push_back({-1, killedAt});  // the kill itself
    close(out[0]);
    return r;
}

// What the next start finds.
bool readStore(const fs::path& folder, int& bought, std::string& why) {
    qe::DataLock lock;
    if (!lock.acquire(folder)) {
        why = "the folder is still locked";
        return false;
    }
    qe::PrefStore store;
    if (store.open(folder / qe::PrefStore::kFileName) != qe::StoreOpen::Opened) {
        why = "the store file did not open";
        return false;
    }
    std::string text = store.getString("KEY_SAVE_DATA_QUENLORY");
    if (text.empty()) {
        bought = 0;
        return true;
    }
    auto u = save::fromText(text, &why);
    return u && whole(*u, bought, why);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return child(argv[2]);
    int kills = 200;
    unsigned seed = 1;
    fs::path folder;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--kills")
            kills = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--data")
            folder = argv[i + 1];
    }
    bool temporary = folder.empty();
    if (temporary) {
        char pattern[] = "/tmp/quenlory-crash-XXXXXX";
        if (!mkdtemp(pattern)) return 2;
        folder = pattern;
    }
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> delay(0.0, kMaxKillDelay);
    int known = 0, failures = 0;
    double worstLoss = 0;
    for (int round = 0; round <= kills; ++round) {
        bool last = round == kills;
        Round r = runChild(self, folder, last ? SIGTERM : SIGKILL, last ? 1.0 : delay(random));
        int stored = 0;
        std::string why;
        bool ok = readStore(folder, stored, why);
        if (ok && r.started >= 0 && r.started != known)
            why = "the start found another record than was stored";
        if (ok && !r.broken.empty()) why = r.broken;
        // The loss: from the first report past the stored record to the kill.
        double killedAt = r.lines.back().time;
        double loss = 0;
        int reported = r.started >= 0 ? r.started : known;
        for (const Line& l : r.lines)
            if (l.bought >= 0) reported = l.bought;
        for (const Line& l : r.lines)
            if (l.bought > stored) {
                loss = killedAt - l.time;
                break;
            }
        if (stored < (r.started >= 0 ? r.started : known)) why = "the record went back before this start";
        if (last && stored != r.stopped) why = "lost purchases after an orderly stop";
        if (!why.empty() || !ok || loss > kMaxLossSeconds) {
            ++failures;
            std::printf("round %d: stored %d, reported %d, loss %.3f s: %s\n", round, stored, reported, loss,
                        why.empty() ? "too old" : why.c_str());
        }
        worstLoss = std::max(worstLoss, loss);
        known = stored;
    }
    std::printf("%d kills and a stop: %d purchases stored, %d failures, worst loss %.3f s\n", kills, known,
                failures, worstLoss);
    if (temporary) fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
