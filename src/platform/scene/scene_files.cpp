/*
 * Turns YAML scene and template files into trees of ObjectDef and builds game objects from them.
 * Loading a file goes through parseObject, which recurses into children, pulls in a template
 * through templ and lays the object's own keys over it. DefinitionBuilder then works from pointers
 * into these definitions, so they must stay alive and unchanged until finish returns. It creates
 * the objects in steps, parents before children, and sets fields, resolves references and checks
 * required fields only at the end. Bad data surfaces as a DataError that names the place.
 */
#include "platform/scene/scene_files.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace qe {

namespace {

// Keys that parseObject handles itself. Any other key in an object's mapping is taken for a
// component type.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "extends",  "tag",   "layer",   "active",
                                                        "position", "rotation", "scale", "children"};

// yaml-cpp counts lines from 0, while editors and error messages count from 1.
std::string at(const std::string& file, const YAML::Node& n) {
    return file + ":" + std::to_string(n.Mark().line + 1);
}

[[noreturn]] void fail(const std::string& where, const std::string& path, const std::string& message) {
    throw DataError(where + ": " + (path.empty() ? "" : path + ": ") + message);
}

// Decides the type of a plain scalar by trying the narrowest reading first: bool, null, integer,
// floating point, then text. The order matters, since strtod would also accept every integer and
// turn 12 into 12.0.
Value scalarValue(const YAML::Node& n) {
    const std::string& s = n.Scalar();
    if (n.Tag() == "!") return s;  // quoted: always a text
    if (s == "true" || s == "True") return true;
    if (s == "false" || s == "False") return false;
    if (s == "null" || s == "~" || s.empty()) return nullptr;
    // The whole text must be consumed, so 12 is an int but 12px goes on to the later tests. An
    // integer beyond 32 bits, such as 3000000000, becomes a double. from_chars takes no leading
    // plus, so +5 falls through to strtod and becomes the double 5.0.
    long long i = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ec == std::errc() && p == s.data() + s.size()) {
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
        return static_cast<double>(i);
    }
    // strtod also reads words such as inf and nan. The test of the first character keeps those as
    // text, and the test of the end keeps 1.2.3 as text.
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() + s.size() &&
        (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
        return d;
    return s;
}

// Converts a YAML tree of any depth to a Value. A node that is neither map, sequence nor scalar
// becomes null.
Value toValue(const YAML::Node& n) {
    switch (n.Type()) {
        case YAML::NodeType::Map: {
            Value v = Value::object();
            for (auto it : n) v[it.first.Scalar()] = toValue(it.second);
            return v;
        }
        case YAML::NodeType::Sequence: {
            Value v = Value::array();
            for (auto x : n) v.push_back(toValue(x));
            return v;
        }
        case YAML::NodeType::Scalar:
            return scalarValue(n);
        default:
            return nullptr;
    }
}

// Needs exactly three entries that convert to float. A conversion error from yaml-cpp is turned
// into a DataError, so the message carries the file, line and object path.
Vec3 vec3(const YAML::Node& n, const std::string& where, const std::string& path) {
    if (!n.IsSequence() || n.size() != 3) fail(where, path, "expected [x, y, z]");
    try {
        return {n[0].as<float>(), n[1].as<float>(), n[2].as<float>()};
    } catch (const YAML::Exception&) {
        fail(where, path, "expected three numbers");
    }
}

// An instance's definition laid over its template's.
void overlay(ObjectDef& base, const ObjectDef& over) {
    // Errors about the merged object should point at the instance, so its place replaces the
    // template's. Below, an empty text or unset optional means "not given": an instance can switch
    // a template off with active: false, but an empty tag leaves the template's tag as it was.
    base.where = over.where;
    if (!over.name.empty()) base.name = over.name;
    if (!over.tag.empty()) base.tag = over.tag;
    if (over.layer) base.layer = over.layer;
    if (over.active) base.active = over.active;
    if (over.position) base.position = over.position;
    if (over.rotation) base.rotation = over.rotation;
    if (over.scale) base.scale = over.scale;
    // Components are matched by type and merged field by field. A template with Label {key: A,
    // size: 2} and an instance with Label {key: B} give key B and size 2. Types the template lacks
    // are added after its own.
    for (const ComponentDef& oc : over.components) {
        auto it = std::find_if(base.components.begin(), base.components.end(),
                               [&](const ComponentDef& c) { return c.type == oc.type; });
        if (it == base.components.end()) {
            base.components.push_back(oc);
            continue;
        }
        for (const FieldDef& f : oc.fields) {
            auto fit = std::find_if(it->fields.begin(), it->fields.end(),
                                    [&](const FieldDef& x) { return x.name == f.name; });
            if (fit == it->fields.end())
                it->fields.push_back(f);
            else
                *fit = f;
        }
    }
    // Children are matched by name and merged by the same rules at every level. The search also
    // sees children added earlier in this loop, so two siblings of the same name in one list end
    // up as one object, the later laid over the earlier.
    for (const ObjectDef& ok : over.children) {
        auto it = std::find_if(base.children.begin(), base.children.end(),
                               [&](const ObjectDef& c) { return c.name == ok.name; });
        if (it == base.children.end())
            base.children.push_back(ok);
        else
            overlay(*it, ok);
    }
}

