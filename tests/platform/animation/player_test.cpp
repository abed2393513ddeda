/*
 * Drives a Player over controllers built in code and checks which state it is in, what it writes
 * and which events it calls. A controller holds layers of states, parameters and transitions; the
 * player steps through them in update and sends values and events to a Recorder, which keeps the
 * latest value per property and the calls in order. Most clips hold one constant, so the recorded
 * number tells which state produced it. Frame lengths are chosen so that a transition, loop end or
 * event falls inside a frame, where leftover time must carry on into what follows.
 */
#include <gtest/gtest.h>

#include "platform/animation/player.h"
#include "recorder.h"

namespace qe::anim {
namespace {

using testing::holdClip;
using testing::Recorder;

// States "a", "b", "c" hold x at 0, 10 and 20.
struct ThreeStates {
    std::shared_ptr<Controller> controller = std::make_shared<Controller>("test");
    ThreeStates() {
        // The first state added is the one a player starts in, so the tests below begin in "a"
        // without calling play.
        controller->addState(0, "a", holdClip("a", 0));
        controller->addState(0, "b", holdClip("b", 10));
        controller->addState(0, "c", holdClip("c", 20));
    }
};

TEST(AnimationPlayer, TriggerIsUsedUpByTheTransitionItFires) {
    ThreeStates s;
    s.controller->addParameter({"go", ParamType::Trigger});
    s.controller->addTransition(0, "a", "b", {"go"});
    // Both transitions listen to the same trigger, so a trigger that was not cleared when taken
    // would carry the player on to "c" at the second update.
    s.controller->addTransition(0, "b", "c", {"go"});
    Player player(s.controller);
    player.setTrigger("go");
    player.update(0.1f);
    EXPECT_EQ(player.stateName(), "b");
    EXPECT_FALSE(player.getTrigger("go"));
    player.update(0.1f);
    EXPECT_EQ(player.stateName(), "b") << "one trigger fires one transition";

    // A trigger no transition takes waits for one.
    player.play("c");
    // "c" has no way out, so the update leaves the trigger set. Neither update nor play clears it,
    // and it fires as soon as "a" offers a transition for it.
    player.setTrigger("go");
    player.update(0.1f);
    EXPECT_TRUE(player.getTrigger("go"));
    player.play("a");
    player.update(0.1f);
    EXPECT_EQ(player.stateName(), "b");
}

TEST(AnimationPlayer, ConditionsDecideTransitions) {
    struct Case {
        std::vector<std::string> when;
        int i;
        float f;
        bool b;
        bool taken;
    };
    // Conditions in one list must hold together, as the last two rows show. Comparisons are
    // strict: f at exactly 0.5 satisfies neither "f > 0.5" nor "f < 0.5".
    const Case cases[] = {
        {{"i == 2"}, 2, 0, false, true},     {{"i == 2"}, 3, 0, false, false},
        {{"i != 2"}, 3, 0, false, true},     {{"i != 2"}, 2, 0, false, false},
        {{"i > 2"}, 3, 0, false, true},      {{"i > 2"}, 2, 0, false, false},
        {{"i < 2"}, 1, 0, false, true},      {{"i < 2"}, 2, 0, false, false},
        {{"f > 0.5"}, 0, 0.6f, false, true}, {{"f > 0.5"}, 0, 0.5f, false, false},
        {{"f < 0.5"}, 0, 0.4f, false, true}, {{"f < 0.5"}, 0, 0.5f, false, false},
        {{"b"}, 0, 0, true, true},           {{"b"}, 0, 0, false, false},
        {{"!b"}, 0, 0, false, true},         {{"!b"}, 0, 0, true, false},
        {{"i == 1", "b"}, 1, 0, true, true}, {{"i == 1", "b"}, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        ThreeStates s;
        s.controller->addParameter({"i", ParamType::Int});
        s.controller->addParameter({"f", ParamType::Float});
        s.controller->addParameter({"b", ParamType::Bool});
        s.controller->addTransition(0, "a", "b", c.when);
        Player player(s.controller);
        player.setInt("i", c.i);
        player.setFloat("f", c.f);
        player.setBool("b", c.b);
        player.update(0.1f);
        EXPECT_EQ(player.stateName(), c.taken ? "b" : "a")
            << c.when[0] << " i=" << c.i << " f=" << c.f << " b=" << c.b;
    }

    ThreeStates s;
    s.controller->addParameter({"i", ParamType::Int});
    s.controller->addParameter({"f", ParamType::Float});
    s.controller->addParameter({"b", ParamType::Bool});
    // In order: equality on a float, an unknown parameter, a fraction compared with an int, a
    // comparison on a bool, and an int used as if it were a bool, plain and negated.
    for (const char* bad : {"f == 1", "missing > 1", "i > 1.5", "b > 1", "i", "!i"}) {
        EXPECT_THROW(s.controller->parseCondition(bad), std::invalid_argument) << bad;
    }
}

TEST(AnimationPlayer, CrossFadeWeighsBothStatesHalfwayThrough) {
    auto controller = std::make_shared<Controller>("fade");
    auto from = std::make_shared<Clip>("from");
    from->addCurve("body", "position", ValueType::Vec3).key(0, Vec3(0, 0, 0));
    from->addCurve("", "x", ValueType::Float).key(0, 4.0f);
    from->setLength(1);
    auto to = std::make_shared<Clip>("to");
    to->addCurve("body", "position", ValueType::Vec3).key(0, Vec3(2, 4, 6));
    to->addCurve("", "color", ValueType::Color).key(0, Color{0, 0, 0, 0});
    to->setLength(1);
    controller->addState(0, "from", from);
    controller->addState(0, "to", to);
    controller->addParameter({"go", ParamType::Trigger});
    // addTransition returns a reference to the stored transition, so the fade length can be set on
    // it directly.
    controller->addTransition(0, "from", "to", {"go"}).duration = 0.4f;

    // The player is given a plain pointer to the recorder. Declaring the recorder first means it
    // is destroyed last and outlives the player.
    Recorder out;
    Player player(controller, &out);
    player.setTrigger("go");
    // The trigger is taken at the start of this update, so the whole 0.2 s counts towards the 0.4
    // s fade and the weight is 0.5. The position is then midway between (0, 0, 0) and (2, 4, 6).
    // The state name is already the target's while the fade runs.
    player.update(0.2f);
    EXPECT_EQ(player.stateName(), "to");
    EXPECT_TRUE(player.inTransition());
    EXPECT_NEAR(player.stateWeight(), 0.5f, 1e-5);
    Vec3 halfway = out.get<Vec3>("body", "position");
    EXPECT_NEAR(halfway.x, 1, 1e-5);
    EXPECT_NEAR(halfway.y, 2, 1e-5);
    EXPECT_NEAR(halfway.z, 3, 1e-5);
    // Properties only one side animates keep that side's values, not a fade towards zero.
    EXPECT_FLOAT_EQ(out.get<float>("", "x"), 4.0f);
    EXPECT_EQ(out.get<Color>("", "color"), (Color{0, 0, 0, 0}));

    // This brings the fade to its full 0.4 s, after which the old state no longer contributes and
    // the position equals the target key exactly.
    player.update(0.2f);
    EXPECT_FALSE(player.inTransition());
    EXPECT_EQ(out.get<Vec3>("body", "position"), Vec3(2, 4, 6));
}

TEST(AnimationPlayer, UninterruptibleCrossFadeFinishesBeforeTheNextTransition) {
    for (bool interruptible : {true, false}) {
        ThreeStates s;
        s.controller->addParameter({"go", ParamType::Trigger});
        s.controller->addParameter({"next", ParamType::Trigger});
        Transition& ab = s.controller->addTransition(0, "a", "b", {"go"});
        ab.duration = 0.4f;
        ab.interruptible = interruptible;
        s.controller->addTransition(0, "b", "c", {"next"});
        Player player(s.controller);
        player.setTrigger("go");
        player.update(0.2f);
        // The fade is at 0.2 of 0.4 s here. If it may be interrupted, "c" starts at once and has
        // run 0.1 + 0.2 = 0.3 s by the end. Otherwise the trigger stays pending until the fade
        // ends, and "c" gets only the last 0.1 s. The clip is 1 s long, so normalized time equals
        // seconds.
        player.setTrigger("next");
        player.update(0.1f);
        EXPECT_EQ(player.stateName(), interruptible ? "c" : "b");
        player.update(0.2f);  // the fade ends 0.1 s into this frame, and "next" is taken then
        EXPECT_EQ(player.stateName(), "c");
        EXPECT_NEAR(player.normalizedTime(), interruptible ? 0.3f : 0.1f, 1e-4);
    }
}

TEST(AnimationPlayer, EventsFireOnceAcrossLoopsAndLongFrames) {
    auto controller = std::make_shared<Controller>("events");
    auto loop = holdClip("loop", 0, 1.0f);
    loop->addEvent({0.0f, "start", {}});
    loop->addEvent({0.5f, "middle", {}});
    loop->addEvent({1.0f, "end", {}});
    controller->addState(0, "loop", loop);
    auto quick = holdClip("quick", 0, 0.1f);
    quick->addEvent({0.05f, "tick", {}});
    controller->addState(0, "quick", quick);

    Recorder out;
    Player player(controller, &out);
    constexpr float kLongFrame = 1.0f / 3.0f;
    for (int frame = 0; frame < 6; ++frame) player.update(kLongFrame);  // to 2.0 give or take rounding
    // Six thirds may sum to a hair under or over 2, so this short step moves clearly past the loop
    // point before the calls are compared.
    player.update(0.05f);
    // At a loop point the event at the clip's end comes before the one at its start, and the event
    // at time 0 is also called when the state is first entered.
    const std::vector<std::string> expected{"start", "middle", "end", "start", "middle", "end", "start"};
    EXPECT_EQ(out.calls, expected);

    out.calls.clear();
    player.play("quick");
    // One third of a second covers 3.33 loops of 0.1 s. The ticks fall at 0.05, 0.15 and 0.25 s;
    // the next, at 0.35, is beyond the frame.
    player.update(kLongFrame);  // more than three loops in one frame
    EXPECT_EQ(out.calls, (std::vector<std::string>{"tick", "tick", "tick"}));
}

TEST(AnimationPlayer, ExitTimeTransitionWaitsForItsMoment) {
    auto controller = std::make_shared<Controller>("exit");
    controller->addParameter({"go", ParamType::Bool});
    controller->addState(0, "loop", holdClip("loop", 0, 1.0f));
    auto once = holdClip("once", 1, 0.5f, false);
    once->addEvent({0.5f, "done", {}});
    controller->addState(0, "once", once);
    auto after = holdClip("after", 2, 1.0f);
    after->addEvent({0.0f, "after", {}});
    controller->addState(0, "after", after);
    // Exit time is a fraction of the clip, not seconds: 0.75 means 0.75 s of this 1 s loop, while
    // 1.0 on the next line means the end of a 0.5 s clip. With no condition given, that second
    // transition depends on its exit time alone.
    controller->addTransition(0, "loop", "once", {"go"}).exitTime = 0.75f;
    controller->addTransition(0, "once", "after").exitTime = 1.0f;

    Recorder out;
    Player player(controller, &out);
    player.update(0.8f);  // past 0.75, but the condition did not hold then
    player.setBool("go", true);
    // The clock goes from 0.8 to 1.3 and passes no exit point. The condition now holds, but the
    // next exit is at 1.75.
    player.update(0.5f);
    EXPECT_EQ(player.stateName(), "loop") << "waits for 0.75 of the next loop";
    EXPECT_FLOAT_EQ(out.get<float>("", "x"), 0);
    player.update(0.5f);  // reaches 1.75 after 0.45 s
    EXPECT_EQ(player.stateName(), "once");
    // The frame ran to 1.8, so 0.05 s was left over for "once", a tenth of its 0.5 s.
    EXPECT_NEAR(player.normalizedTime(), 0.05f / 0.5f, 1e-4);

    // A clip that plays once hands over at its end, inside a long frame, with its last event called.
    player.update(0.5f);
    EXPECT_EQ(player.stateName(), "after");
    // "once" needed 0.45 s to finish, which leaves 0.05 s of the frame for "after". The event at
    // time 0 of "after" is called in the same update, following "done".
    EXPECT_NEAR(player.normalizedTime(), 0.05f, 1e-4);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"done", "after"}));
    EXPECT_FLOAT_EQ(out.get<float>("", "x"), 2);

