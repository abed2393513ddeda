/*
 * Keeps the interface in a texture and draws again the 32-pixel tiles whose contents changed.
 * start makes the GL objects and has to run before update, which hashes the quads reaching each
 * tile, compares the result with the previous update and redraws the differing tiles, merged into
 * a few rectangles. composite then blends the covered tiles over the framebuffer the caller has
 * bound. Both use covered_: a tile that no quad reaches any more may keep old pixels in the
 * texture, but composite leaves it out.
 */
#include "platform/render/ui_layer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe::gfx {
namespace {

constexpr int kTile = 32;  // pixels a side
// Changed parts drawn again in at most this many rectangles: each costs a pass over the batch.
constexpr size_t kMostRedraws = 8;
// More separate changes than this are drawn again as one rectangle round them all.
constexpr size_t kMostToMerge = 64;
constexpr uint64_t kPrime = 1099511628211ull;

// The result depends on the order of the values, so two overlapping quads that swap places change
// the hash of their tiles.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * kPrime;
}

// Takes the bit pattern, not the value: 0.0 and -0.0 differ, which at worst draws a tile again.
// The 64-bit result lets quadHash shift it by 32 without losing bits.
uint64_t bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// All that decides a quad's pixels. Its four corners share everything but the
// position, the texture coordinates and the local point, which follow from two opposite corners.
uint64_t quadHash(const UiBatch::Vertex* v) {
    uint64_t h = 1469598103934665603ull;
    for (const UiBatch::Vertex* c : {v, v + 2}) {
        h = mix(h, bits(c->position.x) | bits(c->position.y) << 32);
        h = mix(h, bits(c->uv.x) | bits(c->uv.y) << 32);
        h = mix(h, bits(c->local.x) | bits(c->local.y) << 32);
    }
    h = mix(h, bits(v->halfSize.x) | bits(v->halfSize.y) << 32);
    h = mix(h, bits(v->shape.x) | bits(v->shape.y) << 32);
    h = mix(h, bits(v->shape.z) | bits(v->shape.w) << 32);
    // Eight bytes fill the 64 bits exactly, the fill in the low half and the border in the high
    // half.
    uint64_t colours = 0;
    for (int i = 0; i < 4; ++i)
        colours |= uint64_t(v->color[i]) << (8 * i) | uint64_t(v->borderColor[i]) << (8 * i + 32);
    h = mix(h, colours);
    h = mix(h, bits(v->clip.x) | bits(v->clip.y) << 32);
    h = mix(h, bits(v->clip.z) | bits(v->clip.w) << 32);
    return h;
}

}  // namespace

