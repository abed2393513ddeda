// Renders the game's small art headless, to look at while making it and to ship:
//
//   art fruits DIR    each fruit close up, and all ten at the distance they are seen in play
//   art effects DIR   each effect over the home meadow, part way through
//   art title FILE    fourteen animals close up on the meadow before the cottage, for the title
//   art icon FILE     the window icon
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/particles_component.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"

using namespace qe;

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// The whole frames a span of time takes, the last one cut short counting in full.
int frames(float seconds) {
    return static_cast<int>(std::ceil(seconds / kFrame - 1e-3f));
}
constexpr float kShadowRadius = 0.26f;

const char* const kFruits[] = {"apple",  "banana",    "cheese", "watermelon", "tomato",
                               "shrimp", "pineapple", "peanut", "onigiri",    "coconut"};

// The pictures share one world: the island, a camera, and what is being shown.
class Studio {
  public:
    Studio() : engine_(options()) {
        World& w = engine_.world();
        w.createScene("art");
        w.setActiveScene("art");
        island_ = w.create("island")->add<IslandGround>();
        camera_ = w.create("camera");
        camera_->add<CameraView>();
        engine_.step(kFrame);
        engine_.draw();  // starts GL, so that later pictures may change the size
    }

    Engine& engine() { return engine_; }
    // A point on the island's ground.
    Vec3 ground(float x, float z) const { return {x, island_->island()->height(x, z), z}; }
    World& world() { return engine_.world(); }

    // Looks at `target` from `distance`, as the orbit camera does: yaw 0 looks along +z.
    void look(Vec3 target, float distance, float yaw, float pitch, float fov = 40) {
        Quat turn = eulerDegrees({pitch, yaw, 0});
        camera_->setRotation(turn);
        camera_->setPosition(target - turn * Vec3(0, 0, 1) * distance);
        camera_->get<CameraView>()->fov = fov;
    }
    void run(float seconds) {
        for (int f = 0; f < frames(seconds); ++f) engine_.step(kFrame);
    }
    bool shoot(const std::string& path, Vec2 size) {
        engine_.setScreen(size);
        bool ok = engine_.screenshot(path);
        std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
        return ok;
    }
    GameObject* place(const std::string& model, Vec3 at, float yaw = 0, float scale = 1) {
        GameObject* o = world().create(model);
        o->setPosition(at);
        o->setEuler({0, yaw, 0});
        o->setLocalScale(Vec3(scale));
        auto* m = o->add<MeshModel>();
        m->model = model;
        m->contactShadow = kShadowRadius * scale;
        shown_.push_back(o);
        return o;
    }
    GameObject* effect(const std::string& name, Vec3 at) {
        GameObject* holder = world().create("holder");
        holder->setPosition(at);
        engine_.scenes().instantiateTemplate(world(), "effects/" + name, holder);
        shown_.push_back(holder);
        return holder;
    }
    void clear() {
        for (GameObject* o : shown_) world().destroy(o);
        shown_.clear();
        engine_.step(kFrame);
    }

  private:
    static EngineOptions options() {
        EngineOptions o;
        o.assets = assetRoot();
        o.size = {640, 360};
        return o;
    }
    Engine engine_;
    IslandGround* island_ = nullptr;
    GameObject* camera_ = nullptr;
    std::vector<GameObject*> shown_;
};

int fruits(const std::string& dir) {
    Studio s;
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const char* f : kFruits) {
        Vec3 at = s.ground(0, 0);
        s.place(std::string("fruits/") + f, at, 0);
        s.look(at + Vec3(0, 0.2f, 0), 1.6f, 0, 28);
        ok &= s.shoot(dir + "/fruit-" + f + ".png", {256, 256});
        s.clear();
    }
    // All ten in a row on the grass, as a player sees fruit that was thrown to the animals.
    constexpr float kSpacing = 0.9f;
    for (int i = 0; i < 10; ++i)
        s.place(std::string("fruits/") + kFruits[i], s.ground((float(i) - 4.5f) * kSpacing, 0), 0);
    Vec3 middle = s.ground(0, 0);
    s.look(middle + Vec3(0, 0.3f, 0), 15, 0, 28);
    ok &= s.shoot(dir + "/fruits-in-play.png", {1280, 720});
    s.look(middle + Vec3(0, 0.2f, 0), 6, 0, 28);
    ok &= s.shoot(dir + "/fruits-near.png", {1280, 720});
    return ok ? 0 : 1;
}

struct EffectShot {
    const char* name;
    float seconds;  // how far into the effect the picture is taken
    float distance;
    float aimHeight;
    bool moving;  // carried along the ground, as under a running animal
};

