#include <gtest/gtest.h>

#include "platform/render/renderer.h"

using namespace qe;
using namespace qe::gfx;

namespace {

constexpr int kWidth = 160, kHeight = 90;

// A renderer on a headless context; tests skip where the machine offers no GL ES 3.
class HeadlessRender : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            GlContext::headless(8, 8);
        } catch (const GlUnavailable& e) {
            GTEST_SKIP() << e.what();
        }
    }
    Renderer renderer{[] { return GlContext::headless(kWidth, kHeight); }};
    Camera camera = Camera::orbit({0, 0, 0}, 10, 0, 0, float(kWidth) / kHeight);

    static Material flat(Color c) {
        Material m;
        m.tint = c;
        m.lit = false;
        m.fogged = false;
        return m;
    }
    Color centre(const Image& image) const { return image.pixel(kWidth / 2, kHeight / 2); }
};

}  // namespace

TEST(Culling, DropsWhatIsBehindTheCamera) {
    Camera camera = Camera::orbit({0, 0, 0}, 10, 0, 0, 16.0f / 9.0f);  // at z = -10 looking along +z
    Frustum f = Frustum::fromMatrix(camera.viewProjection());
    EXPECT_TRUE(f.sphereVisible({0, 0, 0}, 1));
    EXPECT_FALSE(f.sphereVisible({0, 0, -20}, 1));    // behind
    EXPECT_FALSE(f.sphereVisible({60, 0, 0}, 1));     // far off to the side
    EXPECT_TRUE(f.sphereVisible({0, 0, -10.5f}, 1));  // straddles the camera
}

TEST(Culling, LevelOfDetailCoarsensWithDistance) {
    int last = 0;
    for (float d : {2.0f, 10.0f, 30.0f, 80.0f, 300.0f}) {
        int level = lodForDistance(d, 1.0f);
        EXPECT_GE(level, last) << d;
        last = level;
    }
    EXPECT_EQ(lodForDistance(2, 1), 0);
    EXPECT_EQ(lodForDistance(300, 1), kCoarsestLevel);
}

TEST_F(HeadlessRender, CapturesTheDrawnColourAndCountsTheWork) {
    MeshId box = renderer.addMesh(roundedBox({4, 4, 4}, 0.2f, 1));
    Material red = flat(Color::hex(0xff0000));
    renderer.beginFrame(camera, Lighting::day(), 0);
    DrawItem front = DrawItem::of(box, Mat4(1.0f), red), behind = front;
    behind.model = glm::translate(Mat4(1.0f), {0, 0, -40});
    front.castShadow = behind.castShadow = false;
    renderer.draw(front);
    renderer.draw(behind);
    renderer.endFrame();
    Image image = renderer.capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    Color c = centre(image);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0, 0.02);
    // The top left corner is sky, not the box.
    EXPECT_GT(image.pixel(2, 2).b, 0.5f);
    FrameStats s = renderer.stats();
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.drawCalls, 2);  // the sky and the box in front
}

// A slanted red edge on the pale sky: the frame is smoothed along it, but a
// flat area keeps its exact colour.
TEST_F(HeadlessRender, SlantedEdgesAreSmoothedAndFlatAreasKeptExact) {
    MeshId box = renderer.addMesh(roundedBox({4, 4, 4}, 0.05f, 1));
    DrawItem item = DrawItem::of(box, glm::rotate(Mat4(1.0f), glm::radians(25.0f), Vec3(0, 0, 1)),
                                 flat(Color::hex(0xff0000)));
    item.castShadow = false;
    renderer.beginFrame(camera, Lighting::day(), 0);
    renderer.draw(item);
    renderer.endFrame();
    Image image = renderer.capture();
    Color c = centre(image);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0, 0.02);
    // Drawn with one sample a pixel and left so, every pixel would be red or sky.
    int between = 0, rows = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool crosses = false;
        for (int x = 0; x < kWidth; ++x) {
            float g = image.pixel(x, y).g;
            crosses |= g < 0.05f;
            between += g > 0.2f && g < 0.7f;
        }
        rows += crosses;
    }
    ASSERT_GT(rows, kHeight / 3);
    EXPECT_GT(between, rows);  // more than one softened pixel a row, on four edges
}

