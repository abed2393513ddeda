/*
 * Draws frames through OpenGL ES 3 from lists gathered on the CPU. beginFrame empties the lists,
 * the draw methods append to them, and endFrame does the GL work: it culls, picks levels of
 * detail, uploads what is needed for the first time, then draws shadows, opaque things, sky,
 * blended things and the interface. Meshes and textures can be added before GL runs; their ids
 * index vectors whose entry 0 stands for none. Depth writes, culling, blending and the program in
 * use carry over from pass to pass, so the passes rely on their order.
 */
#include "platform/render/renderer.h"

#include <GLES3/gl3.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "platform/render/shaders.h"
#include "platform/render/ui_layer.h"

namespace qe::gfx {
namespace {

// GL takes a byte offset into the bound buffer where it asks for a pointer.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's own form
}

// Together with the half extent below, one texel covers 60 / 1024 metres, about 6 cm. A smaller
// map or a wider box makes shadow edges coarser.
constexpr int kShadowMapSize = 1024;
constexpr float kShadowHalfExtent = 30.0f;  // metres around the camera target
// Measured both towards the sun and away from it, so the light's box is 240 metres deep with the
// camera target in the middle.
constexpr float kShadowDepth = 120.0f;
// How far, in caster radii, a shadow may fall from its caster.
constexpr float kShadowReach = 2.5f;
constexpr int kNoiseSize = 256;
constexpr Vec2 kCloudWind{0.0025f, 0.0012f};  // sky texture per second
// Objects this big on screen (radius over distance) get the finest level, then the medium one.
constexpr float kFineScreenSize = 0.45f;
constexpr float kMediumScreenSize = 0.12f;
// Shrinks the size that lodForDistance sees: a posed model of radius 1 leaves the finest level at
// about 1.3 metres instead of 2.2.
constexpr float kPosedDetail = 0.6f;
constexpr Color kContactShadowColor{0.16f, 0.12f, 0.08f, 1};
// Below this (sine of the angle under the horizon) the sky is plain haze.
constexpr float kHorizonHaze = 0.03f;
// Ground lights show once the lighting's glow passes this (dusk).
constexpr float kGroundLightFrom = 0.4f;
constexpr float kContactLift = 0.03f;  // above the ground, against z-fighting
// Posed models up to this size are placed on the CPU and drawn together: a
// hundred animals cost one call a pass instead of one each.
constexpr size_t kPosedBatchVertices = 4096;
// The software renderer starts on the pixels of queued work only when it is
// flushed: handed over in parts this size, its threads draw one part while
// this thread shades the vertices of the next.
constexpr int kTrianglesPerFlush = 12000;

// True when nothing but the tint sets the material apart from the plain one. Such models can share
// one draw call, since appendPosed bakes the tint into the vertex colours. A new Material field
// that changes the look has to be tested here as well, or batched models will ignore it.
bool plainMaterial(const Material& m) {
    return m.kind == Material::Kind::Standard && !m.texture && m.uvOffset == Vec2(0) &&
           m.uvScale == Vec2(1) && m.emissive == 0 && m.lit && !m.transparent && m.fogged;
}

// Appends `mesh` posed by `bones` and placed by `model`, its colour multiplied by `tint`.
void appendPosed(MeshData& out, const MeshData& mesh, const Mat4& model, const Mat4* bones, int boneCount,
                 Color tint) {
    // Each bone placed once, not once a vertex; the last entry is for vertices that follow no bone.
    int count = std::clamp(boneCount, 0, kMaxBones);
    std::array<Mat4, kMaxBones + 1> placed;
    std::array<glm::mat3, kMaxBones + 1> turned;
    for (int b = 0; b < count; ++b) placed[size_t(b)] = model * bones[b];
    placed[size_t(count)] = model;
    for (int b = 0; b <= count; ++b) turned[size_t(b)] = glm::mat3(placed[size_t(b)]);
    bool tinted = tint.r != 1 || tint.g != 1 || tint.b != 1;
    // Adding 0.5 before the cut to a byte rounds to the nearest value. A channel of 200 with a
    // tint of 1.5 gives 300.5 and is held at 255.
    auto scale = [](uint8_t c, float t) { return uint8_t(std::clamp(float(c) * t + 0.5f, 0.0f, 255.0f)); };
    // Taken before the loop adds vertices: this mesh's indices count from 0 and must be shifted
    // past what is already in the batch. After a first model of 100 vertices, index 0 of the
    // second becomes 100.
    auto base = uint32_t(out.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vertex w = v;
        // With 5 bones, slots 0 to 4 hold bones and slot 5 the bare model matrix, so a vertex
        // naming bone 5 or higher lands on slot 5 rather than on an unset entry.
        auto b = size_t(std::min(int(v.bone), count));
        w.position = Vec3(placed[b] * Vec4(v.position, 1));
        w.normal = turned[b] * v.normal;
        if (tinted) {
            w.color[0] = scale(v.color[0], tint.r);
            w.color[1] = scale(v.color[1], tint.g);
            w.color[2] = scale(v.color[2], tint.b);
        }
        // The position is already final, so the vertex must not point at a bone of its old model.
        w.bone = 0;
        out.vertices.push_back(w);
    }
    for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
}

// A linked program and its uniform locations, each asked of GL once and then kept by name. A name
// the program does not use gives -1, which is kept too and which GL ignores on writing; this lets
// endFrame send one list of uniforms to both lit programs. The set methods write to the program in
// use, so glUseProgram has to come first.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint at(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        return locations[name] = glGetUniformLocation(id, name.c_str());
    }
    void set(const std::string& n, float v) { glUniform1f(at(n), v); }
    void set(const std::string& n, int v) { glUniform1i(at(n), v); }
    void set(const std::string& n, Vec2 v) { glUniform2fv(at(n), 1, glm::value_ptr(v)); }
    void set(const std::string& n, Vec3 v) { glUniform3fv(at(n), 1, glm::value_ptr(v)); }
    void set(const std::string& n, Vec4 v) { glUniform4fv(at(n), 1, glm::value_ptr(v)); }
    void set(const std::string& n, Color c) { set(n, Vec3(c.r, c.g, c.b)); }
    void set(const std::string& n, const Mat4& m) {
        glUniformMatrix4fv(at(n), 1, GL_FALSE, glm::value_ptr(m));
    }
};

// Throws with GL's own log, cut to the buffer's size, when the source does not compile, so callers
// only ever get a compiled shader.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("A drawing program did not compile: ") + log);
    }
    return s;
}

Program link(const char* vertex, const char* fragment) {
    Program p;
    p.id = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Once attached, a shader lives as long as the program that holds it, so these calls only give
    // up the separate hold on it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("A drawing program did not link: ") + log);
    }
    return p;
}

