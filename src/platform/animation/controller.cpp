/*
 * Builds a controller from parameters and from layers of states and transitions, either through
 * direct calls or from YAML. The building methods check their arguments and throw
 * std::invalid_argument; the YAML reader calls the same methods and turns such an exception into
 * an error with a place in the file. Names are resolved to indices at once, so order matters:
 * parameters come before the blends and conditions that use them, and states before the
 * transitions and default that name them. Binding a clip also enters its curves in one channel
 * table shared by the layers, where curves with the same path and property get the same index.
 */
#include "platform/animation/controller.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/animation/yaml_reader.h"

namespace qe::anim {

namespace {

// Reserved word: addTransition reads it as kAnyState, and addState refuses it as a name so that
// the two cannot be confused.
constexpr std::string_view kAny = "any";

// Strips spaces but not tabs or line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

template <typename T>
bool parseNumber(std::string_view s, T& out) {
    // from_chars stops at the first character it cannot use, so the end is compared too: "3"
    // passes and "3x" fails. It does not skip leading spaces, so the text has to be trimmed first,
    // and a number out of range for T fails as well.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

int Layer::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

Controller::Controller(std::string name) : name_(std::move(name)) {
    // Layer 0 therefore exists from the start, and the YAML reader puts the root's own states into
    // it.
    addLayer("base");
}

int Controller::addParameter(Parameter parameter) {
    if (parameter.name.empty()) throw std::invalid_argument("a parameter needs a name");
    if (findParameter(parameter.name) >= 0) {
        throw std::invalid_argument("parameter '" + parameter.name + "' is defined twice");
    }
    parameters_.push_back(std::move(parameter));
    // The index is the position in parameters_; states and conditions store it in place of the
    // name.
    return static_cast<int>(parameters_.size()) - 1;
}

int Controller::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Controller::addLayer(std::string name, BlendMode mode, float weight) {
    Layer& layer = layers_.emplace_back();
    layer.name = std::move(name);
    layer.mode = mode;
    layer.weight = weight;
    return static_cast<int>(layers_.size()) - 1;
}

Motion Controller::bindMotion(std::shared_ptr<const Clip> clip, float threshold) {
    if (!clip) throw std::invalid_argument("a state needs a clip");
    if (!(clip->length() > 0)) throw std::invalid_argument("clip '" + clip->name() + "' has no length");
    // The clip has moved into the motion, so the code below reads it through motion.clip; the
    // argument is empty from here on.
    Motion motion{std::move(clip), threshold, {}};
    // The channel list gets one entry per curve, in curve order, so entry i tells where curve i
    // belongs. If the first clip has body position and head rotation, they become channels 0 and
    // 1; a second clip with head rotation alone gets the list {1}.
    for (const Curve& curve : motion.clip->curves()) {
        auto same = [&](const Channel& c) {
            return c.path == curve.path() && c.property == curve.property();
        };
        auto found = std::find_if(channels_.begin(), channels_.end(), same);
        if (found == channels_.end()) {
            int index = static_cast<int>(channels_.size());
            channels_.push_back({curve.path(), curve.property(), curve.type(), index});
            motion.channels.push_back(index);
        } else if (found->type != curve.type()) {
            // The first clip to use a channel fixes its type, and later clips must agree.
            throw std::invalid_argument("'" + curve.path() + "' " + curve.property() + " is a " +
                                        std::string(typeName(found->type)) + " in another clip, a " +
                                        std::string(typeName(curve.type())) + " in '" + motion.clip->name() +
                                        "'");
        } else {
            motion.channels.push_back(found->index);
        }
    }
    return motion;
}

State& Controller::addState(int layer, std::string name, std::shared_ptr<const Clip> clip, float speed) {
    // A bad layer index throws std::out_of_range here, not the std::invalid_argument used for bad
    // names.
    Layer& l = layers_.at(layer);
    if (l.findState(name) >= 0) throw std::invalid_argument("state '" + name + "' is defined twice");
    if (name == kAny) throw std::invalid_argument("'any' stands for every state and cannot name one");
    if (speed < 0) throw std::invalid_argument("state '" + name + "' plays backwards; make a reversed clip");
    State state;
    state.name = std::move(name);
    state.speed = speed;
    // Tests for null because bindMotion, which refuses a null clip, does not run until the next
    // line.
    state.loop = clip && clip->loop();
    // Binding can throw, so it happens before the state joins the layer; a failure adds no
    // half-built state.
    state.motions.push_back(bindMotion(std::move(clip), 0));
    // The reference points into the layer's state vector, so it should be used before another
    // state is added to that layer.
    return l.states.emplace_back(std::move(state));
}

State& Controller::addBlendState(int layer, std::string name, std::string_view parameter,
                                 std::vector<std::pair<float, std::shared_ptr<const Clip>>> motions,
                                 float speed) {
    // The parameter must already exist, because the state stores its index.
    int p = findParameter(parameter);
    if (p < 0 || parameters_[p].type != ParamType::Float) {
        throw std::invalid_argument("a blend is steered by a float parameter; '" + std::string(parameter) +
                                    "' is not one");
    }
    if (motions.empty()) throw std::invalid_argument("blend state '" + name + "' has no motions");
    // Motions may be given in any order; from here on they run by rising threshold. Sorting also
    // puts equal thresholds side by side, so comparing neighbours is enough to find them.
    std::stable_sort(motions.begin(), motions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < motions.size(); ++i) {
        if (!(motions[i].first > motions[i - 1].first)) {
            throw std::invalid_argument("blend state '" + name + "' has two motions at one threshold");
        }
    }
    // Reuses addState for its checks on name, layer and speed. The state also takes its loop flag
    // from this clip, the one with the lowest threshold. The single motion it creates has
    // threshold 0 and is dropped, then bound again below with its real one; the channels it
    // registered are found again, not duplicated.
    State& state = addState(layer, std::move(name), motions[0].second, speed);
    state.motions.clear();
    state.blendParameter = p;
    for (auto& [threshold, clip] : motions) state.motions.push_back(bindMotion(std::move(clip), threshold));
    return state;
}

int Controller::stateIndex(int layer, std::string_view name) const {
    // Unlike findState, which reports a missing name as -1, this throws, so callers can store the
    // result unchecked.
    int index = layers_.at(layer).findState(name);
    if (index < 0) throw std::invalid_argument("no state '" + std::string(name) + "'");
    return index;
}

void Controller::setDefaultState(int layer, std::string_view state) {
    layers_.at(layer).defaultState = stateIndex(layer, state);
}

Condition Controller::parseCondition(std::string_view text) const {
    text = trim(text);
    auto parameter = [&](std::string_view name) {
        int p = findParameter(trim(name));
        if (p < 0) throw std::invalid_argument("no parameter '" + std::string(trim(name)) + "'");
        return p;
    };
    Condition c;
    // A leading '!' means negation only if the text holds no '='; otherwise it goes on to the
    // operators below.
    if (!text.empty() && text.front() == '!' && text.find('=') == std::string_view::npos) {
        c.parameter = parameter(text.substr(1));
        c.test = Test::False;
        if (parameters_[c.parameter].type != ParamType::Bool) {
            throw std::invalid_argument("'!' needs a bool parameter: " + std::string(text));
        }
        return c;
    }
    struct Op {
        std::string_view symbol;
        Test test;
    };
    static constexpr Op kOps[] = {
        {"==", Test::Equals}, {"!=", Test::NotEquals}, {">", Test::Greater}, {"<", Test::Less}};
    for (const Op& op : kOps) {
        // There is no >= or <=: "count >= 3" matches '>' and leaves "= 3", which then fails as a
        // number.
        size_t at = text.find(op.symbol);
        if (at == std::string_view::npos) continue;
        c.parameter = parameter(text.substr(0, at));
        c.test = op.test;
        // For "speed > 0.5" the symbol is found at position 6, the name is trimmed to "speed" and
        // the right side to "0.5".
        std::string_view rhs = trim(text.substr(at + op.symbol.size()));
        ParamType type = parameters_[c.parameter].type;
        if (type == ParamType::Int) {
            if (!parseNumber(rhs, c.intValue)) {
                throw std::invalid_argument("'" + std::string(rhs) +
                                            "' is not a whole number: " + std::string(text));
            }
        } else if (type == ParamType::Float) {
            // Floats accept just > and <, while ints accept all four operators.
            if (op.test == Test::Equals || op.test == Test::NotEquals) {
                throw std::invalid_argument("a float is compared with > or <: " + std::string(text));
            }
            if (!parseNumber(rhs, c.floatValue)) {
                throw std::invalid_argument("'" + std::string(rhs) +
                                            "' is not a number: " + std::string(text));
            }
        } else {
            throw std::invalid_argument("bools and triggers are not compared: write 'name' or '!name'");
        }
        return c;
    }
    // No operator was found, so the whole text must be a parameter name. A bool then tests for
    // true and a trigger for being set; an int or float has nothing to be compared with and is
    // refused.
    c.parameter = parameter(text);
    switch (parameters_[c.parameter].type) {
        case ParamType::Bool:
            c.test = Test::True;
            break;
        case ParamType::Trigger:
            c.test = Test::Trigger;
            break;
        default:
            throw std::invalid_argument("a number needs a comparison: " + std::string(text));
    }
    return c;
}

Transition& Controller::addTransition(int layer, std::string_view from, std::string_view to,
                                      const std::vector<std::string>& conditions) {
    Transition t;
    t.from = from == kAny ? kAnyState : stateIndex(layer, from);
    t.to = stateIndex(layer, to);
    // Names and conditions are resolved before the layer is changed, so a bad one leaves its
    // transitions as they were.
    for (const std::string& text : conditions) t.conditions.push_back(parseCondition(text));
    Layer& l = layers_.at(layer);
    // From-any transitions are tried before a state's own, whatever order they were written in.
    auto at = l.transitions.end();
    // Inserts before the first transition that has its own source state. With any1, a, b in the
    // list, a new any2 lands between any1 and a, while a new c goes to the end, so each group
    // keeps the order in which it was added.
    if (t.from == kAnyState) {
        at = std::find_if(l.transitions.begin(), l.transitions.end(),
                          [](const Transition& x) { return x.from != kAnyState; });
    }
    // Valid until the next insertion into this layer, which may move the elements.
    return *l.transitions.insert(at, std::move(t));
}

// ---- reading from YAML ----

namespace {

// Walks a parsed controller document and builds straight into the given controller. It holds
// references to the reader, controller and library, so it must not outlive them. Its one piece of
// own state, localClips, has to be filled before the states that look clips up are read.
struct FileReader {
    const yaml::Reader& r;
    Controller& controller;
    ClipLibrary& library;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> localClips;

    // Turns a builder's complaint into an error at the entry that caused it.
    template <typename F>
    decltype(auto) checked(const YAML::Node& node, const std::string& path, F&& f) {
        try {
            // decltype(auto) passes a returned reference on as a reference. That is why the
            // callers' lambdas spell out State& or Transition&: without it they would return a
            // copy, and later settings would miss the stored object.
            return f();
        } catch (const std::invalid_argument& e) {
            r.fail(node, path, e.what());
        }
    }

    std::shared_ptr<const Clip> clip(const YAML::Node& node, const std::string& path) {
        std::string name = r.text(node, path);
        // Clips defined in this document come first, so one of them hides a library clip of the
        // same name.
        if (auto found = localClips.find(name); found != localClips.end()) return found->second;
        try {
            return library.get(name);
        } catch (const LoadError& e) {
            // A missing file is this file's mistake; a faulty one is reported where it lies.
            if (e.line() > 0) throw;
            r.fail(node, path, "no clip '" + name + "' here or in " + library.root().string());
        }
    }

    void parameters(const YAML::Node& node) {
        r.expectMap(node, "parameters");
        for (const auto& entry : node) {
            std::string name = entry.first.as<std::string>();
            std::string path = "parameters." + name;
            Parameter p;
            p.name = name;
            YAML::Node entryNode = entry.second;
            std::string type;
            YAML::Node value;
            bool given = false;
            // Two forms are accepted: 'lives: int' keeps the default value, while 'lives: {int:
            // 3}' sets it to 3. The given flag records which one was used.
            if (entryNode.IsScalar()) {
                type = entryNode.Scalar();
            } else if (entryNode.IsMap() && entryNode.size() == 1) {
                type = entryNode.begin()->first.as<std::string>();
                value = entryNode.begin()->second;
                given = true;
            } else {
                r.fail(entryNode, path, "write 'int', 'bool', 'float', 'trigger' or a default like {int: 3}");
            }
            if (type == "int") {
                p.type = ParamType::Int;
                if (given) p.intValue = r.integer(value, path);
            } else if (type == "float") {
                p.type = ParamType::Float;
                if (given) p.floatValue = r.number(value, path);
            } else if (type == "bool") {
                p.type = ParamType::Bool;
                if (given) p.boolValue = r.flag(value, path);
            } else if (type == "trigger" && !given) {
                // A trigger takes no default, so {trigger: true} falls through to the error below.
                p.type = ParamType::Trigger;
            } else {
                r.fail(entryNode, path, "unknown parameter type '" + type + "'; int, bool, float or trigger");
            }
            checked(entry.first, path, [&] { return controller.addParameter(std::move(p)); });
        }
    }

    void state(int layer, const std::string& name, const YAML::Node& node, const std::string& path) {
        r.expectMap(node, path);
        r.onlyKeys(node, path, {"clip", "blend", "motions", "speed", "speedBy", "loop"});
        float speed = node["speed"] ? r.number(node["speed"], path + ".speed") : 1.0f;
        State* state = nullptr;
        // The presence of 'motions' decides the kind of state. Each kind refuses the other's
        // fields, so a contradictory entry is reported and not half ignored.
        if (YAML::Node motions = node["motions"]) {
            if (node["clip"]) r.fail(node["clip"], path, "a state has a clip or blended motions, not both");
            std::string parameter = r.text(r.required(node, "blend", path), path + ".blend");
            r.expectSequence(motions, path + ".motions");
            std::vector<std::pair<float, std::shared_ptr<const Clip>>> list;
            for (size_t i = 0; i < motions.size(); ++i) {
                std::string p = path + ".motions[" + std::to_string(i) + "]";
                const YAML::Node& m = motions[i];
                // Checked before indexing, since m[0] and m[1] assume a pair of threshold and clip
                // name.
                if (!m.IsSequence() || m.size() != 2) r.fail(m, p, "a motion is [threshold, clip]");
                list.emplace_back(r.number(m[0], p), clip(m[1], p));
            }
            state = &checked(node, path, [&]() -> State& {
                return controller.addBlendState(layer, name, parameter, list, speed);
            });
        } else {
            if (node["blend"]) r.fail(node["blend"], path + ".blend", "a blend needs 'motions'");
            auto c = clip(r.required(node, "clip", path), path + ".clip");
            state =
                &checked(node, path, [&]() -> State& { return controller.addState(layer, name, c, speed); });
        }
        // Comes after the state is built because it overrides the flag taken from the clip;
        // without the field the clip's own setting stands.
        if (YAML::Node n = node["loop"]) state->loop = r.flag(n, path + ".loop");
        if (YAML::Node n = node["speedBy"]) {
            int p = controller.findParameter(r.text(n, path + ".speedBy"));
            // The test for -1 must come first, as p is used as an index right after it.
            if (p < 0 || controller.parameters()[p].type != ParamType::Float) {
                r.fail(n, path + ".speedBy", "speed is scaled by a float parameter");
            }
            state->speedParameter = p;
        }
    }

    void transition(int layer, const YAML::Node& node, const std::string& path) {
        r.expectMap(node, path);
        r.onlyKeys(node, path, {"from", "to", "when", "exit", "blend", "interrupt", "toSelf"});
        std::vector<std::string> froms;
        YAML::Node from = r.required(node, "from", path);
        // 'from' may be one name or a list. The loop below adds a separate transition for each
        // name, so from [idle, walk] to jump gives two with the same conditions and settings.
        if (from.IsSequence()) {
            for (size_t i = 0; i < from.size(); ++i) froms.push_back(r.text(from[i], path + ".from"));
        } else {
            froms.push_back(r.text(from, path + ".from"));
        }
        std::string to = r.text(r.required(node, "to", path), path + ".to");
        std::vector<std::string> when;
        if (YAML::Node w = node["when"]) {
            if (w.IsSequence()) {
                for (size_t i = 0; i < w.size(); ++i) when.push_back(r.text(w[i], path + ".when"));
            } else {
                when.push_back(r.text(w, path + ".when"));
            }
        }
        for (const std::string& f : froms) {
            Transition& t = checked(
                node, path, [&]() -> Transition& { return controller.addTransition(layer, f, to, when); });
            // The optional settings go through the reference to the stored transition. That works
            // because the next insertion does not happen until the next round of the loop.
            if (YAML::Node n = node["exit"]) {
                t.exitTime = r.number(n, path + ".exit");
                if (t.exitTime < 0) r.fail(n, path + ".exit", "exit time is not negative");
            }
            if (YAML::Node n = node["blend"]) {
                t.duration = r.number(n, path + ".blend");
                if (t.duration < 0) r.fail(n, path + ".blend", "blend time is not negative");
            }
            if (YAML::Node n = node["interrupt"]) t.interruptible = r.flag(n, path + ".interrupt");
            if (YAML::Node n = node["toSelf"]) t.toSelf = r.flag(n, path + ".toSelf");
            // A negative exit time counts as none here, which is also why a negative 'exit' is
            // refused above. With an exit time, a transition from any state may go without
            // conditions.
            if (t.from == kAnyState && t.conditions.empty() && t.exitTime < 0) {
                r.fail(node, path, "a transition from any state without conditions would fire every frame");
            }
        }
    }

    void layer(int index, const YAML::Node& node, const std::string& prefix) {
        auto field = [&](const char* key) { return prefix + key; };
        YAML::Node states = node["states"];
        // The prefix ends in a dot, as in "layers[0].", which is cut off here so that the error
        // names the layer itself; the root's prefix is empty and has nothing to cut.
        if (!states)
            r.fail(node, prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1), "missing 'states'");
        r.expectMap(states, field("states"));
        // States are added before the default and the transitions are read, since both look states
        // up by name. A transition may therefore name a state written further down in the file.
        for (const auto& entry : states) {
            std::string name = entry.first.as<std::string>();
            state(index, name, entry.second, field("states.") + name);
        }
        if (YAML::Node d = node["default"]) {
            std::string name = r.text(d, field("default"));
            checked(d, field("default"), [&] {
                controller.setDefaultState(index, name);
                return 0;
            });
        }
        if (YAML::Node list = node["transitions"]) {
            r.expectSequence(list, field("transitions"));
            for (size_t i = 0; i < list.size(); ++i) {
                transition(index, list[i], field("transitions[") + std::to_string(i) + "]");
            }
        }
    }

    void read(const YAML::Node& root) {
        r.expectMap(root, "");
        r.onlyKeys(root, "",
                   {"controller", "parameters", "clips", "states", "default", "transitions", "layers"});
        // Parameters and clips are read before any layer, wherever they stand in the file, because
        // states and conditions look them up at once.
        if (YAML::Node n = root["parameters"]) parameters(n);
        if (YAML::Node clips = root["clips"]) {
            r.expectMap(clips, "clips");
            for (const auto& entry : clips) {
                std::string name = entry.first.as<std::string>();
                // Found by its key under 'clips', even if the clip gives itself another name in a
                // 'clip' field.
                localClips[name] =
                    std::make_shared<Clip>(yaml::readClip(r, entry.second, "clips." + name, name));
            }
        }
        // The root's states form the base layer, which the constructor has already made, so
        // 'states' is required at the top level.
        layer(0, root, "");
        if (YAML::Node layers = root["layers"]) {
            r.expectSequence(layers, "layers");
            for (size_t i = 0; i < layers.size(); ++i) {
                const YAML::Node& node = layers[i];
                std::string path = "layers[" + std::to_string(i) + "]";
                r.expectMap(node, path);
                r.onlyKeys(node, path, {"name", "mode", "weight", "states", "default", "transitions"});
                BlendMode mode = BlendMode::Override;
                if (YAML::Node m = node["mode"]) {
                    std::string text = r.text(m, path + ".mode");
                    if (text == "additive") {
                        mode = BlendMode::Additive;
                    } else if (text != "override") {
                        r.fail(m, path + ".mode", "mode is override or additive");
                    }
                }
                float weight = node["weight"] ? r.number(node["weight"], path + ".weight") : 1.0f;
                // The base layer takes index 0, so the entry layers[0] becomes layer 1 and is
                // called "layer1" if it has no name.
                std::string name =
                    node["name"] ? r.text(node["name"], path + ".name") : "layer" + std::to_string(i + 1);
                int index = controller.addLayer(name, mode, weight);
                layer(index, node, path + ".");
            }
        }
    }
};

}  // namespace

std::shared_ptr<Controller> Controller::parse(std::string_view text, const std::string& file,
                                              ClipLibrary& library) {
    yaml::Reader reader(file);
    YAML::Node root = reader.parse(text);
    std::string name = std::filesystem::path(file).stem().string();
    // The name is needed to construct the controller, before read checks that the root is a map.
    // Hence the test here: looking up a key in a scalar would raise the YAML library's own
    // exception.
    if (root.IsMap() && root["controller"]) name = reader.text(root["controller"], "controller");
    auto controller = std::make_shared<Controller>(name);
    FileReader{reader, *controller, library, {}}.read(root);
    return controller;
}

std::shared_ptr<Controller> Controller::load(const std::filesystem::path& file, ClipLibrary& library) {
    std::ifstream in(file);
    if (!in) throw LoadError(file.string(), 0, "", "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), library);
}

}  // namespace qe::anim