    // At this length and speed, stepping to the end by rate lands a hair short of it in floats.
    auto flash = holdClip("flash", 3, 0.2f, false);
    flash->addEvent({0.2f, "flashed", {}});
    // At speed 1.3 the 0.2 s clip lasts about 0.154 s, well inside the 1/3 s frame. The end must
    // still count as reached for both the last event and the transition to happen.
    controller->addState(0, "flash", flash, 1.3f);
    controller->addTransition(0, "flash", "after").exitTime = 1.0f;
    Player quick(controller, &out);
    out.calls.clear();
    quick.play("flash");
    quick.update(1.0f / 3);
    EXPECT_EQ(quick.stateName(), "after");
    EXPECT_EQ(out.calls, (std::vector<std::string>{"flashed", "after"}));
}

TEST(AnimationPlayer, DisabledPlayerStandsStillAndWritesNothing) {
    auto controller = std::make_shared<Controller>("off");
    auto clip = holdClip("a", 1, 1.0f);
    clip->addEvent({0.5f, "ping", {}});
    controller->addState(0, "a", clip);
    Recorder out;
    Player player(controller, &out);
    player.setEnabled(false);
    // This would pass the event at 0.5 if the player were running. The time is dropped rather than
    // saved up, so the same step after enabling starts from 0 and calls "ping" once.
    player.update(0.75f);
    EXPECT_EQ(out.writes, 0);
    EXPECT_TRUE(out.calls.empty());
    EXPECT_FLOAT_EQ(player.normalizedTime(), 0);
    player.setEnabled(true);
    player.update(0.75f);
    EXPECT_GT(out.writes, 0);
    EXPECT_EQ(out.calls, std::vector<std::string>{"ping"});
}

