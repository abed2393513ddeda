/*
 * Runs the game without a window and works it by commands, each a JSON array whose first item is a
 * verb. The two run overloads hand a command to dispatch and turn a standard exception into a
 * reply with "ok" false, so helpers simply call fail. Input verbs feed the engine's pointer, key
 * and text input and step frames so that the game sees them, while get, set, call and pref reach
 * directly into components, globalData and the stored values. The planted clock, globalData and
 * the stores belong to the process rather than to one driver, so the constructor resets or
 * installs them and shutdown takes them down in a fixed order.
 */
#include "driver.h"

#include "field/animal/move_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "game.h"
#include "platform/audio/sound_tables.h"
#include "platform/core/binding.h"
#include "platform/core/log.h"
#include "platform/physics/physics_components.h"
#include "platform/services/alerts.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/cloud_store.h"
#include "platform/services/paths.h"
#include "platform/services/pref_store.h"
#include "state/global_data.h"

namespace quenlory {

namespace {
constexpr float kStartLimitSeconds = 120;  // a start that never leaves the title fails after this
// A drag or pinch takes this many moves, one a frame, so after move 3 it is a quarter of the way.
constexpr int kDragSteps = 12;

// A code outside the list gives English without an error, so "fr" starts an English game.
std::string languageName(const std::string& code) {
    if (code == "ko") return "Korean";
    if (code == "ja") return "Japanese";
    if (code == "de") return "German";
    return "English";
}

// Inside a command, run catches this and replies with the message; from the constructor it reaches
// whoever makes the driver. Being noreturn, it may end a function that has to return a value.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A path inside a value: ".name" or ".index" steps.
qe::Value* walk(qe::Value& v, const std::vector<std::string>& steps, size_t from) {
    // The result points into v itself, so an assignment through it changes v, and it is good only
    // while v lives.
    qe::Value* at = &v;
    for (size_t i = from; i < steps.size(); ++i) {
        const std::string& s = steps[i];
        if (at->is_array()) {
            // A step that does not begin with a number makes stoul throw, which run reports like
            // any other error. "-1" wraps to a huge index and fails the range check.
            size_t idx = std::stoul(s);
            if (idx >= at->size()) fail("index " + s + " is past the end");
            at = &(*at)[idx];
        } else if (at->is_object()) {
            // A missing field is an error here, so set cannot add a new entry through a misspelt
            // name.
            if (!at->contains(s)) fail("no field \"" + s + "\"");
            at = &(*at)[s];
        } else {
            fail("\"" + s + "\" leads into a plain value");
        }
    }
    return at;
}

std::vector<std::string> splitRef(const std::string& ref) {
    std::vector<std::string> out;
    size_t start = 0;
    // The loop goes one past the last character so that the final piece is stored too: "a.b.2"
    // gives "a", "b" and "2". An empty text gives one empty piece.
    for (size_t i = 0; i <= ref.size(); ++i)
        if (i == ref.size() || ref[i] == '.') {
            out.push_back(ref.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

qe::Value rectValue(const qe::Rect& r) {
    return qe::Value::array({r.x, r.y, r.w, r.h});
}

// The device and network time of a run: a planted local time that then runs
// with game time, so a seeded run repeats and never asks the network.
struct PlantedClock {
    static constexpr const char* kDefaultStart = "2026-01-01 09:00:00";
    // The wall time that belongs to startGameTime; the two are changed together in plant.
    qe::WallTime start;
    double startGameTime = 0;
    bool offline = false;
    // Not owned. The time sources read the world through it, so they have to be reset before the
    // engine goes.
    qe::Engine* engine = nullptr;

    // Planted at 09:00:00 when game time is 30, the clock reads 09:01:00 at game time 90. It moves
    // only as frames are stepped, however long they take in real time.
    qe::WallTime now() const {
        double elapsed = engine->world().time().time - startGameTime;
        return start +
               std::chrono::duration_cast<qe::WallTime::duration>(std::chrono::duration<double>(elapsed));
    }
    void plant(const qe::CivilTime& local) {
        start = qe::fromLocal(local);
        // Elapsed time starts again from zero here. Without this, the game time played before a
        // second planting would be added to the new start.
        startGameTime = engine->world().time().time;
    }
};
// Shares the object held by the time sources, so the "clock" and "offline" verbs change what the
// game is told from then on.
std::shared_ptr<PlantedClock> plantedClock;

void installClock(qe::Engine& engine) {
    auto clock = std::make_shared<PlantedClock>();
    // Set before plant, which reads the game time through it.
    clock->engine = &engine;
    clock->plant(*qe::parseTime(PlantedClock::kDefaultStart));
    plantedClock = clock;
    // The first source is the device time and the second the network time. Both give the same
    // planted time, but offline takes away only the network answer. Each closure holds its own
    // share of the clock, so it stays alive while a source can call it.
    qe::setTimeSources({[clock] { return clock->now(); },
                        [clock] {
                            if (clock->offline) return qe::NetworkTime{std::nullopt, "offline"};
                            return qe::NetworkTime{clock->now(), {}};
                        }});
}
}  // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    if (options_.dataFolder.empty()) {
        // mkdtemp writes the made name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quenlory-playtest-XXXXXX";
        if (!mkdtemp(pattern)) fail("cannot make a data folder");
        // Filled only for a folder made here, which is how the destructor knows that it may delete
        // it. A folder named by the caller is left in place.
        tempFolder_ = pattern;
        options_.dataFolder = tempFolder_;
    }
    // Comes before openSaveStore, which is given only the lock and no folder.
    qe::setDataFolderOverride(options_.dataFolder);
    if (!openSaveStore(lock_)) fail("another copy of the game is using " + options_.dataFolder);
    qe::EngineOptions eo;
    eo.window = false;
    eo.size = options_.size;
    eo.seed = options_.seed;
    eo.language = languageName(options_.language);
    // Each driver is a fresh run of the game, as a new process would be: no
    // run-time state is left from an earlier one (a tutorial flag, say).
    globalData& state = globalData::Instance();  // made first: a record made before it would take its place
    // Assigns over the existing instance instead of replacing it, and does so before makeEngine,
    // so that nothing set while the engine is built is wiped.
    state = globalData();
    engine_ = makeEngine(eo);
    // Needs the finished engine, since planting reads its world's game time.
    installClock(*engine_);
    // A scripted run gets the cloud's answers on the same frame every time.
    qe::CloudStore::shared().setWaitForReplies(true);
}

Driver::~Driver() {
    // Ends the engine and closes the stores before their folder is deleted below.
    shutdown();
    if (!tempFolder_.empty()) {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::filesystem::remove_all(tempFolder_, ec);
    }
}

void Driver::shutdown() {
    // The clock and the engine are each tested before use, so when shutdown has been called
    // already, the call from the destructor passes over them.
    if (plantedClock) {
        // The sources read the engine through a plain pointer, so they are reset while it still
        // exists.
        qe::resetTimeSources();
        plantedClock.reset();
    }
    // The exit hook runs while the engine is alive and the stores are still open, so what it saves
    // has somewhere to go. The lock is released last, when this run has finished with the folder.
    if (engine_ && engine_->onExit) engine_->onExit();
    engine_.reset();
    qe::CloudStore::shared().close();
    qe::PrefStore::shared().close();
    lock_.release();
}

void Driver::wait(float seconds, float dt) {
    // A zero or negative dt means the normal frame length, which also keeps the division below
    // from dividing by zero.
    if (dt <= 0) dt = kFrame;
    // Rounds to whole steps and takes at least one: 1 second at dt 0.3 is 3 steps, or 0.9 seconds,
    // and 0 seconds still steps once.
    int n = std::max(1, static_cast<int>(std::lround(seconds / dt)));
    for (int i = 0; i < n; ++i) engine_->step(dt);
}

qe::Value Driver::run(const std::string& line) {
    qe::Value cmd;
    try {
        cmd = qe::Value::parse(line);
    } catch (const std::exception& e) {
        // Text that does not parse is answered here and never reaches dispatch, so a bad line does
        // not end the session.
        return {{"ok", false}, {"error", std::string("not a JSON array: ") + e.what()}};
    }
    return run(cmd);
}

qe::Value Driver::run(const qe::Value& cmd) {
    // A failed command is not rolled back: frames stepped and input given before the error stay as
    // they are.
    try {
        if (!cmd.is_array() || cmd.empty() || !cmd[0].is_string())
            fail("a command is a JSON array with a verb first");
        qe::Value v = dispatch(cmd[0].get<std::string>(), cmd);
        return {{"ok", true}, {"value", v}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", e.what()}};
    }
}

qe::Value Driver::dispatch(const std::string& verb, const qe::Value& cmd) {
    // Index 0 is the verb, so the first argument is 1. The result refers into cmd and is not a
    // copy.
    auto arg = [&](size_t i) -> const qe::Value& {
        if (i >= cmd.size()) fail(verb + " needs argument " + std::to_string(i));
        return cmd[i];
    };
    if (verb == "start") return start(cmd);
    if (verb == "title") {
        // Opens the title and stops on its first frame, to look at it.
        if (started_) fail("the game has started already");
        // Shared with "start", so a plain "start" after "title" fails. The form of "start" that
        // names a scene does not look at this flag.
        started_ = true;
        openTitle(*engine_);
        engine_->step(kFrame);
        return nullptr;
    }
    if (verb == "wait") {
        wait(arg(1).get<float>(), cmd.size() > 2 ? cmd[2].get<float>() : kFrame);
        return nullptr;
    }
    if (verb == "press") return press(cmd);
    if (verb == "tap") return tap(cmd);
    if (verb == "key") {
        // A key by its lower-case name ("w", "space", "left shift"): held or let go, or with no
        // state pressed for one frame.
        const std::string name = arg(1).get<std::string>();
        qe::Input& in = engine_->input();
        // With a state the key stays as set over the following commands, so ["key", "w", true], a
        // wait and ["key", "w", false] hold it for the length of the wait.
        if (cmd.size() > 2) {
            in.keyChanged(name, cmd[2].get<bool>());
            engine_->step(kFrame);
            return cmd[2];
        }
        in.keyChanged(name, true);
        // A frame between the two changes lets the game see the key down; without it, press and
        // release would fall in the same step.
        engine_->step(kFrame);
        in.keyChanged(name, false);
        engine_->step(kFrame);
        return nullptr;
    }
    if (verb == "point") {
        // Moves the pointer with no button held.
        engine_->input().pointerMove(0, {arg(1).get<float>(), arg(2).get<float>()});
        engine_->step(kFrame);
        return nullptr;
    }
    if (verb == "drag") return drag(cmd);
    if (verb == "pinch") return pinch(cmd);
    if (verb == "type") {
        engine_->input().textEntered(arg(1).get<std::string>());
        engine_->step(kFrame);
        return nullptr;
    }
    if (verb == "answer") {
        if (!qe::answerAlert(arg(1).get<std::string>()))
            fail("no alert on screen has a button \"" + arg(1).get<std::string>() + "\"");
        engine_->step(kFrame);
        return nullptr;
    }
    if (verb == "get") return get(arg(1).get<std::string>());
    if (verb == "set") return set(arg(1).get<std::string>(), arg(2));
    if (verb == "call") return call(cmd);
    if (verb == "pref") return pref(cmd);
    if (verb == "clock") {
        auto local = qe::parseTime(arg(1).get<std::string>());
        if (!local) fail("not a time \"" + arg(1).get<std::string>() + "\"; write yyyy-MM-dd HH:mm:ss");
        // Only the wall time jumps; game time is untouched and carries it on from here.
        plantedClock->plant(*local);
        return qe::formatTime(*local);
    }
    if (verb == "offline") {
        plantedClock->offline = arg(1).get<bool>();
        return plantedClock->offline;
    }
    if (verb == "show") {
        // Shows or hides a scene object by path, inactive ones too: for a panel whose opener is not on the
        // screen yet.
        qe::GameObject* o = engine_->world().findAny(arg(1).get<std::string>(), -1);
        if (!o) fail("no object at \"" + arg(1).get<std::string>() + "\"");
        o->setActive(arg(2).get<bool>());
        engine_->step(kFrame);
        // Read after the step, so if the game switched the object back during that frame, the
        // reply says so.
        return o->activeSelf();
    }
    if (verb == "screen") return screen();
    if (verb == "events") return events();
    if (verb == "shot") {
        std::string file = arg(1).get<std::string>();
        if (!engine_->screenshot(file)) fail("cannot write " + file);
        return file;
    }
    if (verb == "frames") return frames(arg(1).get<int>());
    fail("unknown command \"" + verb + "\"");
}

qe::Value Driver::start(const qe::Value& cmd) {
    qe::World& w = engine_->world();
    // With a scene name the scene is loaded directly, without the title and as often as wanted.
    // Without one, the game starts through its title, once per driver.
    if (cmd.size() > 1) {
        w.loadScene(cmd[1].get<std::string>());
        engine_->step(kFrame);
        return nullptr;
    }
    if (started_) fail("the game has started already");
    started_ = true;
    openTitle(*engine_);
    // Adds up stepped game time and not real time, so a slow machine does not bring the limit
    // nearer.
    float t = 0;
    while (w.isSceneLoaded("title")) {
        engine_->step(kFrame);
        t += kFrame;
        if (t > kStartLimitSeconds) fail("the title scene never unloaded");
    }
    engine_->step(kFrame);
    return nullptr;
}

void Driver::secondaryTapAt(qe::Vec2 p) {
    qe::Input& in = engine_->input();
    // The button change carries no position, so the pointer has to be moved to the point first.
    in.pointerMove(0, p);
    in.setSecondaryButton(true);
    engine_->step(kFrame);
    in.setSecondaryButton(false);
    engine_->step(kFrame);
}

void Driver::tapAt(qe::Vec2 p) {
    engine_->input().pointerDown(0, p);
    // Down and up are given in separate frames, so the game has one step in which the pointer is
    // held.
    engine_->step(kFrame);
    engine_->input().pointerUp(0, p);
    engine_->step(kFrame);
}

// Finds a shown control by what it is bound to, and taps its middle through the normal input, so a
// covered control fails instead of having its handler called directly.
qe::Value Driver::press(const qe::Value& cmd) {
    if (cmd.size() < 2) fail("press needs Component.Handler");
    std::string want = cmd[1].get<std::string>();
    // A third item narrows the search to controls bound with an equal argument: with 3 given, one
    // bound with 2 is passed over. Without it, the first control with the handler is taken.
    bool hasArg = cmd.size() > 2;
    qe::UiSystem& ui = engine_->ui();
    auto matches = [&](const qe::UiSystem::ControlInfo& c) {
        std::vector<const qe::Binding*> bindings;
        if (auto* b = c.object->get<qe::Button>()) {
            for (const qe::Binding& x : b->onClick) bindings.push_back(&x);
            // A click set up in code is kept apart from the bindings, with its own handler name
            // and argument, so it is compared separately and only when such a click is present.
            if (b->onClickCode && b->codeHandler == want && (!hasArg || b->codeArg == cmd[2])) return true;
        }
        if (auto* t = c.object->get<qe::PointerTrigger>()) {
            for (const qe::Binding& x : t->onDown) bindings.push_back(&x);
            for (const qe::Binding& x : t->onUp) bindings.push_back(&x);
        }
        for (const qe::Binding* x : bindings)
            if (x->component + "." + x->handler == want && (!hasArg || x->arg == cmd[2])) return true;
        return false;
    };
    auto find = [&]() -> std::optional<qe::UiSystem::ControlInfo> {
        for (auto& c : ui.shownControls())
            if (matches(c)) return c;
        return std::nullopt;
    };
    auto control = find();
    if (!control) fail("no shown control is bound to " + want);
    // A control in a list is scrolled into view first.
    for (qe::GameObject* o = control->object->parent(); o; o = o->parent())
        if (auto* list = o->get<qe::ScrollList>()) {
            list->ensureVisible(*control->object->get<qe::UiRect>());
            // Scrolling moves the control, but the found entry holds its earlier rectangle. The
            // layout is run again and the control looked up anew so that the tap lands where it is
            // now.
            engine_->ui().layout();
            control = find();
            // Only the nearest enclosing list is scrolled.
            break;
        }
    if (!control || !ui.reachable(control->object)) fail(want + " is covered by something else");
    auto* button = control->object->get<qe::Button>();
    // Taken before the tap, so that a rise in the count shows the button really took it. A pointer
    // trigger without a button has no count and answers true once tapped.
    long clicks = button ? button->clickCount : 0;
    tapAt(control->rect.center());
    return button ? qe::Value(button->clickCount > clicks) : qe::Value(true);
}

namespace {
constexpr const char* kAnimalTarget = "moveManager#";
}  // namespace

qe::Vec2 Driver::targetPoint(const std::string& target) {
    qe::World& w = engine_->world();
    qe::GameObject* o = nullptr;
    if (target.starts_with(kAnimalTarget)) {
        // An owned animal by its serial: its request bubble while it shows one, else its body.
        int serial = std::stoi(target.substr(std::string_view(kAnimalTarget).size()));
        for (moveManager* m : w.findComponents<moveManager>())
            if (m->animal_Unum == serial && !m->isClone) {
                qe::GameObject* bubble = m->requestObj.get();
                o = bubble && bubble->activeInHierarchy() ? bubble : &m->gameObject();
            }
    } else {
        o = w.find(target);
    }
    if (!o) fail("no shown object at \"" + target + "\"");
    if (auto* r = o->get<qe::UiRect>()) {
        // Brings the rectangle up to date before it is read. It is then multiplied by the UI scale
        // to reach the units that the pointer input takes.
        engine_->ui().layout();
        return r->rect.center() * engine_->ui().scale();
    }
    // A scene object that takes taps through its collider is tapped at the collider's middle.
    qe::Vec3 at = o->position();
    // The collider's centre is an offset in the object's own axes, so it is turned by the object's
    // rotation before being added. Animal targets skip this and use the plain position of the
    // bubble or body.
    if (const auto* c = o->get<qe::Collider>(); c && !target.starts_with(kAnimalTarget))
        at += o->rotation() * c->center;
    qe::Vec3 s = engine_->worldToScreen(at);
    // A point behind the camera has no place on the screen, so its x and y would give a tap
    // somewhere unrelated.
    if (s.z <= 0) fail("\"" + target + "\" is behind the camera");
    return {s.x, s.y};
}

qe::Value Driver::tap(const qe::Value& cmd) {
    // Takes ["tap", 100, 200] or ["tap", "some/path"], either with a last "right" for the
    // secondary button.
    qe::Vec2 p;
    if (cmd.size() >= 3 && cmd[1].is_number())
        p = {cmd[1].get<float>(), cmd[2].get<float>()};
    else if (cmd.size() >= 2 && cmd[1].is_string())
        p = targetPoint(cmd[1].get<std::string>());
    else
        fail("tap takes X, Y or a target");
    // A last "right" taps with the secondary button.
    if (cmd.size() > 1 && cmd.back().is_string() && cmd.back().get<std::string>() == "right")
        secondaryTapAt(p);
    else
        tapAt(p);
    return nullptr;
}

qe::Value Driver::drag(const qe::Value& cmd) {
    if (cmd.size() < 5) fail("drag takes X0, Y0, X1, Y1");
    qe::Vec2 a{cmd[1].get<float>(), cmd[2].get<float>()}, b{cmd[3].get<float>(), cmd[4].get<float>()};
    qe::Input& in = engine_->input();
    in.pointerDown(0, a);
    engine_->step(kFrame);
    for (int i = 1; i <= kDragSteps; ++i) {
        // The last move has a fraction of 12/12 and lands exactly on b, so the release adds no
        // jump. From x 0 to 120 the pointer moves 10 a frame.
        in.pointerMove(0, glm::mix(a, b, static_cast<float>(i) / kDragSteps));
        engine_->step(kFrame);
    }
    in.pointerUp(0, b);
    engine_->step(kFrame);
    return nullptr;
}

qe::Value Driver::pinch(const qe::Value& cmd) {
    if (cmd.size() < 3) fail("pinch takes FROM and TO finger distances");
    float from = cmd[1].get<float>(), to = cmd[2].get<float>();
    // The fingers stay level and equally far from the screen's centre. From 100 to 220 their
    // distance grows by 10 a frame, so each moves 5.
    qe::Vec2 c = engine_->screen() * 0.5f;
    qe::Input& in = engine_->input();
    // Uses pointers 1 and 2, leaving 0 to the taps and drags.
    in.pointerDown(1, c - qe::Vec2(from * 0.5f, 0));
    in.pointerDown(2, c + qe::Vec2(from * 0.5f, 0));
    engine_->step(kFrame);
    for (int i = 1; i <= kDragSteps; ++i) {
        float d = from + (to - from) * static_cast<float>(i) / kDragSteps;
        in.pointerMove(1, c - qe::Vec2(d * 0.5f, 0));
        in.pointerMove(2, c + qe::Vec2(d * 0.5f, 0));
        engine_->step(kFrame);
    }
    in.pointerUp(1, c - qe::Vec2(to * 0.5f, 0));
    in.pointerUp(2, c + qe::Vec2(to * 0.5f, 0));
    engine_->step(kFrame);
    return nullptr;
}

namespace {
// A component by type name on any object, active or not.
qe::Component* anyComponent(qe::World& w, const std::string& type) {
    // "moveManager#7": the owned animal of serial 7, not one of its race rivals.
    if (auto hash = type.find('#'); hash != std::string::npos && type.substr(0, hash) == "moveManager") {
        int serial = std::stoi(type.substr(hash + 1));
        for (moveManager* m : w.findComponents<moveManager>())
            if (m->animal_Unum == serial && !m->isClone) return m;
        // An unknown serial gives null instead of falling through to some other animal.
        return nullptr;
    }
    // Looks for the exact type name over all components first, so that one wins even when a
    // component of a derived type comes earlier in the list.
    for (qe::Component* c : w.allComponents())
        if (!c->destroyed() && c->typeName() == type) return c;
    // Only when no exact match exists does the name also stand for the types that count as it, as
    // with a base class.
    const qe::TypeInfo* t = qe::Registry::get().find(type);
    if (t)
        for (qe::Component* c : w.allComponents())
            if (!c->destroyed() && t->is(*c)) return c;
    return nullptr;
}
}  // namespace

namespace {
// What a reference to a scene object reads as: a label as its text, a slider
// as its value, a button as whether it takes presses, an object as whether it is shown.
qe::Value readObject(qe::World& w, const qe::Value& path) {
    // A value that is not a path is passed on unchanged, and a path that leads to no object reads
    // as null.
    if (!path.is_string()) return path;
    qe::GameObject* o = w.findAny(path.get<std::string>(), -1);
    if (!o) return nullptr;
    // The order decides for an object with several parts: one with both a label and a button reads
    // as its text.
    if (auto* l = o->get<qe::Label>()) return l->text;
    if (auto* s = o->get<qe::Slider>()) return s->value;
    if (auto* b = o->get<qe::Button>()) return b->interactable;
    return o->activeInHierarchy();
}
}  // namespace

// Reads the whole top field named by the first two steps; deeper steps are left to walk. The
// optional flag reports a field that refers to scene objects, which get then reads through. Since
// set passes null, it works on the stored path itself.
qe::Value Driver::rawGet(const std::vector<std::string>& steps, bool* reference) {
    if (steps.size() < 2) fail("a reference is Component.field");
    if (reference) *reference = false;
    if (steps[0] == "globalData") {
        auto* f = globalData::fields().find(steps[1]);
        if (!f) fail("globalData has no field \"" + steps[1] + "\"");
        return f->get(globalData::Instance());
    }
    qe::Component* c = anyComponent(engine_->world(), steps[0]);
    if (!c) fail("no " + steps[0] + " in the game");
    const qe::FieldInfo* f = c->type().field(steps[1]);
    if (reference && f && f->remap) *reference = true;
    return c->getField(steps[1]);
}

qe::Value Driver::get(const std::string& ref) {
    auto steps = splitRef(ref);
    bool reference = false;
    qe::Value top = rawGet(steps, &reference);
    // Starts at step 2 because rawGet has used the first two: for "globalData.x.2" it reads x, and
    // walk takes item 2 of it.
    qe::Value v = *walk(top, steps, 2);
    if (!reference) return v;
    if (v.is_array()) {
        qe::Value out = qe::Value::array();
        for (auto& x : v) out.push_back(readObject(engine_->world(), x));
        return out;
    }
    return readObject(engine_->world(), v);
}

qe::Value Driver::set(const std::string& ref, const qe::Value& value) {
    auto steps = splitRef(ref);
    if (steps.size() < 2) fail("a reference is Component.field");
    // Works on a copy of the whole field: the value is placed inside the copy and the field is
    // then written back in full, so setting one item of a list keeps the others.
    qe::Value top = rawGet(steps, nullptr);
    *walk(top, steps, 2) = value;
    qe::LoadContext ctx{"set " + ref};
    if (steps[0] == "globalData") {
        // The lookup cannot fail here, since rawGet has already found this field. The same holds
        // for the component below, as no frame is stepped in between.
        globalData::fields().find(steps[1])->set(globalData::Instance(), top, ctx);
    } else {
        anyComponent(engine_->world(), steps[0])->setField(steps[1], top);
    }
    return nullptr;
}

qe::Value Driver::call(const qe::Value& cmd) {
    if (cmd.size() < 2) fail("call needs Component.operation");
    auto steps = splitRef(cmd[1].get<std::string>());
    // Exactly two parts, with no path inside. A serial is part of the first one, so
    // "moveManager#7" followed by an operation works.
    if (steps.size() != 2) fail("call needs Component.operation");
    qe::Component* c = anyComponent(engine_->world(), steps[0]);
    if (!c) fail("no " + steps[0] + " in the game");
    std::vector<qe::Value> args(cmd.begin() + 2, cmd.end());
    return c->call(steps[1], args);
}

// ["pref", KEY] reads a stored value (null when none); ["pref", KEY, VALUE]
// stores a whole number or a text (an object or list as its JSON text, so a
// save can be planted before "start"), and null removes the key.
qe::Value Driver::pref(const qe::Value& cmd) {
    if (cmd.size() < 2 || !cmd[1].is_string()) fail("pref needs a key");
    std::string key = cmd[1].get<std::string>();
    qe::PrefStore& store = qe::PrefStore::shared();
    if (cmd.size() == 2) {
        if (!store.has(key)) return nullptr;
        // The stored kind is asked first so that a number comes back as a number and not as text.
        if (store.isInt(key)) return store.getInt(key, 0);
        return store.getString(key);
    }
    // The JSON kind decides how the value is stored. A fraction such as 1.5, or true, fits none of
    // the kinds and fails without changing the store.
    const qe::Value& v = cmd[2];
    if (v.is_null())
        store.remove(key);
    else if (v.is_number_integer())
        store.setInt(key, v.get<int>());
    else if (v.is_string())
        store.setString(key, v.get<std::string>());
    else if (v.is_object() || v.is_array())
        store.setString(key, v.dump());
    else
        fail("a stored value is a whole number, a text, an object or a list");
    return nullptr;
}

std::vector<Driver::Control> Driver::controls() {
    std::vector<Control> out;
    for (auto& c : engine_->ui().shownControls()) {
        Control shown{c.object->path(), {}, nullptr, c.rect, c.interactable};
        if (auto* b = c.object->get<qe::Button>()) {
            // Reports only the first binding, the scene's before the one set in code, while press
            // matches against all of them. A control can therefore answer to a handler that is not
            // listed here.
            if (!b->onClick.empty()) {
                shown.handler = b->onClick[0].component + "." + b->onClick[0].handler;
                shown.arg = b->onClick[0].arg;
            } else if (!b->codeHandler.empty()) {
                shown.handler = b->codeHandler;
                shown.arg = b->codeArg;
            }
        } else if (auto* t = c.object->get<qe::PointerTrigger>()) {
            // A trigger is listed by its press-down binding, and by its release binding only when
            // it has none for down.
            const auto& list = t->onDown.empty() ? t->onUp : t->onDown;
            if (!list.empty()) {
                shown.handler = list[0].component + "." + list[0].handler;
                shown.arg = list[0].arg;
            }
        }
        out.push_back(std::move(shown));
    }
    return out;
}

qe::Value Driver::screen() {
    qe::Value controls = qe::Value::array(), texts = qe::Value::array();
    for (const Control& c : this->controls())
        controls.push_back({{"path", c.path},
                            {"handler", c.handler},
                            {"arg", c.arg},
                            {"rect", rectValue(c.rect)},
                            {"interactable", c.interactable}});
    // A label that follows a point of the island is cut by the window's edge like the island is.
    auto inWorld = [](qe::GameObject* o) {
        // Checks the object itself and then its parents, since the anchor may sit on a panel above
        // the label.
        for (; o; o = o->parent())
            if (o->get<qe::WorldAnchor>()) return true;
        return false;
    };
    for (auto& t : engine_->ui().shownTexts())
        texts.push_back({{"path", t.object->path()},
                         {"text", t.text},
                         {"rect", rectValue(t.rect)},
                         {"overflows", t.overflows},
                         {"missing", t.missingGlyphs},
                         {"scrolledOut", t.scrolledOut},
                         {"inWorld", inWorld(t.object)}});
    return {{"controls", controls}, {"texts", texts}};
}

qe::Value Driver::events() {
    // Loaded at the first call and kept for the rest of the process, so later drivers use the same
    // tables.
    static const qe::audio::SoundTables tables =
        qe::audio::loadSoundTables(qe::assetRoot() / "sounds" / "sounds.yaml");
    auto number = [](const std::map<int, std::string>& table, const std::string& name) -> qe::Value {
        // Looks a number up by its clip name. A name listed twice gives the lowest number, and one
        // that is not listed is returned as text, so no sound is dropped.
        for (auto& [i, n] : table)
            if (n == name) return i;
        return name;
    };
    qe::Value effects = qe::Value::array(), voices = qe::Value::array(), music = qe::Value::array();
    for (const std::string& clip : engine_->audio().takeStarted()) {
        if (clip.rfind("se/", 0) == 0)
            effects.push_back(number(tables.effects, clip));
        else if (clip.rfind("voice/", 0) == 0)
            voices.push_back(number(tables.voices, clip));
        else
            music.push_back(number(tables.music, clip));
    }
    qe::Value log = qe::Value::array();
    for (auto& line : qe::log::takeRecent()) log.push_back(line);
    qe::Value links = qe::Value::array();
    for (auto& l : qe::takeOpenedUrls()) links.push_back(l);
    qe::Value alerts = qe::Value::array();
    for (auto& a : qe::takeShownAlerts()) alerts.push_back({{"title", a.title}, {"text", a.text}});
    return {{"effects", effects},
            {"voices", voices},
            {"music", music},
            {"alerts", alerts},
            {"log", log},
            {"links", links},
            // This run's engine: an earlier run in the process may have quit.
            {"quit", engine_->quitRequested()}};
}

qe::Value Driver::frames(int count) {
    std::vector<double> ms, steps;
    int triangles = 0, drawCalls = 0;
    for (int i = 0; i < count; ++i) {
        // Times are real milliseconds: t0 to t1 is the game step alone, and t0 to t2 adds the
        // drawing and the wait for it.
        auto t0 = std::chrono::steady_clock::now();
        engine_->step(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        engine_->draw();
        engine_->renderer().capture();  // waits for the frame to finish
        auto t2 = std::chrono::steady_clock::now();
        steps.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ms.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        // Overwritten each time round, so the reply holds the counts of the last frame, or 0 when
        // no frame was asked for.
        triangles = engine_->stats().triangles;
        drawCalls = engine_->stats().drawCalls;
    }
    // Takes its list by value, so sorting leaves the caller's order alone, and an empty list gives
    // 0.
    auto pct = [](std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        // Picks a real sample without averaging: of 10 values the median is index 5, the sixth
        // smallest, and 0.99 gives index 9, the largest. The cap keeps p = 1 inside the list.
        return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
    };
    return {{"medianMs", pct(ms, 0.5)},
            {"p99Ms", pct(ms, 0.99)},
            {"stepMs", pct(steps, 0.5)},
            {"triangles", triangles},
            {"drawCalls", drawCalls}};
}

}  // namespace quenlory
