/*
 * Draws models off screen into pictures with a clear or softly lit background, and turns animation
 * channels into bone matrices. A picture starts with a camera fitted to the model's box; the
 * canvas then renders the model once over black and once over white, derives coverage from the
 * difference and averages blocks of pixels down to the final size. The canvas, its GL context and
 * the uploaded meshes are created on first need and kept for later pictures. The poser works apart
 * from this: its matrices reach a picture as the palette a caller passes to view().
 */
#include "platform/render/icon_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace qe::gfx {
namespace {

// The canvas is drawn at several times the picture's size and filtered down, for soft edges.
constexpr int kCanvasWidth = 512, kCanvasHeight = 640;
constexpr float kFov = 20;  // narrow, so models look as they do from the game's distant camera
constexpr float kIconFill = 0.9f, kCardFill = 0.78f, kViewFill = 0.86f;
constexpr float kCardLift = 0.12f;  // cards leave more room above the animal than below it
constexpr float kShadowScale = 0.62f, kShadowStrength = 0.35f;
constexpr int kFramingPasses = 3;

bool empty(const Bounds& b) {
    return b.min == b.max;
}

std::array<Vec3, 8> corners(const Bounds& b) {
    std::array<Vec3, 8> c;
    // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 gives max x,
    // min y and max z.
    for (int i = 0; i < 8; ++i)
        c[size_t(i)] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    return c;
}

// A camera that shows `b` within the centre `share` of the canvas (in NDC halves), nudged by `lift`.
Camera frame(const Bounds& b, ViewAngle angle, Vec2 share, float lift) {
    float aspect = float(kCanvasWidth) / float(kCanvasHeight);
    // From eight radii away, half the view's height is 8 * tan(10 degrees) = 1.41 radii, which
    // leaves room around the model on the first pass. The floor of 0.01 keeps a box of no size
    // from giving a distance of zero.
    float distance = std::max(b.radius(), 0.01f) * 8;
    Vec3 target = b.center();
    Camera camera;
    for (int pass = 0; pass < kFramingPasses; ++pass) {
        camera = Camera::orbit(target, distance, angle.yaw, angle.pitch, aspect);
        camera.fovDegrees = kFov;
        camera.nearPlane = distance * 0.05f;
        camera.farPlane = distance * 4;
        Mat4 vp = camera.viewProjection();
        Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (Vec3 c : corners(b)) {
            Vec4 p = vp * Vec4(c, 1);
            Vec2 ndc = Vec2(p) / p.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        // Near-orthographic at this field of view: NDC offsets scale with distance.
        float halfHeight = distance * std::tan(glm::radians(kFov) * 0.5f);
        Vec3 forward = glm::normalize(camera.target - camera.position);
        Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
        Vec3 up = glm::cross(forward, right);
        target += right * centre.x * halfHeight * aspect + up * (centre.y - lift) * halfHeight;
        // A box that reaches 0.3 where 0.6 is allowed halves the distance. The axis with the
        // larger ratio decides, so the other has room to spare. Under perspective this is an
        // estimate, hence the repeated passes; the camera returned was built at the start of the
        // last pass and carries the corrections of the two before it.
        distance *= std::max(half.x / share.x, half.y / share.y);
    }
    return camera;
}

Lighting pictureLight(const Camera& camera, Color background) {
    Lighting l = Lighting::day();
    // The sun comes from over the viewer's left shoulder, so faces are lit and the sun stays out of view.
    Vec3 toViewer = glm::normalize(camera.position - camera.target);
    Vec3 left = glm::normalize(glm::cross(toViewer, Vec3(0, 1, 0)));
    l.sunDirection = glm::normalize(toViewer + left * 0.7f + Vec3(0, 1.3f, 0));
    // Sky, cloud and fog share one colour so that the two shots in clear() differ by black against
    // white wherever nothing covers the background. The fog itself begins 100000 units away.
    l.fog = l.skyZenith = l.skyHorizon = l.cloud = background;
    l.fogNear = 1e5f;
    l.fogFar = 2e5f;
    l.stars = 0;
    return l;
}

uint8_t byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

ModelPoser::ModelPoser(const ModelAsset& model) : model_(&model), bones_(model.bones().size()) {}

void ModelPoser::reset() {
    std::fill(bones_.begin(), bones_.end(), BonePose{});
}

void ModelPoser::apply(const anim::Channel& channel, const anim::Value& value) {
    size_t i = size_t(channel.index);
    // The cache grows to the highest channel index seen, and new slots wait at -2 for their first
    // use. It is keyed by index alone and reset() leaves it as it is, so an index must stand for
    // the same path throughout a poser's life.
    if (boneOfChannel_.size() <= i) boneOfChannel_.resize(i + 1, -2);
    if (boneOfChannel_[i] == -2) {
        constexpr std::string_view kBonePrefix = "bones/";
        boneOfChannel_[i] = -1;
        if (channel.path.starts_with(kBonePrefix)) {
            std::string name = channel.path.substr(kBonePrefix.size());
            boneOfChannel_[i] = model_->boneIndex(name);
            // Recorded at the lookup, not at each call, so a channel that plays for many frames
            // adds its name once.
            if (boneOfChannel_[i] < 0) missing_.push_back(name);
        }
    }
    int b = boneOfChannel_[i];
    // Channels outside "bones/", unknown bones and values that are not vectors are passed over
    // without an error.
    if (b < 0 || !std::holds_alternative<Vec3>(value)) return;
    BonePose& p = bones_[size_t(b)];
    Vec3 v = std::get<Vec3>(value);
    if (channel.property == "position")
        p.position = v;
    else if (channel.property == "rotation")
        p.rotation = v;
    else if (channel.property == "scale")
        p.scale = v;
}

std::vector<Mat4> ModelPoser::localPose() const {
    const auto& rest = model_->bones();
    std::vector<Mat4> pose(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        const BonePose& p = bones_[i];
        // Read from right to left: scale, animated rotation, rest rotation, translation. Swapping
        // the two rotations would turn the bone about its parent's axes instead of its own rested
        // ones.
        pose[i] = glm::translate(Mat4(1), rest[i].position + p.position) * glm::mat4_cast(rest[i].rotation) *
                  glm::mat4_cast(eulerDegrees(p.rotation)) * glm::scale(Mat4(1), p.scale);
    }
    return pose;
}

float lowestPoint(const MeshData& mesh, const std::vector<Mat4>& palette) {
    float lowest = std::numeric_limits<float>::max();
    for (const Vertex& v : mesh.vertices) {
        // A vertex whose bone lies beyond the palette keeps its model position, so an empty
        // palette measures the mesh as stored. A mesh without vertices returns the largest float.
        Vec3 p = v.bone < palette.size() ? Vec3(palette[v.bone] * Vec4(v.position, 1)) : v.position;
        lowest = std::min(lowest, p.y);
    }
    return lowest;
}

struct IconRenderer::Canvas {
    Renderer renderer{[] { return GlContext::headless(kCanvasWidth, kCanvasHeight); }};
    std::map<std::string, MeshId> meshes;

    MeshId mesh(const ModelAsset& model) {
        // The name is the whole key: a second model with the same name would be drawn with the
        // first one's mesh.
        auto found = meshes.find(model.name());
        if (found != meshes.end()) return found->second;
        MeshId id = renderer.addMesh(model.lod(kFinestLevel));
        meshes.emplace(model.name(), id);
        return id;
    }

    Image shoot(const ModelAsset& model, const std::vector<Mat4>* palette, const Camera& camera,
                const Bounds& b, Color background) {
        renderer.beginFrame(camera, pictureLight(camera, background), 0);
        DrawItem item = DrawItem::of(mesh(model), Mat4(1));
        if (palette && !palette->empty()) {
            item.bones = palette->data();
            item.boneCount = int(palette->size());
        }
        renderer.draw(item);
        Vec3 extent = b.max - b.min;
        // The shadow lies at y = 0 under the middle of the box, so a model is expected to stand on
        // that plane.
        renderer.drawContactShadow(Vec3(b.center().x, 0, b.center().z),
                                   std::max(extent.x, extent.z) * kShadowScale, kShadowStrength);
        renderer.endFrame();
        renderer.finish();
        return renderer.capture();
    }

    // Renders over black and over white: the difference gives each pixel's coverage, so the picture
    // comes out with a clear background and soft edges. Then crops `w` x `h` pictures of `scale`.
    Image clear(const ModelAsset& model, const std::vector<Mat4>* palette, const Camera& camera,
                const Bounds& b, int w, int h, int scale) {
        Image dark = shoot(model, palette, camera, b, Color::hex(0x000000));
        Image light = shoot(model, palette, camera, b, Color::hex(0xffffff));
        Image out;
        out.width = w;
        out.height = h;
        out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
        // Centres the crop on the canvas. An icon of 128 pixels at scale 4 covers 512 x 512 canvas
        // pixels, so x0 = 0 and y0 = 64.
        int x0 = (kCanvasWidth - w * scale) / 2, y0 = (kCanvasHeight - h * scale) / 2;
        float samples = float(scale * scale);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        size_t i =
                            (size_t(y0 + y * scale + sy) * kCanvasWidth + size_t(x0 + x * scale + sx)) * 4;
                        // A covered pixel looks the same in both shots: the difference is 0 and
                        // alpha is 1. Bare background goes from 0 to 255 and gives alpha 0.
                        float alpha = 0;
                        for (int c = 0; c < 3; ++c)
                            alpha += 1 - float(light.rgba[i + size_t(c)] - dark.rgba[i + size_t(c)]) / 255;
                        alpha = std::clamp(alpha / 3, 0.0f, 1.0f);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += float(dark.rgba[i + size_t(c)]) / 255;  // premultiplied
                        sum[3] += alpha;
                    }
                size_t o = (size_t(y) * size_t(w) + size_t(x)) * 4;
                // Dividing by alpha comes after the averaging; done per sample, nearly clear
                // samples would weigh as much as solid ones and fringe the edges. A wholly clear
                // pixel is set to black to avoid dividing by zero.
                float a = sum[3] / samples;
                for (int c = 0; c < 3; ++c) out.rgba[o + size_t(c)] = byte(a > 0 ? sum[c] / samples / a : 0);
                out.rgba[o + 3] = byte(a);
            }
        return out;
    }
};

