// The 3D renderer: meshes, textures, materials, a camera, sun and sky light,
// soft shadows, fog, sky with clouds, flowing water, particles, contact
// shadows, and the user interface batch on top.
//
// GL starts only when the first frame is drawn: meshes and textures added
// before are kept and uploaded then, so the game runs with no GL at all.
//
//   Renderer renderer([] { return GlContext::headless(1280, 720); });
//   MeshId tree = renderer.addMesh(treeModel.lod(0));
//   renderer.beginFrame(Camera::orbit({0, 0, 0}, 15, 0, 25, 16.f / 9), Lighting::day(), seconds);
//   renderer.draw(DrawItem::of(tree, glm::translate(Mat4(1), {3, 0, 2})));
//   renderer.endFrame();
//   renderer.capture().writePng("shot.png");
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_context.h"
#include "platform/render/mesh_data.h"
#include "platform/render/model.h"
#include "platform/render/ui_batch.h"

namespace qe::gfx {

using MeshId = uint32_t;  // 0 is no mesh

enum class Filter { Linear, Nearest };

struct Material {
    enum class Kind { Standard, Water };
    Kind kind = Kind::Standard;
    Color tint;
    TextureId texture = 0;
    Vec2 uvOffset{0};  // animate it to scroll water or sky
    Vec2 uvScale{1};
    float emissive = 0;  // 1 ignores the light entirely
    bool lit = true;
    bool transparent = false;
    bool fogged = true;
};

struct DrawItem {
    // Finest first; missing coarser levels fall back to the finer ones.
    std::array<MeshId, kLodLevels> lods{};
    Mat4 model{1.0f};
    const Mat4* bones = nullptr;  // skinning palette, copied by draw(); null draws the rest pose
    int boneCount = 0;
    Material material;
    bool castShadow = true;
    // Scenery that never moves: its shadow is drawn once and kept while the light stays.
    bool still = false;
    // Size of the detail that coarser levels thin out; 0 takes the mesh radius.
    // Merged scenery sets it to its objects' size and measures from its nearest edge.
    float lodSize = 0;

    static DrawItem of(MeshId mesh, const Mat4& model, Material material = {}) {
        DrawItem d;
        d.lods = {mesh, 0, 0};
        d.model = model;
        d.material = material;
        return d;
    }
};

// One copy of an instanced mesh: where it stands and a colour it is multiplied by.
struct Instance {
    Mat4 transform{1.0f};  // uniform scale only
    Color tint;
};

// Level of detail for an object of `radius` at `distance`: by its size on screen.
int lodForDistance(float distance, float radius);

struct Camera {
    Vec3 position{0, 5, -10};
    Vec3 target{0};
    float fovDegrees = 40;       // vertical
    float orthographicSize = 0;  // above 0: a flat view this many units from the middle to the top
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f, farPlane = 400;

    // Looks at `target` from `distance`; yaw 0 looks along +z, positive pitch looks down.
    static Camera orbit(Vec3 target, float distance, float yawDegrees, float pitchDegrees, float aspect);
    Mat4 view() const;
    Mat4 projection() const;
    Mat4 viewProjection() const { return projection() * view(); }
};

struct Frustum {
    std::array<Vec4, 6> planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
    static Frustum fromMatrix(const Mat4& viewProjection);
    bool sphereVisible(Vec3 center, float radius) const;
};

struct Lighting {
    Vec3 sunDirection = glm::normalize(Vec3(-0.42f, 0.75f, -0.55f));  // towards the sun (or moon)
    Color sun = Color::hex(0xfff1d6);
    Color skyAmbient = Color::hex(0x9fc4e8);
    Color groundAmbient = Color::hex(0x8a7a5a);
    Color fog = Color::hex(0xcfe3ee);
    float fogNear = 35, fogFar = 170;
    Color skyZenith = Color::hex(0x5aa6e6);
    Color skyHorizon = Color::hex(0xd8ecf3);
    Color cloud = Color::hex(0xffffff);
    float stars = 0;     // 0 by day, 1 on a clear night
    float glow = 0.25f;  // how strongly windows and lanterns shine
    float shadowStrength = 0.55f;