int effects(const std::string& dir) {
    const EffectShot shots[] = {
        {"dust", 1.2f, 5, 0.3f, true},          {"puff", 0.2f, 5, 0.5f, false},
        {"heart_notes", 1.1f, 5, 0.7f, false},  {"selection_marker", 0.6f, 5, 0.3f, false},
        {"rain", 2.5f, 12, 1.0f, false},        {"sakura", 8, 12, 1.5f, false},
        {"fireworks", 2.2f, 15, 0.5f, false},   {"level_up", 0.55f, 6, 0.9f, false},
        {"area_opened", 1.1f, 14, 2.5f, false},
    };
    Studio s;
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const EffectShot& shot : shots) {
        Vec3 at = s.ground(0, 0);
        GameObject* holder = s.effect(shot.name, at);
        // A fruit beside the effect, so that its size reads.
        if (shot.distance < 8) s.place("fruits/apple", s.ground(0.9f, 0.4f));
        s.look(at + Vec3(0, shot.aimHeight, 0), shot.distance, 0, 25);
        constexpr float kRunSpeed = 2;
        for (int f = 0; f < frames(shot.seconds); ++f) {
            const float t = static_cast<float>(f) * kFrame;
            if (shot.moving) holder->setPosition(s.ground(kRunSpeed * (t - shot.seconds * 0.5f), 0));
            s.engine().step(kFrame);
        }
        long particles = 0;
        std::vector<ParticleEmitter*> emitters;
        holder->getAllInChildren(emitters);
        for (ParticleEmitter* e : emitters) particles += long(e->alive());
        std::printf("%s: %ld particles\n", shot.name, particles);
        ok &= s.shoot(dir + "/effect-" + shot.name + ".png", {640, 360});
        s.clear();
    }
    return ok ? 0 : 1;
}

std::vector<std::string> animalModels() {
    std::vector<std::string> names;
    auto folder = assetRoot() / "models" / "animals";
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().extension() == ".yaml") names.push_back("animals/" + f.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Where each animal of the title stands: before the cottage, small ones in front, large ones behind,
// each turned a little towards the middle (the camera looks from yaw 8, so 188 faces it).
struct TitleAnimal {
    const char* model;
    float x, z, yaw;
};
constexpr TitleAnimal kTitleAnimals[] = {
    {"21-dairy-cow", -1.5f, 5.6f, 145}, {"16-alpaca", -0.1f, 5.7f, 160}, {"18-pony", 1.9f, 5.0f, 228},
    {"27-panda", 3.5f, 3.6f, 232},      {"14-sheep", -1.6f, 3.0f, 160},  {"12-pig", 2.3f, 2.5f, 215},
    {"6-shiba", 0.2f, 3.1f, 176},       {"9-tabby", 1.2f, 1.6f, 200},    {"2-white-rabbit", -0.5f, 1.3f, 178},
    {"7-corgi", 2.3f, 1.0f, 212},       {"4-duck", -1.8f, 1.0f, 165},    {"1-chick", 0.4f, 0.5f, 192},
    {"3-lop-rabbit", 3.3f, 1.0f, 220},  {"0-chicken", -2.8f, 2.0f, 158},
};

int title(const std::string& file) {
    Studio s;
    std::vector<std::string> known = animalModels();
    size_t shown = 0;
    for (const TitleAnimal& a : kTitleAnimals) {
        std::string model = std::string("animals/") + a.model;
        if (std::find(known.begin(), known.end(), model) == known.end()) continue;
        s.place(model, s.ground(a.x, a.z), a.yaw);
        ++shown;
    }
    // Their favourite fruit lies in front of them.
    const Vec2 fruitAt[] = {{-0.3f, 0.2f}, {0.9f, 0.1f}, {1.7f, 0.4f}, {-1.1f, 0.4f}};
    constexpr float kFruitScale = 0.55f;
    for (int i = 0; i < 4; ++i)
        s.place(std::string("fruits/") + kFruits[i * 2], s.ground(fruitAt[i].x, fruitAt[i].y),
                30.0f * float(i), kFruitScale);
    if (shown == 0) std::printf("no animal models yet: the title shows the island alone\n");
    constexpr float kCloseUpDetail = 4;
    s.engine().renderer().setDetail(kCloseUpDetail);
    s.run(0.5f);
    s.look(s.ground(0.5f, 2.6f) + Vec3(0, 1.45f, 0), 7.4f, 8, 7, 40);
    return s.shoot(file, {1280, 720}) ? 0 : 1;
}

// A rounded square with a cream rim, clear outside, as launchers show icons.
void frameIcon(gfx::Image& image) {
    constexpr float kCorner = 0.22f, kRim = 0.035f, kEdge = 1.2f;  // of the width; pixels of soft edge
    const Color cream = Color::hex(0xfff8e8);
    float size = float(image.width), corner = kCorner * size, rim = kRim * size;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Distance inside the rounded square's outline.
            Vec2 p(float(x) + 0.5f - size * 0.5f, float(y) + 0.5f - size * 0.5f);
            Vec2 q = glm::abs(p) - Vec2(size * 0.5f - corner);
            float outside = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
            float inside = -outside;
            uint8_t* px = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            float onRim = std::clamp((rim - inside) / kEdge + 0.5f, 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                float into = (&cream.r)[c] * 255;
                px[c] = uint8_t(std::lround(float(px[c]) + (into - float(px[c])) * onRim));
            }
            px[3] = uint8_t(std::lround(255 * std::clamp(inside / kEdge + 0.5f, 0.0f, 1.0f)));
        }
}

int icon(const std::string& file) {
    Studio s;
    Vec3 at = s.ground(0, 0);
    s.place("fruits/apple", at, -20);
    s.look(at + Vec3(0, 0.2f, 0), 1.15f, 0, 24, 36);
    s.engine().setScreen({256, 256});
    s.engine().draw();
    gfx::Image image = s.engine().renderer().capture();
    frameIcon(image);
    bool ok = image.writePng(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: art fruits|effects DIR, or art title|icon FILE\n");
        return 2;
    }
    std::string what = argv[1], out = argv[2];
    try {
        if (what == "fruits") return fruits(out);
        if (what == "effects") return effects(out);
        if (what == "title") return title(out);
        if (what == "icon") return icon(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "unknown picture '%s'\n", what.c_str());
    return 2;
}