TEST_F(HeadlessRender, BonePaletteMovesSkinnedVertices) {
    MeshId box = renderer.addMesh(roundedBox({2, 2, 2}, 0.2f, 1));
    Mat4 aside = glm::translate(Mat4(1.0f), {30, 0, 0});  // out of view
    DrawItem item = DrawItem::of(box, Mat4(1.0f), flat(Color::hex(0x00ff00)));
    item.bones = &aside;
    item.boneCount = 1;
    renderer.beginFrame(camera, Lighting::day(), 0);
    renderer.draw(item);
    renderer.endFrame();
    // The sky shows where the box would be unskinned.
    EXPECT_GT(centre(renderer.capture()).r, 0.5f);
}

TEST_F(HeadlessRender, UiRoundedCornersAreCutAndClipped) {
    renderer.beginFrame(camera, Lighting::day(), 0);
    UiQuad panel;
    panel.rect = {20, 10, 120, 70};
    panel.color = Color::hex(0xff00ff);
    panel.radius = 30;
    renderer.ui().add(panel);
    renderer.ui().pushClip({0, 0, kWidth / 2.0f, kHeight});
    UiQuad clipped = panel;
    clipped.rect = {100, 40, 40, 10};
    clipped.color = Color::hex(0x00ff00);
    clipped.radius = 0;
    renderer.ui().add(clipped);
    renderer.ui().popClip();
    renderer.endFrame();
    Image image = renderer.capture();
    // Image rows count from the top; the panel's bottom left corner is at (20, 10) from the bottom.
    auto at = [&](int x, int yFromBottom) { return image.pixel(x, kHeight - 1 - yFromBottom); };
    EXPECT_NEAR(at(80, 45).r, 1, 0.02);  // inside
    EXPECT_NEAR(at(80, 45).g, 0, 0.02);
    EXPECT_LT(at(22, 12).r, 0.9f);        // the rounded corner leaves the sky
    EXPECT_NEAR(at(120, 45).r, 1, 0.02);  // the green quad is clipped away here
}

