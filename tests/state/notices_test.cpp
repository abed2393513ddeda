/*
 * Checks the notices DataManager shows, worded for the device language, and what closing one
 * changes. The first test calls them through member pointers, reads each from the list of shown
 * alerts and answers it with Ok; the second compares the saved text and the game state before and
 * after. Alerts, stored prefs and globalData are shared between tests, so the fixture resets them
 * around each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/alerts.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

using Notice = void (DataManager::*)();

class Notices : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        saved.emplace(globalData::Instance());
        qe::resetAlerts();
        // The list of shown alerts is emptied as well, so that show cannot count an alert left by
        // an earlier test.
        qe::takeShownAlerts();
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
    }
    void TearDown() override {
        qe::resetAlerts();
        globalData::Instance() = *saved;
        clearPrefs();
    }
    // The one alert the notice showed.
    qe::AlertInfo show(Notice n, const char* language) {
        // The language must be set before the call, which picks the wording by it. Taking the list
        // afterwards empties it, so the next call counts its own alert alone.
        globalData::Instance().sysLang = language;
        (data->*n)();
        auto shown = qe::takeShownAlerts();
        // EXPECT is used because a failing ASSERT returns without a value, which a function with a
        // result cannot do. The code therefore runs on, and the fallback below keeps front() away
        // from an empty list.
        EXPECT_EQ(shown.size(), 1u);
        qe::answerAlert("Ok");
        return shown.empty() ? qe::AlertInfo{} : shown.front();
    }

    std::optional<globalData> saved;
    qe::World world;
    DataManager* data = nullptr;
};

TEST_F(Notices, EachNoticeSpeaksTheDeviceLanguageWithOneOkButton) {
    struct Case {
        Notice notice;
        const char* language;
        const char* title;
        const char* text;
    };
    // A language without its own wording falls back to English, as German does here.
    const Case cases[] = {
        {&DataManager::ShowNoticeNotEnoughHeart, "Japanese", "音符不足", "音符が不足しています。"},
        {&DataManager::ShowNoticeNotEnoughHeart, "Korean", "음표 부족", "음표가 부족합니다."},
        {&DataManager::ShowNoticeNotEnoughHeart, "German", "Note Notice", "Not enough the Note"},
        {&DataManager::ShowNoticeNotEnoughWood, "English", "Resource Notice", "Not enough the Wood or Acorn"},
        {&DataManager::ShowNoticeNotEnoughJuwel, "Korean", "보석 부족", "보석이 부족합니다."},
        {&DataManager::ShowNoticeNoADData, "English", "AD Notice", "Not yet AD view"},
        {&DataManager::ShowNoticeNoCloudData, "Japanese", "クラウドデータ",
         "セーブされたクラウドデータが存在しません。"},
        {&DataManager::ShowNoticeNotConnect, "English", "Cloud Notice", "NotConnect to Cloud Server"},
        {&DataManager::ShowNoticeNotEnoughFarm, "Korean", "농작물 부족", "먹이로 줄 농작물이 부족합니다."},
        // These two read English on a Japanese device.
        {&DataManager::ShowNoticeBattle, "Japanese", "Battle Notice", "Battle is need for 2 animals select."},
        {&DataManager::ShowNoticeAdViewResult, "Japanese", "Ad Notice", "Thank you for AD view"},
        {&DataManager::ShowNoticeBattle, "Korean", "배틀 시작 안내",
         "배틀을 시작하기 위해서는 2마리의 동물을 선택해야 합니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.language);
        qe::AlertInfo a = show(c.notice, c.language);
        EXPECT_EQ(a.title, c.title);
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.buttons, std::vector<std::string>{"Ok"});
    }
    // show answers each notice, so none may be left open.
    EXPECT_EQ(qe::currentAlert(), nullptr);
}

TEST_F(Notices, ClosingANoticeOnlyWritesTheLog) {
    data->user.juwelAmount = 12;
    data->Save();
    // Set before the snapshot below, so that the final comparison sees only what showing and
    // closing the notice changed.
    globalData::Instance().sysLang = "English";
    const std::string before = data->savedText();
    const qe::Value gameState = globalData::fields().toValue(globalData::Instance());
    data->ShowNoticeNotEnoughJuwel();
    // Throws away what was logged so far, so the lines checked below come from the answer.
    qe::log::takeRecent();
    ASSERT_TRUE(qe::answerAlert("Ok"));
    auto lines = qe::log::takeRecent();
    auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("Heart Notice"));
    EXPECT_TRUE(has("ButtonPressed=Ok"));
    EXPECT_EQ(data->savedText(), before);
    EXPECT_EQ(globalData::fields().toValue(globalData::Instance()), gameState);
}

}  // namespace