TEST(AnimationPlayer, BlendStateMixesByItsParameterAndKeepsClipsInStep) {
    auto controller = std::make_shared<Controller>("blend");
    controller->addParameter({"speed", ParamType::Float});
    // The motions are listed out of threshold order on purpose: blending has to find the
    // neighbours by value. Speed 1.7 lies (1.7 - 0.5) / 1.5 = 0.8 of the way from walk to run and
    // gives x = 8. Speeds outside 0.5 to 2 hold the nearest motion.
    controller->addBlendState(0, "move", "speed",
                              {{2.0f, holdClip("run", 10, 0.5f)}, {0.5f, holdClip("walk", 0, 1.0f)}});
    struct Case {
        float speed, x;
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 0}, Case{1.25f, 5}, Case{1.7f, 8}, Case{3, 10}}) {
        Recorder out;
        Player player(controller, &out);
        player.setFloat("speed", c.speed);
        player.update(0.1f);
        EXPECT_NEAR(out.get<float>("", "x"), c.x, 1e-4) << "speed " << c.speed;
    }
    // Halfway between, a cycle lasts the mean of 1 s and 0.5 s.
    Player player(controller);
    player.setFloat("speed", 1.25f);
    // The blended cycle is 0.75 s, so 0.375 s is half of it.
    player.update(0.375f);
    EXPECT_NEAR(player.normalizedTime(), 0.5f, 1e-4);
}