// The interface is kept between frames and drawn again only where it changed:
// what moved leaves no trace, what stood keeps its pixels, and a picture whose
// pixels change shows the new ones although its quad stayed the same.
TEST_F(HeadlessRender, TheInterfaceIsDrawnAgainWhereItChanged) {
    auto at = [](const Image& image, int x, int yFromBottom) {
        return image.pixel(x, kHeight - 1 - yFromBottom);
    };
    auto frame = [&](const std::vector<UiQuad>& quads) {
        renderer.beginFrame(camera, Lighting::day(), 0);
        for (const UiQuad& q : quads) renderer.ui().add(q);
        renderer.endFrame();
        return renderer.capture();
    };
    Image empty = frame({});
    auto sky = [&](int x, int yFromBottom) { return at(empty, x, yFromBottom); };
    std::vector<uint8_t> white(2 * 2 * 4, 255), green = white;
    for (size_t i = 0; i < green.size(); i += 4) green[i] = green[i + 2] = 0;
    TextureId picture = renderer.addTexture(2, 2, white, Filter::Nearest);
    UiQuad dot, red, blue, shade, pictured;
    dot.rect = {2, 2, 4, 4};  // stays beside the red quad as it leaves
    red.rect = {10, 10, 20, 20};
    red.color = Color::hex(0xff0000);
    blue.rect = {120, 50, 30, 30};
    blue.color = Color::hex(0x0000ff);
    shade.rect = {60, 60, 20, 20};
    shade.color = Color{0, 0, 0, 1};
    shade.alpha = 0.5f;
    pictured.rect = {90, 10, 20, 20};
    pictured.texture = picture;
    frame({dot, red, blue, shade, pictured});
    red.rect.y = 50;
    Image moved = frame({dot, red, blue, shade, pictured});
    EXPECT_NEAR(at(moved, 20, 20).r, sky(20, 20).r, 0.02);  // where the red quad was
    EXPECT_NEAR(at(moved, 20, 20).b, sky(20, 20).b, 0.02);
    EXPECT_NEAR(at(moved, 20, 60).r, 1, 0.02);
    EXPECT_NEAR(at(moved, 135, 65).b, 1, 0.02);
    EXPECT_NEAR(at(moved, 135, 65).r, 0, 0.02);
    // Half a black cover over the sky halves it, once.
    EXPECT_NEAR(at(moved, 70, 70).b, sky(70, 70).b * 0.5f, 0.02);
    EXPECT_NEAR(at(moved, 100, 20).r, 1, 0.02);
    renderer.updateTexture(picture, green, 0, 0, 2, 2);
    Image repainted = frame({dot, red, blue, shade, pictured});
    EXPECT_NEAR(at(repainted, 100, 20).r, 0, 0.02);
    EXPECT_NEAR(at(repainted, 100, 20).g, 1, 0.02);
    EXPECT_NEAR(at(repainted, 20, 60).r, 1, 0.02);
    // Gone from the batch, gone from the screen.
    Image cleared = frame({});
    EXPECT_NEAR(at(cleared, 135, 65).b, sky(135, 65).b, 0.02);
    EXPECT_NEAR(at(cleared, 135, 65).r, sky(135, 65).r, 0.02);
}

TEST_F(HeadlessRender, InstancesAreCulledOneByOneAndTinted) {
    MeshId box = renderer.addMesh(roundedBox({4, 4, 4}, 0.2f, 1));
    const Instance copies[] = {{Mat4(1.0f), Color::hex(0x0000ff)},
                               {glm::translate(Mat4(1.0f), {0, 0, -40}), Color::hex(0x0000ff)}};  // behind
    renderer.beginFrame(camera, Lighting::day(), 0);
    renderer.drawInstances({box, 0, 0}, copies, std::size(copies), flat(Color::hex(0xffffff)), false);
    renderer.endFrame();
    Color c = centre(renderer.capture());
    EXPECT_NEAR(c.r, 0, 0.02);
    EXPECT_NEAR(c.b, 1, 0.02);
    EXPECT_EQ(renderer.stats().culled, 1);
    EXPECT_EQ(renderer.stats().triangles,
              1 + int(roundedBox({4, 4, 4}, 0.2f, 1).triangleCount()));  // sky + one box
}

TEST_F(HeadlessRender, CopiesInOnePoseAreSkinnedByItInOneCall) {
    MeshId box = renderer.addMesh(roundedBox({4, 4, 4}, 0.2f, 1));
    const Instance copies[] = {{Mat4(1.0f), Color::hex(0x0000ff)},
                               {glm::translate(Mat4(1.0f), {0, 0, 6}), Color::hex(0x0000ff)}};
    auto centreWith = [&](const Mat4& pose) {
        renderer.beginFrame(camera, Lighting::day(), 0);
        renderer.drawPosedInstances({box, 0, 0}, &pose, 1, copies, std::size(copies), false);
        renderer.endFrame();
        return centre(renderer.capture());
    };
    EXPECT_LT(centreWith(Mat4(1.0f)).r, 0.3f) << "the copy stands in the middle";
    EXPECT_EQ(renderer.stats().drawCalls, 2);  // sky + both copies
    // The shared pose carries every copy out of view: the sky shows where the nearer one stood.
    EXPECT_GT(centreWith(glm::translate(Mat4(1.0f), {30, 0, 0})).r, 0.5f);
}

