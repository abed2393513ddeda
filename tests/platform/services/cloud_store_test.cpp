// The cloud store over a folder, over nginx's WebDAV, and against servers
// that misbehave: what a read or write answers, that the frame never waits
// for it, that certificates are checked, and that the login comes from the
// netrc file and stays out of the addresses the log is given.
#include "platform/services/cloud_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/services/dav_servers.h"

namespace {

namespace fs = std::filesystem;
using qe::CloudReply;
using qe::CloudStatus;
using testing_servers::NginxDav;
using testing_servers::ScriptedServer;

// A store used the way the game uses it: requests now, answers at a frame end.
struct Store {
    qe::CloudStore store;
    // Empty until the store has answered, so "not yet" can be told from "refused".
    std::optional<bool> opened;
    // Adds up the keys of all change reports over the life of the store and is not cleared between
    // calls.
    std::vector<std::string> changed;

    // Limits and callbacks are set before initialise, so they hold for the opening itself and its
    // answer has somewhere to go. The callbacks keep a pointer to this object, so it must not be
    // copied or moved.
    explicit Store(const std::string& address, qe::CloudLimits limits = {}) {
        store.setLimits(limits);
        store.onInitialised([this](bool ok) { opened = ok; });
        store.onChanged([this](const std::string&, const std::vector<std::string>& keys) {
            changed.insert(changed.end(), keys.begin(), keys.end());
        });
        store.initialise(address);
    }
    // Waiting is switched on for a single deliver, which then runs the callbacks of all
    // outstanding requests, the opening included. Switching it off again restores the behaviour a
    // frame would see.
    void settle() {
        store.setWaitForReplies(true);
        store.deliver();
        store.setWaitForReplies(false);
    }
    // The callback writes to a local variable by reference, so settle has to run it before this
    // function returns.
    CloudReply get(const std::string& key) {
        CloudReply out;
        store.get(key, [&](const CloudReply& r) { out = r; });
        settle();
        return out;
    }
    CloudReply set(const std::string& key, const std::string& text) {
        CloudReply out;
        store.set(key, text, [&](const CloudReply& r) { out = r; });
        settle();
        return out;
    }
};

// What every kind of store must do: open, read nothing, keep what is written.
void keepsTexts(Store& s) {
    s.settle();
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_EQ(s.opened, std::optional<bool>(true)) << s.store.openError();
    // Needs a place where KEY_SAVE has not been written yet, so each caller starts with a new
    // folder or server.
    EXPECT_EQ(s.get("KEY_SAVE").status, CloudStatus::Absent);
    EXPECT_EQ(s.set("KEY_SAVE", "{\"myLevel\":3}").status, CloudStatus::Ok);
    EXPECT_EQ(s.set("KEY_DATE", "2026-12-29 18:00:00").status, CloudStatus::Ok);
    CloudReply r = s.get("KEY_SAVE");
    EXPECT_EQ(r.status, CloudStatus::Ok);
    EXPECT_EQ(r.text, "{\"myLevel\":3}");
    EXPECT_EQ(s.get("KEY_DATE").text, "2026-12-29 18:00:00");
    EXPECT_EQ(s.set("../escape", "x").status, CloudStatus::Failed) << "a key names a file in the folder only";
    // The store's own writes, read back above, must not be reported as changes made elsewhere.
    EXPECT_TRUE(s.changed.empty()) << "nobody else wrote";
}

TEST(CloudStore, AFolderKeepsTextsAndIsMadeWhenMissing) {
    fs::path root = testing_servers::tempFolder("quenlory-cloud");
    fs::path folder = root / "sync folder" / "island";
    Store s("file://" + folder.string() + "/");
    keepsTexts(s);
    EXPECT_TRUE(fs::exists(folder / "KEY_SAVE"));

    // A sync tool brings another device's copy: the next read says so.
    std::ofstream(folder / "KEY_SAVE") << "{\"myLevel\":9}";
    // Both texts have the same length and may be written within one tick of the file clock. Moving
    // the time five seconds on makes the new copy differ in its time for certain.
    fs::last_write_time(folder / "KEY_SAVE",
                        fs::last_write_time(folder / "KEY_SAVE") + std::chrono::seconds(5));
    EXPECT_EQ(s.get("KEY_SAVE").text, "{\"myLevel\":9}");
    EXPECT_EQ(s.changed, std::vector<std::string>{"KEY_SAVE"});
    fs::remove_all(root);
}

TEST(CloudStore, AFolderThatCannotBeMadeDoesNotOpen) {
    fs::path root = testing_servers::tempFolder("quenlory-cloud");
    std::ofstream(root / "plain") << "a file, not a folder";
    // The parent of the wanted folder is a plain file, so creating the folder fails whatever
    // rights the user has.
    Store s("file://" + (root / "plain" / "cloud").string());
    s.settle();
    EXPECT_EQ(s.opened, std::optional<bool>(false));
    EXPECT_FALSE(s.store.openError().empty());
    fs::remove_all(root);
}

TEST(CloudStore, AWebDavFolderOnNginxKeepsTexts) {
    NginxDav nginx;
    if (!nginx.available()) GTEST_SKIP() << nginx.why();
    Store s(nginx.url("cloud/island"));
    keepsTexts(s);
    EXPECT_TRUE(fs::exists(nginx.file("cloud/island/KEY_SAVE")));
}

TEST(CloudStore, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    NginxDav nginx;
    if (!nginx.available()) GTEST_SKIP() << nginx.why();
    if (nginx.httpsUrl("").empty()) GTEST_SKIP() << "openssl is not installed: no certificate to test with";
    Store s(nginx.httpsUrl("cloud/"));
    s.settle();
    EXPECT_EQ(s.opened, std::optional<bool>(false));
    // Looking for the word in the error tells a refused certificate from a server that merely
    // could not be reached.
    EXPECT_NE(s.store.openError().find("certificate"), std::string::npos) << s.store.openError();
    EXPECT_FALSE(fs::exists(nginx.file("cloud/KEY_SAVE")));
}

TEST(CloudStore, TheLoginComesFromTheNetrcFileAndAddressesAreLoggedWithoutIt) {
    NginxDav nginx;
    if (!nginx.available()) GTEST_SKIP() << nginx.why();
    fs::path home = testing_servers::tempFolder("quenlory-home");
    // The pointer from getenv may stop being valid once setenv changes the variable, so the text
    // is copied first.
    const char* const homeBefore = std::getenv("HOME");
    std::string oldHome = homeBefore ? homeBefore : "";
    ::setenv("HOME", home.c_str(), 1);
    {
        // Even the right login written into the address is not used.
        std::string address = nginx.url("locked/");
        address.insert(std::string("http://").size(),
                       std::string(NginxDav::kUser) + ":" + NginxDav::kPassword + "@");
        Store refused(address);
        refused.settle();
        EXPECT_EQ(refused.opened, std::optional<bool>(false)) << "no netrc file: no login";
        EXPECT_NE(refused.store.openError().find("401"), std::string::npos) << refused.store.openError();
    }
    // Entries in a netrc file are chosen by host, so the machine named here has to be the host in
    // the server's address.
    std::ofstream(home / ".netrc") << "machine 127.0.0.1 login " << NginxDav::kUser << " password "
                                   << NginxDav::kPassword << "\n";
    fs::permissions(home / ".netrc", fs::perms::owner_read | fs::perms::owner_write);
    {
        Store s(nginx.url("locked/"));
        keepsTexts(s);
        // Both places where a secret can sit are cut, the login before the @ and everything from
        // the question mark on, while host and path stay readable.
        EXPECT_EQ(qe::CloudStore::redacted("https://island:" + std::string(NginxDav::kPassword) +
                                           "@dav.example.org/q/?token=1"),
                  "https://dav.example.org/q/");
    }
    ::setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(home);
}

TEST(CloudStore, ServersThatMisbehaveGiveFailuresAndAbsentKeysGiveAbsent) {
    struct Case {
        const char* what;
        ScriptedServer::Reply reply;
        CloudStatus expected;
    };
    // The cut off reply promises 300 bytes in Content-Length but sends 40 and closes, so the store
    // has to notice the missing 260 instead of returning a short text.
    const std::string whole(300, 'x');
    const Case cases[] = {
        {"a text", ScriptedServer::answer(200, "{}"), CloudStatus::Ok},
        {"no such key", ScriptedServer::answer(404, "gone"), CloudStatus::Absent},
        {"an error status", ScriptedServer::answer(500, "oops"), CloudStatus::Failed},
        {"a refused login", ScriptedServer::answer(403, ""), CloudStatus::Failed},
        {"a redirect", ScriptedServer::answer(302, "", "Location: http://elsewhere.example/\r\n"),
         CloudStatus::Failed},
        {"a text cut off",
         {"HTTP/1.1 200 OK\r\nContent-Length: 300\r\nConnection: close\r\n\r\n" + whole.substr(0, 40), false},
         CloudStatus::Failed},
        {"a huge text", ScriptedServer::answer(200, std::string(5000, 'y')), CloudStatus::Failed},
        {"a server that hangs", {{}, true}, CloudStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server([&](const std::string& line) {
            // MKCOL is the WebDAV request that makes a folder, and 405 is the usual answer when it
            // already exists. The opening therefore succeeds in every case, and the scripted reply
            // meets only the requests after it.
            if (line.rfind("MKCOL", 0) == 0) return ScriptedServer::answer(405, "");
            return c.reply;
        });
        // The limits are chosen to fit the cases: the reply of 5000 bytes is over 4096, and the
        // server that hangs is given up after 400 milliseconds.
        Store s(server.url("cloud/"), {std::chrono::milliseconds(400), 4096});
        CloudReply r = s.get("KEY_SAVE");
        EXPECT_EQ(s.opened, std::optional<bool>(true));
        EXPECT_EQ(r.status, c.expected) << r.error;
        // An absent key is an ordinary answer, so it carries no error text, just like Ok.
        EXPECT_EQ(r.error.empty(), c.expected != CloudStatus::Failed) << "a failure says why";
    }
}

TEST(CloudStore, TheFrameDoesNotWaitForAServerThatHangs) {
    ScriptedServer server([](const std::string&) { return ScriptedServer::Reply{{}, true}; });
    qe::CloudStore store;
    // The ten frames below must be over well within these 800 milliseconds, or the opening would
    // already have failed by the time it is checked.
    store.setLimits({std::chrono::milliseconds(800), 4096});
    std::optional<bool> opened;
    store.onInitialised([&](bool ok) { opened = ok; });
    store.initialise(server.url("cloud/"));
    bool answered = false;
    // Asked for before the opening has been answered, so the request has to be kept until the
    // outcome is known.
    store.get("KEY_SAVE", [&](const CloudReply&) { answered = true; });
    // Frames go by while the server says nothing.
    for (int frame = 0; frame < 10; ++frame) store.deliver();
    EXPECT_FALSE(opened.has_value());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(store.busy());
    store.setWaitForReplies(true);
    // Now deliver blocks until the time limit ends the opening. The read that was waiting on it
    // must get its callback as well, or a caller would wait forever.
    store.deliver();
    EXPECT_EQ(opened, std::optional<bool>(false));
    EXPECT_TRUE(answered);
}

}  // namespace