// Tileable fractal value noise in 0..1, for clouds and ripples.
std::vector<uint8_t> tileableNoise(int size, int cells, int octaves, unsigned seed) {
    // Hashes a lattice point to a value in 0..1. Wrapping by the period gives the last column the
    // same neighbours as the first, which is what makes the picture tile. The second modulo
    // handles negative input: -1 with period 4 becomes 3.
    auto lattice = [&](int x, int y, int period, int octave) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u +
                     unsigned(octave) * 3266489917u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    std::vector<uint8_t> out(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float value = 0, amplitude = 0.5f, total = 0;
            int period = cells;
            // Each octave doubles the detail and halves the weight. Four cells and five octaves
            // give periods 4, 8, 16, 32 and 64 with weights from 0.5 down to 0.03125. The period
            // has to double along with the detail, or the finer octaves would not tile.
            for (int o = 0; o < octaves; ++o, period *= 2, amplitude *= 0.5f) {
                float fx = float(x) / float(size) * float(period),
                      fy = float(y) / float(size) * float(period);
                int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                float tx = fx - float(ix), ty = fy - float(iy);
                // Eases the blend so that its slope is zero at lattice points, which hides the
                // grid: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay as they are.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                float a = lattice(ix, iy, period, o), b = lattice(ix + 1, iy, period, o);
                float c = lattice(ix, iy + 1, period, o), d = lattice(ix + 1, iy + 1, period, o);
                value += amplitude * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
                total += amplitude;
            }
            // The weights of five octaves add up to 0.96875, not 1; dividing by their sum brings
            // the result back to the full range.
            auto v = uint8_t(std::clamp(value / total, 0.0f, 1.0f) * 255);
            size_t i = size_t(y * size + x) * 4;
            out[i] = out[i + 1] = out[i + 2] = v;
            out[i + 3] = 255;
        }
    return out;
}

// One corner of a flat quad. Its layout is described to GL in startGl, so a field added or moved
// here needs the same change there. `corner` runs from -1 to 1 across the quad.
struct SpriteVertex {
    Vec3 position;
    Vec2 corner;
    uint8_t color[4];
};

void colorBytes(Color c, uint8_t out[4]) {
    // Clamped before scaling, then rounded to nearest: 0.5 becomes 128, and 1.7 becomes 255
    // instead of wrapping round.
    auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    out[0] = byte(c.r);
    out[1] = byte(c.g);
    out[2] = byte(c.b);
    out[3] = byte(c.a);
}

}  // namespace

// Everything that can exist only once a context is open. The renderer's pointer to it is null
// until the first endFrame, and other methods test that pointer to learn whether GL runs.
struct Renderer::Gl {
    std::unique_ptr<GlContext> context;
    Program scene, water, shadow, sky, sprite, ui, smooth, overlay;
    // The scene drawn with one sample a pixel, then smoothed along its edges onto the target.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    // Start at 0, which no real target matches, so the first frame that needs the offscreen
    // buffers makes them.
    int frameWidth = 0, frameHeight = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    // Shadows of still scenery, kept between frames and copied under the moving ones.
    GLuint stillFbo = 0, stillMap = 0;
    // A zero matrix equals no real light matrix, so the first frame is sure to draw the still
    // shadows.
    Mat4 stillLight{0.0f};
    uint64_t stillKey = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    UiLayer uiLayer;
    std::vector<uint32_t> textureVersions;  // by texture: moves on with each change of its pixels
    GLuint clouds = 0, ripples = 0;
    GLuint instanceVbo = 0;
    bool drawsDirect = false;
};

namespace {
// One instance as the vertex shader reads it: four columns of the matrix, then the tint, 80 bytes
// in all. drawRun computes its offsets from this layout.
struct InstanceGpu {
    Mat4 transform;
    Vec4 tint;
};
constexpr GLuint kInstanceAttribute = 5;  // a mat4 in 5..8, the tint in 9
constexpr GLuint kInstanceTintAttribute = 9;
}  // namespace

// Returns 0 for the finest level and 2 for the coarsest. An object of radius 1 is finest up to
// about 2.2 metres, medium up to about 8.3 and coarsest beyond. The floor on the distance keeps
// the division defined when the camera sits on the object.
int lodForDistance(float distance, float radius) {
    float screen = radius / std::max(distance, 1e-3f);
    if (screen > kFineScreenSize) return 0;
    if (screen > kMediumScreenSize) return 1;
    return 2;
}

// Backs the camera away from the target along its own view direction. With yaw and pitch 0 it
// stands at `distance` on the target's -z side and looks towards +z.
Camera Camera::orbit(Vec3 target, float distance, float yawDegrees, float pitchDegrees, float aspect) {
    Camera c;
    c.target = target;
    c.aspect = aspect;
    Vec3 forward = eulerDegrees({pitchDegrees, yawDegrees, 0}) * Vec3(0, 0, 1);
    c.position = target - forward * distance;
    return c;
}

