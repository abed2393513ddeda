// The interface kept in a picture of its own between frames. Most of it stands
// still while the island moves under it, so each frame only the tiles whose
// quads changed are drawn again, and the picture is laid over the scene where
// the interface covers it. Internal to the renderer: it needs a current GL context.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/ui_batch.h"

namespace qe::gfx {

class UiLayer {
  public:
    // A texture's GL handle and a count that moves on each change of its pixels.
    struct TextureState {
        unsigned handle = 0;
        uint32_t version = 0;
    };
    using TextureLookup = std::function<TextureState(TextureId)>;
    struct Counts {
        int drawCalls = 0, triangles = 0;
    };

    UiLayer() = default;
    ~UiLayer();
    // With the interface's program and the overlay's, once GL has started.
    void start(unsigned uiProgram, unsigned overlayProgram);
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // Draws again the tiles of the layer whose quads differ from the last frame's.
    // Call before the scene: the pixel threads draw the layer while the scene is sent.
    Counts update(const UiBatch& batch, int width, int height, const TextureLookup& textures);
    // Lays the layer over the bound framebuffer where the interface covers it.
    Counts composite();

  private:
    struct Tiles {
        int x0, y0, x1, y1;  // tile columns and rows, the ends excluded
    };
    void resize(int width, int height);
    Tiles tilesOf(const UiBatch& batch, uint32_t firstIndex) const;
    // Spans of marked tiles merged into rectangles, at most `most` of them when above 0.
    std::vector<Tiles> rectangles(const std::vector<uint8_t>& marked, size_t most) const;

    unsigned program_ = 0, overlay_ = 0;
    int screenAt_ = -1, texturesAt_ = -1, layerAt_ = -1;
    unsigned fbo_ = 0, color_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint64_t> hashes_, lastHashes_;
    std::vector<uint8_t> covered_;
    std::vector<uint32_t> indices_;
    std::vector<float> overlayCorners_;
};

}  // namespace qe::gfx
