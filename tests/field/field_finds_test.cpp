/*
 * Plays out the field's finds in simulated time: a boat that brings wood, search boxes that pop up
 * offers, and a ranch that trades milk for jewels. Each test builds a small scene by hand, wires
 * the component's object references, steps the world once so that it starts, and then advances
 * time or calls the tap handlers directly. Balances are kept twice, in the globalData singleton
 * and in the DataManager's user, and the payout checks compare both. The singleton outlives a
 * single test, so the fixture resets it before and after each one.
 */
#include "field/field_finds.h"

#include <gtest/gtest.h>

#include "field/camera_controller.h"
#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "steps.h"

namespace {

class FieldFinds : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        // g refers to the singleton itself, so this assignment resets the shared state in place;
        // without it, one test's balances and flags would leak into the next.
        g = globalData();
        world.createScene("field");
        data = world.create("dataManager")->add<DataManager>();
        auto t = std::make_shared<buildData>();
        t->sheets.resize(8);
        // The last column is the storage, 40 per level: 40, 80 and 120. Only the first of the
        // eight sheets gets rows.
        for (int level = 1; level <= 3; ++level)
            t->sheets[0].list.push_back({level, 0, 0, 0, 0, 9, 40 * level});
        data->_buildData = t;
        g.homeLv = data->user.homeLevel = 3;  // its storage is 120
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    void waitSeconds(float seconds) {
        for (int i = stepsFor(seconds, 0.25f); i > 0; --i) world.step(0.25f);
    }
    qe::World world;
    DataManager* data = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(FieldFinds, TheBoatBringsTenStoragesOfWoodEveryFiveMinutesWhetherOrNotTaken) {
    qe::GameObject* boat = world.create("Boat_1");
    qe::GameObject* tip = world.create("tip", boat);
    qe::GameObject* effect = world.create("effect", boat);
    world.create("Text", effect)->add<qe::Label>();
    auto* c = boat->add<cloudManager>();
    c->tipObj = tip;
    c->imageEffect = effect;
    world.step(0.01f);
    EXPECT_FALSE(tip->activeSelf());
    waitSeconds(301);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_TRUE(c->isClick);
    waitSeconds(300);
    EXPECT_TRUE(tip->activeSelf()) << "an untaken tip stays";
    c->On_Click_tipObj();
    EXPECT_FALSE(tip->activeSelf());
    // Tips came due at 300 s and at 600 s, but the one tap pays for one: 10 x 120 = 1200. An
    // untaken tip does not pile up.
    EXPECT_DOUBLE_EQ(g.woodCount, 1200);
    EXPECT_DOUBLE_EQ(data->user.woodAmount, 1200);
    // The label counts in thousands, with three decimals and an A: 1200 reads 1.200A.
    EXPECT_EQ(effect->child("Text")->get<qe::Label>()->text, "+1.200A");
    waitSeconds(1.5f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(c->isClick);
    // With this wait the total comes to 301 + 300 + 1.5 + 300 = 902.5 s, just past the third tip.
    waitSeconds(300);
    EXPECT_TRUE(tip->activeSelf()) << "the third tip comes at 900 s";
    EXPECT_NEAR(glm::length(qe::Vec2(boat->position().x, boat->position().z)), c->radius, 0.01f);
}

TEST_F(FieldFinds, SearchBoxesOfClosedAreasOfferNothingAndEveryFindPaysWhatItShows) {
    auto box = [&](int type) {
        qe::GameObject* o = world.create("box" + std::to_string(type));
        auto* b = o->add<boxManager>();
        b->type = type;
        b->PopObj = world.create("pop", o);
        b->PopWindow = world.create("window", b->PopObj.get());
        qe::GameObject* bar = world.create("bar", b->PopObj.get());
        b->m_slider = bar->add<qe::Slider>();
        b->resultAmount = world.create("amount", b->PopObj.get())->add<qe::Label>();
        b->startTime = 10;
        b->repeatTime = 1000;  // no new offer in the middle of the searches below
        return b;
    };
    // Nothing has opened the mine in the user's data, so this box must stay silent although its
    // start time passes like the other's.
    boxManager* mine = box(boxManager::MineArea);
    boxManager* anywhere = box(0);
    world.step(0.01f);
    waitSeconds(10.5f);
    EXPECT_FALSE(mine->PopObj.get()->activeSelf()) << "the mine is closed";
    EXPECT_TRUE(anywhere->PopObj.get()->activeSelf());

    int jewelOffers = 0;
    // Thirty rounds give the jewel a chance to turn up, which the check after the loop needs at
    // least once.
    for (int i = 0; i < 30; ++i) {
        anywhere->Call();
        const int kind = anywhere->offeredKind(), count = anywhere->offeredCount();
        EXPECT_EQ(count, kind == boxManager::Jewel ? 1 : 120);
        jewelOffers += kind == boxManager::Jewel;
        const double jewels = g.juwelCount, acorns = g.acornCount, wood = g.woodCount;
        anywhere->On_Click_SearchStart();
        EXPECT_FALSE(anywhere->PopWindow.get()->activeSelf());
        for (int s = 0; s < 12; ++s) world.step(0.1f);
        EXPECT_DOUBLE_EQ(g.juwelCount - jewels, kind == boxManager::Jewel ? 1 : 0);
        EXPECT_DOUBLE_EQ(g.acornCount - acorns, kind == boxManager::Acorn ? 120 : 0);
        EXPECT_DOUBLE_EQ(g.woodCount - wood, kind == boxManager::WoodFind ? 120 : 0);
    }
    EXPECT_GT(jewelOffers, 0);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, g.juwelCount);
    EXPECT_DOUBLE_EQ(data->user.acornAmount, g.acornCount);
    EXPECT_DOUBLE_EQ(data->user.woodAmount, g.woodCount);
}

TEST_F(FieldFinds, ASearchBoxOfferStandsBackWhileAPlayOrAChallengeRunsAndWaitsForItsEnd) {
    qe::GameObject* o = world.create("box");
    auto* b = o->add<boxManager>();
    b->layer = world.create("ui", o);
    b->PopObj = world.create("offer", b->layer.get());
    b->startTime = 10;
    world.step(0.01f);
    waitSeconds(10.5f);
    ASSERT_TRUE(b->PopObj.get()->activeSelf());
    // Pointers to members let one body check the six flags one at a time, each cleared again
    // before the next, so none can hide behind another.
    for (bool globalData::*running :
         {&globalData::isRace, &globalData::isTotalRace, &globalData::isBattle, &globalData::isHideSeek,
          &globalData::isBurnningTime, &globalData::isBurnningTime_herb}) {
        g.*running = true;
        world.step(0.01f);
        EXPECT_FALSE(b->layer.get()->activeSelf());
        // activeSelf ignores the parent, so the offer still counts as open while the layer above
        // it is hidden, and it shows again with the layer.
        EXPECT_TRUE(b->PopObj.get()->activeSelf()) << "the offer waits";
        g.*running = false;
        world.step(0.01f);
        EXPECT_TRUE(b->layer.get()->activeSelf());
    }
}

TEST_F(FieldFinds, TheRanchTradesOneBatchOfMilkATapAndShowsOnlyOnceOpen) {
    qe::GameObject* o = world.create("ranch");
    auto* r = o->add<ranchManager>();
    r->ranchPop = world.create("board", o);
    r->inforPop = world.create("info", o);
    r->currentMilkCount = world.create("milk", r->ranchPop.get())->add<qe::Label>();
    world.step(0.01f);
    EXPECT_FALSE(r->ranchPop.get()->activeSelf());
    data->user.openGreen = 1;
    g.milkCount = data->user.milkAmount = 4999;
    world.step(0.01f);
    EXPECT_TRUE(r->ranchPop.get()->activeSelf());
    EXPECT_EQ(r->currentMilkCount.get()->text, "4.999A");
    // One short of the batch of 5000, so the tap must change neither balance.
    r->On_Click_RanchInfor_Exchange();
    EXPECT_DOUBLE_EQ(g.milkCount, 4999);
    EXPECT_DOUBLE_EQ(g.juwelCount, 0);
    g.milkCount = data->user.milkAmount = 10000;
    // 10000 holds two batches, but one tap trades one: 5000 milk for 10 jewels, with 5000 left.
    r->On_Click_RanchInfor_Exchange();
    EXPECT_DOUBLE_EQ(g.milkCount, 5000);
    EXPECT_DOUBLE_EQ(data->user.milkAmount, 5000);
    EXPECT_DOUBLE_EQ(g.juwelCount, 10);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, 10);
    EXPECT_FALSE(r->inforPop.get()->activeSelf());
}

