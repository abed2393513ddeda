/*
 * Parses small YAML models from strings and checks the error texts, the levels of detail, the
 * crowd mesh and the bone palette that come out. One two-bone figure with a mirrored arm serves
 * several tests, each of which parses its own copy, so a test may change or empty its model
 * freely. The last test loads model files from the asset folder instead.
 */
#include <gtest/gtest.h>

#include "platform/render/model.h"

using namespace qe;
using namespace qe::gfx;

namespace {

// The arm is given once, at x = 0.5 on arm_l; mirror: true adds its twin at x = -0.5, bound to
// arm_r. The parts list comes last so that a test can append further parts to the text.
constexpr const char* kTwoBones = R"(bones:
  - {name: root}
  - {name: arm_l, parent: root, position: [0.5, 1, 0]}
  - {name: arm_r, parent: root, position: [-0.5, 1, 0]}
parts:
  - {name: body, shape: capsule, size: [0.6, 1.4, 0.6], position: [0, 0.7, 0], color: "#ffd25e"}
  - {name: arm, shape: ellipsoid, size: [0.2, 0.6, 0.2], position: [0.5, 0.8, 0], bone: arm_l, mirror: true}
)";

// Returns the message of the ModelError, or an empty string when the text parses. Other exception
// types pass through and fail the test.
std::string errorOf(const std::string& yaml) {
    try {
        ModelAsset::parse(yaml, "test.yaml");
    } catch (const ModelError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Model, ErrorsNameTheFileLineAndPart) {
    struct Case {
        const char* yaml;
        const char* expected;
    };
    const Case cases[] = {
        {"parts:\n  - {name: a, shape: ellipsoid}\n  - {name: leaf, shape: cubee}\n",
         "test.yaml:3: parts[1] (leaf): unknown shape 'cubee'"},
        {"parts:\n  - {name: a, shape: box, size: [1, 2]}\n",
         "test.yaml:2: parts[0] (a): size must be [x, y, z]"},
        {"parts:\n  - {name: a, shape: box,\n     colour: \"#ffffff\"}\n",
         "test.yaml:3: parts[0] (a): unknown field 'colour'"},
        {"parts:\n  - {name: a, shape: box, bone: tail}\n", "test.yaml:2: parts[0] (a): unknown bone 'tail'"},
        {"bones:\n  - {name: root}\n  - {name: leg, parent: hip}\nparts:\n  - {shape: box}\n",
         "test.yaml:3: bones[1] (leg): parent must be a bone listed above"},
    };
    // rfind with position 0 matches only at the start, so the message may go on after the expected
    // text. A text that parses without error gives an empty string and fails here.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.yaml).rfind(c.expected, 0), 0u) << errorOf(c.yaml);
}

TEST(Model, LevelsOfDetailGetCoarser) {
    ModelAsset m = ModelAsset::parse(kTwoBones, "test.yaml");
    EXPECT_GT(m.lod(0).triangleCount(), m.lod(1).triangleCount());
    EXPECT_GT(m.lod(1).triangleCount(), m.lod(2).triangleCount());
}

TEST(Model, OnlyTheFacesOnTheGroundLookingDownAreLeftOut) {
    // A crate on the ground and a shelf held up above it: only the crate's floor goes.
    ModelAsset m = ModelAsset::parse(R"(parts:
  - {name: crate, shape: box, size: [1, 1, 1], position: [0, 0.5, 0], rounding: 0}
  - {name: shelf, shape: box, size: [1, 0.1, 1], position: [0, 1.5, 0], rounding: 0}
)",
                                     "test.yaml");
    for (int level = 0; level < kLodLevels; ++level) {
        const MeshData& mesh = m.lod(level);
        int down = 0, up = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                 c = mesh.vertices[mesh.indices[i + 2]].position;
            // The y of the unit face normal: 1 looks straight up, -1 straight down, and the sides
            // of a box give 0.
            float facing = glm::normalize(glm::cross(b - a, c - a)).y;
            down += facing < -0.99f;
            up += facing > 0.99f;
            // The crate's floor lies at y = 0 and the shelf's underside at 1.5 - 0.05 = 1.45, so a
            // height of 0.5 tells them apart.
            EXPECT_FALSE(facing < -0.99f && a.y < 0.5f) << "the crate's floor is drawn at level " << level;
        }
        // With rounding 0 a box face is two triangles: one underside is left, making 2, and two
        // tops make 4.
        EXPECT_EQ(down, 2) << "the shelf's underside, level " << level;
        EXPECT_EQ(up, 4) << "both tops, level " << level;
    }
}

