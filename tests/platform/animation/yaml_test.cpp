/*
 * Reads clips and controllers from YAML text and from the example assets, then checks the result.
 * The first tests look at the parsed clip and at the errors raised for mistakes, each of which
 * must carry the file, the line and a telling message. The later ones load example animations
 * through a ClipLibrary and play them into a Recorder, so they also depend on the content of those
 * asset files.
 */
#include <gtest/gtest.h>

#include "platform/animation/clip_file.h"
#include "platform/animation/player.h"
#include "recorder.h"
#include "steps.h"

namespace qe::anim {
namespace {

using testing::Recorder;

// The events are out of time order, and their arguments differ in form: a quoted 3 must stay a
// string, a bare 3 becomes an int and 1.5 a float. Colours appear both as a hex string and as a
// list with alpha.
const char* const kClipFile = R"(clip: popup
length: 0.5
curves:
  - {path: panel, property: color, keys: [[0, "#ff8000"], [0.5, [1, 1, 1, 0.5]]]}
  - {path: panel, property: fill, interp: step, keys: [[0, 0], [0.25, 1]]}
  - {path: panel/icon, property: active, keys: [[0, false], [0.1, true]]}
events:
  - {time: 0.5, call: Shown, arg: "3"}
  - {time: 0.1, call: Count, arg: 3}
  - {time: 0.2, call: Scale, arg: 1.5}
)";

TEST(AnimationYaml, ReadsTypedCurvesAndEventArguments) {
    auto clip = parseClip(kClipFile, "popup.yaml");
    EXPECT_EQ(clip->name(), "popup");
    ASSERT_EQ(clip->curves().size(), 3u);
    const Curve& color = clip->curves()[0];
    EXPECT_EQ(color.type(), ValueType::Color);
    EXPECT_EQ(std::get<Color>(color.valueAt(0)), Color::hex(0xff8000));
    EXPECT_FLOAT_EQ(std::get<Color>(color.valueAt(0.5f)).a, 0.5f);
    // The fill keys are written as whole numbers, yet the curve is a float one. At 0.2 it still
    // shows 0, because a step curve waits for its key at 0.25.
    EXPECT_EQ(clip->curves()[1].type(), ValueType::Float);
    EXPECT_FLOAT_EQ(std::get<float>(clip->curves()[1].valueAt(0.2f)), 0);
    EXPECT_EQ(clip->curves()[2].type(), ValueType::Bool);
    ASSERT_EQ(clip->events().size(), 3u);
    // Sorted by time, Count at 0.1 comes first, then Scale at 0.2 and Shown at 0.5.
    EXPECT_EQ(clip->events()[0].arg, EventArg(3));
    EXPECT_EQ(clip->events()[1].arg, EventArg(1.5f));
    EXPECT_EQ(clip->events()[2].arg, EventArg(std::string("3")));
}

TEST(AnimationYaml, MistakesNameFileLineAndPath) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const Case clips[] = {
        {"length: 1\ncurves:\n  - {property: x, interp: cubic, keys: [[0, 1]]}\n", 3, "curves[0].interp"},
        {"curves:\n  - property: position\n    keys:\n      - [0, [0, 0, 0]]\n      - [0, [1, 1, 1]]\n", 5,
         "key times must increase"},
        {"lenght: 2\n", 1, "unknown field 'lenght'"},
        {"curves:\n  - {property: position, keys: [[0, [1, 2]]]}\n", 2, "list of 3 numbers"},
        {"curves:\n  - {property: scale, keys: [[0, [1, 1, 1]]\n", 3, ""},
        {"length: 1\nevents:\n  - {time: 0.5}\n", 3, "missing 'call'"},
        {"curves:\n  - {property: alpha, keys: [[0, 1]]}\n", 1, "no length"},
        {"make:\n  - {wobble: {path: body}}\n", 2, "make[0]: unknown motion 'wobble'"},
        {"make:\n  - breathe:\n      path: body\n      period: 2\n", 3, "missing 'amplitude'"},
    };
    for (const Case& c : clips) {
        // The error is caught by hand because its file, line and text are checked as well as its
        // type. Text that parses without an error fails the test.
        try {
            parseClip(c.text, "bad_clip.yaml");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "bad_clip.yaml");
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }

