// Fonts of the interface: found through fontconfig, shaped with HarfBuzz,
// rasterised with FreeType. The faces stay behind this header so that screen
// code never sees a FreeType or HarfBuzz type.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qe::text {

enum class Weight : uint8_t { Regular, Bold };

// What a face is for; the fallback walks them in this order, except that a
// cluster asking for emoji presentation goes to the emoji face first.
enum class FaceRole : uint8_t { Latin, Korean, Japanese, Emoji };

using FaceId = uint16_t;

// One face to look up: a fontconfig family and the weight it must have.
struct FaceRequest {
    FaceRole role;
    Weight weight;
    std::string family;
    std::string package;  // named in the error when the face is missing
};

// The faces the game draws with. Tests pass their own list to check errors.
std::vector<FaceRequest> gameFaces();

// Thrown when a requested face is not installed; what() lists every one.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FaceInfo {
    FaceRole role;
    Weight weight;
    std::string family;  // as fontconfig matched it
    std::string file;
    int index = 0;        // face inside a collection file
    bool colour = false;  // bitmap colour glyphs (emoji)
};

// One shaped glyph; positions in 1/64 pixel at the ppem it was shaped for.
struct ShapedGlyph {
    FaceId face;
    uint32_t glyph;
    uint32_t cluster;  // byte offset of its cluster in the shaped text
    int32_t advance;
    int32_t offsetX, offsetY;
    // Outline bounds from the pen, whole pixels rounded outwards, y up.
    int16_t inkLeft, inkRight, inkBottom, inkTop;
};

// Line box of a weight at a pixel size: the tallest ascent and deepest
// descent of the text faces, so that no glyph of any language is cut.
struct LineMetrics {
    float ascent = 0, descent = 0;  // pixels, both positive
};

// A rendered glyph: 8-bit coverage, or straight (not premultiplied) RGBA.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;  // from the pen on the baseline to the top left pixel, y up
    bool colour = false;
    std::vector<uint8_t> pixels;  // width*height bytes, or width*height*4 when colour
};

class FontSystem {
  public:
    // Throws FontError naming each face that fontconfig cannot find.
    explicit FontSystem(const std::vector<FaceRequest>& faces = gameFaces());
    ~FontSystem();
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

    int faceCount() const;
    const FaceInfo& face(FaceId id) const;

    // The face that draws one character cluster (a base character with its
    // marks, joiners and variation selectors) in the given weight.
    FaceId faceFor(std::string_view cluster, Weight weight) const;
    // Whether some face draws every character of the cluster.
    bool covers(std::string_view cluster, Weight weight) const;

    // Shapes one paragraph (no line breaks inside) at a pixel size, falling
    // back from face to face per cluster. Glyphs come out in visual order.
    void shape(std::string_view utf8, Weight weight, int ppem, std::vector<ShapedGlyph>& out,
               int* missing = nullptr) const;

    LineMetrics lineMetrics(Weight weight, int ppem) const;

    GlyphBitmap rasterize(FaceId face, uint32_t glyph, int ppem) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// UTF-8 helpers shared by shaping and line breaking.
// Decodes the code point at s[i] and advances i; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i);
// Byte offsets where each user-perceived character starts, plus s.size().
std::vector<uint32_t> clusterStarts(std::string_view s);

}  // namespace qe::text