UiLayer::~UiLayer() {
    // start fills fbo_, so zero means there is nothing to delete. Otherwise the GL context has to
    // be current here.
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    GLuint buffers[] = {vbo_, ibo_, overlayVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {vao_, overlayVao_};
    glDeleteVertexArrays(2, arrays);
}

void UiLayer::start(unsigned uiProgram, unsigned overlayProgram) {
    program_ = uiProgram;
    overlay_ = overlayProgram;
    screenAt_ = glGetUniformLocation(program_, "uScreen");
    texturesAt_ = glGetUniformLocation(program_, "uTextures[0]");
    layerAt_ = glGetUniformLocation(overlay_, "uLayer");
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers its index buffer, so update can fill ibo_ after binding vao_
    // alone. The GL_ARRAY_BUFFER binding is not part of it, which is why update binds vbo_ again
    // before uploading.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    using V = UiBatch::Vertex;
    auto stride = GLsizei(sizeof(V));
    // Byte attributes are normalized, so 255 reaches the shader as 1.0. The index has to match the
    // attribute's location in the program.
    auto attribute = [&](GLuint index, GLint size, GLenum type, size_t at) {
        glEnableVertexAttribArray(index);
        // GL takes the byte offset into the bound buffer where it asks for a pointer.
        glVertexAttribPointer(index, size, type, type == GL_UNSIGNED_BYTE, stride,
                              reinterpret_cast<const void*>(at));  // NOLINT(performance-no-int-to-ptr)
    };
    attribute(0, 2, GL_FLOAT, offsetof(V, position));
    attribute(1, 2, GL_FLOAT, offsetof(V, uv));
    attribute(2, 2, GL_FLOAT, offsetof(V, local));
    attribute(3, 2, GL_FLOAT, offsetof(V, halfSize));
    attribute(4, 4, GL_FLOAT, offsetof(V, shape));
    attribute(5, 4, GL_UNSIGNED_BYTE, offsetof(V, color));
    attribute(6, 4, GL_UNSIGNED_BYTE, offsetof(V, borderColor));
    attribute(7, 4, GL_FLOAT, offsetof(V, clip));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

void UiLayer::resize(int width, int height) {
    width_ = width;
    height_ = height;
    // Rounded up, so the last column and row may hang over the edge: 1000 pixels give 1031 / 32 =
    // 32 columns, which span 1024.
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    size_t tiles = size_t(columns_) * size_t(rows_);
    hashes_.assign(tiles, 0);
    lastHashes_.assign(tiles, 0);  // nothing drawn yet: every covered tile is drawn
    covered_.assign(tiles, 0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, while GL's default minifying filter expects mipmaps; without
    // this setting the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
}

// Gives the tiles a quad touches, with x1 and y1 one past the last. Pixels 40 to 100 give columns
// 1 to 4, that is 1, 2 and 3. A quad ending exactly at 64 also takes column 2, which costs some
// drawing but leaves out no pixel.
UiLayer::Tiles UiLayer::tilesOf(const UiBatch& batch, uint32_t firstIndex) const {
    const UiBatch::Vertex* v = &batch.vertices()[batch.indices()[firstIndex]];
    // The quad's pixels, as its clip and the screen cut them.
    float x0 = std::max({std::min(v[0].position.x, v[2].position.x), v[0].clip.x, 0.0f});
    float y0 = std::max({std::min(v[0].position.y, v[2].position.y), v[0].clip.y, 0.0f});
    float x1 = std::min({std::max(v[0].position.x, v[2].position.x), v[0].clip.z, float(width_)});
    float y1 = std::min({std::max(v[0].position.y, v[2].position.y), v[0].clip.w, float(height_)});
    // The empty result also fails the overlap test in update's second loop, since 0 is never
    // greater than an area's x0, so that loop needs no check of its own.
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    auto tile = [](float p) { return int(std::floor(p / float(kTile))); };
    return {tile(x0), tile(y0), std::min(tile(x1) + 1, columns_), std::min(tile(y1) + 1, rows_)};
}

// With most at 0 the result covers exactly the marked tiles and nothing overlaps, as composite
// needs: blending a tile twice would show. With a limit, joined rectangles may take in unmarked
// tiles, which suits update because it redraws whole rectangles.
std::vector<UiLayer::Tiles> UiLayer::rectangles(const std::vector<uint8_t>& marked, size_t most) const {
    // Runs along each row, each grown down over the run of the same columns in the next row.
    std::vector<Tiles> out;
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_;) {
            if (!marked[size_t(y) * size_t(columns_) + size_t(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns_ && marked[size_t(y) * size_t(columns_) + size_t(end)]) ++end;
            // Both ends of the run have to match. Runs of columns 2 to 5 in rows 0 and 1 become
            // one rectangle two rows high, but a run of 2 to 6 in row 1 starts a new one.
            auto above = std::find_if(out.begin(), out.end(),
                                      [&](const Tiles& t) { return t.y1 == y && t.x0 == x && t.x1 == end; });
            if (above != out.end())
                above->y1 = y + 1;
            else
                out.push_back({x, y, end, y + 1});
            x = end;
        }
    if (most == 0 || out.size() <= most) return out;
    auto join = [](const Tiles& a, const Tiles& b) {
        return Tiles{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    auto area = [](const Tiles& t) { return (t.x1 - t.x0) * (t.y1 - t.y0); };
    // The joining below looks at every pair in each round, 2016 pairs for 64 rectangles, so longer
    // lists take this short way.
    if (out.size() > kMostToMerge) {
        Tiles all = out[0];
        for (const Tiles& t : out) all = join(all, t);
        return {all};
    }
    // Join the two whose joint rectangle adds the fewest tiles until few enough are left.
    // Rectangles may overlap then: each is cleared and drawn whole, so twice drawn is still right.
    while (out.size() > most) {
        size_t bestA = 0, bestB = 1;
        int bestCost = -1;
        for (size_t a = 0; a < out.size(); ++a)
            for (size_t b = a + 1; b < out.size(); ++b) {
                int cost = area(join(out[a], out[b])) - area(out[a]) - area(out[b]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        out[bestA] = join(out[bestA], out[bestB]);
        // bestB is always greater than bestA, so erasing it doesn't move the joined rectangle.
        out.erase(out.begin() + std::ptrdiff_t(bestB));
    }
    return out;
}

// Works in two passes over the batch: the first finds the changed tiles, the second collects the
// quads to draw in them. It leaves fbo_ bound and the viewport at the layer's size, so the caller
// has to set its own target before composite.
UiLayer::Counts UiLayer::update(const UiBatch& batch, int width, int height, const TextureLookup& textures) {
    Counts counts;
    if (width != width_ || height != height_) resize(width, height);
    std::fill(hashes_.begin(), hashes_.end(), 0);
    std::fill(covered_.begin(), covered_.end(), 0);
    const auto& vertices = batch.vertices();
    const auto& indices = batch.indices();
    for (const UiBatch::Range& r : batch.ranges())
        for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; i += 6) {
            Tiles t = tilesOf(batch, i);
            if (t.x1 <= t.x0) continue;
            const UiBatch::Vertex* v = &vertices[indices[i]];
            uint64_t h = quadHash(v);
            int slot = int(std::lround(v->shape.w));
            // Untextured quads carry slot -1 and skip this. For the others the version goes into
            // the hash, so new contents under the same texture id still cause a redraw.
            if (slot >= 0 && slot < kUiTextureSlots) {
                TextureId texture = r.textures[size_t(slot)];
                h = mix(mix(h, texture), textures(texture).version);
            }
            for (int y = t.y0; y < t.y1; ++y)
                for (int x = t.x0; x < t.x1; ++x) {
                    auto k = size_t(y) * size_t(columns_) + size_t(x);
                    // Mixed in submission order, so a tile's hash stands for its whole stack of
                    // quads, not just for the set of them.
                    hashes_[k] = mix(hashes_[k], h);
                    covered_[k] = 1;
                }
        }
    std::vector<uint8_t> changed(covered_.size());
    // An uncovered tile keeps hash 0 and isn't drawn. If its old quads come back later they are
    // compared with that 0, not with the earlier hash, so the tile is drawn afresh.
    for (size_t k = 0; k < changed.size(); ++k) changed[k] = covered_[k] && hashes_[k] != lastHashes_[k];
    // Has to come after the comparison. The older hashes end up in hashes_, which the next update
    // fills with 0 before use.
    std::swap(hashes_, lastHashes_);
    std::vector<Tiles> redraw = rectangles(changed, kMostRedraws);
    // Each rectangle cleared and drawn with the quads that reach into it, in their order.
    struct Draw {
        size_t rectangle;
        uint32_t first, count;
        const UiBatch::Range* range;
    };
    std::vector<Draw> draws;
    indices_.clear();
    for (size_t n = 0; n < redraw.size(); ++n) {
        const Tiles& area = redraw[n];
        for (const UiBatch::Range& r : batch.ranges()) {
            // Draws are collected rectangle by rectangle, and the loop that issues them counts on
            // this order. The range pointer points into the batch, which has to stay unchanged
            // until the drawing is done.
            Draw d{n, uint32_t(indices_.size()), 0, &r};
            for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; i += 6) {
                Tiles t = tilesOf(batch, i);
                if (t.x1 <= area.x0 || t.x0 >= area.x1 || t.y1 <= area.y0 || t.y0 >= area.y1) continue;
                // These indices still refer to the batch's own vertices, so the vertices are
                // uploaded once, whole. A quad that reaches into two rectangles has its six
                // indices here twice.
                indices_.insert(indices_.end(), indices.begin() + i, indices.begin() + i + 6);
                d.count += 6;
            }
            if (d.count) draws.push_back(d);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Over clear pixels this keeps the colour multiplied by its cover, as the overlay wants it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glUseProgram(program_);
    glUniform2f(screenAt_, float(width_), float(height_));
    // Sampler i reads texture unit i, matching the binding of slot t to unit t further down.
    const int units[kUiTextureSlots] = {0, 1, 2, 3};
    glUniform1iv(texturesAt_, kUiTextureSlots, units);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiBatch::Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    size_t next = 0;
    for (size_t n = 0; n < redraw.size(); ++n) {
        const Tiles& area = redraw[n];
        // The scissor limits the clear as well as the quads, so the tiles outside keep their
        // pixels from earlier updates. Where the last tiles hang over the edge, GL cuts them to
        // the texture.
        glScissor(area.x0 * kTile, area.y0 * kTile, (area.x1 - area.x0) * kTile, (area.y1 - area.y0) * kTile);
        glClear(GL_COLOR_BUFFER_BIT);
        for (; next < draws.size() && draws[next].rectangle == n; ++next) {
            const Draw& d = draws[next];
            // Unused slots are bound too, so the lookup is also called with texture 0 and has to
            // answer it.
            for (int t = 0; t < kUiTextureSlots; ++t) {
                glActiveTexture(GLenum(GL_TEXTURE0 + t));
                glBindTexture(GL_TEXTURE_2D, textures(d.range->textures[size_t(t)]).handle);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(d.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(d.first) * sizeof(uint32_t)));  // NOLINT
            counts.drawCalls += 1;
            counts.triangles += int(d.count / 3);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return counts;
}

// Draws the tiles covered at the last update and changes nothing in the layer's texture, so it can
// run again without an update in between. It sets neither framebuffer nor viewport.
UiLayer::Counts UiLayer::composite() {
    Counts counts;
    std::vector<Tiles> shown = rectangles(covered_, 0);
    if (shown.empty()) return counts;
    overlayCorners_.clear();
    // The last column is cut to the layer's width: with 1000 pixels, column edge 32 lies at 1024,
    // becomes 1000 and lands exactly on 1. Edge 16 gives 512 / 1000 * 2 - 1 = 0.024.
    for (const Tiles& t : shown) {
        // Corners in the screen's -1 to 1.
        auto across = [&](int tile) { return float(std::min(tile * kTile, width_)) / float(width_) * 2 - 1; };
        auto up = [&](int tile) { return float(std::min(tile * kTile, height_)) / float(height_) * 2 - 1; };
        float x0 = across(t.x0), y0 = up(t.y0), x1 = across(t.x1), y1 = up(t.y1);
        overlayCorners_.insert(overlayCorners_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    glEnable(GL_BLEND);
    // The layer's colour is already multiplied by its alpha, hence GL_ONE. White at half cover is
    // stored as 0.5 with alpha 0.5 and adds 0.5 to half of what lies beneath; GL_SRC_ALPHA would
    // darken it to 0.25.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay_);
    glUniform1i(layerAt_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayCorners_.size() * sizeof(float)), overlayCorners_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(overlayCorners_.size() / 2));
    // Puts back the blend function for colours not yet multiplied by alpha; blending itself stays
    // on.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    counts.drawCalls = 1;
    // Each rectangle adds twelve floats, which make six points and so two triangles.
    counts.triangles = int(overlayCorners_.size() / 6);
    return counts;
}

}  // namespace qe::gfx
