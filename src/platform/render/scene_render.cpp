#include "platform/render/scene_render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/core/log.h"
#include "platform/navigation/nav_components.h"
#include "platform/render/island_nav.h"
#include "platform/render/particles_component.h"
#include "platform/services/paths.h"

namespace qe {

void MeshModel::Awake() {}

void MeshModel::describe(TypeBuilder<MeshModel>& t) {
    t.field("model", &MeshModel::model, true)
        .field("tint", &MeshModel::tint)
        .field("castShadow", &MeshModel::castShadow)
        .field("contactShadow", &MeshModel::contactShadow)
        .field("uvOffset", &MeshModel::uvOffset)
        .field("emissive", &MeshModel::emissive);
}
QE_COMPONENT(MeshModel);

void CameraView::describe(TypeBuilder<CameraView>& t) {
    t.field("fov", &CameraView::fov)
        .field("nearPlane", &CameraView::nearPlane)
        .field("farPlane", &CameraView::farPlane)
        .field("orthographic", &CameraView::orthographic)
        .field("orthographicSize", &CameraView::orthographicSize);
}
QE_COMPONENT(CameraView);

void Environment::describe(TypeBuilder<Environment>& t) {
    t.field("night", &Environment::night);
}
QE_COMPONENT(Environment);

void IslandGround::Awake() {
    if (!island_) {
        static std::map<int, std::shared_ptr<const gfx::Island>> built;
        std::shared_ptr<const gfx::Island>& kept = built[seed];
        if (!kept)
            kept = std::make_shared<const gfx::Island>(
                gfx::Island::build(assetRoot().string() + "/models", static_cast<unsigned>(seed)));
        island_ = kept;
    }
    // Both maps stand on the same ground: the first to wake gives the field its mesh.
    NavigationSystem* navigation = NavigationSystem::current();
    if (navigation && !navigation->mesh())
        navigation->setMesh(gfx::islandNavMesh(*island_, gfx::bakedNavMeshPath(bakedRoot().string(), seed)));
}

void IslandGround::describe(TypeBuilder<IslandGround>& t) {
    t.field("seed", &IslandGround::seed);
}
QE_COMPONENT(IslandGround);

bool ModelLibrary::exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(folder_) / (name + ".yaml"));
}

const ModelLibrary::Entry& ModelLibrary::get(const std::string& name, gfx::Renderer* renderer) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        auto path = std::filesystem::path(folder_) / (name + ".yaml");
        if (!std::filesystem::exists(path))
            throw DataError(path.string() + ": no such model \"" + name + "\"");
        auto e = std::make_unique<Entry>();
        try {
            e->asset = gfx::ModelAsset::load(path.string());
        } catch (const gfx::ModelError& err) {
            throw DataError(err.what());
        }
        it = entries_.emplace(name, std::move(e)).first;
    }
    Entry& e = *it->second;
    if (renderer && e.lods[0] == 0) {
        // The renderer keeps the meshes from here on; the asset keeps its bones for posing.
        std::array<gfx::MeshData, gfx::kLodLevels> lods = e.asset.takeLods();
        for (size_t l = 0; l < lods.size(); ++l) e.lods[l] = renderer->addMesh(std::move(lods[l]));
        e.crowd = renderer->addMesh(e.asset.takeCrowd());
    }
    return e;
}

namespace {
// Posed models in one pose that are worth a draw of their own.
constexpr size_t kCrowd = 8;

// Copies drawn together are culled by a sphere scaled by one axis, and wind their faces alike.
bool uniformScale(const Mat4& m) {
    constexpr float kTolerance = 1e-3f;
    if (glm::determinant(glm::mat3(m)) < 0) return false;
    float x = glm::length(Vec3(m[0])), y = glm::length(Vec3(m[1])), z = glm::length(Vec3(m[2]));
    return std::fabs(x - y) < kTolerance * x && std::fabs(x - z) < kTolerance * x;
}
}  // namespace

bool SceneRenderer::updateCamera(float aspect) {
    CameraView* cam = world_.findComponent<CameraView>();
    if (!cam) return false;
    GameObject& co = cam->gameObject();
    camera_.position = co.position();
    camera_.target = camera_.position + co.forward();
    camera_.fovDegrees = cam->fov;
    camera_.orthographicSize = cam->orthographic ? cam->orthographicSize : 0;
    camera_.aspect = aspect;
    camera_.nearPlane = cam->nearPlane;
    camera_.farPlane = cam->farPlane;
    view_ = camera_.view();
    proj_ = camera_.projection();
    return true;
}