// The ranch's place looks out to sea: the trade done or put off, a camera there
// turns back to its start yaw, over the ranch to the island; elsewhere it stays.
TEST_F(FieldFinds, TheRanchTradeTurnsACameraAtTheRanchBackToTheIsland) {
    auto* r = world.create("ranch")->add<ranchManager>();
    r->inforPop = world.create("info");
    qe::GameObject* place = world.create("green");
    place->tag = "green";
    // The tag is set after the object was created, so it is entered in the index by hand for
    // lookups by tag.
    world.indexTag(*place);
    auto* camera = world.create("camera")->add<cameraControllerManager>();
    world.step(0.01f);
    camera->ini_x = 0;
    g.milkCount = data->user.milkAmount = 5000;
    for (void (ranchManager::*done)() :
         {&ranchManager::On_Click_RanchInfor_Close, &ranchManager::On_Click_RanchInfor_Exchange}) {
        g.C_targetObj = place;
        camera->x = 170;
        (r->*done)();
        EXPECT_FLOAT_EQ(camera->x, 0);
    }
    g.C_targetObj = world.create("home");
    camera->x = 60;
    r->On_Click_RanchInfor_Close();
    EXPECT_FLOAT_EQ(camera->x, 60) << "a camera elsewhere keeps its view";
}

}  // namespace
