/*
 * Plays the game through a Driver by drawing weighted random actions from one seeded generator,
 * and holds the game's counters against what its world shows. play() opens the game, then repeats
 * a step, a check, a poll for the game having quit and, at intervals, a walk back to the open
 * field. restart() closes the driver and opens another on the same data folder, so balances can be
 * compared across the gap. Actions are noted before they are done, and a fault carries the latest
 * notes.
 */
#include "monkey.h"

#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "driver.h"
#include "field_checks.h"
#include "field/animal/move_manager.h"
#include "grown_island.h"
#include "platform/services/alerts.h"
#include "platform/services/clock.h"
#include "platform/ui/ui_system.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace quenlory::monkey {

namespace {

constexpr float kDt = 1.0f / 20;  // frames of waits: coarser than a display, as the soak's
// The first opening sets the game's clock to this fixed time, so a run does not depend on the day
// it is started; later openings carry on from now_.
constexpr const char* kStartTime = "2026-12-29 10:00:00";

// The balances the player sees at the top of the screen and in the panels.
struct Balance {
    const char* name;
    double globalData::*field;
};
// check() wants these finite and not below zero, and restart() wants none to shrink while the game
// is closed, so only a quantity that obeys both rules belongs here.
constexpr Balance kBalances[] = {
    {"notes", &globalData::userLv_TotalExp},
    {"acorns", &globalData::acornCount},
    {"wood", &globalData::woodCount},
    {"jewels", &globalData::juwelCount},
    {"herbs", &globalData::drugCount},
    {"milk", &globalData::milkCount},
    {"carrots", &globalData::farmFood_Remain_1},
    {"mushrooms", &globalData::farmFood_Remain_2},
    {"wheat", &globalData::farmFood_Remain_3},
};

// Texts a careless player might type into a name field.
const char* const kTypings[] = {
    "Biscuit",  "모찌",   "もち丸",  "🐣🐣🐣",     "a very very very long name for a very small chicken",
    "",         " ",      "\t\n",    "'; DROP", "\xff\xfe broken",
    "\xe2\x82", "%s%s%n", "ÅÄÖ ñ ç",
};

// Controls that close or answer what is open: the walk back to the field presses these.
bool closes(const std::string& handler, const std::string& path) {
    // A handler counts when it merely contains one of these words, so "popManager.On_Click_Close"
    // matches through "Close". The search minds case.
    for (const char* word :
         {"Close", "close", "_OK", "OK", "Ok", "Skip", "Next", "Confirm", "Cancel", "Back"})
        if (handler.find(word) != std::string::npos) return true;
    // Only the last part of the path is compared, and as a whole: "Canvas/pop/x" gives "x".
    // Without a slash rfind returns npos, npos + 1 wraps to 0, and the whole path is taken.
    const std::string leaf = path.substr(path.rfind('/') + 1);
    return leaf == "close" || leaf == "ok" || leaf == "next" || leaf == "x" || leaf == "skip";
}

// A folder named by the caller is used as it is and left in place; the destructor removes only one
// made here.
std::string fresh(const std::string& folder) {
    if (!folder.empty()) return folder;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quenlory-monkey-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a data folder");
    return pattern;
}

// A save halfway: a few areas open, a herd of twenty, stocks for a while.
qe::Value middleSave() {
    // Keys not set below keep what grown::save(20) gave them, so a field added to the grown save
    // also reaches the middle one.
    qe::Value user = grown::save(20);
    user["myLevel"] = 12;
    user["homeLevel"] = 5;
    user["farmLevel_1"] = 6;
    user["farmLevel_2"] = 2;
    user["farmLevel_3"] = 0;
    user["mineLevel"] = 0;
    user["indianLevel"] = 0;
    user["openFarm_3"] = 0;
    user["openMine"] = 0;
    user["openIndian"] = 0;
    user["openGreen"] = 0;
    user["openBattle"] = 0;
    user["openTotalRace"] = 0;
    user["questID"] = 9;
    for (const char* k : {"farm_1_Amount", "farm_2_Amount", "farm_3_Amount", "drugAmount"}) user[k] = 5000;
    return user;
}

class Monkey {
  public:
    explicit Monkey(const Options& o) : o_(o), rng_(o.seed), folder_(fresh(o.dataFolder)) {}
    ~Monkey() {
        // The driver was given the folder to keep its data in, so it goes before the folder does.
        d_.reset();
        if (o_.dataFolder.empty()) {
            // The overload with an error code reports a failed removal without throwing for it, as
            // an exception must not leave a destructor.
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

    Report play() {
        open(true);
        // Starting at -1 makes the first pass report hour 0. Entries are pushed as hours change,
        // so index and hour agree as long as no single pass skips an hour.
        long lastHour = -1;
        while (report_.gameSeconds < o_.gameSeconds) {
            if (long hour = static_cast<long>(report_.gameSeconds / 3600); hour != lastHour) {
                lastHour = hour;
                report_.residentKbByHour.push_back(residentKb());
                if (o_.onHour) o_.onHour(static_cast<int>(hour), report_.residentKbByHour.back());
            }
            step();
            // Counted before the check, so a fault found there bears a number one higher than the
            // action's note: the first action is noted as 0 and its fault says step 1.
            ++report_.steps;
            check();
            if (d_->run(qe::Value::array({"events"}))["value"]["quit"].get<bool>()) restart("the game quit");
            // With the default of 40 the walk comes after steps 40, 80 and so on. The interval
            // must not be 0, as it is a divisor.
            if (report_.steps % o_.checkWayBackEvery == 0) wayBack();
        }
        // A last walk, so that even a run shorter than the interval tests the way back once.
        wayBack();
        return report_;
    }

  private:
    // --- the game's life: opening, quitting, the clock ------------------------------------

    void open(bool plant) {
        DriverOptions dopt;
        dopt.dataFolder = folder_;
        dopt.language = o_.language;
        // Each opening gets its own seed, still fixed by the run's: with seed 1 the first opening
        // uses 1, the next 7920 and the one after 15839. restart() raises the count before it
        // calls open().
        dopt.seed = o_.seed + static_cast<uint64_t>(report_.restarts) * 7919;
        d_ = std::make_unique<Driver>(dopt);
        // Only the first opening plants a save. After a restart the folder holds what the game
        // itself wrote, and planting again would hide a loss.
        if (plant && o_.save != SaveKind::New) {
            qe::Value user = o_.save == SaveKind::Late ? grown::save(100) : middleSave();
            must({"pref", "KEY_FIRST_DATA_QUENLORY", 1});
            must({"pref", "KEY_SAVE_DATA_QUENLORY", user});
        }
        // Both the planted save and the clock must be in place before "start", so that the game
        // finds them as it comes up.
        must({"clock", plant ? std::string(kStartTime) : qe::formatTime(now_)});
        must({"start"});
        advance(1);
    }

    // Takes balances, the cloud flag and the time from the running game first, as they are read
    // from it and it is about to be shut down.
    void restart(const std::string& why) {
        // What the screen showed just before the game went away.
        std::map<std::string, double> shown;
        for (const Balance& b : kBalances) shown[b.name] = globalData::Instance().*(b.field);
        // A run ended by loading the cloud copy comes back as that copy, which may hold less.
        const DataManager* data = DataManager::Instance();
        const bool copyLoaded = data && data->isClosingAfterCloudLoad;
        note("restart (" + why + (copyLoaded ? ", the cloud copy loaded" : "") + ")");
        // Kept for open(), so the next run starts at the time this one ended, clock jumps
        // included.
        now_ = qe::toLocal(qe::deviceNow());
        d_->shutdown();
        d_.reset();
        ++report_.restarts;
        open(false);
        if (copyLoaded) return;
        for (const Balance& b : kBalances) {
            double before = shown[b.name], after = globalData::Instance().*(b.field);
            // Only a loss is a fault; a gain passes, since the game has already run for a second.
            // The allowance is 1e-6 up to a balance of 1000 and a billionth of the balance above
            // that, so 1e12 may come back 1000 lower.
            if (after < before - std::max(1e-6, std::abs(before) * 1e-9))
                fault("restart", std::string(b.name) + " were " + number(before) +
                                     " before the restart and " + number(after) + " after it");
        }
    }

    void jumpClock() {
        // The bounds are the first and last index of kJumps, so a change in the table's length
        // must be made here too.
        std::uniform_int_distribution<int> pick(0, 9);
        static constexpr long long kJumps[] = {90,        600,       3600, 3 * 3600, 11 * 3600,
                                               26 * 3600, 3 * 86400, 40,   -3600,    1800};
        long long by = kJumps[pick(rng_)];
        qe::CivilTime t = qe::toLocal(qe::deviceNow()).plusSeconds(by);
        note("clock " + std::string(by < 0 ? "back " : "on ") + std::to_string(std::llabs(by)) + " s");
        d_->run(qe::Value::array({"clock", qe::formatTime(t)}));
        // The jump itself is not added to gameSeconds, which counts time played; only the frame
        // after it is.
        ++report_.clockJumps;
        advance(kDt);
    }

    // --- one careless step -------------------------------------------------------------------

    void step() {
        // The weights stand in the order of the cases below and add up to 96.5, so a press comes
        // in about 47 % of steps and leaving the game about once in 64. A new action needs a
        // weight and a case at the same position.
        std::discrete_distribution<int> what({45, 6, 8, 7, 2, 3, 3, 18, 3, 1.5});
        switch (what(rng_)) {
            case 0:
                pressSomething();
                break;
            case 1:
                tapAnimal();
                break;
            case 2:
                tapAnywhere();
                break;
            case 3:
                dragAnywhere();
                break;
            case 4:
                pinch();
                break;
            case 5:
                typeSomething();
                break;
            case 6:
                answerAlert();
                break;
            case 7:
                waitAWhile();
                break;
            case 8:
                jumpClock();
                break;
            default:
                restart("the player left");
                break;
        }
    }

    // Holds copies and a point on the screen, not the game object, so a list stays readable after
    // a press has changed the screen.
    struct Control {
        std::string path, handler;
        float x, y;
    };

    std::vector<Control> controls(bool closersOnly) {
        std::vector<Control> out;
        for (const qe::UiSystem::ControlInfo& c : d_->engine().ui().shownControls()) {
            // A control that is disabled or covered is left out, as a player could not press it.
            if (!c.interactable || !d_->engine().ui().reachable(c.object)) continue;
            std::string handler;
            // A control without a button stays in the list with an empty handler. For a button
            // with several bound handlers the first one names it.
            if (auto* b = c.object->get<qe::Button>()) {
                if (!b->onClick.empty())
                    handler = b->onClick[0].component + "." + b->onClick[0].handler;
                else
                    handler = b->codeHandler;
            }
            std::string path = c.object->path();
            if (closersOnly && !closes(handler, path)) continue;
            qe::Vec2 p = c.rect.center();
            out.push_back({path, handler, p.x, p.y});
        }
        return out;
    }

    void pressSomething() {
        std::vector<Control> all = controls(false);
        if (all.empty()) return waitAWhile();
        const Control& c = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng_)];
        note("press " + c.path + (c.handler.empty() ? "" : " (" + c.handler + ")"));
        // Tapped by position rather than by handler, so the press goes through the screen as a
        // finger's would.
        d_->run(qe::Value::array({"tap", c.x, c.y}));
        ++report_.presses;
        // The tap does not pass through advance(), so its time is added by hand, as two frames.
        report_.gameSeconds += 2 * Driver::kFrame;
    }