// Defined here, where Canvas is complete, because unique_ptr has to know how to delete it.
IconRenderer::IconRenderer() = default;
IconRenderer::~IconRenderer() = default;

IconRenderer::Canvas& IconRenderer::canvas() {
    if (!canvas_) canvas_ = std::make_unique<Canvas>();
    return *canvas_;
}

Image IconRenderer::view(const ModelAsset& model, const std::vector<Mat4>* palette, int width, int height,
                         ViewAngle angle, Bounds framing) {
    // A view of 200 x 200 gets scale min(2, 3) = 2, and shares of 400 / 512 * 0.86 = 0.67 across
    // and 400 / 640 * 0.86 = 0.54 down. Both sizes must be at least 1, as they divide.
    int scale = std::max(1, std::min(kCanvasWidth / width, kCanvasHeight / height));
    Bounds b = empty(framing) ? model.bounds() : framing;
    Vec2 share(float(width * scale) / kCanvasWidth * kViewFill,
               float(height * scale) / kCanvasHeight * kViewFill);
    return canvas().clear(model, palette, frame(b, angle, share, 0), b, width, height, scale);
}

Image IconRenderer::icon(const ModelAsset& model, ViewAngle angle) {
    int scale = kCanvasWidth / kIconSize;
    Bounds b = model.bounds();
    // The icon uses a square of the taller canvas, so the shares differ, 0.9 across and 0.72 down,
    // to span the same number of pixels.
    Vec2 share(float(kIconSize * scale) / kCanvasWidth * kIconFill,
               float(kIconSize * scale) / kCanvasHeight * kIconFill);
    return canvas().clear(model, nullptr, frame(b, angle, share, 0), b, kIconSize, kIconSize, scale);
}