// Maps yaml-cpp's errors for an unreadable file and for bad syntax to DataError, the type callers
// expect, with the line counted from 1.
YAML::Node loadFile(const std::filesystem::path& file) {
    try {
        return YAML::LoadFile(file.string());
    } catch (const YAML::BadFile&) {
        throw DataError(file.string() + ": cannot be read");
    } catch (const YAML::ParserException& e) {
        throw DataError(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
}

}  // namespace

// The object itself plus all its descendants. The builder sums these for its progress before any
// child is queued.
size_t ObjectDef::count() const {
    size_t n = 1;
    for (const ObjectDef& c : children) n += c.count();
    return n;
}

SceneFiles::SceneFiles(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

// The node is passed as void* because the header names no yaml-cpp type; it must point to a
// YAML::Node. The parent path serves the error messages and is empty for a root.
ObjectDef SceneFiles::parseObject(const void* node, const std::string& file, const std::string& parentPath,
                                  int depth) {
    const YAML::Node& n = *static_cast<const YAML::Node*>(node);
    std::string where = at(file, n);
    if (!n.IsMap()) fail(where, parentPath, "an object must be a mapping");
    // Roots start at depth 0, and a template's own root starts at 0 again.
    if (depth > 64) fail(where, parentPath, "objects nested too deep");
    ObjectDef def;
    if (n["extends"]) {
        std::string base = n["extends"].Scalar();
        // A template enters the cache only once it is parsed, so a cycle would recurse without
        // end. If a extends b and b extends a, the list holds a and b when a is asked for again,
        // and the load stops here.
        if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), base) != loadingTemplates_.end())
            fail(where, parentPath, "template \"" + base + "\" extends itself");
        try {
            // This copies the cached template, so the overlay at the end changes only this
            // object's definition.
            def = templ(base);
        } catch (const DataError& e) {
            throw DataError(where + ": " + parentPath + ": in template \"" + base + "\": " + e.what());
        }
    }
    // Collects just what this mapping states, apart from the template's values, so that overlay
    // can tell what was given.
    ObjectDef own;
    own.where = where;
    if (n["name"]) own.name = n["name"].Scalar();
    // An object that extends a template may leave out its name and take the template's; without a
    // template the name is required.
    std::string name = !own.name.empty() ? own.name : def.name;
    if (name.empty()) fail(where, parentPath, "an object needs a name");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (n["tag"]) own.tag = n["tag"].Scalar();
    if (n["layer"]) own.layer = n["layer"].as<int>();
    if (n["active"]) own.active = n["active"].as<bool>();
    if (n["position"]) own.position = vec3(n["position"], at(file, n["position"]), path);
    if (n["rotation"]) own.rotation = vec3(n["rotation"], at(file, n["rotation"]), path);
    if (n["scale"]) own.scale = vec3(n["scale"], at(file, n["scale"]), path);
    for (auto it : n) {
        std::string key = it.first.Scalar();
        // What remains must be a registered component type, so a misspelt object key is reported
        // as an unknown component.
        if (kObjectKeys.count(key)) continue;
        std::string cwhere = at(file, it.first);
        const TypeInfo* type = Registry::get().find(key);
        if (!type) fail(cwhere, path, "unknown component \"" + key + "\"");
        ComponentDef c;
        c.type = key;
        c.where = cwhere;
        if (it.second.IsMap()) {
            for (auto f : it.second) {
                std::string fname = f.first.Scalar();
                std::string fwhere = at(file, f.first);
                // Field names are checked here, while the line is known. finish relies on this
                // when it looks up each field and uses the result without a test.
                if (!type->field(fname))
                    fail(fwhere, path, fmt::format("{} has no field \"{}\"", key, fname));
                c.fields.push_back({fname, toValue(f.second), fwhere});
            }
        } else if (!it.second.IsNull()) {
            fail(cwhere, path, "the fields of " + key + " must be a mapping");
        }
        own.components.push_back(std::move(c));
    }
    if (n["children"]) {
        if (!n["children"].IsSequence()) fail(at(file, n["children"]), path, "children must be a list");
        for (auto child : n["children"]) {
            // The loop variable is yaml-cpp's iterator value, not a plain Node. Since the callee
            // casts from void*, it has to get the address of a real Node.
            YAML::Node c = child;
            own.children.push_back(parseObject(&c, file, path, depth + 1));
        }
    }
    overlay(def, own);
    return def;
}

