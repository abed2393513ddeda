/*
 * Builds an island from a seed: a height field, the scenery standing on it, and the meshes,
 * walkable triangles, sight blockers and water derived from both. The ground begins as a formula;
 * Island::build first samples it into a grid, and placement, terrain vertices and later height
 * queries read that grid, so things stand on the surface that is drawn. Scenery is placed from one
 * random sequence in a fixed order, with later trees, bushes and flowers making way for what
 * already stands. Flowers, tufts, fences and markers are merged into chunks, while larger things
 * become instances of shared models. Island::Drawing uploads the result once and submits it on
 * each draw.
 */
#include "platform/render/island.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qe::gfx {
namespace {

constexpr float kCell = 2.0f;  // metres between terrain vertices at the finest level
// Has to divide both grid sizes and be a multiple of the coarsest terrain step, 4. A chunk is 8 *
// 2 = 16 metres wide, which makes 7 x 8 chunks.
constexpr int kChunkCells = 8;
// On the ground plan a Vec2's y is the world's z; this holds throughout. The grid spans -56 to 56
// in x and -64 to 64 in z.
constexpr Vec2 kGridMin{-56, -64};
constexpr int kGridColumns = 56, kGridRows = 64;  // cells
constexpr float kDeepestGround = -4.0f;
constexpr float kSkippedDepth = -2.6f;  // deeper ground hides under opaque water
constexpr float kSkirtDepth = 0.6f;     // hides cracks between chunks at different levels
constexpr float kBeachSlope = 0.22f;
constexpr float kMeadowHeight = 0.55f;
constexpr int kHeightMapSize = 128;
// Heights from -4 to 4 metres become 0 to 1 in the height map. The bias matches kDeepestGround, so
// no sea floor is clipped; higher land is clipped at 1.
constexpr float kHeightBias = -4.0f, kHeightScale = 8.0f;
// The grid's 112 x 128 metres make 35 x 40 water cells.
constexpr float kWaterCell = 3.2f;  // divides the grid area evenly
constexpr float kFarWater = 600.0f;
constexpr float kWaterSwell = 0.15f;     // highest the waves reach
constexpr float kRippleScale = 0.06f;    // ripple texture repeats per metre
// 0.75 is the cosine of a slope of about 41 degrees.
constexpr float kWalkableSlope = 0.75f;  // least normal.y of walkable ground
constexpr float kWalkableHeight = 0.08f;
constexpr size_t kTufts = 150;
// keptOpen() adds this to its margin: trees, with a margin of 1.5, keep 4 metres from a view's
// line, and bushes and rocks, with 0.8, keep 3.3.
constexpr float kViewClearance = 2.5f;
constexpr float kBlockerShare = 0.75f;
constexpr float kSightStep = 0.25f;  // metres between ground samples along a line of sight  // trees stand at
                                     // least this far from a fixed view's line
constexpr float kMineRidge = 3.5f;
constexpr Vec2 kRidgeOffset{0, 10.5f};                       // the ridge behind the mine's clearing
constexpr float kTrackLowest = 0.45f, kTrackHighest = 1.2f;  // the track runs nearly level
// Levels 0..2 of a chunk take terrain every 1, 2 and 4 cells.
constexpr int kTerrainStep[kLodLevels] = {1, 2, 4};

float hash2(int x, int z, unsigned seed) {
    // Unsigned arithmetic wraps by definition and negative coordinates convert to it, so the same
    // point and seed give the same value. The low 16 bits divided by 65535 range from 0 to 1 with
    // both ends included.
    unsigned h = unsigned(x) * 374761393u + unsigned(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float valueNoise(float x, float z, unsigned seed) {
    // Floor, not truncation, keeps the cells even below zero: -0.5 lies in cell -1 at fraction
    // 0.5, where truncation would put it in cell 0.
    int ix = int(std::floor(x)), iz = int(std::floor(z));
    float tx = x - float(ix), tz = z - float(iz);
    // The easing flattens the blend at the lattice points, so no creases show along the cell
    // borders.
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = hash2(ix, iz, seed), b = hash2(ix + 1, iz, seed);
    float c = hash2(ix, iz + 1, seed), d = hash2(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

float fbm(float x, float z, unsigned seed) {
    // The weights add up to 1, so the result stays between 0 and 1. Three seeds in a row are used,
    // so callers that want unrelated patterns must keep their seeds at least three apart.
    return 0.5f * valueNoise(x, z, seed) + 0.3f * valueNoise(x * 2.1f, z * 2.1f, seed + 1) +
           0.2f * valueNoise(x * 4.3f, z * 4.3f, seed + 2);
}

float smoothstep(float a, float b, float x) {
    // The edges may come in falling order: smoothstep(0.86, 0.7, y) rises from 0 to 1 as y drops.
    // They must not be equal, as their difference divides.
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // Clamping t keeps the nearest point between the two ends. The ends must differ, or this
    // divides zero by zero.
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Paths from the meadow to the lake, the cave, the village, the mine, the
// ranch and on to the south beach, and to the race start.
const std::vector<std::vector<Vec2>> kPaths = {
    {{2.0f, 3.0f}, {6.0f, 5.2f}},
    {{-5.5f, -0.8f}, {-11.0f, -1.8f}, {-16.5f, -1.6f}},
    {{-2.5f, 9.5f}, {-7.5f, 15.5f}, {-12.5f, 19.5f}},
    {{3.5f, 9.0f}, {5.0f, 16.5f}, {12.5f, 22.5f}},
    {{-2.5f, -8.0f}, {-8.0f, -15.0f}, {-12.0f, -19.0f}},
    {{-14.0f, -33.0f}, {-10.0f, -40.0f}},
    {{0.5f, -7.5f}, {1.0f, -11.0f}},
};

float pathDistance(Vec2 p) {
    float best = 1e9f;
    for (const auto& path : kPaths)
        for (size_t i = 0; i + 1 < path.size(); ++i)
            best = std::min(best, segmentDistance(p, path[i], path[i + 1]));
    return best;
}

// Race course legs: the long loop and the short cut from the third point to the eighth.
constexpr size_t kShortCutFrom = 2, kShortCutTo = 7;
float trackDistance(const IslandLayout& L, Vec2 p) {
    // The course needs at least eight points, because the short cut reads index 7.
    const auto& c = L.raceCourse;
    float best = segmentDistance(p, c[kShortCutFrom], c[kShortCutTo]);
    for (size_t i = 0; i + 1 < c.size(); ++i) best = std::min(best, segmentDistance(p, c[i], c[i + 1]));
    return best;
}

// How far a point lies from a view's line of sight, on the ground plan.
float viewDistance(const PlaceView& v, Vec2 p) {
    Vec3 eye = v.eye();
    return segmentDistance(p, {v.subject.x, v.subject.z}, {eye.x, eye.z});
}

// The ground as a formula, defined at any point. Between grid points it differs a little from
// Island::height(), which follows the flat triangles of the mesh, so code that sets something on
// the drawn ground has to use the latter.
struct Ground {
    IslandLayout layout;
    unsigned seed;

    // Metres inland from the coast: negative out at sea.
    float inland(float x, float z) const {
        // e is 0 at the centre and 1 on a rounded rectangle reaching 35 metres in x and 45 in z.
        // The noise shifts it by at most 0.09, or 3.4 metres. Halfway out along x, e = 0.5 gives
        // 19 metres inland before the noise.
        float e =
            std::pow(std::pow(std::fabs(x) / 35.0f, 4.0f) + std::pow(std::fabs(z) / 45.0f, 4.0f), 0.25f);
        e += (fbm(x * 0.07f, z * 0.07f, seed) - 0.5f) * 0.18f;
        return (1.0f - e) * 38.0f;
    }
    float lakeDistance(float x, float z) const {  // 1 on the lake's shore
        return glm::length((Vec2(x, z) - layout.lake) / layout.lakeRadii);
    }
    float height(float x, float z) const {
        const IslandLayout& L = layout;
        Vec2 p(x, z);
        // The steps from here on rework one another's result, so their order is part of the shape:
        // hills first, then the levelled clearings, then what rises from them, and the coast and
        // lake last so that no earlier rise survives in the water.
        float h = 0.6f + 0.5f * (fbm(x * 0.11f, z * 0.11f, seed + 10) - 0.5f);
        // Hills to the north and a knoll in the west.
        float north = smoothstep(14.0f, 34.0f, z);
        h += north * (1.2f + 3.8f * fbm(x * 0.08f + 3.0f, z * 0.08f, seed + 20));
        h += 2.2f * (1.0f - smoothstep(0.0f, 10.0f, glm::length(p - Vec2(-25, 4))));
        // The clearings are level enough to build on; the mine backs onto a ridge.
        auto level = [&](const Disc& d, float to) {
            // A clearing of radius 8 is fully level out to 6 metres and blends into its
            // surroundings until 11.2.
            float w = 1.0f - smoothstep(d.radius * 0.75f, d.radius * 1.4f, glm::length(p - d.centre));
            h = h + (to - h) * w;
        };
        level(L.village, L.villageHeight);
        level(L.ranch, L.ranchHeight);
        level(L.mine, L.mineHeight);
        // Added after the clearings are levelled, since the mine's own levelling could press it
        // down again.
        h += kMineRidge * (1.0f - smoothstep(2.0f, 9.0f, glm::length(p - (L.mine.centre + kRidgeOffset))));
        float meadow =
            1.0f - smoothstep(L.meadowRadius * 0.8f, L.meadowRadius * 1.6f, glm::length(p - L.meadow));
        h = h + (kMeadowHeight - h) * meadow;
        // The cave mound sits on a low rise.
        h += 0.5f * (1.0f - smoothstep(L.caveMoundRadius * 0.6f, L.caveMoundRadius * 1.5f,
                                       glm::length(p - L.caveMound)));
        float track = 1.0f - smoothstep(L.trackWidth * 0.5f, L.trackWidth * 0.5f + 3.0f, trackDistance(L, p));
        // The track keeps the ground's own height where that lies within the limits, so it follows
        // gentle slopes and cuts through steep ones.
        h = h + (std::clamp(h, kTrackLowest, kTrackHighest) - h) * track;
        float path = 1.0f - smoothstep(0.8f, 2.0f, pathDistance(p));
        h -= path * 0.06f;
        // Caps the land near the coast and shapes the sea floor: 1 metre inland allows 0.22 metres
        // of height, and 10 metres out gives -2.2. The lower limit of -4 is met about 18 metres
        // out.
        h = std::min(h, inland(x, z) * kBeachSlope);
        float d = lakeDistance(x, z);
        // The lake bed is a bowl, -1.4 in the middle and exactly 0, the water's level, at d = 1.
        if (d < 1.6f) h = std::min(h, -1.4f + 1.4f * d * d);
        return std::max(h, kDeepestGround);
    }
    Vec3 normal(float x, float z) const {
        constexpr float e = 0.5f;
        // Compares heights one metre apart on each axis; 2 * e is the run that belongs to those
        // differences.
        return glm::normalize(
            Vec3(height(x - e, z) - height(x + e, z), 2 * e, height(x, z - e) - height(x, z + e)));
    }
};

struct Placed {
    // A ModelKind value, used as an index into the tables below and into the island's models and
    // groups.
    int model;
    Vec3 position;
    float yaw, scale, tone;
    float shadowRadius;       // contact shadow baked into the ground
    Color paint{1, 1, 1, 1};  // replaces white parts (flower petals)
};

// The order ties this list to kModelFiles, kLastLevel, kLodScale and kSmall. A new kind needs an
// entry at the same place in each of them.
enum ModelKind {
    kRoundTree,
    kPine,
    kFruitTree,
    kBlossom,
    kRock,
    kBush,
    kHouse,
    kWoodPile,
    kLantern,
    kFlower
};
const char* const kModelFiles[] = {"tree_round", "tree_pine", "tree_fruit", "tree_blossom", "rock",
                                   "bush",       "house",     "woodpile",   "lantern",      "flower"};
// Flowers and other small things only exist at the finer levels.
const int kLastLevel[] = {2, 2, 2, 2, 2, 1, 2, 1, 1, 0};
// The model level used by each chunk level: merged scenery is seen from afar,
// and small things are coarse even near.
constexpr int kModelLevel[kLodLevels] = {1, 2, 2};
// Instanced models: how early their coarser levels take over (below 1: nearer).
const float kLodScale[] = {0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
const bool kSmall[] = {false, false, false, false, false, false, false, true, true, true};

Color terrainColour(const Ground& g, float x, float z, float h, Vec3 n) {
    const Color wetSand = Color::hex(0xd9c48f), deepSand = Color::hex(0xb9a57c), sand = Color::hex(0xf0dca6);
    const Color grassA = Color::hex(0x86c25c), grassB = Color::hex(0x62a24e),
                grassLight = Color::hex(0xb0d173);
    const Color meadowGrass = Color::hex(0x95c965), hillGrass = Color::hex(0x5a9f4f),
                earth = Color::hex(0xa8987c);
    const Color pathColour = Color::hex(0xddc28e);
    // Under water the depth alone sets the colour, which darkens over the first 2.5 metres.
    if (h < 0) return mix(wetSand, deepSand, smoothstep(0.0f, 2.5f, -h));
    float tone = fbm(x * 0.13f, z * 0.13f, g.seed + 30);
    // Each later mix lies over the earlier ones, so earth covers grass on steep slopes, a path
    // covers earth, and the track covers a path it crosses.
    Color c = mix(grassA, grassB, smoothstep(0.35f, 0.7f, tone));
    c = mix(c, grassLight, smoothstep(0.62f, 0.8f, fbm(x * 0.3f + 7.0f, z * 0.3f, g.seed + 40)) * 0.7f);
    float meadow = 1.0f - smoothstep(g.layout.meadowRadius * 0.7f, g.layout.meadowRadius * 1.3f,
                                     glm::length(Vec2(x, z) - g.layout.meadow));
    c = mix(c, meadowGrass, meadow * 0.3f);
    // Mottling a few metres across, so even the open meadow reads as grass.
    float mottle = valueNoise(x * 0.45f, z * 0.45f, g.seed + 50);
    c = mix(c, mix(grassB, grassLight, mottle), 0.25f);
    c = mix(c, hillGrass, smoothstep(1.2f, 4.0f, h) * 0.6f);
    c = mix(c, earth, smoothstep(0.86f, 0.7f, n.y));
    c = mix(c, pathColour, 1.0f - smoothstep(0.7f, 1.3f, pathDistance({x, z})));
    const Color trackColour = Color::hex(0xd6a66f);
    float half = g.layout.trackWidth * 0.5f;
    c = mix(c, trackColour, 1.0f - smoothstep(half - 0.6f, half + 0.4f, trackDistance(g.layout, {x, z})));
    // A sand rim along the sea and the lake.
    c = mix(sand, c, smoothstep(0.22f, 0.45f, h));
    return c;
}

void paint(Vertex& v, Color c) {
    v.color[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
    v.color[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
    v.color[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
    v.color[3] = 0;
}

}  // namespace

Vec3 PlaceView::eye(float targetHeight) const {
    // The turned z axis is the viewing direction, and stepping back along it from the raised
    // subject gives the eye. With both angles at zero the eye sits `distance` away towards -z.
    return subject + Vec3(0, targetHeight, 0) - eulerDegrees({pitch, yaw, 0}) * Vec3(0, 0, 1) * distance;
}

IslandLayout::IslandLayout() {
    constexpr float kPlotRadius = 1.5f, kTipiRadius = 1.7f;
    // Members with default values, such as caveMound and village, are set before this body runs,
    // so the discs and views can be built from them.
    footprints = {
        {{-4.5f, 0.8f}, 1.2f},  // trough
        {{3.2f, 4.4f}, kPlotRadius},    {{6.2f, 1.7f}, kPlotRadius},
        {{6.8f, -1.8f}, kPlotRadius},   {caveMound, caveMoundRadius - 0.3f},  // cave
        {{-19.5f, 28.0f}, kTipiRadius}, {{-14.0f, 29.5f}, kTipiRadius},
        {{-20.5f, 31.5f}, kTipiRadius}, {{-16.0f, 24.5f}, 0.8f},
        {{-12.5f, 25.5f}, 0.6f},        {{-20.0f, 17.5f}, 2.3f},
        {{17.0f, 34.0f}, 2.5f},         {{12.5f, 30.5f}, 1.3f},
        {{21.5f, 31.0f}, 1.3f},         {{21.0f, 24.0f}, 1.2f},
        {{17.0f, 27.5f}, 0.8f},                                    // mine
        {{-21.0f, -28.0f}, 3.3f},       {{-19.5f, -18.5f}, 2.2f},  // barn, pond
    };
    constexpr float kDistance = 20, kLow = 23.5f, kHome = 28;
    views = {
        {{0, 0, 0}, 0, kHome, kDistance},
        {{village.centre.x, 0, village.centre.y}, 60, kLow, kDistance},
        {{mine.centre.x, 0, mine.centre.y}, 0, kLow, kDistance},
        {{lake.x, 0, lake.y}, 0, kLow, kDistance},
        {{caveMound.x, 0, caveMound.y - 4.9f}, 0, kLow, kDistance},
        {{3.5f, 0, -6.5f}, 90, kLow, kDistance},
        {{ranch.centre.x, 0, ranch.centre.y}, 170, kLow, kDistance},
        {{6.2f, 0, 1.7f}, 0, kHome, kDistance},
        {{6.8f, 0, -1.8f}, 0, kHome, kDistance},
    };
}

Island Island::build(const std::string& modelDir, unsigned seed) {
    Island island;
    Ground ground{island.layout_, seed};
    island.cell_ = kCell;
    island.gridMin_ = kGridMin;
    island.columns_ = kGridColumns;
    island.rows_ = kGridRows;
    // There is one more row and column of points than of cells, 57 x 65 in all. They are filled
    // before anything is placed, because put() reads its heights through them.
    island.heights_.resize(size_t(kGridColumns + 1) * size_t(kGridRows + 1));
    for (int j = 0; j <= kGridRows; ++j)
        for (int i = 0; i <= kGridColumns; ++i)
            island.heights_[size_t(j) * size_t(kGridColumns + 1) + size_t(i)] =
                ground.height(kGridMin.x + float(i) * kCell, kGridMin.y + float(j) * kCell);

    for (const char* name : kModelFiles)
        island.models_.push_back(
            std::make_unique<ModelAsset>(ModelAsset::load(modelDir + "/" + name + ".yaml")));
    const auto& models = island.models_;
    // One group per kind in ModelKind order, including flowers, whose group stays empty. The model
    // pointers survive growth of the vector and a move of the island, since each model has its own
    // allocation.
    for (size_t k = 0; k < models.size(); ++k) island.groups_.push_back({models[k].get(), {}, kLodScale[k]});

    // Placement.
    const IslandLayout& L = island.layout_;
    // One generator feeds all placement. An added, removed or moved draw changes everything placed
    // after it for the same seed.
    std::mt19937 rng(seed);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Placed> placed;
    auto put = [&](int model, float x, float z, float yaw, float scale, float shadow, Color paint = {}) {
        // The height comes from the sampled grid, so a thing stands on the drawn surface. The tone
        // takes one draw from the generator at each call.
        placed.push_back(
            {model, Vec3(x, island.height(x, z), z), yaw, scale, uniform(0.92f, 1.06f), shadow, paint});
    };
    // L.house.y is the cottage's heading, not a height; its position on the plan is x and z.
    put(kHouse, L.house.x, L.house.z, L.house.y, 1.0f, 2.6f);
    put(kWoodPile, L.woodPile.x, L.woodPile.y, 80, 1.0f, 1.0f);
    for (Vec2 p : {Vec2(-2.6f, 5.0f), Vec2(2.8f, -12.0f), Vec2(6.9f, 3.6f), Vec2(-4.0f, 11.5f),
                   Vec2(2.6f, -15.0f), Vec2(-3.8f, 19.0f), Vec2(9.6f, 6.2f)}) {
        put(kLantern, p.x, p.y, uniform(0, 360), 1.0f, 0.35f);
        // Keeps the lantern's foot on the ground, where draw() lays the pool of light.
        island.lamps_.push_back(placed.back().position);
    }
    // The cottage's front windows light the grass before the door.
    island.lamps_.push_back(Vec3(L.house.x, island.height(L.house.x, L.house.z - 2.6f), L.house.z - 2.6f));

    auto isClear = [&](Vec2 p, float spacing) {
        // Measured from centre to centre without regard to size, so the spacing passed in has to
        // allow for both things.
        for (const Placed& o : placed)
            if (glm::length(Vec2(o.position.x, o.position.z) - p) < spacing) return false;
        return true;
    };
    auto houseArea = [&](Vec2 p) { return glm::length(p - Vec2(L.house.x, L.house.z)) < 4.0f; };
    // Clearings, the track, footprints and the lines the fixed views look along stay free of trees.
    auto keptOpen = [&](Vec2 p, float margin) {
        for (const Disc* d : {&L.village, &L.mine, &L.ranch})
            if (glm::length(p - d->centre) < d->radius + margin) return true;
        if (glm::length(p - L.caveMound) < L.caveMoundRadius + margin) return true;
        if (trackDistance(L, p) < L.trackWidth * 0.5f + margin) return true;
        for (const Disc& f : L.footprints)
            if (glm::length(p - f.centre) < f.radius + margin) return true;
        for (const PlaceView& v : L.views)
            if (viewDistance(v, p) < margin + kViewClearance) return true;
        return false;
    };
    // Trees: woods in the north, fruit and blossom near home.
    for (int attempt = 0; attempt < 6000 && placed.size() < 130; ++attempt) {
        // The loop's limit of 130 counts everything placed, and nine things stand before the first
        // tree, which leaves room for at most 121 trees. The limit on attempts ends the search
        // when free spots run out.
        Vec2 p(uniform(-38, 38), uniform(-48, 48));
        float inland = ground.inland(p.x, p.y), fromMeadow = glm::length(p - L.meadow);
        if (inland < 4.5f || fromMeadow < L.meadowRadius + 1.5f || ground.lakeDistance(p.x, p.y) < 1.45f ||
            pathDistance(p) < 2.2f || houseArea(p) || keptOpen(p, 1.5f))
            continue;
        float h = island.height(p.x, p.y);
        // The south is open grassland; the north is wooded.
        float density = 0.25f + 0.75f * smoothstep(-10.0f, 20.0f, p.y);
        // A spot is kept with the chance given by density: 0.25 south of z = -10, 1 north of z =
        // 20, and 0.25 + 0.75 * 0.5 = 0.625 halfway at z = 5.
        if (uniform(0, 1) > density || !isClear(p, 3.0f)) continue;
        int kind = kRoundTree;
        float r = uniform(0, 1);
        if (h > 1.6f || p.y > 24)
            kind = r < 0.75f ? kPine : kRoundTree;
        else if (fromMeadow < 18)
            kind = r < 0.45f ? kFruitTree : (r < 0.7f ? kBlossom : kRoundTree);
        else
            kind = r < 0.35f ? kPine : (r < 0.85f ? kRoundTree : kBlossom);
        put(kind, p.x, p.y, uniform(0, 360), uniform(0.85f, 1.2f), 1.5f);
    }
    // Bushes and rocks in between.
    for (int attempt = 0, made = 0; attempt < 3000 && made < 45; ++attempt) {
        Vec2 p(uniform(-38, 38), uniform(-48, 48));
        float inland = ground.inland(p.x, p.y), fromMeadow = glm::length(p - L.meadow);
        if (inland < 1.5f || fromMeadow < L.meadowRadius - 0.5f || ground.lakeDistance(p.x, p.y) < 1.15f ||
            pathDistance(p) < 1.6f || houseArea(p) || keptOpen(p, 0.8f) || !isClear(p, 1.8f))
            continue;
        // Within 6 metres of the coast it is a rock, and the second draw is then not taken.
        bool rock = inland < 6 || uniform(0, 1) < 0.35f;
        put(rock ? kRock : kBush, p.x, p.y, uniform(0, 360), uniform(0.7f, 1.3f), rock ? 1.1f : 0.8f);
        ++made;
    }
    auto onFootprint = [&](Vec2 p, float margin) {
        // Looser than keptOpen(): clearings and view lines do not count, so low things may stand
        // there.
        for (const Disc& f : L.footprints)
            if (glm::length(p - f.centre) < f.radius + margin) return true;
        return trackDistance(L, p) < L.trackWidth * 0.5f;
    };
    // A few bushes and stones around each clearing's rim keep it looking wild when empty.
    constexpr int kRimThings = 5;
    for (const Disc* d : {&L.village, &L.mine, &L.ranch})
        for (int k = 0, attempt = 0; k < kRimThings && attempt < 200; ++attempt) {
            float a = uniform(0, 6.2832f);
            Vec2 p = d->centre + Vec2(std::cos(a), std::sin(a)) * d->radius * uniform(0.8f, 1.05f);
            bool inView = false;
            for (const PlaceView& v : L.views) inView |= viewDistance(v, p) < 1.0f;
            if (inView || pathDistance(p) < 1.6f || onFootprint(p, 1.0f) || !isClear(p, 2.0f) ||
                ground.inland(p.x, p.y) < 2)
                continue;
            bool rock = uniform(0, 1) < 0.4f;
            put(rock ? kRock : kBush, p.x, p.y, uniform(0, 360), uniform(0.6f, 0.9f), rock ? 1.0f : 0.8f);
            // Counted on success alone, so a rejected spot is replaced by another until five stand
            // or 200 attempts are spent.
            ++k;
        }

    // Flower patches around the meadow's edge and the house.
    const Color petals[] = {Color::hex(0xf2607a), Color::hex(0xffd25e), Color::hex(0xffffff),
                            Color::hex(0xc59cf0), Color::hex(0xff9a52)};
    // The clearings of the areas not yet open are wild grass with flowers, never bare.
    const Disc* clearings[] = {&L.village, &L.mine, &L.ranch};
    constexpr int kHomePatches = 9, kPatchesPerClearing = 4;
    for (int patch = 0; patch < kHomePatches + kPatchesPerClearing * 3; ++patch) {
        float a = uniform(0, 6.2832f);
        // Patches 0 and 1 lie on either side of the cottage's front, and 2 to 8 ring the meadow.
        // The angle is drawn for the first two as well, though they do not use it.
        Vec2 centre = patch < 2 ? Vec2(L.house.x + (patch ? 2.2f : -2.2f), L.house.z - 2.3f)
                                : L.meadow + Vec2(std::cos(a), std::sin(a)) * uniform(6.0f, 10.0f);
        if (patch >= kHomePatches) {
            // Patches 9 to 20 go to the clearings, four to each: patch 14 gives (14 - 9) / 4 = 1,
            // the mine.
            const Disc& d = *clearings[(patch - kHomePatches) / kPatchesPerClearing];
            centre = d.centre + Vec2(std::cos(a), std::sin(a)) * d.radius * uniform(0.3f, 0.9f);
        }
        Color c = petals[size_t(patch) % std::size(petals)];
        for (int k = 0; k < 9; ++k) {
            Vec2 p = centre + Vec2(uniform(-1.3f, 1.3f), uniform(-1.0f, 1.0f));
            // A rejected flower is not tried again, so a patch may hold fewer than nine.
            if (pathDistance(p) < 1.0f || onFootprint(p, 0.4f) || !isClear(p, 0.3f)) continue;
            // The shadow radius of 0 keeps flowers out of the ground's contact shading.
            put(kFlower, p.x, p.y, uniform(0, 360), uniform(0.8f, 1.2f), 0, c);
        }
    }

    // Grass tufts near home: three blades each, only at the finest level.
    struct Tuft {
        Vec3 at;
        float yaw, scale;
        Color colour;
    };
    std::vector<Tuft> tufts;
    const Color tuftColours[] = {Color::hex(0x6fb04f), Color::hex(0x8fcb5f), Color::hex(0x5d9f48)};
    for (int attempt = 0; attempt < 2000 && tufts.size() < kTufts; ++attempt) {
        Vec2 p = L.meadow + Vec2(uniform(-24, 24), uniform(-16, 24));
        if (attempt % 3 == 2) {  // a share goes to the clearings
            // Attempts 2, 5 and 8 take the village, the mine and the ranch in turn. The spot is
            // drawn from a square around the disc, so some tufts land just beyond its rim.
            const Disc& d = *clearings[size_t(attempt / 3) % 3];
            p = d.centre + Vec2(uniform(-1, 1), uniform(-1, 1)) * d.radius;
        }
        if (ground.inland(p.x, p.y) < 3 || ground.lakeDistance(p.x, p.y) < 1.2f || pathDistance(p) < 1.2f ||
            houseArea(p) || onFootprint(p, 0.3f) || !isClear(p, 0.6f))
            continue;
        tufts.push_back({Vec3(p.x, island.height(p.x, p.y), p.y), uniform(0, 360), uniform(0.7f, 1.3f),
                         tuftColours[size_t(attempt) % std::size(tuftColours)]});
    }

    // Fences: an arc along the west of the meadow with two rails between posts.
    struct FencePost {
        Vec3 at;
    };
    std::vector<FencePost> fence;
    constexpr float kFenceRadius = 10.8f, kFenceFrom = 2.3f, kFenceTo = 3.9f, kPostSpacing = 1.7f;
    // An arc of 1.6 radians at 10.8 metres is 17.28 metres long. Divided by 1.7 and rounded down,
    // that makes 10 gaps and 11 posts about 1.73 metres apart.
    int posts = int((kFenceTo - kFenceFrom) * kFenceRadius / kPostSpacing);
    for (int k = 0; k <= posts; ++k) {
        float a = kFenceFrom + (kFenceTo - kFenceFrom) * float(k) / float(posts);
        Vec2 p = L.meadow + Vec2(std::cos(a), std::sin(a)) * kFenceRadius;
        // Leaves an opening where a path crosses; the rails below notice the wider gap and stop
        // there.
        if (pathDistance(p) < 1.4f) continue;
        fence.push_back({Vec3(p.x, island.height(p.x, p.y), p.y)});
    }

    // Little posts with red caps mark both sides of the race track.
    std::vector<Vec3> markers;
    constexpr float kMarkerSpacing = 5.0f;
    auto markLeg = [&](Vec2 a, Vec2 b) {
        Vec2 d = b - a;
        float length = glm::length(d);
        // (-d.y, d.x) is at right angles to the leg. Divided by the length it becomes a unit
        // vector, scaled here to reach 0.35 metres beyond the track's edge.
        Vec2 side = Vec2(-d.y, d.x) / length * (L.trackWidth * 0.5f + 0.35f);
        // Pairs stand at 2.5, 7.5, 12.5 metres and so on. A leg of 12 metres gets two pairs,
        // because 12.5 lies past its limit of 10.5.
        for (int k = 0; kMarkerSpacing * (float(k) + 0.5f) < length - 1.5f; ++k)
            for (float s : {-1.0f, 1.0f}) {
                const float t = kMarkerSpacing * (float(k) + 0.5f);
                Vec2 p = a + d * (t / length) + side * s;
                // Where legs meet or cross, a marker beside one leg could stand on another, so
                // such markers are left out.
                if (trackDistance(L, p) < L.trackWidth * 0.5f || pathDistance(p) < 1.2f) continue;
                markers.push_back(Vec3(p.x, island.height(p.x, p.y), p.y));
            }
    };
    for (size_t i = 0; i + 1 < L.raceCourse.size(); ++i) markLeg(L.raceCourse[i], L.raceCourse[i + 1]);
    markLeg(L.raceCourse[kShortCutFrom], L.raceCourse[kShortCutTo]);

    // The rings' sand stays bare: what was strewn over it is taken off once all is placed, so
    // that nothing else moves.
    auto onRing = [&](Vec3 p) {
        for (const Disc& f : L.floors)
            if (glm::length(Vec2(p.x, p.z) - f.centre) < f.radius + 0.3f) return true;
        return false;
    };
    std::erase_if(placed, [&](const Placed& o) { return o.model == kFlower && onRing(o.position); });
    std::erase_if(tufts, [&](const Tuft& t) { return onRing(t.at); });

    // What blocks a line of sight: everything standing, as spheres round its model.
    for (const Placed& o : placed) {
        if (o.model == kFlower) continue;
        Bounds b = models[size_t(o.model)]->bounds();
        Vec3 centre = o.position + b.center() * o.scale;
        // Crowns and walls fill most of their box; the sphere round it would reach too far.
        island.blockers_.push_back({centre, b.radius() * o.scale * kBlockerShare});
    }

    // Terrain and scenery, merged per chunk.
    constexpr int chunkColumns = kGridColumns / kChunkCells, chunkRows = kGridRows / kChunkCells;
    std::vector<Chunk> terrain(size_t(chunkColumns * chunkRows)), scenery(size_t(chunkColumns * chunkRows));
    auto chunkOf = [&](Vec3 p) {
        // At 16 metres to a chunk, x = -30 falls in column 1 and z = 5 in row 4, which is index 4
        // * 7 + 1 = 29. Clamping puts points off the grid into the nearest border chunk.
        int cx = std::clamp(int((p.x - kGridMin.x) / (kCell * kChunkCells)), 0, chunkColumns - 1);
        int cz = std::clamp(int((p.z - kGridMin.y) / (kCell * kChunkCells)), 0, chunkRows - 1);
        return size_t(cz) * size_t(chunkColumns) + size_t(cx);
    };
    for (const Placed& o : placed) {
        Mat4 m = glm::translate(Mat4(1.0f), o.position) * glm::mat4_cast(eulerDegrees({0, o.yaw, 0})) *
                 glm::scale(Mat4(1.0f), Vec3(o.scale));
        // Everything but flowers becomes an instance that shares its kind's mesh; flowers go on to
        // be merged into their chunk.
        if (o.model != kFlower) {
            island.groups_[size_t(o.model)].instances.push_back({m, Color{o.tone, o.tone, o.tone, 1}});
            continue;
        }
        Chunk& c = scenery[chunkOf(o.position)];
        // Only flowers get here, and their last level is 0, so they fill the chunk's finest level
        // and vanish with distance. Being small, they use the model's coarsest mesh even there.
        for (int level = 0; level <= kLastLevel[o.model]; ++level) {
            int modelLevel = kSmall[o.model] ? kCoarsestLevel : kModelLevel[level];
            // Marks where this flower's vertices begin, so that painting and shading leave those
            // merged earlier alone.
            size_t first = c.lods[level].vertices.size();
            c.lods[level].append(models[size_t(o.model)]->lod(modelLevel), m);
            for (size_t v = first; v < c.lods[level].vertices.size(); ++v) {
                Vertex& vert = c.lods[level].vertices[v];
                // Pure white marks the petals. The tone is applied afterwards, since shading first
                // could turn white into something this test misses.
                if (vert.color[0] == 255 && vert.color[1] == 255 && vert.color[2] == 255)
                    paint(vert, o.paint);
                // Chunks are drawn without a bone palette, so a bone number from the model would
                // have nothing to refer to.
                vert.bone = 0;
            }
            c.lods[level].shade(o.tone, first);
        }
    }
    MeshData blades;
    // Three blades stand 120 degrees apart and lean by 18, 12 and 6 degrees, so a tuft looks
    // uneven.
    for (int k = 0; k < 3; ++k) {
        float a = float(k) * 120.0f;
        Mat4 m = glm::mat4_cast(eulerDegrees({0, a, 0})) * glm::translate(Mat4(1.0f), {0.06f, 0.17f, 0}) *
                 glm::mat4_cast(eulerDegrees({0, 0, -18.0f + float(k) * 6}));
        blades.append(cone(0.05f, 0, 0.36f + 0.05f * float(k), 0, kCoarsestLevel), m);
    }
    // A blade's foot stands in the ground: the disc under it is never seen.
    std::vector<uint32_t> seen;
    for (size_t i = 0; i + 2 < blades.indices.size(); i += 3) {
        Vec3 a = blades.vertices[blades.indices[i]].position,
             b = blades.vertices[blades.indices[i + 1]].position,
             c = blades.vertices[blades.indices[i + 2]].position;
        // A normal with y at or below -0.5 belongs to a face that points down, and its triangle is
        // dropped. The vertices stay in the mesh without being referred to.
        if (glm::normalize(glm::cross(b - a, c - a)).y > -0.5f)
            seen.insert(seen.end(), blades.indices.begin() + long(i), blades.indices.begin() + long(i) + 3);
    }
    blades.indices = std::move(seen);
    for (const Tuft& t : tufts) {
        Mat4 m = glm::translate(Mat4(1.0f), t.at) * glm::mat4_cast(eulerDegrees({0, t.yaw, 0})) *
                 glm::scale(Mat4(1.0f), Vec3(t.scale));
        scenery[chunkOf(t.at)].lods[0].append(blades, m, t.colour);
    }
    // The rail is one metre long in x, so scaling x by the gap's length makes it fit.
    const MeshData post = cylinder(0.09f, 1.0f, 0.03f, 2), rail = roundedBox({1, 0.09f, 0.07f}, 0.03f, 2);
    const Color wood = Color::hex(0xa7774c);
    const MeshData markerPost = cylinder(0.06f, 0.55f, 0.02f, 2), markerCap = ellipsoid(Vec3(0.1f), 2);
    for (Vec3 at : markers) {
        Chunk& c = scenery[chunkOf(at)];
        // Markers fill the two finer levels and disappear at the coarsest.
        for (int level = 0; level < 2; ++level) {
            c.lods[level].append(markerPost, glm::translate(Mat4(1.0f), at + Vec3(0, 0.27f, 0)),
                                 Color::hex(0xfff3dc));
            c.lods[level].append(markerCap, glm::translate(Mat4(1.0f), at + Vec3(0, 0.58f, 0)),
                                 Color::hex(0xf2607a));
        }
    }
    for (size_t k = 0; k < fence.size(); ++k) {
        Chunk& c = scenery[chunkOf(fence[k].at)];
        for (int level = 0; level < kLodLevels; ++level) {
            c.lods[level].append(post, glm::translate(Mat4(1.0f), fence[k].at + Vec3(0, 0.45f, 0)), wood);
            // Neighbouring posts stand about 1.73 metres apart, within the limit of 2.55. A
            // dropped post widens the gap to about 3.4 metres, so no rail bars the path.
            if (k + 1 >= fence.size() || glm::length(fence[k + 1].at - fence[k].at) > kPostSpacing * 1.5f)
                continue;
            Vec3 a = fence[k].at, b = fence[k + 1].at, d = b - a;
            // atan2(d.x, d.z) measures from the z axis while the rail lies along x, hence the 90
            // degrees taken off. For a gap running along +x this gives 90 - 90 = 0.
            float yaw = glm::degrees(std::atan2(d.x, d.z)) - 90;
            float length = glm::length(d);
            float pitch = glm::degrees(std::atan2(d.y, glm::length(Vec2(d.x, d.z))));
            for (float y : {0.45f, 0.78f}) {
                // Read from right to left: stretch, tilt, turn, then move to the middle of the
                // gap. The tilt has to come before the turn, while the rail still lies along x.
                Mat4 m = glm::translate(Mat4(1.0f), (a + b) * 0.5f + Vec3(0, y, 0)) *
                         glm::mat4_cast(eulerDegrees({0, yaw, 0})) *
                         glm::mat4_cast(glm::angleAxis(glm::radians(pitch), Vec3(0, 0, 1))) *
                         glm::scale(Mat4(1.0f), Vec3(length, 1, 1));
                c.lods[level].append(rail, m, wood);
            }
        }
    }

    // Ground colours with the contact shadows of everything standing on it.
    auto groundColour = [&](float x, float z, float h, Vec3 n) {
        Color c = terrainColour(ground, x, z, h, n);
        float shade = 0;
        for (const Placed& o : placed) {
            if (o.shadowRadius <= 0) continue;
            float r = o.shadowRadius * o.scale;
            float d = glm::length(Vec2(o.position.x - x, o.position.z - z));
            // The shade is full out to 0.3 of the radius and gone at 1.4. Under two overlapping
            // crowns 0.32 + 0.32 = 0.64 is cut to 0.45 below, so the ground does not turn black
            // under dense woods.
            if (d < r * 1.4f) shade += (1.0f - smoothstep(r * 0.3f, r * 1.4f, d)) * 0.32f;
        }
        for (const FencePost& p : fence)
            shade += (1.0f - smoothstep(0.0f, 0.5f, glm::length(Vec2(p.at.x - x, p.at.z - z)))) * 0.25f;
        float keep = 1.0f - std::min(shade, 0.45f);
        return Color{c.r * keep, c.g * keep * 1.02f, c.b * keep * 1.05f, 1};
    };
    auto heightAt = [&](int i, int j) {
        return island.heights_[size_t(j) * size_t(kGridColumns + 1) + size_t(i)];
    };
    for (int cz = 0; cz < chunkRows; ++cz) {
        for (int cx = 0; cx < chunkColumns; ++cx) {
            Chunk& chunk = terrain[size_t(cz) * size_t(chunkColumns) + size_t(cx)];
            for (int level = 0; level < kLodLevels; ++level) {
                // The levels have 8, 4 and 2 cells a side and take their vertices from the same
                // grid, so chunk corners agree at every level. Along an edge the finer level has
                // points the coarser one skips, which is where cracks can open.
                int step = kTerrainStep[level];
                int n = kChunkCells / step;
                MeshData& m = chunk.lods[level];
                auto vertexAt = [&](int gi, int gj, float drop) {
                    float x = kGridMin.x + float(gi) * kCell, z = kGridMin.y + float(gj) * kCell;
                    float h = heightAt(gi, gj);
                    Vertex v;
                    v.position = {x, h - drop, z};
                    // Taken from the formula and not from the triangles, so chunks and levels
                    // agree at the points they share and no seam shows in the lighting.
                    v.normal = ground.normal(x, z);
                    paint(v, groundColour(x, z, h, v.normal));
                    return v;
                };
                auto base = uint32_t(m.vertices.size());
                for (int j = 0; j <= n; ++j)
                    for (int i = 0; i <= n; ++i)
                        m.vertices.push_back(
                            vertexAt(cx * kChunkCells + i * step, cz * kChunkCells + j * step, 0));
                auto at = [&](int i, int j) { return base + uint32_t(j * (n + 1) + i); };
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        float highest = std::max(
                            {m.vertices[at(i, j)].position.y, m.vertices[at(i + 1, j)].position.y,
                             m.vertices[at(i, j + 1)].position.y, m.vertices[at(i + 1, j + 1)].position.y});
                        // Skipped cells keep their vertices, because at() computes an index from
                        // row and column and relies on a full grid.
                        if (highest < kSkippedDepth) continue;
                        // Both triangles are wound to face up and share the diagonal from (i, j)
                        // to (i + 1, j + 1). Island::height() and the walkable triangles below
                        // split cells the same way, so a change here has to be made there too.
                        m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j), at(i, j),
                                                           at(i, j + 1), at(i + 1, j + 1)});
                    }
                // Skirts on all four sides hide cracks between chunks at different levels.
                auto skirt = [&](int i0, int j0, int di, int dj, bool outward) {
                    for (int k = 0; k < n; ++k) {
                        int ia = i0 + di * k, ja = j0 + dj * k, ib = ia + di, jb = ja + dj;
                        if (std::max(m.vertices[at(ia, ja)].position.y, m.vertices[at(ib, jb)].position.y) <
                            kSkippedDepth)
                            continue;
                        auto s = uint32_t(m.vertices.size());
                        for (auto [gi, gj] : {std::pair{ia, ja}, std::pair{ib, jb}}) {
                            // The copy keeps the edge's normal and colour, so the skirt passes for
                            // more of the same ground.
                            Vertex v = m.vertices[at(gi, gj)];
                            v.position.y -= kSkirtDepth;
                            m.vertices.push_back(v);
                        }
                        uint32_t a = at(ia, ja), b = at(ib, jb);
                        // Each piece is written in both windings, so it shows from either side
                        // with back faces culled.
                        m.indices.insert(m.indices.end(),
                                         {a, b, s + 1, a, s + 1, s, a, s + 1, b, a, s, s + 1});
                    }
                };
                skirt(0, 0, 1, 0, true);
                skirt(0, n, 1, 0, false);
                skirt(0, 0, 0, 1, false);
                skirt(n, 0, 0, 1, true);
            }
        }
    }
    for (Chunk& c : terrain)
        if (!c.lods[0].empty()) island.chunks_.push_back(std::move(c));
    for (Chunk& c : scenery) {
        if (c.lods[0].empty()) continue;
        // Set for scenery alone. Island::Drawing also goes by it to choose between the detail
        // settings for scenery and terrain.
        c.castsShadow = true;
        island.chunks_.push_back(std::move(c));
    }

    // Walkable ground: dry, gentle slopes, not inside the cottage.
    for (int j = 0; j < kGridRows; ++j)
        for (int i = 0; i < kGridColumns; ++i) {
            auto p = [&](int di, int dj) {
                return Vec3(kGridMin.x + float(i + di) * kCell, heightAt(i + di, j + dj),
                            kGridMin.y + float(j + dj) * kCell);
            };
            Vec3 tris[2][3] = {{p(0, 0), p(1, 1), p(1, 0)}, {p(0, 0), p(0, 1), p(1, 1)}};
            for (auto& t : tris) {
                // The corners are ordered so that this normal points up, which lets n.y be
                // compared with the limit directly.
                Vec3 n = glm::normalize(glm::cross(t[1] - t[0], t[2] - t[0]));
                Vec2 centre = Vec2(t[0].x + t[1].x + t[2].x, t[0].z + t[1].z + t[2].z) / 3.0f;
                // The lowest corner decides, so a triangle that dips to the water's edge is left
                // out whole.
                bool dry = std::min({t[0].y, t[1].y, t[2].y}) > kWalkableHeight;
                bool house = std::fabs(centre.x - L.house.x) < 1.6f && std::fabs(centre.y - L.house.z) < 1.8f;
                if (dry && n.y > kWalkableSlope && !house)
                    island.walkable_.insert(island.walkable_.end(), t, t + 3);
            }
        }

    // Water: a fine grid over the island's area (it swells and foams), a frame of big quads to the horizon.
    MeshData& w = island.water_;
    Vec2 area = Vec2(kGridColumns, kGridRows) * kCell;
    int wc = int(area.x / kWaterCell), wr = int(area.y / kWaterCell);
    auto waterVertex = [&](Vec2 p) {
        Vertex v;
        v.position = {p.x, 0, p.y};
        v.uv = p * kRippleScale;
        // The comma operator pushes the vertex first and then yields its index.
        return uint32_t((w.vertices.push_back(v), w.vertices.size() - 1));
    };
    // Neighbouring cells share their vertices, 36 x 41 in all, so the surface stays joined when it
    // moves.
    std::vector<uint32_t> ids(size_t((wc + 1) * (wr + 1)));
    for (int j = 0; j <= wr; ++j)
        for (int i = 0; i <= wc; ++i)
            ids[size_t(j) * size_t(wc + 1) + size_t(i)] =
                waterVertex(kGridMin + Vec2(float(i), float(j)) * kWaterCell);
    for (int j = 0; j < wr; ++j)
        for (int i = 0; i < wc; ++i) {
            float lowest = 1e9f;
            for (int dj = 0; dj <= 1; ++dj)
                for (int di = 0; di <= 1; ++di)
                    lowest = std::min(lowest, island.height(kGridMin.x + float(i + di) * kWaterCell,
                                                            kGridMin.y + float(j + dj) * kWaterCell));
            // The cell is left out when the ground at all four corners rises above the highest
            // wave.
            if (lowest > kWaterSwell) continue;  // under dry land
            uint32_t a = ids[size_t(j) * size_t(wc + 1) + size_t(i)], b = a + 1, c = a + uint32_t(wc + 1),
                     d = c + 1;
            w.indices.insert(w.indices.end(), {a, d, b, a, c, d});
        }
    Vec2 lo = kGridMin, hi = kGridMin + area;
    auto farQuad = [&](Vec2 a, Vec2 b) {
        uint32_t p00 = waterVertex(a), p10 = waterVertex({b.x, a.y}), p01 = waterVertex({a.x, b.y}),
                 p11 = waterVertex(b);
        w.indices.insert(w.indices.end(), {p00, p11, p10, p00, p01, p11});
    };
    // The first two quads span the full width and the other two fill the sides between lo.y and
    // hi.y, so the frame neither overlaps itself nor covers the fine grid.
    farQuad({-kFarWater, -kFarWater}, {kFarWater, lo.y});
    farQuad({-kFarWater, hi.y}, {kFarWater, kFarWater});
    farQuad({-kFarWater, lo.y}, {lo.x, hi.y});
    farQuad({hi.x, lo.y}, {kFarWater, hi.y});

    // The height map over the same area, for the water's depth.
    island.heightMapSize_ = kHeightMapSize;
    island.heightMapMin_ = kGridMin;
    island.heightMapExtent_ = area;
    island.heightMap_.resize(size_t(kHeightMapSize) * size_t(kHeightMapSize) * 4);
    for (int j = 0; j < kHeightMapSize; ++j)
        for (int i = 0; i < kHeightMapSize; ++i) {
            // The added half samples the middle of each texel, which is where linear filtering
            // gives back the stored value.
            Vec2 p = kGridMin + (Vec2(float(i), float(j)) + 0.5f) / float(kHeightMapSize) * area;
            float code = std::clamp((ground.height(p.x, p.y) - kHeightBias) / kHeightScale, 0.0f, 1.0f);
            size_t k = size_t(j * kHeightMapSize + i) * 4;
            // Sea level becomes (0 + 4) / 8 = 0.5 and is stored as 127, since the conversion cuts
            // off the fraction. Ground at 4 metres or above is stored as 255.
            island.heightMap_[k] = uint8_t(code * 255);
            island.heightMap_[k + 1] = island.heightMap_[k + 2] = 0;
            island.heightMap_[k + 3] = 255;
        }
    return island;
}

float Island::height(float x, float z) const {
    float fx = (x - gridMin_.x) / cell_, fz = (z - gridMin_.y) / cell_;
    // Cell and fraction are both clamped, so a point off the grid takes the height of the nearest
    // edge.
    int i = std::clamp(int(std::floor(fx)), 0, columns_ - 1),
        j = std::clamp(int(std::floor(fz)), 0, rows_ - 1);
    fx = std::clamp(fx - float(i), 0.0f, 1.0f);
    fz = std::clamp(fz - float(j), 0.0f, 1.0f);
    auto h = [&](int di, int dj) { return heights_[size_t(j + dj) * size_t(columns_ + 1) + size_t(i + di)]; };
    // The same split of each cell as the terrain mesh: along the diagonal from (0, 0) to (1, 1).
    if (fx > fz) return h(0, 0) + fx * (h(1, 0) - h(0, 0)) + fz * (h(1, 1) - h(1, 0));
    // With heights 0 at (0, 0), 1 at (0, 1) and 3 at (1, 1), the point fx = 0.25, fz = 0.5 gives 0
    // + 0.5 * 1 + 0.25 * 2 = 1.
    return h(0, 0) + fz * (h(0, 1) - h(0, 0)) + fx * (h(1, 1) - h(0, 1));
}

bool Island::lineOfSight(Vec3 from, Vec3 to) const {
    Vec3 d = to - from;
    float length = glm::length(d);
    // Points that coincide see each other; returning here also avoids dividing by a length of zero
    // below.
    if (length < 1e-4f) return true;
    Vec3 dir = d / length;
    for (int k = 0; float(k) * kSightStep <= length; ++k) {
        Vec3 p = from + dir * (float(k) * kSightStep);
        if (p.y < height(p.x, p.z)) return false;
    }
    for (const Blocker& b : blockers_) {
        // t marks the point of the segment nearest to the blocker. It is clamped to the ends, so
        // things behind either point do not count, but an end that lies inside a sphere does count
        // as blocked.
        float t = std::clamp(glm::dot(b.centre - from, dir), 0.0f, length);
        if (glm::length(from + dir * t - b.centre) < b.radius) return false;
    }
    return true;
}

WaterSettings Island::waterSettings(TextureId heightMap) const {
    WaterSettings s;
    s.heightMap = heightMap;
    s.areaMin = heightMapMin_;
    s.areaSize = heightMapExtent_;
    // Has to be the pair build() encoded with: a height is the stored value times the scale plus
    // the bias.
    s.heightBias = kHeightBias;
    s.heightScale = kHeightScale;
    return s;
}

Island::Drawing::Drawing(const Island& island, Renderer& renderer) {
    constexpr float kSceneryDetail = 1.0f, kTerrainDetail = 6.0f;
    for (const Chunk& c : island.chunks()) {
        DrawItem item;
        for (int l = 0; l < kLodLevels; ++l)
            if (!c.lods[l].empty()) item.lods[size_t(l)] = renderer.addMesh(c.lods[l]);
        item.castShadow = c.castsShadow;
        item.still = true;
        item.lodSize = c.castsShadow ? kSceneryDetail : kTerrainDetail;
        items_.push_back(item);
    }
    for (const Group& group : island.groups()) {
        if (group.instances.empty()) continue;
        // Keeps a pointer to the group's instances instead of copying them, so the island has to
        // outlive this drawing.
        Copies c{{}, &group.instances, group.lodScale};
        for (int l = 0; l < kLodLevels; ++l) c.lods[size_t(l)] = renderer.addMesh(group.model->lod(l));
        copies_.push_back(c);
    }
    lamps_ = island.lamps();
    // Water is a single item placed at the origin, because its vertices are already in world
    // coordinates.
    water_ = DrawItem::of(renderer.addMesh(island.waterMesh()), Mat4(1.0f));
    water_.material.kind = Material::Kind::Water;
    water_.material.transparent = true;
    water_.castShadow = false;
    TextureId heightMap = renderer.addTexture(island.heightMapSize(), island.heightMapSize(),
                                              island.heightMapRgba(), Filter::Linear, false);
    renderer.setWater(island.waterSettings(heightMap));
}

void Island::Drawing::draw(Renderer& renderer, float seconds) const {
    constexpr Vec2 kCurrent{0.012f, 0.007f};  // ripple texture per second
    for (const DrawItem& item : items_) renderer.draw(item);
    for (const Copies& c : copies_)
        renderer.drawInstances(c.lods, c.instances->data(), c.instances->size(), {}, true, c.lodScale, true);
    constexpr float kLampReach = 2.6f;
    const Color lampLight = Color::hex(0xff9f4a, 0.42f);
    for (Vec3 lamp : lamps_) renderer.drawGroundLight(lamp, kLampReach, lampLight);
    // Works on a copy because this method is const. The offset is computed from the total time,
    // not added up, so the water depends on `seconds` alone: at 10 seconds it has moved by 0.12
    // and 0.07 of a repeat.
    DrawItem water = water_;
    water.material.uvOffset = kCurrent * seconds;
    // Submitted last, after the opaque things it is blended over.
    renderer.draw(water);
}

}  // namespace qe::gfx
