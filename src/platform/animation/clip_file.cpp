/*
 * Turns YAML text into a clip and reports faults through the reader, with the path of the
 * offending entry. Curves are read first, then generated motions, then events, and last the loop
 * flag and length, because the closing checks compare events with the finished length. The same
 * clip reader serves a whole file and a clip nested in another document, so field paths are built
 * on a prefix that may be empty. The library loads a file on the first request for its name and
 * hands out the shared clip after that.
 */
#include "platform/animation/clip_file.h"

#include <fstream>
#include <sstream>

#include "platform/animation/procedural.h"

namespace qe::anim {

namespace yaml {

namespace {

std::string at(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

Interp readInterp(const Reader& r, const YAML::Node& node, const std::string& path) {
    std::string name = r.text(node, path);
    if (name == "step") return Interp::Step;
    if (name == "linear") return Interp::Linear;
    if (name == "smooth") return Interp::Smooth;
    // No return follows, so this relies on fail not coming back; readType ends the same way.
    r.fail(node, path, "interp is step, linear or smooth, not '" + name + "'");
}

ValueType readType(const Reader& r, const YAML::Node& node, const std::string& path) {
    std::string name = r.text(node, path);
    for (ValueType t :
         {ValueType::Float, ValueType::Vec2, ValueType::Vec3, ValueType::Color, ValueType::Bool}) {
        if (typeName(t) == name) return t;
    }
    r.fail(node, path, "type is float, vec2, vec3, color or bool, not '" + name + "'");
}

void readCurve(const Reader& r, const YAML::Node& node, const std::string& path, Clip& clip) {
    r.expectMap(node, path);
    r.onlyKeys(node, path, {"path", "property", "type", "interp", "keys"});
    std::string target = node["path"] ? r.text(node["path"], path + ".path") : "";
    std::string property = r.text(r.required(node, "property", path), path + ".property");
    YAML::Node keys = r.required(node, "keys", path);
    r.expectSequence(keys, path + ".keys");
    if (keys.size() == 0) r.fail(keys, path + ".keys", "a curve needs at least one key");

    ValueType type{};
    // A known property fixes the type. An explicit type may then repeat it but not contradict it;
    // for other properties it decides.
    bool known = knownPropertyType(property, type);
    if (YAML::Node t = node["type"]) {
        ValueType given = readType(r, t, path + ".type");
        if (known && given != type) {
            r.fail(t, path + ".type", property + " is a " + std::string(typeName(type)));
        }
        type = given;
    } else if (!known) {
        // The first key's form is checked here as well as in the loop below, because its value is
        // inspected before the loop runs.
        const YAML::Node& first = keys[0];
        if (!first.IsSequence() || first.size() != 2)
            r.fail(first, at(path + ".keys", 0), "a key is [time, value]");
        type = r.shapeOf(first[1], at(path + ".keys", 0));
    }
    Interp interp = node["interp"] ? readInterp(r, node["interp"], path + ".interp") : Interp::Linear;

    Curve& curve = clip.addCurve(std::move(target), std::move(property), type, interp);
    // Not compared until the second key, so the first may lie at any time, even below 0.
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string keyPath = at(path + ".keys", i);
        const YAML::Node& key = keys[i];
        if (!key.IsSequence() || key.size() != 2) r.fail(key, keyPath, "a key is [time, value]");
        float time = r.number(key[0], keyPath);
        // Curve::key would refuse this too, but with an exception that knows nothing of the file;
        // testing here names the faulty key.
        if (i > 0 && !(time > previous)) r.fail(key, keyPath, "key times must increase");
        curve.key(time, r.value(key[1], keyPath, type));
        previous = time;
    }
}

void readEvent(const Reader& r, const YAML::Node& node, const std::string& path, Clip& clip) {
    r.expectMap(node, path);
    r.onlyKeys(node, path, {"time", "call", "arg"});
    Event event;
    event.time = r.number(r.required(node, "time", path), path + ".time");
    event.function = r.text(r.required(node, "call", path), path + ".call");
    if (event.function.empty()) r.fail(node, path + ".call", "the handler name is empty");
    if (YAML::Node arg = node["arg"]) {
        if (!arg.IsScalar()) r.fail(arg, path + ".arg", "an argument is one number or text");
        int i;
        float f;
        // Quoted, or not a number: text.
        const bool number = !quoted(arg);
        // Int is tried before float because a whole number decodes as both: 3 becomes an int, 3.5
        // a float, and a quoted "3" stays text.
        if (number && YAML::convert<int>::decode(arg, i))
            event.arg = i;
        else if (number && YAML::convert<float>::decode(arg, f))
            event.arg = f;
        else
            event.arg = arg.Scalar();
    }
    clip.addEvent(std::move(event));
}

Vec3 readVec3(const Reader& r, const YAML::Node& map, const char* key, const std::string& path,
              Vec3 fallback) {
    YAML::Node node = map[key];
    if (!node) return fallback;
    // A single number builds the vector the way the fallbacks Vec3(1) and Vec3(0) do, so 'rest: 2'
    // is short for Vec3(2).
    if (node.IsScalar()) return Vec3(r.number(node, path + "." + key));
    return std::get<Vec3>(r.value(node, path + "." + key, ValueType::Vec3));
}

void readMake(const Reader& r, const YAML::Node& node, const std::string& path, Clip& clip) {
    // An entry is a map with exactly one key: the key names the motion and its value holds the
    // settings.
    if (!node.IsMap() || node.size() != 1) r.fail(node, path, "one of breathe, blink, easeIn, dip, bounce");
    std::string kind = node.begin()->first.as<std::string>();
    YAML::Node m = node.begin()->second;
    std::string p = path + "." + kind;
    r.expectMap(m, p);
    auto num = [&](const char* key) { return r.number(r.required(m, key, p), p + "." + key); };
    // Tests for presence first, since num fails on a missing key.
    auto opt = [&](const char* key, float fallback) { return m[key] ? num(key) : fallback; };
    std::string target = m["path"] ? r.text(m["path"], p + ".path") : "";
    if (kind == "breathe") {
        r.onlyKeys(m, p, {"path", "amplitude", "period", "rest"});
        addBreathing(clip, target, num("amplitude"), num("period"), readVec3(r, m, "rest", p, Vec3(1)));
    } else if (kind == "blink") {
        r.onlyKeys(m, p, {"path", "interval", "shutFor", "rest"});
        constexpr float kShutFor = 0.15f;
        addBlinking(clip, target, num("interval"), opt("shutFor", kShutFor),
                    readVec3(r, m, "rest", p, Vec3(1)));
    } else if (kind == "easeIn") {
        r.onlyKeys(m, p, {"path", "from", "to", "duration"});
        // readVec3 would quietly use its fallback for a missing key, so both ends are demanded
        // here and the Vec3(0) fallbacks below never apply.
        r.required(m, "from", p);
        r.required(m, "to", p);
        addEaseIn(clip, target, readVec3(r, m, "from", p, Vec3(0)), readVec3(r, m, "to", p, Vec3(0)),
                  num("duration"));
    } else if (kind == "dip") {
        r.onlyKeys(m, p, {"path", "depth", "duration"});
        addDip(clip, target, num("depth"), num("duration"));
    } else if (kind == "bounce") {
        r.onlyKeys(m, p, {"path", "duration", "overshoot"});
        constexpr float kOvershoot = 0.15f;
        addBounce(clip, target, num("duration"), opt("overshoot", kOvershoot));
    } else {
        r.fail(node, path, "unknown motion '" + kind + "'; one of breathe, blink, easeIn, dip, bounce");
    }
}

}  // namespace

Clip readClip(const Reader& r, const YAML::Node& node, const std::string& path, std::string name) {
    r.expectMap(node, path);
    r.onlyKeys(node, path, {"clip", "length", "loop", "curves", "events", "make"});
    // The passed name is a default; a 'clip' field replaces it.
    if (YAML::Node n = node["clip"]) name = r.text(n, path.empty() ? "clip" : path + ".clip");
    Clip clip(std::move(name));
    // Avoids a leading dot at the top level: "curves" for a whole file, "clips.walk.curves" for a
    // clip nested under "clips.walk".
    auto field = [&](const char* key) { return path.empty() ? std::string(key) : path + "." + key; };
    if (YAML::Node curves = node["curves"]) {
        r.expectSequence(curves, field("curves"));
        for (size_t i = 0; i < curves.size(); ++i) readCurve(r, curves[i], at(field("curves"), i), clip);
    }
    if (YAML::Node make = node["make"]) {
        r.expectSequence(make, field("make"));
        for (size_t i = 0; i < make.size(); ++i) readMake(r, make[i], at(field("make"), i), clip);
    }
    if (YAML::Node events = node["events"]) {
        r.expectSequence(events, field("events"));
        for (size_t i = 0; i < events.size(); ++i) readEvent(r, events[i], at(field("events"), i), clip);
    }
    if (YAML::Node n = node["loop"]) clip.setLoop(r.flag(n, field("loop")));
    if (YAML::Node n = node["length"]) {
        float length = r.number(n, field("length"));
        // The negated test refuses NaN too, and it keeps negative numbers out of setLength, where
        // they would mean that no length is set.
        if (!(length > 0)) r.fail(n, field("length"), "length must be above 0");
        clip.setLength(length);
    }
    // Covers the derived length as well: a lone key at time 0 gives length 0 and is refused.
    if (!(clip.length() > 0)) r.fail(node, path, "the clip has no length: give 'length' or keys after 0");
    for (const Event& e : clip.events()) {
        // Both ends are inclusive, so an event at 4.0 in a clip of length 4.0 is accepted. This
        // can fail only with an explicit length or a negative time, since a derived length reaches
        // the last event.
        if (e.time < 0 || e.time > clip.length()) {
            r.fail(node["events"], field("events"), "event '" + e.function + "' lies outside the clip");
        }
    }
    return clip;
}

}  // namespace yaml

std::shared_ptr<Clip> parseClip(std::string_view text, const std::string& file) {
    yaml::Reader reader(file);
    YAML::Node root = reader.parse(text);
    return std::make_shared<Clip>(
        yaml::readClip(reader, root, "", std::filesystem::path(file).stem().string()));
}

std::shared_ptr<Clip> loadClip(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LoadError(file.string(), 0, "", "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return parseClip(text.str(), file.string());
}

ClipLibrary::ClipLibrary(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    std::shared_ptr<Clip> clip = loadClip(root_ / (name + ".yaml"));
    // Stored under the requested name, not the clip's own. If loading throws, nothing is stored
    // and the next request tries again.
    clips_.emplace(name, clip);
    return clip;
}

void ClipLibrary::add(std::shared_ptr<const Clip> clip) {
    // The name is copied out before the pointer is moved. The clip must not be null, and it
    // replaces an entry of the same name; holders of the old clip keep it alive through their own
    // pointers.
    std::string name = clip->name();
    clips_[name] = std::move(clip);
}

}  // namespace qe::anim
