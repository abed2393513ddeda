// The 2D batch for the user interface, drawn over the 3D scene in screen
// pixels with the origin at the bottom left. Rounded corners, borders and
// drop shadows come from a signed-distance shader, so they stay crisp at any
// scale. Quads are drawn in submission order, in as few draw calls as the
// textures allow (several atlases share one call).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace qe::gfx {

using TextureId = uint32_t;  // 0 is no texture

struct UiQuad {
    Rect rect;
    Color color;            // multiplies the texture; white shows an atlas as it is
    TextureId texture = 0;  // glyph atlases hold white + coverage alpha; emoji hold colour
    Rect uv{0, 0, 1, 1};    // part of the texture, v up
    float radius = 0;       // corner radius in pixels; half the height makes a pill
    float borderWidth = 0;  // drawn inside the rect
    Color borderColor;
    float shadowBlur = 0;  // 0 draws no shadow
    Vec2 shadowOffset{0, -4};
    Color shadowColor{0.35f, 0.24f, 0.17f, 0.3f};
    float alpha = 1;
};

inline constexpr int kUiTextureSlots = 4;

class UiBatch {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec2 local;     // pixels from the quad's centre
        Vec2 halfSize;  // of the shape, in pixels
        Vec4 shape;     // radius, border width, edge softness, texture slot (-1 none)
        uint8_t color[4];
        uint8_t borderColor[4];
        Vec4 clip;  // x0, y0, x1, y1 in window pixels
    };
    // Consecutive quads that draw in one call: up to kUiTextureSlots textures.
    struct Range {
        uint32_t firstIndex = 0, indexCount = 0;
        std::array<TextureId, kUiTextureSlots> textures{};
    };

    void clear();
    void add(const UiQuad& quad);
    // Clip rects nest: each is cut by the one around it.
    void pushClip(Rect clip);
    void popClip();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Range>& ranges() const { return ranges_; }

  private:
    void emit(Rect outer, Vec2 halfSize, Vec2 centre, Rect uv, Vec4 shape, Color fill, Color border);
    int slotFor(TextureId texture);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Range> ranges_;
    std::vector<Vec4> clips_;
};

}  // namespace qe::gfx