Mat4 Camera::view() const {
    // The position must differ from the target, since a zero vector has no direction to normalise.
    Vec3 dir = glm::normalize(target - position);
    // Looking almost straight up or down, the y axis runs along the view direction and leaves no
    // sideways axis to build from, so z takes its place.
    Vec3 up = std::fabs(dir.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return glm::lookAtLH(position, target, up);
}

Mat4 Camera::projection() const {
    // `orthographicSize` is half the height of the view in world units; any value above 0 selects
    // this projection and `fovDegrees` is then not used.
    if (orthographicSize > 0)
        return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                               orthographicSize, nearPlane, farPlane);
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

// A point is inside when -w <= x <= w in clip space, and likewise for y and z. So x + w >= 0 is a
// plane whose coefficients are row 3 plus row 0, and w - x >= 0 is row 3 minus row 0. The normals
// point inwards. Matrices are stored by column, so a row is gathered across the four columns.
Frustum Frustum::fromMatrix(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With a normal of length 1 the plane equation gives a true distance, which sphereVisible can
    // compare with a radius.
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. A sphere outside near a corner can
// still pass, which costs a needless draw but never loses a visible object.
bool Frustum::sphereVisible(Vec3 c, float r) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

// Daylight is the set of default member values, so changing a default in Lighting changes the day.
Lighting Lighting::day() {
    return {};
}

Lighting Lighting::night() {
    Lighting l;
    l.sunDirection = glm::normalize(Vec3(0.35f, 0.75f, -0.4f));  // the moon
    l.sun = Color::hex(0x86a0e6);
    l.skyAmbient = Color::hex(0x5470b8);
    l.groundAmbient = Color::hex(0x2e3560);
    l.fog = Color::hex(0x2a3a64);
    l.fogNear = 30;
    l.fogFar = 150;
    l.skyZenith = Color::hex(0x0e1838);
    l.skyHorizon = Color::hex(0x34487c);
    l.cloud = Color::hex(0x55648f);
    l.stars = 1;
    l.glow = 1;
    l.shadowStrength = 0.4f;
    return l;
}

// When the system is full the new particle is dropped and the older ones keep their places.
void ParticleSystem::emit(const Particle& p) {
    if (particles_.size() < capacity_) particles_.push_back(p);
}

void ParticleSystem::update(float dt, Vec3 gravity, float drag) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // Held at 0, because a long step would otherwise turn the velocity round: drag 0.6 keeps
        // 94% of the speed over 0.1 seconds, but over 2 seconds the factor would be -0.2.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

// `x` and `y` must lie inside the picture. In a captured picture y 0 is the top row.
Color Image::pixel(int x, int y) const {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool Image::writePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;  // a picture of no pixels is no file
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// Only keeps the function that opens a context. The first endFrame calls it, so meshes and
// textures can be registered on a machine or at a time without GL.
Renderer::Renderer(ContextFactory open) : open_(std::move(open)) {
    meshes_.emplace_back();  // id 0 stays empty
    textures_.emplace_back();
}

Renderer::~Renderer() {
    if (!gl_) return;
    // Deletions act on whichever context is current, so this one has to be made current first.
    gl_->context->makeCurrent();
    // The two batches have buffers like any other mesh; moved into the list, they are freed by the
    // loop below.
    meshes_.push_back(std::move(posedView_));
    meshes_.push_back(std::move(posedShadow_));
    // GL ignores the name 0 when deleting, so records that were never uploaded need no test here
    // or below.
    for (MeshRecord& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (TextureRecord& t : textures_) glDeleteTextures(1, &t.handle);
    for (Program* p : {&gl_->scene, &gl_->water, &gl_->shadow, &gl_->sky, &gl_->sprite, &gl_->ui,
                       &gl_->smooth, &gl_->overlay})
        glDeleteProgram(p->id);
    GLuint buffers[] = {gl_->skyVbo, gl_->spriteVbo};
    glDeleteBuffers(2, buffers);
    GLuint arrays[] = {gl_->skyVao, gl_->spriteVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteBuffers(1, &gl_->instanceVbo);
    GLuint textures[] = {gl_->shadowMap, gl_->clouds, gl_->ripples};
    glDeleteTextures(3, textures);
    glDeleteFramebuffers(1, &gl_->shadowFbo);
    glDeleteFramebuffers(1, &gl_->stillFbo);
    glDeleteTextures(1, &gl_->stillMap);
    glDeleteFramebuffers(1, &gl_->frameFbo);
    glDeleteTextures(1, &gl_->frameColor);
    glDeleteRenderbuffers(1, &gl_->frameDepth);
}

MeshId Renderer::addMesh(MeshData data) {
    MeshRecord r;
    // Has to be read before the next line moves the vertices away.
    r.bounds = data.bounds();
    r.cpu = std::move(data);
    meshes_.push_back(std::move(r));
    return MeshId(meshes_.size() - 1);
}

// The id stays valid. Clearing `uploaded` makes the next frame that draws the mesh send the new
// data into the same GL buffers. An unknown id throws std::out_of_range.
void Renderer::replaceMesh(MeshId id, MeshData data) {
    MeshRecord& r = meshes_.at(id);
    r.bounds = data.bounds();
    r.cpu = std::move(data);
    r.uploaded = false;
}

const Bounds& Renderer::meshBounds(MeshId id) const {
    return meshes_.at(id).bounds;
}

TextureId Renderer::addTexture(int width, int height, std::vector<uint8_t> rgba, Filter filter, bool repeat) {
    textures_.push_back({width, height, std::move(rgba), filter, repeat, 0, {}});
    return TextureId(textures_.size() - 1);
}

// The pixels are made on demand: textureHandle calls the source at most once, when the texture is
// first needed, then lets it go. A texture that is never drawn costs no pixels.
TextureId Renderer::addTexture(int width, int height, PixelSource pixels, Filter filter, bool repeat) {
    textures_.push_back({width, height, {}, filter, repeat, 0, std::move(pixels)});
    return TextureId(textures_.size() - 1);
}

// `full` is the whole picture, not just the changed rectangle, and has to have the size the
// texture was added with. Id 0 and unknown ids are ignored.
void Renderer::updateTexture(TextureId id, const std::vector<uint8_t>& full, int x, int y, int w, int h) {
    if (id == 0 || id >= textures_.size()) return;
    TextureRecord& t = textures_[id];
    if (!t.handle) {
        t.rgba = full;  // not on the GPU yet: it goes up whole when first drawn
        t.source = nullptr;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, t.handle);
    // These three settings make GL pick the rectangle out of the whole picture. In one 512 pixels
    // wide, x 10 and y 20 start the reading at pixel 20 * 512 + 10 = 10250.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
    // A texture gets its handle once GL runs.
    std::vector<uint32_t>& versions = gl_->textureVersions;
    if (versions.size() <= id) versions.resize(id + 1);
    // The interface layer receives this number with the handle; the handle alone stays the same
    // when the pixels change.
    ++versions[id];
    // The settings belong to the context, not to this texture. Left in place, they would make the
    // next upload read from the wrong rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Serves the first upload as well as later ones for replaced meshes and the posed batches. The GL
// names are made once and kept, while their contents are replaced.
void Renderer::upload(MeshRecord& m) {
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.cpu.vertices.size() * sizeof(Vertex)), m.cpu.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is bound itself, so this must
    // come after glBindVertexArray and before it is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.cpu.indices.size() * sizeof(uint32_t)),
                 m.cpu.indices.data(), GL_STATIC_DRAW);
    auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised, so 0..255 reaches the shader as 0..1. The bone index further down is not
    // normalised and arrives as the plain number.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, bufferOffset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, bufferOffset(offsetof(Vertex, bone)));
    glBindVertexArray(0);
    // Kept apart from the CPU data, which may be emptied just below while draws still need the
    // count.
    m.indexCount = int(m.cpu.indices.size());
    m.uploaded = true;
    // The GPU copy is the one drawn from now on; small models keep theirs to be posed into a batch.
    if (m.cpu.vertices.size() > kPosedBatchVertices) m.cpu = MeshData{};
}

// Gives the GL name of a texture, sending its pixels up on first use, or 0 for no texture and for
// unknown ids. The upload binds the texture on the active unit, so a caller selects its unit
// before the call and binds after it.
unsigned Renderer::textureHandle(TextureId id) {
    if (id == 0 || id >= textures_.size()) return 0;
    TextureRecord& t = textures_[id];
    if (!t.handle) {
        if (t.source) {
            t.rgba = t.source();
            t.source = nullptr;
        }
        // Pixels of the wrong size go up clear where missing, never read past their end.
        t.rgba.resize(size_t(t.width) * size_t(t.height) * 4);
        glGenTextures(1, &t.handle);
        glBindTexture(GL_TEXTURE_2D, t.handle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.rgba.data());
        bool linear = t.filter == Filter::Linear;
        // The minifying filter chosen below blends between mip levels, and without a full set of
        // them GL treats the texture as incomplete. The nearest filter reads only the base level.
        if (linear) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // The GPU holds the pixels now. Later changes go through updateTexture, which writes to
        // the GPU copy once there is a handle.
        t.rgba.clear();
        t.rgba.shrink_to_fit();
    }
    return t.handle;
}

void Renderer::startGl() {
    // A machine without GL ES 3 throws here, before anything is half made.
    std::unique_ptr<GlContext> context = open_();
    context->makeCurrent();
    gl_ = std::make_unique<Gl>();
    gl_->context = std::move(context);
    Gl& g = *gl_;
    g.scene = link(shaders::kSceneVertex, shaders::kSceneFragment);
    g.water = link(shaders::kWaterVertex, shaders::kWaterFragment);
    // Shares the scene's vertex program, so bones and instances move a caster exactly as they move
    // the visible mesh and shadows stay attached to it.
    g.shadow = link(shaders::kSceneVertex, shaders::kShadowFragment);
    g.sky = link(shaders::kSkyVertex, shaders::kSkyFragment);
    g.sprite = link(shaders::kSpriteVertex, shaders::kSpriteFragment);
    g.ui = link(shaders::kUiVertex, shaders::kUiFragment);
    g.smooth = link(shaders::kSmoothVertex, shaders::kSmoothFragment);
    g.overlay = link(shaders::kSmoothVertex, shaders::kOverlayFragment);

    auto depthTarget = [](GLuint& texture, GLuint& fbo) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups return the result of a depth comparison instead of the depth. GL ES 3 also
        // allows linear filtering of a depth texture only with the comparison on, so the two
        // settings go together.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // The framebuffer has no colour attachment, so colour output is switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
    };
    // Both maps come from the same helper because one is copied onto the other each frame, and a
    // depth copy needs matching formats.
    depthTarget(g.shadowMap, g.shadowFbo);
    depthTarget(g.stillMap, g.stillFbo);

    // One oversized triangle whose part inside -1..1 fills the screen, without the diagonal edge
    // that two triangles would share.
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &g.skyVao);
    glGenBuffers(1, &g.skyVbo);
    glBindVertexArray(g.skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &g.spriteVao);
    glGenBuffers(1, &g.spriteVbo);
    glBindVertexArray(g.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
    auto ss = GLsizei(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, bufferOffset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, bufferOffset(offsetof(SpriteVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, bufferOffset(offsetof(SpriteVertex, color)));

    glBindVertexArray(0);
    g.uiLayer.start(g.ui.id, g.overlay.id);

    constexpr int kCloudCells = 4, kCloudOctaves = 5, kRippleCells = 8, kRippleOctaves = 3;
    auto noiseTexture = [&](const std::vector<uint8_t>& pixels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kNoiseSize, kNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // The wrap mode is left at GL's default, which repeats; the scrolling clouds rely on that,
        // and the noise is made to tile for it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return t;
    };
    g.clouds = noiseTexture(tileableNoise(kNoiseSize, kCloudCells, kCloudOctaves, 11));
    g.ripples = noiseTexture(tileableNoise(kNoiseSize, kRippleCells, kRippleOctaves, 23));

    glGenBuffers(1, &g.instanceVbo);
    // A window with its own multisampling is drawn into directly; otherwise the frame is smoothed.
    g.drawsDirect = g.context->samples() >= 2 && g.context->framebuffer() == 0;
}

// Takes copies of the camera and the light and forgets what the last frame queued. endFrame does
// not clear the lists, so a frame without this call draws the earlier things again.
void Renderer::beginFrame(const Camera& camera, const Lighting& lighting, float seconds) {
    camera_ = camera;
    lighting_ = lighting;
    seconds_ = seconds;
    items_.clear();
    groups_.clear();
    instances_.clear();
    palettes_.clear();
    paletteAt_.clear();
    contactShadows_.clear();
    contactStrength_.clear();
    groundLights_.clear();
    particles_.clear();
    ui_.clear();
}

void Renderer::draw(const DrawItem& item) {
    items_.push_back(item);
    // Kept in step with the item list: each item gets an entry, with or without bones, so the same
    // index works for both.
    paletteAt_.push_back(int(palettes_.size()));
    // The matrices are copied, at most 32 of them, so the caller may reuse its array straight
    // away. endFrame reads the copies and looks at the item's own pointer only to see whether
    // there are bones.
    for (int i = 0; item.bones && i < std::min(item.boneCount, kMaxBones); ++i)
        palettes_.push_back(item.bones[i]);
}

// Copies the instances to the end of one list shared by all groups. The group remembers where its
// own begin and how many there are. Without a finest mesh or without instances nothing is queued.
void Renderer::drawInstances(const std::array<MeshId, kLodLevels>& lods, const Instance* instances,
                             size_t count, const Material& material, bool castShadow, float lodScale,
                             bool still) {
    if (!lods[0] || count == 0) return;
    // Has to come before the insert, while the list's size is still the index of this group's
    // first instance.
    groups_.push_back({lods, instances_.size(), count, material, castShadow, lodScale, still});
    instances_.insert(instances_.end(), instances, instances + count);
}

// The whole group shares one pose: the bones are stored once and each instance adds only its
// transform and tint. Without bones the group is drawn like plain instances.
void Renderer::drawPosedInstances(const std::array<MeshId, kLodLevels>& lods, const Mat4* bones,
                                  int boneCount, const Instance* instances, size_t count, bool castShadow) {
    if (!lods[0] || count == 0) return;
    InstancedGroup group{lods, instances_.size(), count, {}, castShadow, kPosedDetail, false};
    if (bones && boneCount > 0) {
        group.paletteAt = int(palettes_.size());
        group.boneCount = std::min(boneCount, kMaxBones);
        palettes_.insert(palettes_.end(), bones, bones + group.boneCount);
    }
    groups_.push_back(group);
    instances_.insert(instances_.end(), instances, instances + count);
}

void Renderer::drawContactShadow(Vec3 ground, float radius, float strength) {
    contactShadows_.emplace_back(ground, radius);
    // Parallel to the list above; endFrame reads both with one index, so they must grow together.
    contactStrength_.push_back(strength);
}

void Renderer::drawGroundLight(Vec3 ground, float radius, Color colour) {
    groundLights_.emplace_back(Vec4(ground, radius), colour);
}

void Renderer::drawParticles(const ParticleSystem& system) {
    particles_.insert(particles_.end(), system.particles().begin(), system.particles().end());
}

// Draws all that was queued since beginFrame. The first call opens the context and throws if that
// fails. The local lambdas hold the steps that several passes share, and `visible` and `runs`
// carry the culling results to each pass.
void Renderer::endFrame() {
    if (!gl_) startGl();
    Gl& g = *gl_;
    g.context->makeCurrent();
    stats_ = {};
    int width = g.context->width(), height = g.context->height();
    // The interface first: its pixels are drawn while the scene is sent.
    UiLayer::Counts uiDrawn = g.uiLayer.update(ui_, width, height, [&](TextureId id) {
        return UiLayer::TextureState{textureHandle(id),
                                     id < g.textureVersions.size() ? g.textureVersions[id] : 0};
    });
    stats_.drawCalls += uiDrawn.drawCalls;
    stats_.triangles += uiDrawn.triangles;
    // The real target's shape replaces whatever aspect the caller set, so the picture is not
    // stretched. It has to happen before the projection is built on the next line.
    camera_.aspect = float(width) / float(height);
    Mat4 view = camera_.view(), viewProjection = camera_.projection() * view;
    Frustum frustum = Frustum::fromMatrix(viewProjection);

    // Light space: an orthographic box around the target, snapped to texels so
    // shadows do not shimmer while the camera moves.
    Vec3 sunDir = glm::normalize(lighting_.sunDirection);
    Vec3 lightUp = std::fabs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightRotation = glm::lookAtLH(Vec3(0), -sunDir, lightUp);
    Vec3 focus = Vec3(lightRotation * Vec4(camera_.target, 1));
    // A texel is about 0.0586 metres. A focus at x 10.03 lies 171.18 texels along and is moved
    // back to 171, or about 10.02, so the map's grid stays fixed to the world.
    float texel = 2 * kShadowHalfExtent / float(kShadowMapSize);
    focus.x = std::floor(focus.x / texel) * texel;
    focus.y = std::floor(focus.y / texel) * texel;
    Mat4 lightView = glm::translate(Mat4(1.0f), -focus) * lightRotation;
    // The near plane is negative, so casters on the sun's side of the target are inside the box as
    // well.
    Mat4 lightProjection = glm::orthoLH_NO(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent,
                                           kShadowHalfExtent, -kShadowDepth, kShadowDepth);
    Mat4 lightViewProjection = lightProjection * lightView;
    // Takes clip space from -1..1 to the 0..1 of texture lookups and stored depths: the scale is
    // applied first, then the shift, so -1 becomes 0 and 1 stays 1.
    Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    Mat4 shadowMatrix = toTexture * lightViewProjection;
    Frustum lightFrustum = Frustum::fromMatrix(lightViewProjection);
    // A caster matters when it is in the shadow map and its shadow may reach the view.
    auto castsIntoView = [&](Vec3 centre, float radius) {
        // The larger radius in the second test stands for the reach of the shadow. A tree of
        // radius 2 just out of view still casts while its centre is within 5 metres of the view's
        // edge planes.
        return lightFrustum.sphereVisible(centre, radius) &&
               frustum.sphereVisible(centre, radius * kShadowReach);
    };

    // Choose a level of detail and cull.
    struct Visible {
        size_t item;
        // Points into the renderer's mesh list, so no mesh may be added before the frame is
        // finished.
        MeshRecord* mesh;
        float distance;
        bool inView, inShadow;
        bool posed = false;  // drawn in the posed batch
    };
    std::vector<Visible> visible;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (!it.lods[0]) continue;
        const Bounds& b = meshes_.at(it.lods[0]).bounds;
        Vec3 centre = Vec3(it.model * Vec4(b.center(), 1));
        // The longest axis decides, so the sphere still encloses a model stretched in one
        // direction.
        float scale = std::max(
            {glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])), glm::length(Vec3(it.model[2]))});
        float radius = b.radius() * scale;
        bool inView = frustum.sphereVisible(centre, radius);
        // Still scenery is tested against the light alone, because its shadow map is kept for
        // later frames in which the camera may look elsewhere.
        bool inShadow = it.castShadow && (it.still ? lightFrustum.sphereVisible(centre, radius)
                                                   : castsIntoView(centre, radius));
        if (!inView && !inShadow) {
            ++stats_.culled;
            continue;
        }
        float distance = glm::length(centre - camera_.position);
        float detail = (it.lodSize > 0 ? it.lodSize : radius) * detail_;
        // Posed models are round and small: their coarse level reads as well from the home view.
        if (it.bones) detail *= kPosedDetail;
        // With `lodSize` set, distance counts from the surface of the bounding sphere, at least 1
        // metre. For radius 20, `lodSize` 2, a camera 25 metres from the centre and detail 1, that
        // is 2 / 5 = 0.4, the medium level. Without it, distance counts from the centre.
        int level =
            lodForDistance(std::max(distance - radius * (it.lodSize > 0 ? 1.0f : 0.0f), 1.0f), detail);
        MeshId id = 0;
        // A missing level falls back to the next finer one; level 0 is known to exist, so an id is
        // always found.
        for (int l = level; l >= 0 && !id; --l) id = it.lods[size_t(l)];
        MeshRecord& m = meshes_.at(id);
        if (!m.uploaded) upload(m);
        if (!inView) ++stats_.culled;
        // Decided after the upload, which empties the CPU copy of large meshes. Those cannot be
        // posed here and are skinned by the vertex program instead.
        bool posed = it.bones && it.boneCount > 0 && plainMaterial(it.material) && !m.cpu.vertices.empty();
        visible.push_back({i, &m, distance, inView, inShadow, posed});
    }

    // Instances: culled and given a level each, then drawn in one call per group and level.
    struct InstancedRun {
        size_t group;
        MeshRecord* mesh;
        size_t first;
        int count;
        bool shadow;
    };
    std::vector<InstanceGpu> gpuInstances;
    std::vector<InstancedRun> runs;
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        const InstancedGroup& group = groups_[gi];
        const Bounds& b = meshes_.at(group.lods[0]).bounds;
        std::array<std::vector<InstanceGpu>, kLodLevels + 1> buckets;  // the last one casts shadows
        for (size_t k = group.first; k < group.first + group.count; ++k) {
            const Instance& in = instances_[k];
            Vec3 centre = Vec3(in.transform * Vec4(b.center(), 1));
            // Reads the scale from the x axis alone, so instances are expected to be scaled
            // evenly.
            float radius = b.radius() * glm::length(Vec3(in.transform[0]));
            InstanceGpu gpu{in.transform, in.tint.vec()};
            bool inView = frustum.sphereVisible(centre, radius);
            if (group.castShadow &&
                (group.still ? lightFrustum.sphereVisible(centre, radius) : castsIntoView(centre, radius)))
                buckets[kLodLevels].push_back(gpu);
            if (!inView) {
                ++stats_.culled;
                continue;
            }
            int level =
                lodForDistance(glm::length(centre - camera_.position), radius * group.lodScale * detail_);
            while (level > 0 && !group.lods[size_t(level)]) --level;
            // An instance in view may also be in the shadow bucket; the two buckets are drawn in
            // different passes.
            buckets[size_t(level)].push_back(gpu);
        }
        for (int level = 0; level <= kLodLevels; ++level) {
            auto& bucket = buckets[size_t(level)];
            if (bucket.empty()) continue;
            bool shadow = level == kLodLevels;
            // Shadow casters use the coarsest mesh the group has, whatever their distance.
            int meshLevel = shadow ? kCoarsestLevel : level;
            while (meshLevel > 0 && !group.lods[size_t(meshLevel)]) --meshLevel;
            MeshRecord& m = meshes_.at(group.lods[size_t(meshLevel)]);
            if (!m.uploaded) upload(m);
            // The array's size before the insert below is the index at which this run begins.
            runs.push_back({gi, &m, gpuInstances.size(), int(bucket.size()), shadow});
            gpuInstances.insert(gpuInstances.end(), bucket.begin(), bucket.end());
        }
    }
    // All groups go up together, once, and each run then reads its own part of the buffer by
    // offset.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpuInstances.size() * sizeof(InstanceGpu)), gpuInstances.data(),
                 GL_STREAM_DRAW);
    // Meshes drawn one at a time read these instead of an instance array.
    for (GLuint c = 0; c < 4; ++c) {
        // An attribute without an array takes a constant value. The four columns set here form the
        // identity matrix, and the tint after them is white, so one vertex program serves single
        // meshes and instances alike.
        Vec4 column(0);
        column[int(c)] = 1;
        glVertexAttrib4fv(kInstanceAttribute + c, glm::value_ptr(column));
    }
    glVertexAttrib4f(kInstanceTintAttribute, 1, 1, 1, 1);
    int unflushed = 0;
    // Counts triangles since the last flush. Two draws of 7000 reach 14000, pass the limit of
    // 12000, flush and start again from 0.
    auto handOver = [&](int triangles) {
        unflushed += triangles;
        if (unflushed < kTrianglesPerFlush) return;
        glFlush();
        unflushed = 0;
    };
    auto drawRun = [&](Program& p, const InstancedRun& run) {
        const InstancedGroup& group = groups_[run.group];
        // Each instance brings its own transform, so the model matrix has to be neutral.
        p.set("uModel", Mat4(1.0f));
        p.set("uSkinned", int(group.paletteAt >= 0));
        if (group.paletteAt >= 0)
            glUniformMatrix4fv(p.at("uBones[0]"), group.boneCount, GL_FALSE,
                               glm::value_ptr(palettes_[size_t(group.paletteAt)]));
        glBindVertexArray(run.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        auto stride = GLsizei(sizeof(InstanceGpu));
        // GL ES 3 cannot start an instanced draw at a later instance, so the attribute pointers
        // are moved instead: a run starting at instance 10 reads from byte 800.
        size_t base = run.first * sizeof(InstanceGpu);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kInstanceAttribute + c);
            glVertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  bufferOffset(base + c * sizeof(Vec4)));
            // A divisor of 1 moves the attribute on once for each instance rather than for each
            // vertex.
            glVertexAttribDivisor(kInstanceAttribute + c, 1);
        }
        glEnableVertexAttribArray(kInstanceTintAttribute);
        glVertexAttribPointer(kInstanceTintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(base + offsetof(InstanceGpu, tint)));
        glVertexAttribDivisor(kInstanceTintAttribute, 1);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr, run.count);
        // The vertex array is shared with drawMesh, which needs these attributes to fall back to
        // their constant values.
        for (GLuint a = kInstanceAttribute; a <= kInstanceTintAttribute; ++a) glDisableVertexAttribArray(a);
        stats_.drawCalls += 1;
        stats_.triangles += run.mesh->indexCount / 3 * run.count;
        handOver(run.mesh->indexCount / 3 * run.count);
    };

    // Shadows are soft and small on screen: they are cast by the coarsest level.
    auto drawMesh = [&](Program& p, const Visible& v, bool forShadow = false) {
        const DrawItem& it = items_[v.item];
        MeshRecord* mesh = v.mesh;
        if (forShadow)
            for (int l = kCoarsestLevel; l > 0; --l)
                if (MeshId id = it.lods[size_t(l)]) {
                    // The search runs from the coarsest level down to 1. If none of those exists,
                    // the mesh picked for the view casts the shadow.
                    mesh = &meshes_.at(id);
                    if (!mesh->uploaded) upload(*mesh);
                    break;
                }
        p.set("uModel", it.model);
        bool skinned = it.bones && it.boneCount > 0;
        p.set("uSkinned", int(skinned));
        if (skinned)
            glUniformMatrix4fv(p.at("uBones[0]"), std::min(it.boneCount, kMaxBones), GL_FALSE,
                               glm::value_ptr(palettes_[size_t(paletteAt_[v.item])]));
        glBindVertexArray(mesh->vao);
        // A mirrored copy (a negative scale) winds its faces the other way round.
        const bool mirrored = glm::determinant(glm::mat3(it.model)) < 0;
        GLint front = GL_CW;
        if (mirrored) {
            // The winding is global state, so the old value is read here and put back after the
            // draw for the meshes that follow.
            glGetIntegerv(GL_FRONT_FACE, &front);
            glFrontFace(front == GL_CW ? GL_CCW : GL_CW);
        }
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        if (mirrored) glFrontFace(static_cast<GLenum>(front));
        stats_.drawCalls += 1;
        stats_.triangles += mesh->indexCount / 3;
        handOver(mesh->indexCount / 3);
    };

    // The posed batch: each pass's posed models placed here, uploaded and drawn as one mesh.
    auto buildPosed = [&](MeshRecord& batch, bool forShadow) {
        MeshData data;
        // About as much as the last frame's: no vertex copied again as the batch grows.
        data.vertices.reserve(size_t(batch.indexCount));
        data.indices.reserve(size_t(batch.indexCount));
        for (const Visible& v : visible) {
            // A model can be in both batches, in view and casting, or in just one, so each batch
            // makes its own choice.
            if (!v.posed || !(forShadow ? v.inShadow : v.inView)) continue;
            const DrawItem& it = items_[v.item];
            const MeshRecord* mesh = v.mesh;
            if (forShadow)
                for (int l = kCoarsestLevel; l > 0; --l)
                    if (MeshId id = it.lods[size_t(l)]) {
                        mesh = &meshes_.at(id);
                        break;
                    }
            // The coarse mesh may have given up its CPU copy or hold no vertices. The mesh chosen
            // for the view is known to have some, as `posed` requires it.
            if (mesh->cpu.vertices.empty()) mesh = v.mesh;
            appendPosed(data, mesh->cpu, it.model, &palettes_[size_t(paletteAt_[v.item])], it.boneCount,
                        it.material.tint);
        }
        batch.cpu = std::move(data);
        // Runs even when no model was added: the upload then sets the index count to 0, and
        // drawPosed skips the batch instead of repeating the last frame's.
        upload(batch);
        batch.cpu = MeshData{};
    };
    auto drawPosed = [&](Program& p, const MeshRecord& batch) {
        if (!batch.indexCount) return;
        p.set("uModel", Mat4(1.0f));
        p.set("uSkinned", 0);
        glBindVertexArray(batch.vao);
        // In parts, to be handed over as they are drawn.
        for (int first = 0; first < batch.indexCount; first += kTrianglesPerFlush * 3) {
            // The step is a multiple of three, so no triangle is split between parts: 90000
            // indices go out as 36000, 36000 and 18000.
            int count = std::min(batch.indexCount - first, kTrianglesPerFlush * 3);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           bufferOffset(size_t(first) * sizeof(uint32_t)));
            stats_.drawCalls += 1;
            stats_.triangles += count / 3;
            handOver(count / 3);
        }
    };
    // Both are built before any pass begins, as the two passes differ in which models they show
    // and at which level.
    buildPosed(posedView_, false);
    buildPosed(posedShadow_, true);

    // Shadow pass: still scenery only when the light or the scenery changed, then what moves.
    uint64_t stillKey = 1469598103934665603ull;
    // Folds one value at a time into the key. The result depends on the order, so still objects
    // have to be queued in the same order each frame for the kept map to be reused.
    auto mix = [&](uint64_t v) { stillKey = (stillKey ^ v) * 1099511628211ull; };
    auto mixPosition = [&](const Mat4& m) {
        // Positions count in whole millimetres: 1.2341 and 1.2344 both give 1234 and leave the key
        // unchanged.
        for (int k = 0; k < 3; ++k) mix(uint64_t(std::llround(m[3][k] * 1000.0f)));
    };
    for (const DrawItem& it : items_)
        if (it.castShadow && it.still) {
            mix(it.lods[0]);
            mixPosition(it.model);
        }
    for (const InstancedGroup& group : groups_)
        if (group.castShadow && group.still) {
            mix(group.lods[0]);
            mix(group.count);
            mixPosition(instances_[group.first].transform);
        }
    bool stillRedrawn = stillKey != g.stillKey || lightViewProjection != g.stillLight;
    // Sets all the state a depth pass needs instead of trusting what the last frame or pass left.
    // `clear` is false for the combined map, where the copied still shadows must survive.
    auto beginShadow = [&](GLuint fbo, bool clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        // Front faces wind clockwise throughout the renderer, and faces turned away from the light
        // are skipped.
        glCullFace(GL_BACK);
        if (clear) glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths a little away from the light, so a lit surface does not fall
        // into its own shadow through rounding.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(g.shadow.id);
        g.shadow.set("uViewProjection", lightViewProjection);
        g.shadow.set("uWater", 0);
    };
    auto drawCasters = [&](bool still) {
        // Transparent items cast no shadow. Posed ones are left out here because their batch
        // follows below, always together with the moving casters.
        for (const Visible& v : visible)
            if (v.inShadow && !v.posed && items_[v.item].still == still &&
                !items_[v.item].material.transparent)
                drawMesh(g.shadow, v, true);
        if (!still) drawPosed(g.shadow, posedShadow_);
        for (const InstancedRun& run : runs)
            if (run.shadow && groups_[run.group].still == still) drawRun(g.shadow, run);
    };
    if (stillRedrawn) {
        beginShadow(g.stillFbo, true);
        drawCasters(true);
        // Key and light are stored together after drawing and describe what the kept map now
        // holds.
        g.stillKey = stillKey;
        g.stillLight = lightViewProjection;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.stillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.shadowFbo);
    // Source and target have the same size, and GL accepts only the nearest filter when copying
    // depth. Moving casters are then drawn over this copy with the usual depth test.
    glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    beginShadow(g.shadowFbo, false);
    drawCasters(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (g.drawsDirect) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // The storage is made again only when the target's size changes; the GL names are made
        // once.
        if (g.frameWidth != width || g.frameHeight != height) {
            if (!g.frameFbo) {
                glGenFramebuffers(1, &g.frameFbo);
                glGenTextures(1, &g.frameColor);
                glGenRenderbuffers(1, &g.frameDepth);
            }
            glBindTexture(GL_TEXTURE_2D, g.frameColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindRenderbuffer(GL_RENDERBUFFER, g.frameDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.frameColor, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.frameDepth);
            g.frameWidth = width;
            g.frameHeight = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
    }
    // The shadow passes left the viewport at the size of the shadow map.
    glViewport(0, 0, width, height);
    glClearColor(lighting_.fog.r, lighting_.fog.g, lighting_.fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Scene.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both lit programs share the frame's light; each draw picks one by material.
    for (Program* p : {&g.water, &g.scene}) {
        Program& s = *p;
        glUseProgram(s.id);
        s.set("uViewProjection", viewProjection);
        s.set("uShadowMatrix", shadowMatrix);
        s.set("uShadowTexel", Vec2(1.0f / float(kShadowMapSize)));
        s.set("uShadowStrength", lighting_.shadowStrength);
        s.set("uSunDirection", sunDir);
        s.set("uSunColor", lighting_.sun);
        s.set("uSkyAmbient", lighting_.skyAmbient);
        s.set("uGroundAmbient", lighting_.groundAmbient);
        s.set("uFogColor", lighting_.fog);
        s.set("uFogRange", Vec2(lighting_.fogNear, lighting_.fogFar));
        s.set("uCamera", camera_.position);
        s.set("uGlow", lighting_.glow);
        s.set("uTime", seconds_);
        // Units 0, 1 and 2 are for the material's texture, the shadow map and the height map.
        // Samplers are uniforms, so each program has to be told.
        s.set("uTexture", 0);
        s.set("uShadowMap", 1);
        s.set("uHeightMap", 2);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.shadowMap);
        glActiveTexture(GL_TEXTURE2);
        // Unit 2 is already active here, so a first upload of the height map does not disturb the
        // shadow map on unit 1.
        glBindTexture(GL_TEXTURE_2D, textureHandle(water_.heightMap));
        s.set("uHeightArea", Vec4(water_.areaMin, 1.0f / water_.areaSize.x, 1.0f / water_.areaSize.y));
        s.set("uHeightCode", Vec3(water_.heightBias, water_.heightScale, water_.level));
        s.set("uShallow", water_.shallow);
        s.set("uDeep", water_.deep);
        s.set("uFoam", water_.foam);
        s.set("uWater", int(p == &g.water));
    }
    // The loop above ends with the scene program in use, and setMaterial relies on this pointer
    // matching it. Changing the loop's order means changing this line.
    Program* current = &g.scene;

    // Switches program only when needed, sends the material and returns the program, so that
    // drawMesh and drawRun write their own uniforms to the one now in use.
    auto setMaterial = [&](const Material& m) -> Program& {
        bool isWater = m.kind == Material::Kind::Water;
        Program& s = isWater ? g.water : g.scene;
        if (current != &s) glUseProgram(s.id);
        current = &s;
        s.set("uTint", m.tint.vec());
        s.set("uLit", int(m.lit));
        s.set("uFogged", int(m.fogged));
        s.set("uEmissive", m.emissive);
        s.set("uUvOffset", m.uvOffset);
        s.set("uUvScale", m.uvScale);
        // Water without a texture of its own gets the ripple noise; other materials without one
        // get name 0 and are marked as untextured.
        GLuint texture = isWater && !m.texture ? g.ripples : textureHandle(m.texture);
        s.set("uTextured", int(texture != 0));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        return s;
    };
    // These point into `visible`, which must not grow from here on.
    std::vector<const Visible*> opaque, transparent;
    for (const Visible& v : visible) {
        if (!v.inView || v.posed) continue;
        (items_[v.item].material.transparent ? transparent : opaque).push_back(&v);
    }
    // Near first lets the depth test skip hidden pixels; blended ones go far first.
    std::sort(opaque.begin(), opaque.end(), [](auto* a, auto* b) { return a->distance < b->distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](auto* a, auto* b) { return a->distance > b->distance; });
    glEnable(GL_CULL_FACE);
    for (const Visible* v : opaque) {
        drawMesh(setMaterial(items_[v->item].material), *v);
    }
    for (const InstancedRun& run : runs) {
        // Shadow runs can hold instances outside the view; the ones in view have runs of their
        // own.
        if (run.shadow) continue;
        drawRun(setMaterial(groups_[run.group].material), run);
    }
    // A default material is right for the whole batch, since only plain materials were let in and
    // their tints are already in the vertices.
    drawPosed(setMaterial(Material{}), posedView_);

    // Sky.
    // After the opaque scene, so only the pixels left uncovered pay for the sky;
    // not at all when the view looks down past the horizon (the clear colour is the haze).
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Mat4 inverseViewProjection = glm::inverse(viewProjection);
    bool skyInView = false;
    for (Vec2 corner : {Vec2(-1, 1), Vec2(1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        // A point on the far plane behind one corner of the screen, brought back to world space;
        // dividing by w undoes the perspective. One corner looking above the haze limit is enough
        // to draw the sky.
        Vec4 far = inverseViewProjection * Vec4(corner, 1, 1);
        skyInView |= glm::normalize(Vec3(far) / far.w - camera_.position).y > -kHorizonHaze;
    }
    if (skyInView) {
        glUseProgram(g.sky.id);
        g.sky.set("uInverseViewProjection", inverseViewProjection);
        g.sky.set("uZenith", lighting_.skyZenith);
        g.sky.set("uHorizon", lighting_.skyHorizon);
        g.sky.set("uFogColor", lighting_.fog);
        g.sky.set("uSunDirection", sunDir);
        g.sky.set("uSunColor", lighting_.sun);
        g.sky.set("uCloudColor", lighting_.cloud);
        g.sky.set("uStars", lighting_.stars);
        g.sky.set("uCloudOffset", kCloudWind * seconds_);
        g.sky.set("uClouds", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.clouds);
        glBindVertexArray(g.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats_.drawCalls += 1;
        stats_.triangles += 1;
        // Puts back the program that setMaterial believes to be in use.
        glUseProgram(current->id);
    }

    // Contact shadows, then blended things.
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so blending over an opaque pixel leaves its alpha at 1 instead
    // of lowering it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Sends one list of quads and draws it in a single call. The buffer is refilled each time, so
    // contact shadows, light pools and particles can share it.
    auto drawSprites = [&](const std::vector<SpriteVertex>& vertices, bool shadow) {
        if (vertices.empty()) return;
        glUseProgram(g.sprite.id);
        g.sprite.set("uViewProjection", viewProjection);
        g.sprite.set("uCamera", camera_.position);
        g.sprite.set("uFogColor", lighting_.fog);
        g.sprite.set("uFogRange", Vec2(lighting_.fogNear, lighting_.fogFar));
        g.sprite.set("uShadow", int(shadow));
        glBindVertexArray(g.spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        stats_.drawCalls += 1;
        stats_.triangles += int(vertices.size() / 3);
    };
    // Adds two triangles round the centre. `right` and `up` are half the quad's width and height.
    // The triangles are drawn with culling off, so their winding does not matter.
    auto quad = [](std::vector<SpriteVertex>& out, Vec3 centre, Vec3 right, Vec3 up, Color c) {
        const Vec2 k[6] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
        SpriteVertex v{};
        colorBytes(c, v.color);
        for (Vec2 corner : k) {
            v.position = centre + right * corner.x + up * corner.y;
            v.corner = corner;
            out.push_back(v);
        }
    };
    std::vector<SpriteVertex> sprites;
    for (size_t i = 0; i < contactShadows_.size(); ++i) {
        Vec4 cs = contactShadows_[i];
        Color c = kContactShadowColor;
        c.a = contactStrength_[i];
        Vec3 centre(cs.x, cs.y + kContactLift, cs.z);
        if (frustum.sphereVisible(centre, cs.w)) quad(sprites, centre, Vec3(cs.w, 0, 0), Vec3(0, 0, cs.w), c);
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the flat quads slightly towards the camera, in addition to their lift, so that they
    // win against the ground they lie on.
    glPolygonOffset(-1, -2);
    glDisable(GL_CULL_FACE);
    drawSprites(sprites, true);
    sprites.clear();
    // Light pools add to what is there; they fade in with the glow of the night.
    float nightGlow = std::clamp((lighting_.glow - kGroundLightFrom) / (1 - kGroundLightFrom), 0.0f, 1.0f);
    for (const auto& [at, colour] : groundLights_) {
        Color c = colour;
        // The fade is linear: a glow of 0.7 gives (0.7 - 0.4) / 0.6 = 0.5 and halves the strength,
        // and at 0.4 or less the light is skipped.
        c.a *= nightGlow;
        Vec3 centre(at.x, at.y + kContactLift, at.z);
        if (c.a > 0 && frustum.sphereVisible(centre, at.w))
            quad(sprites, centre, Vec3(at.w, 0, 0), Vec3(0, 0, at.w), c);
    }
    // Adds the colour to what is there and leaves the target's alpha alone.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    drawSprites(sprites, true);
    // The transparent meshes and particles that follow need ordinary blending again.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_POLYGON_OFFSET_FILL);

    current = nullptr;  // the sprites changed the program
    glEnable(GL_CULL_FACE);
    for (const Visible* v : transparent) {
        drawMesh(setMaterial(items_[v->item].material), *v);
    }
    glDisable(GL_CULL_FACE);

    sprites.clear();
    // The rows of the view's rotation are the camera's right and up axes in world space, so the
    // quads face the viewer.
    Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    for (const Particle& p : particles_) {
        float fade = 1.0f - std::clamp(p.age / std::max(p.life, 1e-3f), 0.0f, 1.0f);
        Color c = p.color;
        // Full strength for the first two thirds of the life, then a fade to nothing: at age 2.5
        // of 3 the remainder is 1/6, times 3 gives half.
        c.a *= std::min(1.0f, fade * 3.0f);
        quad(sprites, p.position, right * p.size, up * p.size, c);
    }
    drawSprites(sprites, false);

    // The frame smoothed onto the target, then the interface on top at full sharpness.
    // Multisampling would smooth the edges as well, but the software renderer
    // pays for it in every pass at several times the cost of this one.
    GLuint target = g.context->framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_DEPTH_TEST);
    if (!g.drawsDirect) {
        // The smoothed picture replaces the target's pixels. Blending is turned on again
        // afterwards because the interface is laid over the result.
        glDisable(GL_BLEND);
        glUseProgram(g.smooth.id);
        g.smooth.set("uFrame", 0);
        g.smooth.set("uTexel", Vec2(1.0f / float(width), 1.0f / float(height)));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.frameColor);
        glBindVertexArray(g.skyVao);  // the same one triangle over the screen
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_BLEND);
    }
    UiLayer::Counts overlaid = g.uiLayer.composite();
    stats_.drawCalls += overlaid.drawCalls;
    stats_.triangles += overlaid.triangles;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Clearing depth obeys this mask as well, so it is not left off for whatever clears next.
    glDepthMask(GL_TRUE);
}

// Null until the first endFrame has opened the context.
GlContext* Renderer::context() {
    return gl_ ? gl_->context.get() : nullptr;
}

void Renderer::finish() {
    if (gl_) glFinish();
}

void Renderer::present() {
    if (gl_) gl_->context->present();
}

// Reads back the finished picture from the context's own target, so the smoothing and the
// interface are included. Before the first endFrame it returns a default Image.
Image Renderer::capture() {
    Image image;
    if (!gl_) return image;
    Gl& g = *gl_;
    g.context->makeCurrent();
    image.width = g.context->width();
    image.height = g.context->height();
    std::vector<uint8_t> rows(size_t(image.width * image.height * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.context->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom up; pictures run top down.
    image.rgba.resize(rows.size());
    // Bytes in one row. In a picture 3 rows high, row 0 is copied from GL's row 2 and row 2 from
    // GL's row 0.
    size_t stride = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(rows.data() + size_t(image.height - 1 - y) * stride, stride,
                    image.rgba.data() + size_t(y) * stride);
    return image;
}

}  // namespace qe::gfx