// The returned reference stays valid as more scenes are cached, because a std::map does not move
// its entries. Builders depend on that.
const std::vector<ObjectDef>& SceneFiles::scene(const std::string& name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    std::filesystem::path file = root_ / "scenes" / (name + ".yaml");
    // The assets' folder wins, then the first extra folder that has the file. If none has it, the
    // path still names the assets' folder for the error message.
    for (const auto& extra : extraScenes_)
        if (!std::filesystem::exists(file) && std::filesystem::exists(extra / (name + ".yaml")))
            file = extra / (name + ".yaml");
    if (!std::filesystem::exists(file)) throw DataError(file.string() + ": no such scene \"" + name + "\"");
    YAML::Node doc = loadFile(file);
    std::vector<ObjectDef> defs;
    if (!doc["objects"] || !doc["objects"].IsSequence())
        throw DataError(file.string() + ":1: a scene needs a list of objects");
    for (auto o : doc["objects"]) {
        YAML::Node n = o;
        defs.push_back(parseObject(&n, file.string(), "", 0));
    }
    // Stored only after every object has parsed, so a failed load leaves no partial scene in the
    // cache.
    return scenes_[name] = std::move(defs);
}

const ObjectDef& SceneFiles::templ(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    std::filesystem::path file = root_ / "templates" / (name + ".yaml");
    if (!std::filesystem::exists(file))
        throw DataError(file.string() + ": no such template \"" + name + "\"");
    // The name stays on this list while the file is parsed, which may call templ again for
    // templates it extends.
    loadingTemplates_.push_back(name);
    YAML::Node doc = loadFile(file);
    ObjectDef def = parseObject(&doc, file.string(), "", 0);
    loadingTemplates_.pop_back();
    return templates_[name] = std::move(def);
}

