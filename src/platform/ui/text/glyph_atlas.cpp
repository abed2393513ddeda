/*
 * Turns a request for a glyph at a pixel size into a place in a page, rasterising only when the
 * cache has no entry. On a miss the bitmap is given room on the newest page, or on a fresh one
 * when that is full, then copied in and recorded in the cache. Each copy also grows the page's
 * dirty rectangle, which takeDirty hands over and resets. Until clear, a placed glyph never moves,
 * so its rectangle stays valid.
 */
#include "platform/ui/text/glyph_atlas.h"

#include <algorithm>

namespace qe::text {

namespace {

// Empty texels around every glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;
// Shelves are this many texels taller than their first glyph, so that glyphs
// of nearly the same height share them.
constexpr int kShelfSlack = 3;
constexpr int kPpemBits = 12;
constexpr int kFaceBits = 12;

uint64_t cacheKey(FaceId face, uint32_t glyph, int ppem) {
    // Glyph from bit 24 up, face in bits 12 to 23, size in bits 0 to 11; faces and sizes below
    // 4096 cannot collide.
    return (static_cast<uint64_t>(glyph) << (kPpemBits + kFaceBits)) |
           (static_cast<uint64_t>(face & ((1u << kFaceBits) - 1)) << kPpemBits) |
           static_cast<uint64_t>(ppem & ((1 << kPpemBits) - 1));
}

AtlasRect unite(const AtlasRect& a, const AtlasRect& b) {
    // An empty rectangle sits at 0,0 and would otherwise stretch the union to the page's corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

// Takes the lowest shelf that suits, else opens one below the last. A 10x12 glyph on an empty page
// needs 11x13, opens a shelf 16 high, lands at 1,1 and moves the shelf's x to 12.
bool GlyphAtlas::place(Page& page, int w, int h, AtlasRect& out) {
    int pw = w + kPadding, ph = h + kPadding;
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        bool fits = s.height >= ph && s.x + pw <= pageSize_;
        // A small glyph on a tall shelf wastes the space above it.
        bool snug = s.height <= ph + ph / 2 + kShelfSlack;
        if (fits && snug && (!best || s.height < best->height)) best = &s;
    }
    if (!best) {
        // The last shelf may lose its slack to the page's end, but not the glyph's own height.
        int height = std::min(ph + kShelfSlack, pageSize_ - page.nextY);
        if (height < ph || pw > pageSize_) return false;
        page.shelves.push_back({page.nextY, height, kPadding});
        page.nextY += height;
        best = &page.shelves.back();
    }
    out = {best->x, best->y + kPadding, w, h};
    best->x += pw;
    return true;
}

void GlyphAtlas::blit(int index, const AtlasRect& r, const GlyphBitmap& bm) {
    AtlasPage& img = pages_[index].image;
    for (int y = 0; y < r.h; ++y) {
        uint8_t* row = &img.rgba[(static_cast<size_t>(r.y + y) * img.width + r.x) * 4];
        for (int x = 0; x < r.w; ++x) {
            uint8_t* px = row + x * 4;
            size_t src = static_cast<size_t>(y) * bm.width + x;
            if (bm.colour) {
                std::copy_n(&bm.pixels[src * 4], 4, px);
            } else {
                px[0] = px[1] = px[2] = 255;
                px[3] = bm.pixels[src];
            }
        }
    }
    // One bounding box, so it can also cover texels between glyphs that did not change.
    img.dirty = unite(img.dirty, r);
}

const AtlasGlyph& GlyphAtlas::glyph(const FontSystem& fonts, FaceId face, uint32_t id, int ppem) {
    uint64_t key = cacheKey(face, id, ppem);
    // Blank glyphs are cached too, with an empty rectangle. The reference survives later
    // insertions, but not clear.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    GlyphBitmap bm = fonts.rasterize(face, id, ppem);
    ++rasterized_;
    AtlasGlyph g;
    g.left = bm.left;
    g.top = bm.top;
    g.colour = bm.colour;
    if (bm.width > 0 && bm.height > 0) {
        AtlasRect r;
        int pageIndex = static_cast<int>(pages_.size()) - 1;
        if (pageIndex < 0 || !place(pages_[pageIndex], bm.width, bm.height, r)) {
            Page fresh;
            fresh.image.width = fresh.image.height = pageSize_;
            // Zeroed texels keep the padding transparent.
            fresh.image.rgba.assign(static_cast<size_t>(pageSize_) * pageSize_ * 4, 0);
            pages_.push_back(std::move(fresh));
            pageIndex = static_cast<int>(pages_.size()) - 1;
            // Too large even for an empty page: drawn as nothing rather than cut.
            if (!place(pages_[pageIndex], bm.width, bm.height, r)) return cache_[key] = g;
        }
        blit(pageIndex, r, bm);
        g.page = pageIndex;
        g.rect = r;
    }
    return cache_[key] = g;
}

AtlasRect GlyphAtlas::takeDirty(int index) {
    AtlasRect r = pages_.at(index).image.dirty;
    pages_[index].image.dirty = {};
    return r;
}

void GlyphAtlas::clear() {
    pages_.clear();
    cache_.clear();
}

}  // namespace qe::text
