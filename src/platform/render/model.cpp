/*
 * Turns a YAML description of bones and parts into merged, painted meshes at several levels of
 * detail. Parsing stores the bones first, parents before children, then shapes every part and adds
 * it to the finer levels at once. The coarsest level and the crowd shape wait until the finest
 * mesh gives the size of the whole model, against which each part is measured. The inverse rest
 * matrices kept from parsing are what palette later combines with a pose for skinning. Checks on
 * the input end in fail, which throws a ModelError naming the source, line and element.
 */
#include "platform/render/model.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace qe::gfx {
namespace {

// Says which element an error is about. It only refers to the source name, so that string must
// outlive it.
struct Where {
    const std::string& source;
    std::string path;
};

[[noreturn]] void fail(const Where& where, const YAML::Node& node, const std::string& what) {
    int line = node.IsDefined() ? node.Mark().line + 1 : 0;
    throw ModelError(where.source + ":" + std::to_string(line) + ": " + where.path + ": " + what);
}

float number(const Where& w, const YAML::Node& n, const char* key, float fallback) {
    YAML::Node v = n[key];
    // A missing key is fine and yields the fallback; only a value that is present but unreadable
    // is an error.
    if (!v) return fallback;
    try {
        return v.as<float>();
    } catch (const YAML::Exception&) {
        fail(w, v, std::string(key) + " must be a number");
    }
}

Vec3 vec3(const Where& w, const YAML::Node& n, const char* key, Vec3 fallback) {
    YAML::Node v = n[key];
    if (!v) return fallback;
    if (!v.IsSequence() || v.size() != 3) fail(w, v, std::string(key) + " must be [x, y, z]");
    try {
        return {v[0].as<float>(), v[1].as<float>(), v[2].as<float>()};
    } catch (const YAML::Exception&) {
        fail(w, v, std::string(key) + " must hold three numbers");
    }
}

Color color(const Where& w, const YAML::Node& n) {
    YAML::Node v = n["color"];
    if (!v) return Color{};
    auto text = v.as<std::string>();
    // Seven characters are a # and six digits, read as one hexadecimal number: "#a0c060" becomes
    // 0xa0c060.
    if (text.size() != 7 || text[0] != '#') fail(w, v, "color must be like \"#a0c060\"");
    try {
        return Color::hex(unsigned(std::stoul(text.substr(1), nullptr, 16)));
    } catch (const std::exception&) {
        fail(w, v, "color must be like \"#a0c060\"");
    }
}

void checkKeys(const Where& w, const YAML::Node& n, const std::set<std::string>& allowed) {
    if (!n.IsMap()) fail(w, n, "must be a map");
    for (const auto& kv : n) {
        auto key = kv.first.as<std::string>();
        // Rejecting unknown keys brings a misspelt field to light, which would otherwise silently
        // leave its default in place.
        if (!allowed.count(key)) fail(w, kv.first, "unknown field '" + key + "'");
    }
}

// Parts smaller than this share of the whole model are left out of its crowd shape.
constexpr float kCrowdSmallestPart = 0.15f;
// Parts smaller than this share of the whole are shaped at the crowd's coarseness at the coarsest level.
constexpr float kSpeck = 0.02f;
// Parts thinner than this share of the whole (legs) are three-sided in the crowd shape.
constexpr float kCrowdThinPart = 0.1f;

MeshData shape(const Where& w, const YAML::Node& part, int level) {
    YAML::Node shapeNode = part["shape"];
    if (!shapeNode) fail(w, part, "needs a shape");
    auto kind = shapeNode.as<std::string>();
    Vec3 size = vec3(w, part, "size", Vec3(1));
    float rounding = number(w, part, "rounding", 0.08f);
    // Sizes are full extents while the builders take radii, hence the halves. Capsules, cylinders
    // and cones are round, so they take their radius from x and ignore z.
    if (kind == "ellipsoid") return ellipsoid(size * 0.5f, level);
    if (kind == "capsule") return capsule(size.x * 0.5f, size.y, level);
    if (kind == "cylinder") return cylinder(size.x * 0.5f, size.y, rounding, level);
    if (kind == "cone") return cone(size.x * 0.5f, number(w, part, "top", 0) * 0.5f, size.y, rounding, level);
    if (kind == "box") return roundedBox(size, rounding, level);
    if (kind == "lathe") {
        YAML::Node profile = part["profile"];
        if (!profile || !profile.IsSequence() || profile.size() < 2)
            fail(w, part, "a lathe needs a profile of at least two [radius, y] points");
        std::vector<Vec2> points;
        for (const auto& p : profile) {
            if (!p.IsSequence() || p.size() != 2) fail(w, p, "profile points are [radius, y]");
            // Profile points are multiplied by the size: [0.5, 1] with size [2, 3, 1] becomes
            // radius 1 at y = 3. The radius is not halved here.
            points.emplace_back(p[0].as<float>() * size.x, p[1].as<float>() * size.y);
        }
        return lathe(points, level, rounding);
    }
    fail(w, shapeNode, "unknown shape '" + kind + "' (ellipsoid, capsule, cone, cylinder, box, lathe)");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ModelError(path + ":0: cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Leaves out the faces that look straight down from where the model meets the ground
// (the soles of feet, the floors of boxes): a model stands on the ground and is seen
// from above it.
void dropSoles(MeshData& mesh) {
    // On the ground means below y = 0.01, and straight down allows a tilt of about 8 degrees.
    constexpr float kGround = 0.01f, kDown = -0.99f;
    auto onGround = [&](uint32_t i) { return mesh.vertices[i].position.y < kGround; };
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t* t = &mesh.indices[i];
        Vec3 a = mesh.vertices[t[0]].position, b = mesh.vertices[t[1]].position,
             c = mesh.vertices[t[2]].position;
        Vec3 face = glm::cross(b - a, c - a);
        // The length is checked before normalizing, since a triangle of no area has no direction;
        // such triangles are kept.
        bool sole = onGround(t[0]) && onGround(t[1]) && onGround(t[2]) && glm::length(face) > 0 &&
                    glm::normalize(face).y < kDown;
        if (!sole) kept.insert(kept.end(), t, t + 3);
    }
    // Only the triangles go. The vertices stay, so the remaining indices need no renumbering.
    mesh.indices = std::move(kept);
}

}  // namespace

ModelAsset ModelAsset::load(const std::string& path) {
    return parse(readFile(path), path);
}

ModelAsset ModelAsset::parse(const std::string& yaml, const std::string& sourceName) {
    YAML::Node root;
    try {
        root = YAML::Load(yaml);
    } catch (const YAML::ParserException& e) {
        throw ModelError(sourceName + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
    ModelAsset model;
    model.name_ = sourceName;
    Where top{sourceName, "model"};
    checkKeys(top, root, {"bones", "parts"});

    YAML::Node bones = root["bones"];
    // A model without bones gets a single one, to which all its parts are bound.
    if (!bones) model.bones_.push_back({"root"});
    for (size_t i = 0; bones && i < bones.size(); ++i) {
        YAML::Node b = bones[i];
        Where w{sourceName, "bones[" + std::to_string(i) + "]"};
        checkKeys(w, b, {"name", "parent", "position", "rotation"});
        if (!b["name"]) fail(w, b, "needs a name");
        Bone bone{b["name"].as<std::string>()};
        w.path += " (" + bone.name + ")";
        // The search covers only the bones stored so far, so it finds an earlier namesake, and a
        // parent further down the list counts as unknown. That order is what lets rest matrices
        // and palettes be computed in one pass.
        if (model.boneIndex(bone.name) >= 0) fail(w, b["name"], "a second bone of this name");
        if (b["parent"]) {
            bone.parent = model.boneIndex(b["parent"].as<std::string>());
            if (bone.parent < 0) fail(w, b["parent"], "parent must be a bone listed above");
        } else if (i > 0) {
            fail(w, b, "only the first bone may lack a parent");
        }
        bone.position = vec3(w, b, "position", Vec3(0));
        bone.rotation = eulerDegrees(vec3(w, b, "rotation", Vec3(0)));
        model.bones_.push_back(bone);
        if (model.bones_.size() > size_t(kMaxBones)) fail(w, b, "more bones than a palette holds");
    }
    std::vector<Mat4> rest(model.bones_.size());
    for (size_t i = 0; i < model.bones_.size(); ++i) {
        const Bone& b = model.bones_[i];
        // The rest matrix places a bone in the model by way of its parent. Its inverse takes a
        // vertex from model space into the bone's own space.
        Mat4 local = glm::translate(Mat4(1.0f), b.position) * glm::mat4_cast(b.rotation);
        rest[i] = b.parent >= 0 ? rest[size_t(b.parent)] * local : local;
        model.inverseRest_.push_back(glm::inverse(rest[i]));
    }

    // The coarsest level and the crowd shape are put together once the whole model's size
    // is known, which says what is a speck or a thin part at those sizes.
    struct Part {
        // The same piece at three coarsenesses, still in its own space; `place` moves it into the
        // model.
        MeshData coarsest, crowd, thinCrowd;
        Mat4 place;
        Color color;
        int bone, twinBone;
        float glow;
        bool mirror;
    };
    std::vector<Part> coarseParts;
    auto put = [](MeshData& mesh, const MeshData& piece, const Part& part) {
        mesh.append(piece, part.place, part.color, uint8_t(part.bone), part.glow);
        // The mirror is applied after placing, so a part at x = 0.3 gets its twin at x = -0.3,
        // bound to the twin bone.
        if (part.mirror)
            mesh.append(piece, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) * part.place, part.color,
                        uint8_t(part.twinBone), part.glow);
    };
    YAML::Node parts = root["parts"];
    if (!parts || !parts.IsSequence() || parts.size() == 0) fail(top, root, "needs a list of parts");
    for (size_t i = 0; i < parts.size(); ++i) {
        YAML::Node p = parts[i];
        Where w{sourceName, "parts[" + std::to_string(i) + "]"};
        if (p.IsMap() && p["name"]) w.path += " (" + p["name"].as<std::string>() + ")";
        checkKeys(w, p,
                  {"name", "shape", "size", "position", "rotation", "color", "bone", "mirror", "top",
                   "rounding", "profile", "glow", "coarser"});
        auto boneName = p["bone"] ? p["bone"].as<std::string>() : model.bones_[0].name;
        int bone = model.boneIndex(boneName);
        if (bone < 0) fail(w, p["bone"], "unknown bone '" + boneName + "'");
        int twinBone = bone;
        // A mirrored part on "ear_l" puts its twin on "ear_r" when that bone exists; otherwise
        // both follow the same bone.
        if (boneName.size() > 2 && boneName.ends_with("_l")) {
            int right = model.boneIndex(boneName.substr(0, boneName.size() - 2) + "_r");
            if (right >= 0) twinBone = right;
        }
        Part part{{},
                  {},
                  {},
                  glm::translate(Mat4(1.0f), vec3(w, p, "position", Vec3(0))) *
                      glm::mat4_cast(eulerDegrees(vec3(w, p, "rotation", Vec3(0)))),
                  color(w, p),
                  bone,
                  twinBone,
                  std::clamp(number(w, p, "glow", 0), 0.0f, 1.0f),
                  p["mirror"] && p["mirror"].as<bool>()};
        // Small details may ask for fewer triangles than the rest of the model.
        int coarser = std::clamp(int(number(w, p, "coarser", 0)), 0, kCoarsestLevel);
        for (int level = 0; level < kCoarsestLevel; ++level)
            put(model.lods_[level], shape(w, p, std::min(level + coarser, kCoarsestLevel)), part);
        part.coarsest = shape(w, p, kCoarsestLevel);
        part.crowd = shape(w, p, kCrowdLevel);
        part.thinCrowd = shape(w, p, kThinCrowdLevel);
        coarseParts.push_back(std::move(part));
    }
    auto extent = [](const Bounds& b) {
        Vec3 d = b.max - b.min;
        return std::max({d.x, d.y, d.z});
    };
    // A part's middle extent: a leg's thickness, a disc's breadth.
    auto width = [](const Bounds& b) {
        Vec3 d = b.max - b.min;
        // The largest of the three pairwise minimums is the middle value: sides 0.1, 0.8 and 0.2
        // give 0.2.
        return std::max({std::min(d.x, d.y), std::min(d.y, d.z), std::min(d.x, d.z)});
    };
    // This needs every part to be in the finest mesh already, so it must come after the loop
    // above.
    float whole = extent(model.lods_[0].bounds());
    for (const Part& part : coarseParts) {
        // A speck (the shine in an eye) is a few pixels across wherever the coarsest level is used.
        bool speck = extent(part.coarsest.bounds()) < kSpeck * whole;
        put(model.lods_[kCoarsestLevel], speck ? part.crowd : part.coarsest, part);
        // In a model 2 across, parts under 0.3 are left out of the crowd shape and those thinner
        // than 0.2 become three-sided. The speck limit above is then 0.04.
        if (extent(part.crowd.bounds()) < kCrowdSmallestPart * whole) continue;
        put(model.crowd_, width(part.crowd.bounds()) < kCrowdThinPart * whole ? part.thinCrowd : part.crowd,
            part);
    }
    // When every part is too small for the crowd shape, the coarsest level stands in, so the crowd
    // still has something to draw.
    if (model.crowd_.empty()) model.crowd_ = model.lods_[kCoarsestLevel];
    model.bounds_ = model.lods_[0].bounds();
    for (MeshData& mesh : model.lods_) dropSoles(mesh);
    dropSoles(model.crowd_);
    return model;
}

// The meshes are moved out rather than copied, so take them only once; bones, bounds and the crowd
// shape stay behind.
std::array<MeshData, kLodLevels> ModelAsset::takeLods() {
    std::array<MeshData, kLodLevels> out;
    for (size_t l = 0; l < out.size(); ++l) out[l] = std::move(lods_[l]);
    return out;
}

int ModelAsset::boneIndex(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    // Callers test for a negative result to detect an unknown name.
    return -1;
}

std::vector<Mat4> ModelAsset::restPose() const {
    std::vector<Mat4> pose;
    // Each matrix is relative to the bone's parent and in bone order, the form palette expects.
    for (const Bone& b : bones_)
        pose.push_back(glm::translate(Mat4(1.0f), b.position) * glm::mat4_cast(b.rotation));
    return pose;
}

std::vector<Mat4> ModelAsset::palette(const std::vector<Mat4>& localPose) const {
    std::vector<Mat4> world(bones_.size()), out(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Bones beyond the end of the pose get the identity, which puts them at their parent's
        // origin and not in their rest position.
        Mat4 local = i < localPose.size() ? localPose[i] : Mat4(1.0f);
        // The parent's world matrix is ready because parents come earlier in the list.
        world[i] = bones_[i].parent >= 0 ? world[size_t(bones_[i].parent)] * local : local;
        // Takes the vertex from its rest position into bone space and on to the posed position.
        // For the rest pose the two cancel and the mesh keeps its modelled shape.
        out[i] = world[i] * inverseRest_[i];
    }
    return out;
}

}  // namespace qe::gfx