bool SceneRenderer::begin(float aspect) {
    if (!updateCamera(aspect)) return false;
    Environment* env = world_.findComponent<Environment>();
    gfx::Lighting light = env && env->night ? gfx::Lighting::night() : gfx::Lighting::day();
    float seconds = static_cast<float>(world_.time().time);
    renderer_.beginFrame(camera_, light, seconds);
    // While one map takes over from the other both stand on the same island: drawn once.
    std::vector<const gfx::Island*> drawn;
    for (IslandGround* g : world_.findComponents<IslandGround>()) {
        const gfx::Island* island = g->island_.get();
        if (!island || std::find(drawn.begin(), drawn.end(), island) != drawn.end()) continue;
        drawn.push_back(island);
        std::unique_ptr<gfx::Island::Drawing>& drawing = islandDrawings_[island];
        if (!drawing) drawing = std::make_unique<gfx::Island::Drawing>(*island, renderer_);
        drawing->draw(renderer_, seconds);
    }
    // Props that stand still share a draw per model: each copy keeps its tint, its
    // own level of detail and culling, and their shadows are drawn once and kept.
    std::map<std::pair<const ModelLibrary::Entry*, bool>, std::vector<gfx::Instance>> copies;
    // Posed models of one kind that stand in the same pose share it (a crowd made at
    // once runs its animations in step): skinned once, drawn as copies.
    struct Crowd {
        const ModelLibrary::Entry* entry;
        bool castShadow;
        const std::vector<Mat4>* pose;
        std::vector<gfx::Instance> copies;
        std::vector<MeshModel*> models;
    };
    std::vector<Crowd> crowds;
    auto drawOne = [&](MeshModel& m, const ModelLibrary::Entry& e, const Mat4& model, bool castShadow) {
        gfx::DrawItem item;
        item.lods = e.lods;
        item.model = model;
        item.material.tint = m.tint;
        item.material.uvOffset = m.uvOffset;
        item.material.emissive = m.emissive;
        item.castShadow = castShadow;
        std::vector<Mat4> palette;
        if (!m.pose.empty()) {
            palette = e.asset.palette(m.pose);
            item.bones = palette.data();
            item.boneCount = static_cast<int>(palette.size());
        }
        renderer_.draw(item);
    };
    for (MeshModel* m : world_.findComponents<MeshModel>()) {
        if (!m->enabled()) continue;
        const ModelLibrary::Entry& e = models_.get(m->model, &renderer_);
        Mat4 model = m->gameObject().localToWorld();
        if (m->contactShadow > 0) {
            Vec3 p = m->gameObject().position();
            renderer_.drawContactShadow({p.x, p.y + 0.02f, p.z}, m->contactShadow);
        }
        m->currentPose();
        if (m->pose.empty() && m->emissive == 0 && m->uvOffset == Vec2(0) && uniformScale(model)) {
            copies[{&e, m->castShadow}].push_back({model, m->tint});
            continue;
        }
        // A posed model with a soft disc under it needs no shadow of its own from the sun.
        bool castShadow = m->castShadow && (m->pose.empty() || m->contactShadow <= 0);
        if (m->pose.empty() || m->emissive != 0 || m->uvOffset != Vec2(0) || !uniformScale(model)) {
            drawOne(*m, e, model, castShadow);
            continue;
        }
        auto crowd = std::find_if(crowds.begin(), crowds.end(), [&](const Crowd& c) {
            return c.entry == &e && c.castShadow == castShadow && *c.pose == m->pose;
        });
        if (crowd == crowds.end()) crowd = crowds.insert(crowds.end(), {&e, castShadow, &m->pose, {}, {}});
        crowd->copies.push_back({model, m->tint});
        crowd->models.push_back(m);
    }
    for (const auto& [key, instances] : copies)
        renderer_.drawInstances(key.first->lods, instances.data(), instances.size(), {}, key.second, 1, true);
    for (const Crowd& c : crowds) {
        // A few are drawn with the other posed models, in their shared batch.
        if (c.copies.size() < kCrowd) {
            for (size_t i = 0; i < c.models.size(); ++i)
                drawOne(*c.models[i], *c.entry, c.copies[i].transform, c.castShadow);
            continue;
        }
        // The copies far enough for the coarsest level are small and many: they take the crowd shape.
        std::array<gfx::MeshId, gfx::kLodLevels> lods = c.entry->lods;
        lods[gfx::kCoarsestLevel] = c.entry->crowd;
        std::vector<Mat4> palette = c.entry->asset.palette(*c.pose);
        renderer_.drawPosedInstances(lods, palette.data(), static_cast<int>(palette.size()), c.copies.data(),
                                     c.copies.size(), c.castShadow);
    }
    ParticleEmitter::drawAll(world_, renderer_);
    return true;
}

Vec3 SceneRenderer::worldToScreen(Vec3 p, Vec2 screen) {
    updateCamera(screen.x / screen.y);
    Vec4 clip = proj_ * view_ * Vec4(p, 1);
    if (clip.w <= 1e-4f) return {0, 0, -1};
    Vec3 ndc = Vec3(clip) / clip.w;
    float depth = glm::dot(p - camera_.position, glm::normalize(camera_.target - camera_.position));
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, depth};
}

void SceneRenderer::screenRay(Vec2 point, Vec2 screen, Vec3& origin, Vec3& direction) {
    updateCamera(screen.x / screen.y);
    Mat4 inv = glm::inverse(proj_ * view_);
    Vec2 ndc = point / screen * 2.0f - 1.0f;
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    origin = Vec3(a) / a.w;
    direction = glm::normalize(Vec3(b) / b.w - origin);
}

}  // namespace qe