TEST_F(HeadlessRender, StillShadowsFollowTheirCasterWhenItMoves) {
    MeshId ground = renderer.addMesh(roundedBox({30, 0.2f, 30}, 0.05f, 2));
    MeshId block = renderer.addMesh(roundedBox({2, 2, 2}, 0.1f, 2));
    Camera top = Camera::orbit({0, 0, 0}, 25, 0, 80, float(kWidth) / kHeight);
    Lighting light = Lighting::day();
    light.sunDirection =
        glm::normalize(Vec3(1, 1, 0));  // shadows fall towards -x, as far as the caster is high
    light.fogNear = light.fogFar = 1000;
    auto brightnessAt = [&](const Image& image, Vec3 world) {
        Vec4 clip = top.viewProjection() * Vec4(world, 1);
        Vec2 ndc = Vec2(clip) / clip.w;
        int x = int((ndc.x * 0.5f + 0.5f) * kWidth), y = int((0.5f - ndc.y * 0.5f) * kHeight);
        Color c = image.pixel(x, y);
        return c.r + c.g + c.b;
    };
    auto frame = [&](Vec3 blockAt) {
        renderer.beginFrame(top, light, 0);
        DrawItem floor = DrawItem::of(ground, glm::translate(Mat4(1.0f), {0, -0.1f, 0}));
        floor.castShadow = false;
        renderer.draw(floor);
        DrawItem caster = DrawItem::of(block, glm::translate(Mat4(1.0f), blockAt));
        caster.still = true;
        renderer.draw(caster);
        renderer.endFrame();
        return renderer.capture();
    };
    const Vec3 shadowSpot(-3, 0, 0), openSpot(-3, 0, -6);
    Image first = frame({0, 3, 0});
    EXPECT_LT(brightnessAt(first, shadowSpot), brightnessAt(first, openSpot) * 0.9f);
    Image moved = frame({0, 3, 6});
    EXPECT_NEAR(brightnessAt(moved, shadowSpot), brightnessAt(moved, openSpot), 0.05f);
}

TEST_F(HeadlessRender, PicturesAreMadeOnlyWhenFirstDrawn) {
    int made = 0;
    auto red = [&made] {
        ++made;
        return std::vector<uint8_t>{255, 0, 0, 255};
    };
    TextureId shown = renderer.addTexture(1, 1, red, Filter::Nearest, false);
    renderer.addTexture(1, 1, red, Filter::Nearest, false);  // never on screen
    auto frame = [&] {
        renderer.beginFrame(camera, Lighting::day(), 0);
        UiQuad quad;
        quad.rect = {0, 0, float(kWidth), float(kHeight)};
        quad.texture = shown;
        renderer.ui().add(quad);
        renderer.endFrame();
    };
    frame();
    frame();
    EXPECT_EQ(made, 1);
    EXPECT_NEAR(centre(renderer.capture()).r, 1, 0.02);
    EXPECT_NEAR(centre(renderer.capture()).g, 0, 0.02);
}

// Two games in one program (the benchmarks run so): the one that ends first
// must leave the other drawing, and able to end in order too.
TEST_F(HeadlessRender, AnotherRendererEndingLeavesThisOneDrawing) {
    MeshId box = renderer.addMesh(roundedBox({4, 4, 4}, 0.2f, 1));
    auto frame = [&](Renderer& r, MeshId mesh) {
        DrawItem item = DrawItem::of(mesh, Mat4(1.0f), flat(Color::hex(0xff0000)));
        item.castShadow = false;
        r.beginFrame(camera, Lighting::day(), 0);
        r.draw(item);
        r.endFrame();
        return centre(r.capture());
    };
    frame(renderer, box);
    {
        Renderer other{[] { return GlContext::headless(kWidth, kHeight); }};
        EXPECT_NEAR(frame(other, other.addMesh(roundedBox({4, 4, 4}, 0.2f, 1))).r, 1, 0.02);
    }
    Color c = frame(renderer, box);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0, 0.02);
}
