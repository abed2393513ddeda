// The CPU side of the glyph texture: RGBA8 pages filled shelf by shelf.
// Text glyphs are white with their coverage in alpha, so the renderer tints
// them by the text colour; colour emoji keep their own straight RGBA.
// Row 0 of a page is the first row to upload, and v = 0 lies on it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/font_system.h"

namespace qe::text {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;  // texels, y down from the first row
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const AtlasRect&) const = default;
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width*height*4
    AtlasRect dirty;            // texels written since the renderer last took them
};

struct AtlasGlyph {
    int page = 0;
    AtlasRect rect;         // empty for glyphs that draw nothing, such as spaces
    int left = 0, top = 0;  // pixel offset of the bitmap's top left from the pen, y up
    bool colour = false;
};

class GlyphAtlas {
  public:
    // The whole interface in one language takes a few hundred glyphs, well within one
    // page of this size; each page costs its size in memory twice, here and on the GPU.
    static constexpr int kDefaultPageSize = 1024;

    explicit GlyphAtlas(int pageSize = kDefaultPageSize);

    // The glyph at a pixel size, rasterised and packed the first time it is asked for.
    const AtlasGlyph& glyph(const FontSystem& fonts, FaceId face, uint32_t glyph, int ppem);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const AtlasPage& page(int index) const { return pages_.at(index).image; }
    int pageSize() const { return pageSize_; }

    // The part of a page to upload, emptied by the call.
    AtlasRect takeDirty(int page);

    size_t cachedGlyphs() const { return cache_.size(); }
    // How many glyphs were rendered so far; a cache hit does not count.
    int rasterized() const { return rasterized_; }

    // Forgets every glyph, for instance after the UI scale changed for good.
    void clear();

  private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        AtlasPage image;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };

    bool place(Page& page, int w, int h, AtlasRect& out);
    void blit(int page, const AtlasRect& r, const GlyphBitmap& bm);

    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> cache_;
    int rasterized_ = 0;
};

}  // namespace qe::text