TEST(Model, CrowdShapeLeavesOutWhatIsTooSmallToSee) {
    std::string withEyes = kTwoBones;
    // The two leading spaces line the new entry up with the parts already in the list.
    withEyes +=
        "  - {name: eye, shape: ellipsoid, size: [0.05, 0.05, 0.05], position: [0.1, 1.2, 0.3], "
        "mirror: true, color: \"#202020\"}\n";
    ModelAsset m = ModelAsset::parse(withEyes, "test.yaml");
    EXPECT_LT(m.crowd().triangleCount(), m.lod(kCoarsestLevel).triangleCount());
    bool arms = false;
    for (const Vertex& v : m.crowd().vertices) {
        // 0x20 is the red channel of the eye's colour #202020, which serves here to recognise its
        // vertices.
        EXPECT_NE(v.color[0], 0x20) << "an eye is a speck at crowd size";
        // Looking for arm_r, the mirrored side, shows that the twin arm survives in the crowd mesh
        // along with its bone.
        arms = arms || v.bone == m.boneIndex("arm_r");
    }
    EXPECT_TRUE(arms);
    // The body and arms keep their place and size.
    EXPECT_NEAR(m.crowd().bounds().max.y, m.lod(kCoarsestLevel).bounds().max.y, 0.05f);
}

TEST(Model, HandingTheMeshesOverKeepsTheBoundsAndTheBones) {
    ModelAsset m = ModelAsset::parse(kTwoBones, "test.yaml");
    Bounds before = m.bounds();
    std::vector<Mat4> pose = m.restPose();
    pose[1] = glm::translate(Mat4(1.0f), Vec3(0, 1, 0)) * pose[1];
    std::vector<Mat4> palette = m.palette(pose);
    // The bounds and the palette were read before this point, because taking the meshes empties
    // the model; the checks below compare them with what it still answers afterwards.
    std::array<MeshData, kLodLevels> lods = m.takeLods();
    MeshData crowd = m.takeCrowd();
    EXPECT_GT(lods[0].triangleCount(), lods[kCoarsestLevel].triangleCount());
    EXPECT_GT(crowd.triangleCount(), 0);
    EXPECT_TRUE(m.lod(0).vertices.empty()) << "the shapes are kept once, by whoever took them";
    EXPECT_EQ(m.bounds().min, before.min);
    EXPECT_EQ(m.bounds().max, before.max);
    EXPECT_EQ(m.palette(pose), palette);
}

TEST(Model, MirroredPartFollowsTheOtherSidesBone) {
    ModelAsset m = ModelAsset::parse(kTwoBones, "test.yaml");
    int left = m.boneIndex("arm_l"), right = m.boneIndex("arm_r");
    bool leftSeen = false, rightSeen = false;
    for (const Vertex& v : m.lod(2).vertices) {
        if (v.bone == left) {
            // The arm is 0.2 wide around x = 0.5, so it reaches from 0.4 to 0.6 and clears 0.3;
            // its twin does the same on the negative side.
            EXPECT_GT(v.position.x, 0.3f);
            leftSeen = true;
        }
        if (v.bone == right) {
            EXPECT_LT(v.position.x, -0.3f);
            rightSeen = true;
        }
    }
    EXPECT_TRUE(leftSeen && rightSeen);
    // Raising the left arm by one metre moves only the left arm.
    std::vector<Mat4> pose = m.restPose();
    // Multiplying from the left applies the shift after the bone's rest transform, so it moves the
    // arm along the model's y axis.
    pose[size_t(left)] = glm::translate(Mat4(1.0f), Vec3(0, 1, 0)) * pose[size_t(left)];
    std::vector<Mat4> palette = m.palette(pose);
    // The palette takes a vertex from its rest place to its posed place: the left arm's centre
    // goes from y = 0.8 to 1.8, while the right arm, still at rest, stays at 0.8.
    EXPECT_NEAR(Vec3(palette[size_t(left)] * Vec4(0.5f, 0.8f, 0, 1)).y, 1.8f, 1e-5);
    EXPECT_NEAR(Vec3(palette[size_t(right)] * Vec4(-0.5f, 0.8f, 0, 1)).y, 0.8f, 1e-5);
}

TEST(Model, ShippedModelsLoad) {
    for (const char* name : {"tree_round", "tree_pine", "tree_fruit", "tree_blossom", "rock", "bush", "house",
                             "woodpile", "lantern", "flower"}) {
        SCOPED_TRACE(name);
        ModelAsset m = ModelAsset::load(std::string(QUENLORY_ASSET_DIR "/models/") + name + ".yaml");
        EXPECT_GT(m.lod(0).triangleCount(), m.lod(2).triangleCount());
    }
}
