/*
 * Exercises two lists in a world built by hand: an event feed whose rows come in through
 * AddAnimalID and leave by time, by tap or by crowding, and an animal bar that widens as icons are
 * added. Time passes only when a test steps the world. Running plays and the tapped animal are
 * read and written through the shared globalData record, so the fixture resets that record before
 * and after each test.
 */
#include "screen/event_feed.h"

#include <gtest/gtest.h>

#include "field/animal_list.h"
#include "platform/core/world.h"
#include "state/global_data.h"
#include "steps.h"

namespace {

// The feed with a row template of a label, two icons and a button, and the animal bar.
class Feed : public ::testing::Test {
  protected:
    // g refers to the one shared record, so this assignment clears the singleton in place, before
    // the feed is created.
    void SetUp() override {
        g = globalData();
        world.createScene("main");
        qe::GameObject* content = world.create("content");
        rows = content->add<qe::UiRect>();
        qe::GameObject* row = world.create("row");
        auto* ui = row->add<eventPopUI>();
        ui->noticeText = world.create("text", row)->add<qe::Label>();
        ui->animalIcon = world.create("animalIcon", row)->add<qe::Image>();
        ui->defaultIcon = world.create("defaultIcon", row)->add<qe::Image>();
        ui->m_listButton = world.create("button", row)->add<qe::Button>();
        // The pattern is not an event itself, so it is switched off and is not counted in
        // eventAnimalObj.
        row->setActive(false);
        feed = world.create("feed")->add<eventPopManager>();
        feed->m_template = row;
        feed->m_content = rows;
        animal = world.create("cow");
        step(0.01f);
    }
    // The record outlives this world, so flags and animal references set by a test are dropped
    // while the world still exists.
    void TearDown() override { g = globalData(); }
    void step(float dt) { world.step(dt); }
    // Time moves in quarter seconds: 9.5 s come to 38 frames.
    void wait(float seconds) {
        for (int i = stepsFor(seconds, 0.25f); i > 0; --i) step(0.25f);
    }
    // at() throws for a missing row, so a wrong count fails the test instead of reading past the
    // list.
    eventPopUI* row(size_t i) { return feed->eventAnimalObj.at(i)->get<eventPopUI>(); }
    qe::World world;
    eventPopManager* feed = nullptr;
    qe::UiRect* rows = nullptr;
    qe::GameObject* animal = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(Feed, RowsSetTheListHeightAndExpireAfterTenSeconds) {
    for (int code : {4, 9, 99}) feed->AddAnimalID(1, 3, 0, code, -1, animal);
    // Three rows of 80 each make 240.
    EXPECT_FLOAT_EQ(rows->size.y, 240);
    wait(9.5f);
    EXPECT_EQ(feed->eventAnimalObj.size(), 3u);
    // This brings the age of the rows to 10.5 s, just past their limit.
    wait(1);
    EXPECT_TRUE(feed->eventAnimalObj.empty());
    EXPECT_FLOAT_EQ(rows->size.y, 0);
}

TEST_F(Feed, RowsReadTheirMessageWithTheRightIcon) {
    struct Case {
        int code, faith;
        bool speciesIcon, locked;
        std::string text;
    };
    // A faith of 2 stands before its message with a space, the 7 of code -1 without one, and a
    // faith of -1 adds no number. The expected lines hold text keys because the fixture creates no
    // text manager.
    const Case cases[] = {
        {8, 2, true, false, "2 Code_Text_Faith_Message"},
        {0, -1, false, false, "Code_Text_NewAnimal_Message"},
        {-1, 7, false, false, "7Code_Text_Note_Message"},
        {99, -1, true, false, "..."},
        {55, 0, true, true, "Code_Text_InRace_Message"},
    };
    // A race row lasts only as long as isRace, so the flag is up before code 55 is added.
    g.isRace = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        feed->AddAnimalID(1, 3, 0, c.code, c.faith, animal);
        // No frame runs between adding and checking, so AddAnimalID itself must have filled the
        // row. Rows are appended, so case i is row i.
        eventPopUI* r = row(i);
        EXPECT_EQ(r->noticeText->text, c.text);
        EXPECT_EQ(r->animalIcon->gameObject().activeSelf(), c.speciesIcon);
        EXPECT_EQ(r->defaultIcon->gameObject().activeSelf(), !c.speciesIcon);
        EXPECT_EQ(r->islock, c.locked);
        EXPECT_EQ(static_cast<bool>(r->m_listButton->onClickCode), c.speciesIcon) << "fixed rows take no tap";
    }
}

TEST_F(Feed, APlayRowStaysWhileItsPlayRunsAndATapDuringAPlayLeavesTheCamera) {
    g.isRace = true;
    feed->AddAnimalID(1, 3, 0, 55, -1, animal);
    feed->AddAnimalID(2, 3, 0, 4, -1, animal);
    row(0)->m_listButton->click();
    wait(30);
    ASSERT_EQ(feed->eventAnimalObj.size(), 1u) << "the race row outlives ten seconds and its tap";
    EXPECT_FALSE(g.Select_targetObj);
    g.isRace = false;
    // With the race over, the locked row has two frames to leave the list.
    step(0.01f);
    step(0.01f);
    EXPECT_TRUE(feed->eventAnimalObj.empty());

    // A battle also keeps the camera where it is, but this row has code 4 and is not locked, so
    // the tap still removes it.
    g.isBattle = true;
    feed->AddAnimalID(2, 3, 0, 4, -1, animal);
    row(0)->m_listButton->click();
    step(0.01f);
    EXPECT_TRUE(feed->eventAnimalObj.empty()) << "an unlocked row goes when tapped";
    EXPECT_FALSE(g.Select_targetObj);
    g.isBattle = false;
    // With no play running, the same tap does select the animal and sets the camera distance.
    feed->AddAnimalID(2, 3, 0, 4, -1, animal);
    row(0)->m_listButton->click();
    EXPECT_EQ(g.Select_targetObj.get(), animal);
    EXPECT_FLOAT_EQ(g.camera_distance, 6);
}

TEST_F(Feed, APlayRowIsShownOnceAndANewRowBeyondTheLastPushesOutTheOldestOtherOne) {
    g.isBattle = true;
    for (int repeat = 0; repeat < 4; ++repeat)
        feed->AddAnimalID(1, 3, 0, EventFeedCode::InBattle, -1, animal);
    ASSERT_EQ(feed->eventAnimalObj.size(), 1u) << "the battle's bet asks again, the row stays one";
    // Eight more rows follow the battle row, which makes nine. Six fit, so 2, 3 and 4 are pushed
    // out and 5 to 9 remain behind the locked row.
    for (int unum = 2; unum < 10; ++unum) feed->AddAnimalID(unum, 3, 0, EventFeedCode::Faith, 1, animal);
    ASSERT_EQ(feed->eventAnimalObj.size(), eventPopManager::kMaxRows);
    EXPECT_TRUE(row(0)->islock) << "the play's row stays";
    EXPECT_EQ(row(1)->unum, 5) << "the oldest others went";
    EXPECT_EQ(row(eventPopManager::kMaxRows - 1)->unum, 9);
    EXPECT_FLOAT_EQ(rows->size.y, eventPopManager::kRowHeight * eventPopManager::kMaxRows);
}

TEST_F(Feed, TheAnimalBarWidensFromTheTenthIconAndItsIconsPickTheTotalRaceAnimal) {
    qe::GameObject* bar = world.create("bar");
    auto* barContent = bar->add<qe::UiRect>();
    barContent->size = {500, 90};
    qe::GameObject* icon = world.create("icon");
    auto* ui = icon->add<animalListUI>();
    ui->m_listButton = world.create("button", icon)->add<qe::Button>();
    icon->setActive(false);
    auto* list = world.create("list")->add<animalListManager>();
    list->m_template = icon;
    list->m_content = barContent;
    std::vector<qe::GameObject*> animals;
    for (int i = 0; i < 11; ++i) {
        animals.push_back(world.create("animal" + std::to_string(i)));
        list->AddAnimalID(i + 1, i, 0, false, animals.back());
        // Nine icons leave the width at 500; the tenth makes it 10 * 85 + 85 = 935 and the
        // eleventh 1020.
        const float expected = i < 9 ? 500.0f : (i + 1) * 85.0f + 85;
        EXPECT_FLOAT_EQ(barContent->size.x, expected) << i + 1 << " icons";
    }
    ASSERT_EQ(list->fieldAnimalObj.size(), 11u);
    EXPECT_EQ(list->activeAnimalList.back(), 11);
    // During hide and seek a tap on an icon must pick nothing; the same tap picks the animal once
    // the flag is down.
    g.isHideSeek = true;
    list->activeAnimalObj[4]->get<animalListUI>()->m_listButton->click();
    EXPECT_FALSE(g.TotalRaceAnimalObj);
    g.isHideSeek = false;
    list->activeAnimalObj[4]->get<animalListUI>()->m_listButton->click();
    EXPECT_EQ(g.TotalRaceAnimalObj.get(), animals[4]);
}

}  // namespace
