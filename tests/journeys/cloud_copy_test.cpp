// The cloud copy of the save from the options panel: a game saved on one
// device continues on another through a WebDAV server, and a copy or a
// server that cannot be trusted leaves the device's save as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "driver.h"
#include "journey.h"
#include "platform/services/cloud_store.h"
#include "platform/services/dav_servers.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/save_record.h"

namespace {

namespace fs = std::filesystem;
using testing_servers::NginxDav;
using testing_servers::ScriptedServer;

const std::string kSaveKey = "KEY_SAVE_DATA_QUENLORY";
const std::string kDateKey = "KEY_CLOUD_DATE_QUENLORY";

using journey::ok;

// The cloud the game is pointed at, for as long as the test lasts.
struct CloudSetting {
    explicit CloudSetting(const std::string& address) { ::setenv("QUENLORY_CLOUD_URL", address.c_str(), 1); }
    ~CloudSetting() { ::unsetenv("QUENLORY_CLOUD_URL"); }
};

struct Folder {
    fs::path path = testing_servers::tempFolder("quenlory-device");
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A game of some days on a device, started on the same day it was left, so
// that no calendar covers the screen; the options panel is then opened.
void startWith(quenlory::Driver& d, int level, int jewels, int animals) {
    qe::Value list = qe::Value::array();
    for (int i = 0; i < animals; ++i) list.push_back({{"id", i % 3}, {"unum", i + 1}, {"type", 1}});
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           kSaveKey,
           {{"myLevel", level},
            {"questID", 5},
            {"juwelAmount", jewels},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", list}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 6});
    ok(d, {"events"});
}

// A press, and the frame after it, whose end brings the cloud's answer.
void press(quenlory::Driver& d, const char* handler) {
    EXPECT_EQ(ok(d, {"press", handler}), true) << handler;
    ok(d, {"wait", 0.1});
}

void openOptions(quenlory::Driver& d) {
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Config"}), true);
    ok(d, {"wait", 0.5});
    ASSERT_EQ(ok(d, {"get", "globalData.isCanCloud"}), true) << ok(d, {"events"}).dump();
}

// The alerts shown since the last look, by title.
std::vector<std::string> alertTitles(quenlory::Driver& d, bool* quit = nullptr) {
    qe::Value events = ok(d, {"events"});
    std::vector<std::string> titles;
    for (const auto& a : events["alerts"]) titles.push_back(a["title"].get<std::string>());
    if (quit) *quit = events["quit"].get<bool>();
    return titles;
}

// The device's game of startWith(d, 4, 120, 2) goes on, in the save and on the screen.
void expectTheSaveStays(quenlory::Driver& d) {
    const save::User stored = *save::fromText(DataManager::Instance()->savedText());
    EXPECT_EQ(stored.myLevel, 4);
    EXPECT_EQ(stored.juwelAmount, 120);
    EXPECT_EQ(stored.myAnimals.size(), 2u);
    EXPECT_EQ(ok(d, {"get", "globalData.juwelCount"}), 120);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CloudCopy, AJourneySavedOnOneDeviceContinuesOnAnotherThroughWebDav) {
    NginxDav nginx;
    if (!nginx.available()) GTEST_SKIP() << nginx.why();
    CloudSetting cloud(nginx.url("cloud/quenlory/"));
    Folder first, second;
    std::string copied, savedAt;
    {
        quenlory::Driver d({first.path.string()});
        startWith(d, 7, 340, 5);
        ok(d, {"call", "DataManager.UpdateData_rewardAmount", 0, 0, 10});  // a jewel found on the way
        openOptions(d);
        EXPECT_EQ(ok(d, {"get", "optionManager.cloudStateText"}), "Connected, nothing saved yet");
        press(d, "optionManager.On_Click_CloudSave");
        ASSERT_EQ(alertTitles(d), std::vector<std::string>{"Cloud Save"});
        ok(d, {"answer", "Ok"});
        ok(d, {"wait", 0.2});
        copied = readFile(nginx.file(std::string("cloud/quenlory/") + kSaveKey));
        EXPECT_EQ(copied, DataManager::Instance()->savedText()) << "the record as the device keeps it";
        savedAt = readFile(nginx.file(std::string("cloud/quenlory/") + kDateKey));
        EXPECT_EQ(savedAt.substr(0, 17), "2026-12-29 10:00:")
            << "the device's clock at the save: " << savedAt;
        EXPECT_EQ(ok(d, {"get", "optionManager.cloudStateText"}), "Last save: " + savedAt);
    }
    {
        quenlory::Driver d({second.path.string()});
        startWith(d, 2, 15, 1);
        openOptions(d);
        press(d, "optionManager.On_Click_CloudLoad");
        qe::Value shown = ok(d, {"events"})["alerts"];
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["title"], "Cloud Load");
        EXPECT_NE(shown[0]["text"].get<std::string>().find(savedAt), std::string::npos)
            << "the last save's time";
        ok(d, {"answer", "Ok"});
        ok(d, {"wait", 0.1});
        bool quit = false;
        alertTitles(d, &quit);
        EXPECT_TRUE(quit) << "the run ends on a load";
        EXPECT_EQ(ok(d, {"get", "globalData.juwelCount"}), 15) << "the running game is left alone";
        // What the ending run still does never reaches the loaded save.
        ok(d, {"call", "DataManager.UpdateData_rewardAmount", 0, 0, 1000});
        ok(d, {"wait", 1});
    }
    {
        quenlory::Driver d({second.path.string()});
        ok(d, {"clock", "2026-12-29 10:05:00"});
        ok(d, {"start"});
        ok(d, {"wait", 3});
        DataManager* data = DataManager::Instance();
        EXPECT_EQ(data->user.myLevel, 7);
        EXPECT_EQ(data->user.juwelAmount, 350);
        EXPECT_EQ(data->user.myAnimals.size(), 5u);
        EXPECT_EQ(ok(d, {"get", "globalData.juwelCount"}), 350)
            << "the second device goes on with the first's game";
    }
}

// A copy in a synced folder that is not a save of this game, or none at all.
TEST(CloudCopy, ACopyThatIsNoSaveIsRefusedAndTheSaveStays) {
    const std::string whole = [] {
        save::User u = save::newGame();
        u.juwelAmount = 999;
        return save::toText(u);
    }();
    struct Case {
        const char* what;
        std::optional<std::string> copy;  // none: nothing was ever saved
        const char* notice;
    };
    const Case cases[] = {
        {"an empty record", "{}", "Cloud copy not loaded"},
        {"not JSON", "carrots and moons", "Cloud copy not loaded"},
        {"a text cut off", whole.substr(0, whole.size() / 2), "Cloud copy not loaded"},
        {"a list", "[1, 2, 3]", "Cloud copy not loaded"},
        {"a record of the wrong kinds", std::string("{\"myLevel\": \"high\"}"), "Cloud copy not loaded"},
        {"no copy", std::nullopt, "Cloud Notice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder device, cloudFolder;
        CloudSetting cloud("file://" + cloudFolder.path.string() + "/");
        if (c.copy) {
            std::ofstream(cloudFolder.path / kDateKey) << "2026-12-28 20:00:00";
            std::ofstream(cloudFolder.path / kSaveKey) << *c.copy;
        }
        quenlory::Driver d({device.path.string()});
        startWith(d, 4, 120, 2);
        openOptions(d);
        press(d, "optionManager.On_Click_CloudLoad");
        if (c.copy) {
            ASSERT_EQ(alertTitles(d), std::vector<std::string>{"Cloud Load"});
            ok(d, {"answer", "Ok"});
            ok(d, {"wait", 0.1});
        }
        bool quit = true;
        EXPECT_EQ(alertTitles(d, &quit), std::vector<std::string>{c.notice});
        EXPECT_FALSE(quit);
        expectTheSaveStays(d);
    }
}

// A server that fails a step: the not-connected notice, the save kept, and
// never a save time without its record.
TEST(CloudCopy, AServerThatFailsAStepShowsTheNotConnectedNotice) {
    struct Case {
        const char* what;
        const char* button;
        std::string failing;  // the request line that fails
        bool hang;
    };
    const Case cases[] = {
        {"the record is refused", "optionManager.On_Click_CloudSave", "PUT /cloud/" + kSaveKey, false},
        {"the record cannot be read", "optionManager.On_Click_CloudLoad", "GET /cloud/" + kSaveKey, false},
        {"the server hangs on the record", "optionManager.On_Click_CloudLoad", "GET /cloud/" + kSaveKey,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server([&](const std::string& line) {
            if (line.rfind(c.failing, 0) == 0)
                return c.hang ? ScriptedServer::Reply{{}, true} : ScriptedServer::answer(500, "");
            if (line.rfind("MKCOL", 0) == 0) return ScriptedServer::answer(405, "");
            if (line.rfind("GET", 0) == 0) return ScriptedServer::answer(200, "2026-12-28 20:00:00");
            return ScriptedServer::answer(201, "");
        });
        CloudSetting cloud(server.url("cloud/"));
        Folder device;
        quenlory::Driver d({device.path.string()});
        qe::CloudStore::shared().setLimits({std::chrono::milliseconds(500), 1u << 20});
        startWith(d, 4, 120, 2);
        openOptions(d);
        press(d, c.button);
        alertTitles(d);
        ok(d, {"answer", "Ok"});
        ok(d, {"wait", 0.1});
        bool quit = true;
        EXPECT_EQ(alertTitles(d, &quit), std::vector<std::string>{"Cloud Notice"});
        EXPECT_FALSE(quit);
        expectTheSaveStays(d);
        const std::string datePut = "PUT /cloud/" + kDateKey;
        for (const std::string& line : server.requests()) EXPECT_NE(line.rfind(datePut, 0), 0u) << line;
    }
}

}  // namespace

namespace {

// A server that never answers the opening: the panel says so, and both
// buttons open the connect dialog instead of asking anything of the cloud.
TEST(CloudCopy, WithoutAStoreBothButtonsOpenTheConnectDialog) {
    ScriptedServer server([](const std::string&) { return ScriptedServer::Reply{{}, true}; });
    CloudSetting cloud(server.url("cloud/"));
    Folder device;
    quenlory::Driver d({device.path.string()});
    qe::CloudStore::shared().setLimits({std::chrono::milliseconds(300), 1u << 20});
    startWith(d, 4, 120, 2);
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Config"}), true);
    ok(d, {"wait", 0.2});
    EXPECT_EQ(ok(d, {"get", "globalData.isCanCloud"}), false);
    EXPECT_EQ(alertTitles(d), std::vector<std::string>{"Network Check"}) << "the failed opening says so";
    ok(d, {"answer", "Ok"});
    EXPECT_EQ(ok(d, {"get", "optionManager.cloudStateText"}), "Not connected");
    for (const char* button : {"optionManager.On_Click_CloudSave", "optionManager.On_Click_CloudLoad"}) {
        press(d, button);
        EXPECT_EQ(alertTitles(d), std::vector<std::string>{"Network Check"}) << button;
        ok(d, {"answer", "Cancel"});
    }
    EXPECT_EQ(server.requests().size(), 1u) << "only the opening was asked";
    expectTheSaveStays(d);
}

}  // namespace