    void tapAnimal() {
        std::vector<int> serials;
        // Clones are passed over here as they are in check().
        for (moveManager* m : d_->engine().world().findComponents<moveManager>())
            if (!m->isClone) serials.push_back(m->animal_Unum);
        if (serials.empty()) return tapAnywhere();
        int serial = serials[std::uniform_int_distribution<size_t>(0, serials.size() - 1)(rng_)];
        note("tap animal " + std::to_string(serial));
        d_->run(qe::Value::array({"tap", "moveManager#" + std::to_string(serial)}));
        report_.gameSeconds += 2 * Driver::kFrame;
    }

    qe::Vec2 anywhere() {
        qe::Vec2 s = d_->engine().screen();
        // Inside braces the values are drawn from left to right, so x comes before y with any
        // compiler and a seed keeps its taps.
        return {std::uniform_real_distribution<float>(0, s.x)(rng_),
                std::uniform_real_distribution<float>(0, s.y)(rng_)};
    }

    void tapAnywhere() {
        qe::Vec2 p = anywhere();
        note("tap " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        d_->run(qe::Value::array({"tap", p.x, p.y}));
        report_.gameSeconds += 2 * Driver::kFrame;
    }

    void dragAnywhere() {
        qe::Vec2 a = anywhere(), b = anywhere();
        note("drag");
        d_->run(qe::Value::array({"drag", a.x, a.y, b.x, b.y}));
        report_.gameSeconds += 10 * Driver::kFrame;
    }

    void pinch() {
        // The two distances are drawn apart from each other, so the fingers may close or spread.
        float from = std::uniform_real_distribution<float>(40, 500)(rng_);
        float to = std::uniform_real_distribution<float>(40, 500)(rng_);
        note("pinch");
        d_->run(qe::Value::array({"pinch", from, to}));
        report_.gameSeconds += 10 * Driver::kFrame;
    }

    void typeSomething() {
        const char* text = kTypings[std::uniform_int_distribution<size_t>(0, std::size(kTypings) - 1)(rng_)];
        note("type");
        d_->engine().input().textEntered(text);  // raw bytes: broken UTF-8 included
        advance(Driver::kFrame);
    }

    void answerAlert() {
        const qe::AlertInfo* alert = qe::currentAlert();
        // An alert without buttons has no answer to give, so the step becomes a tap instead of
        // being lost.
        if (!alert || alert->buttons.empty()) return tapAnywhere();
        std::string caption =
            alert->buttons[std::uniform_int_distribution<size_t>(0, alert->buttons.size() - 1)(rng_)];
        note("answer " + caption);
        qe::answerAlert(caption);
        advance(Driver::kFrame);
    }

    void waitAWhile() {
        // These average about 7.2 seconds, so waiting moves the run's clock on far more than the
        // single frames of other actions do.
        static constexpr float kWaits[] = {0.2f, 0.5f, 1, 2, 5, 12, 30};
        float s = kWaits[std::uniform_int_distribution<size_t>(0, std::size(kWaits) - 1)(rng_)];
        note("wait " + number(s));
        advance(s);
    }

    // Keeps the driver and gameSeconds in step: a wait of 30 seconds runs in frames of kDt, 600 of
    // them, and adds 30 to the report.
    void advance(double seconds) {
        d_->wait(static_cast<float>(seconds), kDt);
        report_.gameSeconds += seconds;
    }

    // --- what must hold after every step -------------------------------------------------------

    void check() {
        globalData& g = globalData::Instance();
        for (const Balance& b : kBalances) {
            double v = g.*(b.field);
            // NaN compares false with everything, so v < 0 alone would let it through; isfinite
            // catches it.
            if (!std::isfinite(v) || v < 0) fault("balance", std::string(b.name) + " is " + number(v));
        }
        // Counts both totals afresh from the animals in the world, to hold them against the
        // running counts the game keeps in globalData.
        int open = 0, field = 0;
        for (moveManager* m : d_->engine().world().findComponents<moveManager>()) {
            if (m->isClone) continue;
            if (!m->isDisable) ++field;
            // Both must hold: the animal has a place among the requests and its bubble is really
            // open.
            if (m->holdsRequestPlace() && foodBubbleOpen(m)) ++open;
        }
        if (g.totalRequestCount != open)
            fault("bubbles", "the request count is " + std::to_string(g.totalRequestCount) + " with " +
                                 std::to_string(open) + " food bubbles open");
        if (g.totalRequestCount > g.totalRequestMaxCount)
            fault("bubbles", "the request count " + std::to_string(g.totalRequestCount) +
                                 " is over its most, " + std::to_string(g.totalRequestMaxCount));
        if (g.totalFieldCount != field)
            fault("field", "the field count is " + std::to_string(g.totalFieldCount) + " with " +
                               std::to_string(field) + " animals out of the pen");
    }

    bool atOpenField() {
        globalData& g = globalData::Instance();
        // The flags alone do not settle it; the menu button must also be there, active and not
        // covered, which catches a panel that sets no flag.
        if (g.isPopMenu || g.isRace || g.isTotalRace || g.isBattle || g.isHideSeek || g.isBurnningTime ||
            g.isBurnningTime_herb || g.isGacha || g.isDayChange || (qe::currentAlert() != nullptr))
            return false;
        qe::GameObject* menu = d_->engine().world().find("Canvas/rightMenuBtn");
        return menu && menu->activeInHierarchy() && d_->engine().ui().reachable(menu);
    }

    // A player who wants the field back closes what is open, answers what asks, and waits
    // for what runs by itself (a play, a show, a challenge) to end.
    void wayBack() {
        ++report_.wayBacks;
        note("walk back to the field");
        for (int tries = 0; tries < 90; ++tries) {
            if (atOpenField()) return;
            // An alert is dealt with before any control, and takes its first button so that the
            // walk uses no random draw for it.
            if (const qe::AlertInfo* alert = qe::currentAlert()) {
                if (!alert->buttons.empty()) qe::answerAlert(alert->buttons.front());
                advance(Driver::kFrame);
                continue;
            }
            std::vector<Control> closers = controls(true);
            // Two tries press and the third waits, so 0 and 1 press, 2 waits, 3 and 4 press.
            // Without the wait, a show that ends by itself could be pressed at without ever
            // getting its time.
            if (!closers.empty() && tries % 3 != 2) {
                const Control& c =
                    closers[std::uniform_int_distribution<size_t>(0, closers.size() - 1)(rng_)];
                note("press " + c.path);
                d_->run(qe::Value::array({"tap", c.x, c.y}));
                advance(0.5);
            } else {
                advance(2);
            }
            check();
            // After a restart the loop goes on with the tries it has left, now on the reopened
            // game.
            if (d_->run(qe::Value::array({"events"}))["value"]["quit"].get<bool>()) restart("the game quit");
        }
        // Lists all pressable controls, not just the closing ones, so the report shows what
        // closes() may have failed to recognise.
        std::string shown;
        for (const Control& c : controls(false)) shown += "\n    " + c.path + " " + c.handler;
        globalData& g = globalData::Instance();
        fault("way back", "no way back to the open field: isPopMenu " + std::to_string(g.isPopMenu) +
                              ", race " + std::to_string(g.isRace) + ", battle " +
                              std::to_string(g.isBattle) + ", seek " + std::to_string(g.isHideSeek) +
                              "; shown controls:" + shown);
    }

    // --- reporting -----------------------------------------------------------------------------

    void note(std::string what) {
        // Callers note an action before doing it, so the last line shown names the action even if
        // the process dies in it.
        if (o_.onStep) o_.onStep(std::to_string(report_.steps) + ": " + what);
        recent_.push_back(std::to_string(report_.steps) + ": " + std::move(what));
        if (recent_.size() > 16) recent_.pop_front();
    }

    void fault(const std::string& kind, const std::string& what) {
        // Each kind of fault once, with the steps that led to it; its repeats only counted.
        if (++seen_[kind] > 1) return;
        std::ostringstream s;
        s << "[" << kind << "] seed " << o_.seed << " " << saveKindName(o_.save) << " step " << report_.steps
          << " at " << number(report_.gameSeconds) << " s: " << what << "\n  after:";
        for (const std::string& r : recent_) s << "\n    " << r;
        report_.faults.push_back(s.str());
        if (o_.onFault) o_.onFault(report_.faults.back());
    }

    // The stream's default keeps six significant digits, so 1234567 reads 1.23457e+06 and two
    // close balances can print alike.
    static std::string number(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // For setting up, where a failed command would make the rest of the run meaningless. Steps
    // call run() directly, since a careless tap may well hit nothing.
    void must(const qe::Value& command) {
        qe::Value r = d_->run(command);
        if (!r["ok"].get<bool>())
            throw std::runtime_error(command.dump() + ": " + r["error"].get<std::string>());
    }

    Options o_;
    // All random choices of the player come from here, so one added draw shifts what a given seed
    // does from there on.
    std::mt19937_64 rng_;
    std::string folder_;
    std::unique_ptr<Driver> d_;
    // Set by restart() and read only when open() is called without planting.
    qe::CivilTime now_;
    Report report_;
    std::deque<std::string> recent_;
    std::map<std::string, int> seen_;
};

}  // namespace

Report run(const Options& options) {
    // play() returns a copy of the report, so it outlives the temporary Monkey, whose end closes
    // the game.
    return Monkey(options).play();
}

// An unknown name throws instead of falling back to a new save, which would quietly test the wrong
// thing.
SaveKind saveKindFromName(const std::string& name) {
    if (name == "new") return SaveKind::New;
    if (name == "middle") return SaveKind::Middle;
    if (name == "late") return SaveKind::Late;
    throw std::invalid_argument("a save is new, middle or late, not \"" + name + "\"");
}

const char* saveKindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::New:
            return "new";
        case SaveKind::Middle:
            return "middle";
        case SaveKind::Late:
            return "late";
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new kind is not handled.
    return "?";
}

}  // namespace quenlory::monkey
