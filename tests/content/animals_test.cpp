// Every animal model stands, fits the far-view triangle budget and carries the bones its
// skeleton's clips move; every clip keeps the animal above ground and its feet in step, and each eats
// with its mouth at the food on the ground.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/player.h"
#include "platform/render/icon_renderer.h"

using namespace qe;
using namespace qe::gfx;

namespace {

const std::string kAnimations = QUENLORY_ASSET_DIR "/animations";
const std::string kModels = QUENLORY_ASSET_DIR "/models/animals";
const std::string kTemplates = QUENLORY_ASSET_DIR "/templates/animals";
constexpr int kSpeciesCount = 33;
// 100 animals share about 30,000 triangles in the home view beside the island's own, 300 each.
// The far level is still above that (the eyes, their highlights and the legs cost most); these
// ceilings hold it from growing while it is thinned out.
constexpr size_t kCoarseBudget = 440;
constexpr double kMeanCoarseBudget = 340;
// A copy in a crowd is a few pixels tall: half the far budget draws it.
constexpr size_t kCrowdBudget = kCoarseBudget / 2;
constexpr float kGroundTolerance = 0.01f;  // metres
constexpr float kStepTolerance = 0.15f;
constexpr float kWalkSpeed = 0.5f, kRunSpeed = 2.0f;
constexpr float kSettle = 1.0f;
constexpr float kMouthReach = 0.15f;  // of the animal's height
constexpr int kSamplesPerCycle = 64;
constexpr int kPosedLevel = 1;  // fine enough to find the lowest point, quick to pose

struct Species {
    std::string file;
    std::string skeleton;
};

std::vector<Species> allSpecies() {
    std::vector<Species> out;
    for (const auto& entry : YAML::LoadFile(kAnimations + "/animals/species.yaml"))
        out.push_back({entry.first.as<std::string>(), entry.second.as<std::string>()});
    return out;
}

struct Loaded {
    ModelAsset model;
    std::shared_ptr<anim::Controller> controller;
};

// Models and controllers are read once for the whole suite.
const Loaded& load(const Species& s) {
    static anim::ClipLibrary library(kAnimations);
    static std::map<std::string, Loaded> cache;
    auto found = cache.find(s.file);
    if (found != cache.end()) return found->second;
    Loaded l{ModelAsset::load(kModels + "/" + s.file + ".yaml"),
             anim::Controller::load(kAnimations + "/animals/" + s.skeleton + ".yaml", library)};
    return cache.emplace(s.file, std::move(l)).first->second;
}

// Where a foot touches down: the middle of the lowest vertices bound to a leg bone.
Vec3 footOf(const ModelAsset& model, int bone) {
    const MeshData& mesh = model.lod(kFinestLevel);
    float lowest = std::numeric_limits<float>::max();
    for (const Vertex& v : mesh.vertices)
        if (v.bone == bone) lowest = std::min(lowest, v.position.y);
    Vec3 sum(0);
    int n = 0;
    for (const Vertex& v : mesh.vertices)
        if (v.bone == bone && v.position.y < lowest + 1e-3f) {
            sum += v.position;
            ++n;
        }
    return n ? sum / float(n) : Vec3(0);
}

std::vector<int> legBones(const ModelAsset& model) {
    std::vector<int> legs;
    for (const char* name : {"leg_l", "leg_r", "front_l", "front_r", "hind_l", "hind_r"})
        if (int b = model.boneIndex(name); b >= 0) legs.push_back(b);
    return legs;
}

class AnimalTest : public testing::TestWithParam<Species> {};

TEST(SpeciesModels, EverySpeciesHasAModelOnASkeleton) {
    auto species = allSpecies();
    ASSERT_EQ(species.size(), size_t(kSpeciesCount));
    size_t triangles = 0;
    for (int id = 0; id < kSpeciesCount; ++id) {
        std::string prefix = std::to_string(id) + "-";
        auto it = std::find_if(species.begin(), species.end(),
                               [&](const Species& s) { return s.file.starts_with(prefix); });
        ASSERT_NE(it, species.end()) << "no model for species " << id;
        triangles += load(*it).model.lod(kCoarsestLevel).triangleCount();
        // The game draws and moves the species with what its template names: the model and
        // controller checked here.
        YAML::Node animal = YAML::LoadFile(kTemplates + "/" + std::to_string(id) + ".yaml");
        EXPECT_EQ(animal["MeshModel"]["model"].as<std::string>(), "animals/" + it->file);
        EXPECT_EQ(animal["Animator"]["controller"].as<std::string>(), "animals/" + it->skeleton);
    }
    EXPECT_LE(double(triangles) / kSpeciesCount, kMeanCoarseBudget);
}

TEST_P(AnimalTest, StandsOnTheGroundWithinTheFarBudget) {
    const Loaded& l = load(GetParam());
    for (int level = 0; level < kLodLevels; ++level)
        EXPECT_NEAR(l.model.lod(level).bounds().min.y, 0, kGroundTolerance) << "level " << level;
    EXPECT_LE(l.model.lod(kCoarsestLevel).triangleCount(), kCoarseBudget);
    EXPECT_LT(l.model.lod(kCoarsestLevel).triangleCount(), l.model.lod(kFinestLevel).triangleCount() / 3);
    EXPECT_LE(l.model.crowd().triangleCount(), kCrowdBudget);
    EXPECT_FALSE(legBones(l.model).empty());
}

TEST_P(AnimalTest, HasEveryBoneItsControllerAnimates) {
    const Loaded& l = load(GetParam());
    for (const anim::Channel& c : l.controller->channels()) {
        ASSERT_TRUE(c.path.starts_with("bones/")) << c.path;
        EXPECT_GE(l.model.boneIndex(c.path.substr(6)), 0) << c.path;
    }
}

// Each state from its parameters, as game code sets them.
struct Mood {
    const char* name;
    int animation;
    float speed;
    bool jump;
};
constexpr Mood kMoods[] = {{"stand", 0, kWalkSpeed, false}, {"move", 1, kWalkSpeed, false},
                           {"move", 2, kRunSpeed, false},   {"ready", 3, kWalkSpeed, false},
                           {"eat", 4, kWalkSpeed, false},   {"sick", 5, kWalkSpeed, false},
                           {"jump", 0, kWalkSpeed, true}};

float clipLength(const anim::Controller& c, std::string_view state) {
    const anim::Layer& base = c.layers()[0];
    return base.states[size_t(base.findState(state))].motions.front().clip->length();
}

TEST_P(AnimalTest, NeverSinksNorFloatsInAnyClip) {
    const Loaded& l = load(GetParam());
    const MeshData& mesh = l.model.lod(kPosedLevel);
    for (const Mood& mood : kMoods) {
        ModelPoser poser(l.model);
        anim::Player player(l.controller, &poser);
        player.setFloat("speed", mood.speed);
        player.setInt("animation", mood.animation);
        player.update(kSettle);
        if (mood.jump) player.setTrigger("jump");
        player.update(0.001f);
        ASSERT_EQ(player.stateName(), mood.name);
        float length = clipLength(*l.controller, mood.name);
        float lowest = std::numeric_limits<float>::max();
        for (int i = 0; i < kSamplesPerCycle; ++i) {
            float y = lowestPoint(mesh, poser.palette());
            EXPECT_GT(y, -kGroundTolerance * 3) << mood.name << " sinks at " << i;
            lowest = std::min(lowest, y);
            player.update(length / kSamplesPerCycle);
        }
        // Something always touches the ground; a jump leaves it, but starts and lands on it.
        EXPECT_LT(lowest, kGroundTolerance * 3) << mood.name << " floats";
        EXPECT_TRUE(poser.missingBones().empty()) << mood.name;
    }
}

// A planted foot slides back under the body as far as the body moves forward: over one cycle the
// foot's sweep, taken twice (out and back) and divided by the cycle, is the ground speed.
TEST_P(AnimalTest, FeetKeepInStepWithTheGround) {
    const Loaded& l = load(GetParam());
    for (float speed : {kWalkSpeed, kRunSpeed}) {
        ModelPoser poser(l.model);
        anim::Player player(l.controller, &poser);
        player.setFloat("speed", speed);
        player.setInt("animation", speed > kWalkSpeed ? 2 : 1);
        player.update(kSettle);
        const anim::Layer& base = l.controller->layers()[0];
        const anim::State& move = base.states[size_t(base.findState("move"))];
        float cycle = (speed > kWalkSpeed ? move.motions.back() : move.motions.front()).clip->length();
        for (int bone : legBones(l.model)) {
            Vec3 foot = footOf(l.model, bone);
            float front = -1e9f, back = 1e9f;
            for (int i = 0; i < kSamplesPerCycle; ++i) {
                Vec3 at = Vec3(poser.palette()[size_t(bone)] * Vec4(foot, 1));
                front = std::max(front, at.z);
                back = std::min(back, at.z);
                player.update(cycle / kSamplesPerCycle);
            }
            float groundSpeed = 2 * (front - back) / cycle;
            EXPECT_NEAR(groundSpeed / speed, 1, kStepTolerance)
                << l.model.bones()[size_t(bone)].name << " at " << speed << " m/s";
        }
    }
}

// Eating is done with the mouth at the food on the ground: at the deepest of the eat clip, the lowest
// part carried by the head (muzzle, beak, trunk) comes down near the ground, however tall the animal.
TEST_P(AnimalTest, EatsWithItsMouthAtTheGround) {
    const Loaded& l = load(GetParam());
    const MeshData& mesh = l.model.lod(kPosedLevel);
    const int head = l.model.boneIndex("head");
    ASSERT_GE(head, 0);
    ModelPoser poser(l.model);
    anim::Player player(l.controller, &poser);
    player.setInt("animation", 4);
    player.update(kSettle);
    float length = clipLength(*l.controller, "eat");
    float mouth = std::numeric_limits<float>::max();
    for (int i = 0; i < kSamplesPerCycle; ++i) {
        std::vector<Mat4> palette = poser.palette();
        for (const Vertex& v : mesh.vertices)
            if (v.bone == head) mouth = std::min(mouth, (palette[size_t(head)] * Vec4(v.position, 1)).y);
        player.update(length / kSamplesPerCycle);
    }
    float height = mesh.bounds().max.y;
    EXPECT_LT(mouth, kMouthReach * height) << "the mouth stays " << mouth << " m above the food";
}

INSTANTIATE_TEST_SUITE_P(Species, AnimalTest, testing::ValuesIn(allSpecies()),
                         [](const testing::TestParamInfo<Species>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return "s" + name;
                         });

// The icon shows the animal in its middle with clear corners; the card is opaque.
TEST(AnimalPictures, IconIsClearAroundTheAnimalAndCardIsFilled) {
    IconRenderer icons;
    ModelAsset chicken = ModelAsset::load(kModels + "/0-chicken.yaml");
    Image icon = icons.icon(chicken);
    ASSERT_EQ(icon.width, IconRenderer::kIconSize);
    EXPECT_LT(icon.pixel(1, 1).a, 0.05f);
    EXPECT_GT(icon.pixel(icon.width / 2, icon.height / 2).a, 0.95f);
    Image card = icons.card(chicken);
    ASSERT_EQ(card.width, IconRenderer::kCardWidth);
    ASSERT_EQ(card.height, IconRenderer::kCardHeight);
    EXPECT_GT(card.pixel(1, 1).a, 0.99f);
    // The chicken's white body, not the background, fills the middle of the card.
    Color middle = card.pixel(card.width / 2, card.height / 2), corner = card.pixel(1, 1);
    EXPECT_GT(std::fabs(middle.b - corner.b) + std::fabs(middle.g - corner.g), 0.05f);
}

}  // namespace