    static Lighting day();
    static Lighting night();
};

// Water surface settings: the terrain's height map lets the shader find the
// depth, which tints the water and draws foam along the shore.
struct WaterSettings {
    TextureId heightMap = 0;  // red channel: (height - heightBias) / heightScale
    Vec2 areaMin{0}, areaSize{1};
    float heightBias = 0, heightScale = 1;
    float level = 0;
    Color shallow = Color::hex(0x5fd6d0);
    Color deep = Color::hex(0x2a7fc0);
    Color foam = Color::hex(0xffffff);
};

struct Particle {
    Vec3 position{0}, velocity{0};
    Color color;
    float size = 0.2f;
    float life = 1, age = 0;
};

// A small CPU particle system: sparkles, dust, hearts of smoke.
class ParticleSystem {
  public:
    explicit ParticleSystem(size_t capacity = 512) : capacity_(capacity) {}
    void emit(const Particle& p);
    // Ages and moves the particles; the dead ones are dropped.
    void update(float dt, Vec3 gravity = Vec3(0, -1.5f, 0), float drag = 0.6f);
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    size_t capacity_;
    std::vector<Particle> particles_;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;        // rows top to bottom
    Color pixel(int x, int y) const;  // y counts from the top
    bool writePng(const std::string& path) const;
};

struct FrameStats {
    int triangles = 0;
    int drawCalls = 0;
    int culled = 0;
};

class Renderer {
  public:
    using ContextFactory = std::function<std::unique_ptr<GlContext>()>;
    explicit Renderer(ContextFactory open);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    MeshId addMesh(MeshData data);
    void replaceMesh(MeshId id, MeshData data);
    const Bounds& meshBounds(MeshId id) const;
    TextureId addTexture(int width, int height, std::vector<uint8_t> rgba, Filter filter = Filter::Linear,
                         bool repeat = true);
    // Replaces a rectangle of a texture from a full image of its size (glyph atlases grow this way).
    void updateTexture(TextureId id, const std::vector<uint8_t>& fullImage, int x, int y, int w, int h);
    void setWater(const WaterSettings& water) { water_ = water; }
    // Draws every model as if it were `factor` times larger on screen when choosing its level of
    // detail: still pictures seen close up ask for the finer shapes that play would not pay for.
    void setDetail(float factor) { detail_ = factor; }

    void beginFrame(const Camera& camera, const Lighting& lighting, float seconds);
    void draw(const DrawItem& item);
    // Many copies of one mesh in one call per level of detail; each copy is
    // culled and given its level on its own. `lodScale` below 1 keeps coarser
    // levels nearer. The instances are copied.
    void drawInstances(const std::array<MeshId, kLodLevels>& lods, const Instance* instances, size_t count,
                       const Material& material = {}, bool castShadow = true, float lodScale = 1,
                       bool still = false);
    // Copies of one model that hold the same pose (a crowd whose animations run in
    // step): the pose is skinned by the shader, once a copy, with no copy made on
    // the CPU. Levels of detail are chosen as for a single posed model.
    void drawPosedInstances(const std::array<MeshId, kLodLevels>& lods, const Mat4* bones, int boneCount,
                            const Instance* instances, size_t count, bool castShadow);
    // A soft dark disc on the ground under a moving object.
    void drawContactShadow(Vec3 ground, float radius, float strength = 0.45f);
    // A warm pool of light on the ground (lanterns, windows); it shows as night falls.
    void drawGroundLight(Vec3 ground, float radius, Color colour);
    void drawParticles(const ParticleSystem& system);
    UiBatch& ui() { return ui_; }
    // Draws everything queued since beginFrame.
    void endFrame();
    void present();
    // Waits until the frame is drawn (timing, tests).
    void finish();

    Image capture();
    FrameStats stats() const { return stats_; }
    // Null until the first frame; this is when GL starts.
    GlContext* context();

  private:
    struct Gl;
    struct MeshRecord {
        MeshData cpu;
        Bounds bounds;
        bool uploaded = false;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct TextureRecord {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        Filter filter = Filter::Linear;
        bool repeat = true;
        unsigned handle = 0;
    };
    void startGl();
    void upload(MeshRecord& mesh);
    // Posed models of plain material, placed on the CPU and drawn in one call a pass.
    MeshRecord posedView_, posedShadow_;
    unsigned textureHandle(TextureId id);

    ContextFactory open_;
    std::unique_ptr<Gl> gl_;
    std::vector<MeshRecord> meshes_;
    std::vector<TextureRecord> textures_;
    std::vector<DrawItem> items_;
    struct InstancedGroup {
        std::array<MeshId, kLodLevels> lods;
        size_t first, count;
        Material material;
        bool castShadow;
        float lodScale;
        bool still;
        int paletteAt = -1;  // their shared pose in palettes_; -1 draws the rest pose
        int boneCount = 0;
    };
    std::vector<InstancedGroup> groups_;
    std::vector<Instance> instances_;
    std::vector<Mat4> palettes_;  // copies of the queued skinning palettes
    std::vector<int> paletteAt_;
    std::vector<Vec4> contactShadows_;  // ground point, radius
    std::vector<float> contactStrength_;
    std::vector<std::pair<Vec4, Color>> groundLights_;  // ground point and radius, colour
    std::vector<Particle> particles_;
    UiBatch ui_;
    Camera camera_;
    Lighting lighting_;
    WaterSettings water_;
    float detail_ = 1;
    float seconds_ = 0;
    FrameStats stats_;
};

}  // namespace qe::gfx