Image IconRenderer::card(const ModelAsset& model, Color background, ViewAngle angle) {
    int scale = std::min(kCanvasWidth / kCardWidth, kCanvasHeight / kCardHeight);
    Bounds b = model.bounds();
    // At scale 2 a card covers the whole canvas, so the share needs no correction for a crop.
    Vec2 share(kCardFill, kCardFill);
    // The negative lift raises the camera's target by 0.12 of the view's half height, which sets
    // the model lower in the picture.
    Image picture =
        canvas().clear(model, nullptr, frame(b, angle, share, -kCardLift), b, kCardWidth, kCardHeight, scale);
    // A soft glow behind the animal, lighter in the middle and warmer towards the edges.
    Image out = filled(kCardWidth, kCardHeight, background);
    for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x) {
            float dx = (float(x) - kCardWidth * 0.5f) / kCardWidth,
                  dy = (float(y) - kCardHeight * 0.45f) / kCardHeight;
            // The glow reaches 0 at 1 / 2.2 = 0.45 of the card's size from its centre. In the
            // middle a channel of 0.5 becomes 0.5 + 0.5 * 0.7 = 0.85.
            float glow = std::clamp(1 - std::sqrt(dx * dx + dy * dy) * 2.2f, 0.0f, 1.0f);
            size_t i = (size_t(y) * kCardWidth + size_t(x)) * 4;
            Color c{background.r + (1 - background.r) * glow * 0.7f,
                    background.g + (1 - background.g) * glow * 0.7f,
                    background.b + (1 - background.b) * glow * 0.7f};
            float shade = 1 - 0.08f * float(y) / kCardHeight;
            out.rgba[i] = byte(c.r * shade);
            out.rgba[i + 1] = byte(c.g * shade);
            out.rgba[i + 2] = byte(c.b * shade);
        }
    blit(out, picture, 0, 0);
    return out;
}

void blit(Image& onto, const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            int tx = x + px, ty = y + py;
            // Pixels that fall outside are skipped, so x and y may be negative.
            if (tx < 0 || ty < 0 || tx >= onto.width || ty >= onto.height) continue;
            size_t s = (size_t(py) * size_t(picture.width) + size_t(px)) * 4,
                   d = (size_t(ty) * size_t(onto.width) + size_t(tx)) * 4;
            float a = float(picture.rgba[s + 3]) / 255;
            for (int c = 0; c < 3; ++c)
                onto.rgba[d + size_t(c)] = byte(
                    (float(picture.rgba[s + size_t(c)]) * a + float(onto.rgba[d + size_t(c)]) * (1 - a)) /
                    255);
            // Coverage builds up: 0.5 laid over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            float under = float(onto.rgba[d + 3]) / 255;
            onto.rgba[d + 3] = byte(a + under * (1 - a));
        }
}

Image filled(int width, int height, Color color) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = byte(color.r);
        image.rgba[i + 1] = byte(color.g);
        image.rgba[i + 2] = byte(color.b);
        image.rgba[i + 3] = byte(color.a);
    }
    return image;
}

}  // namespace qe::gfx