    ClipLibrary library(QUENLORY_ASSET_DIR "/animations");
    const std::string states = "states:\n  a: {clip: examples/walk}\n  b: {clip: examples/run}\n";
    // A transition from any state without a condition is refused because it would fire every
    // frame, and two blend motions may not share one threshold because no speed could choose
    // between them.
    const Case controllers[] = {
        {"parameters: {go: trigger}\nstates:\n  a: {clip: examples/walk}\ntransitions:\n  - {from: a, to: "
         "jmup}\n",
         5, "no state 'jmup'"},
        {"parameters: {go: trigger}\n" + states + "transitions:\n  - {from: a, to: b, when: gone}\n", 6,
         "transitions[0]: no parameter 'gone'"},
        {"states:\n  a: {clip: examples/nothing_here}\n", 2, "no clip 'examples/nothing_here'"},
        {"parameters:\n  speed: double\nstates:\n  a: {clip: examples/walk}\n", 2, "parameters.speed"},
        {"parameters: {speed: float}\n" + states + "transitions:\n  - {from: any, to: b}\n", 6,
         "every frame"},
        {"parameters: {speed: float}\nstates:\n  a: {blend: speed, motions: [[1, examples/walk], [1, "
         "examples/run]]}\n",
         3, "one threshold"},
    };
    for (const Case& c : controllers) {
        try {
            Controller::parse(c.text, "bad_controller.yaml", library);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "bad_controller.yaml");
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationYaml, CameraIntroFliesDownAndCallsItsEnd) {
    ClipLibrary library(QUENLORY_ASSET_DIR "/animations");
    auto controller = std::make_shared<Controller>("camera");
    controller->addState(0, "intro", library.get("examples/camera_intro"));
    Recorder out;
    Player player(controller, &out);
    // A step of no time writes the first pose, so the starting position can be checked before the
    // flight moves on.
    player.update(0);
    EXPECT_EQ(out.get<Vec3>("", "position"), Vec3(0, 30, -60));
    // After 5 s the clip must have reached its last key and stay there, with each of its two
    // events called once.
    for (int frame = 0; frame < 5 * 60; ++frame) player.update(1.0f / 60);
    EXPECT_EQ(out.get<Vec3>("", "position"), Vec3(0, 8, -12));
    EXPECT_EQ(out.calls, (std::vector<std::string>{"On_Start_Scend", "EventCameraEnd"}));
}

TEST(AnimationYaml, AnimalControllerWalksJumpsAndReturns) {
    ClipLibrary library(QUENLORY_ASSET_DIR "/animations");
    auto controller = Controller::load(QUENLORY_ASSET_DIR "/animations/examples/animal.yaml", library);
    Recorder out;
    Player player(controller, &out);
    constexpr float kFrame = 1.0f / 30;
    auto run = [&](float seconds) {
        for (int i = stepsFor(seconds, kFrame); i > 0; --i) player.update(kFrame);
    };
    run(1);
    EXPECT_EQ(player.stateName(), "stand");
    Vec3 breath = out.get<Vec3>("body", "scale");
    EXPECT_GT(breath.y, 1.0f) << "the body breathes";

    player.setInt("animation", 1);
    run(0.5f);
    EXPECT_EQ(player.stateName(), "move");
    // Half a second has to be enough for the fade from "stand" to finish.
    EXPECT_FALSE(player.inTransition());
    // A blink is brief and its moment is not fixed here, so the smallest eye height over 3 s is
    // kept instead of one sample.
    float shut = 1;
    for (int i = stepsFor(3, kFrame); i > 0; --i) {
        player.update(kFrame);
        shut = std::min(shut, out.get<Vec3>("body/head/eyes", "scale").y);
    }
    EXPECT_LT(shut, 0.5f) << "the eyes blink while walking";
    EXPECT_EQ(player.stateName(1), "blink");

    player.setTrigger("jump");
    player.setInt("animation", 0);  // asked to stand mid-jump: the hop finishes first
    run(0.3f);
    EXPECT_EQ(player.stateName(), "jump");
    // Clearing the calls in mid-jump makes the count below cover just this landing.
    out.calls.clear();
    run(0.5f);
    // By 0.8 s after the trigger the hop is over, and the 0 set during it now takes effect.
    EXPECT_EQ(player.stateName(), "stand");
    EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), "Landed"), 1);

    player.setInt("animation", 5);
    run(1);
    EXPECT_EQ(player.stateName(), "sick");
    EXPECT_NEAR(out.get<Vec3>("body", "rotation").z, 80, 1e-3);
    EXPECT_NEAR(out.get<Vec3>("body/head/eyes", "scale").y, 0.2f, 1e-3) << "sick eyes, open between blinks";
}

}  // namespace
}  // namespace qe::anim
