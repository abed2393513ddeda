// Renders the island headless: a day and a night picture from the first view,
// a sample of the interface batch, and the frame time at 1280x720.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/island.h"
#include "platform/render/renderer.h"

using namespace qe;
using namespace qe::gfx;

namespace {

// Builds the island once, then sends all drawing through one frame function: first five pictures,
// then a timed run. The camera, the particles and a heart texture computed in memory are set up
// beforehand and shared by the frames. The timed run comes last and prints the build time, the
// median and slowest frame, and the counts of the last frame.
constexpr int kWidth = 1280, kHeight = 720;
// Must stay at least 1, since the report reads the middle and the last entry of the list of times.
constexpr int kTimedFrames = 60;
constexpr float kViewDistance = 15, kViewPitch = 25, kViewYaw = 0;

// Cream panels with honey headers, as the game's screens are drawn.
// A glyph-like atlas: white with coverage in alpha, as text glyphs are stored.
std::vector<uint8_t> heartCoverage(int size) {
    std::vector<uint8_t> rgba(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, with u running over -1.2 to 1.2 and v over -1.0 to 1.4, which
            // just holds the heart. At size 64 the first column gives u = -1.18 and the last 1.18.
            // Row 0 has the lowest v, so the tip comes first in memory.
            float u = (float(x) + 0.5f) / float(size) * 2.4f - 1.2f,
                  v = (float(y) + 0.5f) / float(size) * 2.4f - 1.0f;
            float f = std::pow(u * u + v * v - 1, 3.0f) - u * u * v * v * v;  // the heart curve, v up
            // f is negative inside the curve and positive outside, so the outline itself gets 0.5.
            // Coverage reaches 1 at f = -1/60 and 0 at f = 1/60, which leaves a narrow soft edge.
            float coverage = std::clamp(0.5f - f * 30.0f, 0.0f, 1.0f);
            size_t i = size_t(y * size + x) * 4;
            // Pixels outside the heart are white too, so linear filtering across the edge changes
            // only the alpha and brings in no dark fringe.
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            rgba[i + 3] = uint8_t(coverage * 255);
        }
    return rgba;
}

void drawInterfaceSample(UiBatch& ui, TextureId heart) {
    const Color cream = Color::hex(0xfff8e8), ink = Color::hex(0x5a3e2b), honey = Color::hex(0xffd25e),
                green = Color::hex(0x58b85c), berry = Color::hex(0xf2607a);
    // The header straddles the panel's edge at y + h: the first panel ends at 110 + 460 = 570 and
    // its header spans 536 to 592.
    auto panel = [&](Rect r, Color header) {
        UiQuad body;
        body.rect = r;
        body.color = cream;
        body.radius = 28;
        body.borderWidth = 4;
        body.borderColor = Color::hex(0xf0dcb4);
        body.shadowBlur = 14;
        body.shadowOffset = {0, -8};
        ui.add(body);
        UiQuad head;
        head.rect = {r.x + 24, r.y + r.h - 34, r.w - 48, 56};
        head.color = header;
        head.radius = 28;
        head.shadowBlur = 6;
        head.shadowOffset = {0, -3};
        ui.add(head);
    };
    panel({90, 110, 520, 460}, honey);
    panel({680, 250, 500, 320}, honey);
    // List rows, clipped to the panel like a scrolling list.
    ui.pushClip({110, 140, 480, 380});
    // The rows step down by 78 and overrun the clip, which spans y 140 to 520. Row 0 covers 470 to
    // 534 and loses 14 units; row 5 covers 80 to 144 and keeps only 4.
    for (int row = 0; row < 6; ++row) {
        UiQuad item;
        item.rect = {120, 470.0f - float(row) * 78, 460, 64};
        item.color = Color::hex(row % 2 ? 0xfbeed3 : 0xfff3dc);
        item.radius = 18;
        item.borderWidth = 2;
        item.borderColor = Color::hex(0xecd6ad);
        ui.add(item);
        UiQuad icon;
        icon.rect = {134, 478.0f - float(row) * 78, 48, 48};
        icon.color = row % 3 == 0 ? berry : (row % 3 == 1 ? green : honey);
        icon.radius = 24;
        ui.add(icon);
        UiQuad note;
        note.rect = {196, 482.0f - float(row) * 78, 40, 40};
        note.color = Color::hex(0xf2607a);
        note.texture = heart;
        ui.add(note);
        UiQuad button;
        button.rect = {440, 482.0f - float(row) * 78, 124, 40};
        button.color = green;
        button.radius = 20;
        button.shadowBlur = 4;
        button.shadowOffset = {0, -3};
        button.shadowColor = Color::hex(0x2f6b33, 0.45f);
        ui.add(button);
    }
    // The clip ends at x = 590, so the pills, which start at 712, would be cut away if it were
    // still in force.
    ui.popClip();
    // Pill buttons of several sizes stay crisp.
    for (int k = 0; k < 3; ++k) {
        UiQuad pill;
        float s = 1.0f + 0.6f * float(k);
        // Chosen for the growing widths 80, 128 and 176: the pills end at 792, 934 and 1126, which
        // leaves gaps of 14 and 16 and stays inside the second panel.
        const float x[] = {712, 806, 950};
        pill.rect = {x[k], 300, 80 * s, 36 * s};
        pill.color = k == 1 ? berry : green;
        // Half the height makes the ends full half circles at every scale.
        pill.radius = pill.rect.h * 0.5f;
        pill.borderWidth = 3;
        pill.borderColor = ink;
        pill.shadowBlur = 8;
        pill.shadowOffset = {0, -4};
        ui.add(pill);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = argc > 1 ? argv[1] : ".";
    try {
        Renderer renderer([] { return GlContext::headless(kWidth, kHeight); });
        // Started after the renderer is constructed, so the build time covers only the island and
        // its drawing.
        auto started = std::chrono::steady_clock::now();
        Island island = Island::build(QUENLORY_ASSET_DIR "/models");
        Island::Drawing drawing(island, renderer);
        double buildMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // The meadow is a point on the ground plane, so its y becomes the world z.
        Vec3 target(island.layout().meadow.x, island.height(0, 0), island.layout().meadow.y);
        Camera camera = Camera::orbit(target, kViewDistance, kViewYaw, kViewPitch, float(kWidth) / kHeight);

        constexpr int kHeartSize = 64;
        TextureId heart =
            renderer.addTexture(kHeartSize, kHeartSize, heartCoverage(kHeartSize), Filter::Linear, false);
        ParticleSystem sparkles;
        for (int i = 0; i < 24; ++i) {
            // Steps of 0.7 radians wind the 24 particles about two and a half times around x = 1
            // at radius 1.5, while they climb from 1.2 to 2.35.
            float a = float(i) * 0.7f;
            sparkles.emit({Vec3(std::cos(a) * 1.5f + 1, 1.2f + 0.05f * float(i), std::sin(a) * 1.5f),
                           Vec3(0, 0.4f, 0), Color::hex(0xfff0a0, 0.9f), 0.08f, 3, 0});
        }
        // Holds the camera by reference, so assigning a new one changes the view of the frames
        // that follow.
        auto frame = [&](const Lighting& light, float seconds, bool ui) {
            renderer.beginFrame(camera, light, seconds);
            drawing.draw(renderer, seconds);
            renderer.drawParticles(sparkles);
            if (ui) drawInterfaceSample(renderer.ui(), heart);
            renderer.endFrame();
        };
        // One fixed time for all the pictures, so a day and night pair differs in its light and
        // not in its moment.
        const float shotTime = 12.0f;
        frame(Lighting::day(), shotTime, false);
        renderer.capture().writePng(outDir + "/island-day.png");
        frame(Lighting::night(), shotTime, false);
        renderer.capture().writePng(outDir + "/island-night.png");
        frame(Lighting::day(), shotTime, true);
        renderer.capture().writePng(outDir + "/interface.png");
        // A low view over the lake towards the sea, with the sky.
        constexpr float kWideDistance = 34, kWidePitch = 9, kWideYaw = -35;
        // Kept so that the timed frames go back to the first view after the wide pictures.
        Camera overview = camera;
        camera = Camera::orbit(target, kWideDistance, kWideYaw, kWidePitch, float(kWidth) / kHeight);
        frame(Lighting::day(), shotTime, false);
        renderer.capture().writePng(outDir + "/island-wide.png");
        frame(Lighting::night(), shotTime, false);
        renderer.capture().writePng(outDir + "/island-wide-night.png");
        camera = overview;

        std::vector<double> times;
        FrameStats stats;
        for (int i = 0; i < kTimedFrames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            // Game time moves on 1/60 second a frame, from 12 to about 12.98, however long the
            // frames really take.
            frame(Lighting::day(), shotTime + float(i) / 60.0f, false);
            // Stands before the second clock reading so that the time spent in it counts towards
            // the frame.
            renderer.finish();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            stats = renderer.stats();
        }
        // The median and the slowest are read by position, so the order matters. With 60 times the
        // median is entry 30, the upper of the two middle ones.
        std::sort(times.begin(), times.end());
        std::printf("island built in %.0f ms\n", buildMs);
        std::printf("frame %dx%d: median %.1f ms, slowest %.1f ms; %d triangles, %d draw calls, %d culled\n",
                    kWidth, kHeight, times[times.size() / 2], times.back(), stats.triangles, stats.drawCalls,
                    stats.culled);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