TEST(AnimationPlayer, UpperLayersOverrideOrAddByTheirWeight) {
    struct Case {
        BlendMode mode;
        float weight;
        float expectedY;
    };
    // The base holds the eyes at scale 2; the upper layer's clip closes them from 1 to 0.1.
    for (Case c : {Case{BlendMode::Override, 1, 0.1f}, Case{BlendMode::Override, 0.5f, 1.05f},
                   Case{BlendMode::Additive, 1, 1.1f}, Case{BlendMode::Additive, 0.5f, 1.55f}}) {
        auto controller = std::make_shared<Controller>("layers");
        auto base = std::make_shared<Clip>("base");
        base->addCurve("eyes", "scale", ValueType::Vec3).key(0, Vec3(2));
        base->setLength(1);
        controller->addState(0, "base", base);
        auto blink = std::make_shared<Clip>("blink");
        blink->addCurve("eyes", "scale", ValueType::Vec3).key(0, Vec3(1)).key(1, Vec3(1, 0.1f, 1));
        blink->addCurve("mouth", "alpha", ValueType::Float).key(0, 0.25f);
        int upper = controller->addLayer("face", c.mode, c.weight);
        controller->addState(upper, "blink", blink);
        Recorder out;
        Player player(controller, &out);
        // Starting at normalized time 1 puts the blink at its last key, and the zero-length update
        // then writes values without moving on.
        player.play("blink", upper, 1.0f);
        player.update(0);
        Vec3 eyes = out.get<Vec3>("eyes", "scale");
        // Override mixes towards the layer's value: at weight 0.5, halfway from 2 to 0.1 is 1.05.
        // Additive adds the change since the clip's first key, 0.1 - 1 = -0.9, times the weight: 2
        // - 0.9 = 1.1, or 2 - 0.45 = 1.55. x does not change within the clip, so Additive leaves
        // it at 2.
        EXPECT_NEAR(eyes.y, c.expectedY, 1e-5) << static_cast<int>(c.mode) << " " << c.weight;
        EXPECT_NEAR(eyes.x, c.mode == BlendMode::Additive ? 2 : 2 - (2 - 1) * c.weight, 1e-5);
        // Nothing below to blend with: the layer's own value stands.
        EXPECT_FLOAT_EQ(out.get<float>("mouth", "alpha"), 0.25f);
    }
}

TEST(AnimationPlayer, MisuseByGameCodeIsReported) {
    ThreeStates s;
    s.controller->addParameter({"i", ParamType::Int});
    Player player(s.controller);
    EXPECT_THROW(player.setInt("nope", 1), std::invalid_argument);
    // An int parameter does not accept a float, even a whole one.
    EXPECT_THROW(player.setFloat("i", 1), std::invalid_argument);
    EXPECT_THROW(player.play("d"), std::invalid_argument);
    auto other = std::make_shared<Clip>("other");
    other->addCurve("", "x", ValueType::Vec2).key(0, Vec2(1));
    // A property keeps one type throughout a controller, since states writing it may be blended.
    // The clash is caught when the state is added, not when it plays.
    EXPECT_THROW(s.controller->addState(0, "d", other), std::invalid_argument) << "x is a float elsewhere";
}

}  // namespace
}  // namespace qe::anim