namespace {
// Gives each file's path below the folder, without extension and with forward slashes, which is
// the form the loaders take: ui/alert.yaml becomes ui/alert. Sorted, since directory order is
// unspecified. A folder that does not exist gives an empty list.
std::vector<std::string> yamlNames(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(dir)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".yaml")
            out.push_back(std::filesystem::relative(e.path(), dir).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// Lists the assets' own scenes only; those in added folders can be loaded but are not named here.
std::vector<std::string> SceneFiles::sceneNames() const {
    return yamlNames(root_ / "scenes");
}
std::vector<std::string> SceneFiles::templateNames() const {
    return yamlNames(root_ / "templates");
}

// Reads nothing yet. The builder calls back into this object on its first step, so this object
// must still exist then, and a missing or faulty scene file throws there instead of here.
std::unique_ptr<SceneBuilder> SceneFiles::begin(World& world, const std::string& name, int sceneId) {
    return std::make_unique<DefinitionBuilder>(
        world, [this, name]() -> const std::vector<ObjectDef>& { return scene(name); }, sceneId);
}

GameObject* SceneFiles::instantiateTemplate(World& world, const std::string& name, GameObject* parent) {
    const ObjectDef& def = templ(name);
    static thread_local std::vector<ObjectDef> one;
    // The builder takes a list and keeps pointers into it, so this one must not change before
    // finish is done.
    one.assign(1, def);
    // The new tree joins its parent's scene, or the active scene when there is no parent; a
    // negative id falls back to 0.
    int scene = parent ? parent->scene() : world.sceneId(world.activeScene());
    DefinitionBuilder b(world, one, scene < 0 ? 0 : scene, parent);
    // Creation and field setting both run between beginBuild and endBuild, and the roots are
    // activated only after that, when every field is set and every reference resolved.
    world.beginBuild();
    while (b.buildSome(1 << 30) < 1.0f) {
    }
    auto roots = b.finish();
    world.endBuild();
    world.activateLoaded(roots);
    return roots.empty() ? nullptr : roots.front();
}

// ---- building ----

namespace {
constexpr float kReadShare = 0.3f;  // of a scene load's progress: reading its files
}

// Keeps pointers into defs, not copies. The parent is remembered so that objects placed directly
// under it count as roots.
DefinitionBuilder::DefinitionBuilder(World& world, const std::vector<ObjectDef>& defs, int sceneId,
                                     GameObject* parent)
    : world_(world), scene_(sceneId), parent_(parent) {
    queueAll(defs, parent);
}

DefinitionBuilder::DefinitionBuilder(World& world, std::function<const std::vector<ObjectDef>&()> read,
                                     int sceneId)
    : world_(world), scene_(sceneId), read_(std::move(read)), parent_(nullptr) {}

// Only the given objects are queued, but the total includes their descendants, which join the
// queue once their parents exist.
void DefinitionBuilder::queueAll(const std::vector<ObjectDef>& defs, GameObject* parent) {
    for (const ObjectDef& d : defs) {
        queue_.push_back({&d, parent, d.name});
        total_ += d.count();
    }
}

float DefinitionBuilder::buildSome(int maxObjects) {
    if (read_) {
        // Reading comes first and takes a frame of its own.
        queueAll(read_(), nullptr);
        // Cleared so that the next call goes on to build. A limit of 1 << 30 means "no limit" and
        // builds in the same call; with a smaller one the call ends here, reporting 0.3, or 1 for
        // an empty scene.
        read_ = nullptr;
        if (maxObjects < (1 << 30)) return total_ == 0 ? 1.0f : kReadShare;
    }
    int made = 0;
    while (next_ < queue_.size() && made < maxObjects) {
        // Copied, because queueing the children below can reallocate the queue and would leave a
        // reference dangling.
        Item item = queue_[next_++];
        const ObjectDef& d = *item.def;
        GameObject* o = world_.createInScene(d.name, scene_, item.parent);
        // The tag is set first, since the index is given only the object.
        if (!d.tag.empty()) {
            o->tag = d.tag;
            world_.indexTag(*o);
        }
        if (d.layer) o->layer = *d.layer;
        if (d.active) {
            o->activeSelf_ = *d.active;
            o->refreshActive();
        }
        if (d.position) o->setLocalPosition(*d.position);
        if (d.rotation) o->setLocalEuler(*d.rotation);
        if (d.scale) o->setLocalScale(*d.scale);
        if (!item.parent || item.parent == parent_) roots_.push_back(o);
        // Components are added without their fields; finish fills them in from the definition
        // noted on the next line.
        for (const ComponentDef& c : d.components) o->addComponent(c.type);
        objects_.push_back({o, &d, item.path});
        for (const ObjectDef& k : d.children) queue_.push_back({&k, o, item.path + "/" + k.name});
        ++made;
        ++built_;
    }
    if (built_ >= total_) return 1.0f;  // exactly, whatever the rounding of the shares
    // With 5 of 10 objects built this gives 0.3 + 0.7 * 0.5 = 0.65. A total of 0 has already
    // returned above, so there is no division by zero.
    return kReadShare + (1 - kReadShare) * static_cast<float>(built_) / static_cast<float>(total_);
}

std::vector<GameObject*> DefinitionBuilder::finish() {
    while (buildSome(1 << 30) < 1.0f) {
    }
    if (next_ < queue_.size()) buildSome(1 << 30);
    // Fields are set once every object exists, so references can be gathered;
    // they are resolved once all fields are set.
    std::vector<PendingRef> pending;
    for (const Deferred& d : objects_) {
        for (size_t i = 0; i < d.def->components.size(); ++i) {
            const ComponentDef& cd = d.def->components[i];
            Component* c = d.object->component(cd.type);
            for (const FieldDef& f : cd.fields) {
                // The context carries the text that places an error, such as "home.yaml:12:
                // menu/upgrade: Label.key", the owner's id and the list that gathers references.
                LoadContext ctx{f.where + ": " + d.path + ": " + cd.type + "." + f.name, d.object->id(),
                                &pending};
                c->type().field(f.name)->set(*c, f.value, ctx);
            }
        }
    }
    world_.resolve(pending);
    // Runs after resolve, so that references have their targets. It goes through all fields of
    // each component's type, which also catches a required field the file never mentions.
    for (const Deferred& d : objects_)
        for (const ComponentDef& cd : d.def->components) {
            Component* c = d.object->component(cd.type);
            for (const FieldInfo& f : c->type().fields)
                if (f.required && f.get(*c).is_null())
                    throw DataError(cd.where + ": " + d.path + ": " + cd.type + "." + f.name +
                                    " must be set");
        }
    return roots_;
}

}  // namespace qe
