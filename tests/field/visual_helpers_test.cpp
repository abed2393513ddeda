/*
 * Steps small visual components through a bare world and reads what they leave on models, pictures
 * and labels. The scrolling belt adds up frame by frame and depends on the length of each frame,
 * whereas the water's offset follows the world's total time. Flashes swap a picture's material for
 * white and must hand back the picture's own, however they end. The name bar needs no step: its
 * calls write the labels at once.
 */
#include "field/visual_helpers.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "steps.h"

namespace {

class Looks : public ::testing::Test {
  protected:
    void SetUp() override { world.createScene("test"); }
    void run(float seconds, float dt) {
        for (int i = stepsFor(seconds, dt); i > 0; --i) world.step(dt);
    }
    qe::Image* picture(const std::string& name, const std::string& material,
                       qe::GameObject* parent = nullptr) {
        auto* img = world.create(name, parent)->add<qe::Image>();
        img->material = material;
        return img;
    }
    qe::World world;
};

TEST_F(Looks, ScrollUVWrapsToZeroAndNeverWrapsBackwards) {
    struct Case {
        float speed;
        ScrollUV::Direction direction;
        float seconds;
        qe::Vec2 expected;
    };
    using D = ScrollUV::Direction;
    // A frame adds 0.5 / 16 = 1/32, so 32 frames or 2 s reach 1 and fall back to 0; the half
    // second after that adds 0.25. Running backwards, the offset passes -1 and -2 and just goes on
    // to -2.5.
    const Case cases[] = {
        {0.5f, D::Vertical, 1.0f, {0, 0.5f}},     {0.5f, D::Horizontal, 1.0f, {0.5f, 0}},
        {0.5f, D::Vertical, 2.0f, {0, 0}},      // reaches 1 on the last frame: back to 0
        {0.5f, D::Vertical, 2.5f, {0, 0.25f}},  // and on from there
        {-0.5f, D::Horizontal, 5.0f, {-2.5f, 0}},
    };
    constexpr float kDt = 1.0f / 16;  // exact in binary, so 1 is reached exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " for " << c.seconds << " s");
        qe::GameObject* o = world.create("belt");
        auto* model = o->add<qe::MeshModel>();
        auto* scroll = o->add<ScrollUV>();
        scroll->speed = c.speed;
        scroll->direction = c.direction;
        world.step(0);  // started, nothing scrolled
        run(c.seconds, kDt);
        EXPECT_NEAR(scroll->offset.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(scroll->offset.y, c.expected.y, 1e-4f);
        EXPECT_EQ(model->uvOffset, scroll->offset);
    }
}

TEST_F(Looks, ScrollUVSkipsALongFrameAndScrollsOnAfterIt) {
    qe::GameObject* o = world.create("river");
    o->add<qe::MeshModel>();
    auto* scroll = o->add<ScrollUV>();
    scroll->speed = 0.1f;
    world.step(0.1f);
    const float before = scroll->offset.y;
    // Fast-forward makes a frame of game time longer than the longest gap.
    world.time().timeScale = 8;
    world.step(0.3f);
    EXPECT_EQ(scroll->offset.y, before) << "a frame of 2.4 s is skipped, not jumped";
    world.time().timeScale = 1;
    world.step(0.1f);
    // Two frames of 0.1 s at speed 0.1 add 0.02 in all: the skipped frame is not made up for, nor
    // does it stop the scrolling.
    world.step(0.1f);
    EXPECT_NEAR(scroll->offset.y, before + 0.02f, 1e-5f);
}

TEST_F(Looks, OverlappingFlashesEndOnThePicturesOwnMaterial) {
    qe::Image* img = picture("icon", "");
    auto* flash = img->gameObject().add<whiteflash>();
    world.step(0.01f);
    flash->FlashWhite();
    EXPECT_EQ(img->material, "white");
    world.step(0.03f);
    flash->FlashWhite();  // a second flash while the first is on; it must not take white for the own material
    run(0.1f, 0.01f);
    EXPECT_EQ(img->material, "");

    flash->FlashWhite();
    // No step runs between hiding and the check, so the material must be put back by the
    // deactivation itself, not by a timer.
    img->gameObject().setActive(false);
    EXPECT_EQ(img->material, "") << "hidden mid-flash, it comes back with its own material";
}

TEST_F(Looks, TheThreeStepFlashCoversTheActivePicturesOfTheHierarchy) {
    qe::Image* root = picture("root", "");
    // Holds no picture of its own, yet the flash has to reach the leaf below it, and it takes a
    // slot in the list of originals.
    qe::GameObject* plain = world.create("plain", &root->gameObject());
    qe::Image* leaf = picture("leaf", "soft", plain);
    qe::Image* hidden = picture("hidden", "soft", &root->gameObject());
    hidden->gameObject().setActive(false);
    auto* flash = root->gameObject().add<whiteflash>();
    world.step(0.01f);

    flash->FlashWhite_zzz();
    const char* expected[] = {"white", "", "white", ""};  // each step lasts 0.2 s
    for (const char* e : expected) {
        EXPECT_EQ(root->material, e);
        // The leaf goes back to soft and not to the root's material, so each picture's own is
        // remembered separately.
        EXPECT_EQ(leaf->material, std::string(*e ? "white" : "soft"));
        EXPECT_EQ(hidden->material, "soft");
        run(0.2f, 0.05f);
    }
    EXPECT_EQ(root->material, "");
    EXPECT_EQ(flash->originalMaterials().size(), 3u) << "one slot per active object: root, plain, leaf";
}

TEST_F(Looks, WaterFlowsOnEveryModelOfItsMesh) {
    auto* water = world.create("lake")->add<qe::MeshModel>();
    water->model = "water";
    auto* pond = world.create("pond")->add<qe::MeshModel>();
    pond->model = "water";
    auto* rock = world.create("rock")->add<qe::MeshModel>();
    rock->model = "rock";
    // Only the lake carries the scroller; the pond flows too because its model has the same name.
    auto* flow = water->gameObject().add<WaterScroller>();
    flow->scrollSpeed = 0.2f;
    run(2.0f, 0.1f);
    const float t = static_cast<float>(world.time().time);
    for (qe::MeshModel* m : {water, pond}) {
        EXPECT_NEAR(m->uvOffset.x, t * 0.2f / 10, 1e-5f);
        EXPECT_NEAR(m->uvOffset.y, t * 0.2f, 1e-5f);
    }
    EXPECT_EQ(rock->uvOffset, qe::Vec2(0));

    // Water added later joins at the common offset, about 0.42 after 2.1 s, instead of starting at
    // 0, so all of it flows in step.
    auto* late = world.create("stream")->add<qe::MeshModel>();
    late->model = "water";
    world.step(0.1f);
    EXPECT_NEAR(late->uvOffset.y, static_cast<float>(world.time().time) * 0.2f, 1e-5f);
}

TEST_F(Looks, TheNameBarShowsNameLevelAndFaith) {
    qe::GameObject* bar = world.create("nameBar");
    auto* m = bar->add<nameBarManager>();
    m->animalLv = world.create("lv", bar)->add<qe::Label>();
    m->animalName = world.create("name", bar)->add<qe::Label>();
    m->faithSlider = world.create("faith", bar)->add<qe::Slider>();
    m->sliderText = world.create("faithText", bar)->add<qe::Label>();
    m->SetText("Momo", 7);
    EXPECT_EQ(m->animalLv->text, "Lv.7");
    EXPECT_EQ(m->animalName->text, "Momo");
    struct Case {
        float max, faith, value;
        const char* text;
    };
    const Case cases[] = {{200, 50, 0.25f, "50 / 200"}, {3, 1.5f, 0.5f, "1.5 / 3"}, {10, 10, 1, "10 / 10"}};
    for (const Case& c : cases) {
        // The maximum goes first and the current faith second, the reverse of the order in the
        // text: (200, 50) fills a quarter and reads 50 / 200.
        m->SetFaith(c.max, c.faith);
        EXPECT_FLOAT_EQ(m->faithSlider->value, c.value);
        EXPECT_EQ(m->sliderText->text, c.text);
    }
}

}  // namespace
