/*
 * Turns rounded rectangles into vertices, indices and the draw ranges that group them. add works
 * out a quad's shape, asks slotFor for a texture slot in the last range, then has emit append the
 * corners and indices to that range. slotFor has to run before emit, which uses ranges_.back()
 * without looking. The current clip is copied into the vertices, so later pushes and pops leave
 * earlier quads alone.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace qe::gfx {
namespace {

constexpr float kNoClip = 1e9f;
// Half a pixel either side of the edge: anti-aliased and still crisp.
constexpr float kCrispEdge = 0.5f;

// Clamping comes before rounding, so a component above 1 gives 255 instead of wrapping round in
// the byte; 0.5 gives 127.5, rounded to 128.
void toBytes(Color c, float alpha, uint8_t out[4]) {
    auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    out[0] = byte(c.r);
    out[1] = byte(c.g);
    out[2] = byte(c.b);
    out[3] = byte(c.a * alpha);
}

}  // namespace

void UiBatch::clear() {
    vertices_.clear();
    indices_.clear();
    ranges_.clear();
    clips_.clear();
}

void UiBatch::pushClip(Rect r) {
    // Kept as two corners. Clips that don't meet give an upper edge at or below the lower one, and
    // emit drops quads under such a clip.
    Vec4 c(r.x, r.y, r.x + r.w, r.y + r.h);
    if (!clips_.empty()) {
        const Vec4& o = clips_.back();
        c = Vec4(std::max(c.x, o.x), std::max(c.y, o.y), std::min(c.z, o.z), std::min(c.w, o.w));
    }
    clips_.push_back(c);
}

void UiBatch::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

int UiBatch::slotFor(TextureId texture) {
    if (ranges_.empty()) ranges_.push_back({uint32_t(indices_.size())});
    if (texture == 0) return -1;
    // Slots fill from 0, so the first 0 ends the used ones. A fifth texture opens a new range, and
    // the second pass puts it in slot 0 there.
    for (int pass = 0; pass < 2; ++pass) {
        auto& slots = ranges_.back().textures;
        for (int i = 0; i < kUiTextureSlots; ++i) {
            if (slots[size_t(i)] == texture) return i;
            if (slots[size_t(i)] == 0) {
                slots[size_t(i)] = texture;
                return i;
            }
        }
        // All slots taken: start a new call, which keeps submission order.
        ranges_.push_back({uint32_t(indices_.size())});
    }
    return -1;
}

void UiBatch::emit(Rect outer, Vec2 halfSize, Vec2 centre, Rect uv, Vec4 shape, Color fill, Color border) {
    Vec4 clip = clips_.empty() ? Vec4(-kNoClip, -kNoClip, kNoClip, kNoClip) : clips_.back();
    if (clip.z <= clip.x || clip.w <= clip.y) return;
    auto base = uint32_t(vertices_.size());
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        Vertex v{};
        v.position = {outer.x + k.x * outer.w, outer.y + k.y * outer.h};
        v.uv = {uv.x + k.x * uv.w, uv.y + k.y * uv.h};
        v.local = v.position - centre;
        v.halfSize = halfSize;
        v.shape = shape;
        toBytes(fill, 1, v.color);
        toBytes(border, 1, v.borderColor);
        v.clip = clip;
        vertices_.push_back(v);
    }
    // UiLayer steps through these indices in sixes and takes base and base + 2 as opposite
    // corners, so it relies on this pattern.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ranges_.back().indexCount += 6;
}

void UiBatch::add(const UiQuad& q) {
    if (q.rect.w <= 0 || q.rect.h <= 0 || q.alpha <= 0) return;
    Vec2 half(q.rect.w * 0.5f, q.rect.h * 0.5f);
    float radius = std::min({q.radius, half.x, half.y});
    if (q.shadowBlur > 0) {
        slotFor(0);
        // The shadow's quad grows by the blur so its soft edge is not cut off.
        Rect s{q.rect.x + q.shadowOffset.x - q.shadowBlur, q.rect.y + q.shadowOffset.y - q.shadowBlur,
               q.rect.w + 2 * q.shadowBlur, q.rect.h + 2 * q.shadowBlur};
        Color c = q.shadowColor;
        c.a *= q.alpha;
        // The half size stays the rect's own: 100 by 40 with blur 10 draws a quad of 120 by 60
        // round a shape of 50 by 20 half size.
        emit(s, half, q.rect.center() + q.shadowOffset, {}, Vec4(radius, 0, q.shadowBlur, -1), c, c);
    }
    int slot = slotFor(q.texture);
    Color fill = q.color, border = q.borderColor;
    fill.a *= q.alpha;
    border.a *= q.alpha;
    emit(q.rect, half, q.rect.center(), q.uv, Vec4(radius, q.borderWidth, kCrispEdge, float(slot)), fill,
         border);
}

}  // namespace qe::gfx
