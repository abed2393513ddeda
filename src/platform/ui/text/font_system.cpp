/*
 * Finds installed fonts through fontconfig, opens each with FreeType and HarfBuzz, and turns UTF-8
 * text into placed glyphs and glyph pictures. The constructor loads the requested faces and
 * records them by weight and role, or throws. shape cuts text into clusters with clusterStarts,
 * has pick choose a face for each, and shapes runs of equal face; the face and glyph ids it gives
 * are what rasterize takes. These const methods still change shared state, namely the HarfBuzz
 * buffer and font scales, the FreeType size and the face cache, so two calls must not run at once.
 */
#include "platform/ui/text/font_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

namespace qe::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kSubpixel = 64;  // 26.6 fixed point
// Sizes of the chain table. Roles and weights index it by their enum value, so a new role or
// weight needs a larger count here.
constexpr int kRoleCount = 4;
constexpr int kWeightCount = 2;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kKeycap = 0x20E3;

bool inRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool isRegionalIndicator(char32_t c) {
    return inRange(c, 0x1F1E6, 0x1F1FF);
}

// Characters that never start a cluster of their own.
bool extendsCluster(char32_t c) {
    if (c == kZeroWidthJoiner || c == kKeycap) return true;
    if (inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xE0100, 0xE01EF)) return true;  // variation selectors
    // Unicode classes skin tones as symbols, flag tags as format characters and jamo as letters,
    // so the category lookup below would miss these three ranges.
    if (inRange(c, 0x1F3FB, 0x1F3FF)) return true;                                // skin tones
    if (inRange(c, 0xE0020, 0xE007F)) return true;                                // flag tags
    if (inRange(c, 0x1160, 0x11FF) || inRange(c, 0xD7B0, 0xD7FF)) return true;    // medial/final jamo
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

// Not drawn, so a face need not have them to draw the cluster.
bool isIgnorable(char32_t c) {
    return inRange(c, 0x200B, 0x200F) || inRange(c, 0x2060, 0x206F) || inRange(c, 0xFE00, 0xFE0F) ||
           inRange(c, 0xE0100, 0xE01EF);
}

bool isHangul(char32_t c) {
    return inRange(c, 0x1100, 0x11FF) || inRange(c, 0x3130, 0x318F) || inRange(c, 0xA960, 0xA97F) ||
           inRange(c, 0xAC00, 0xD7FF);
}

// Pictographs that are shown as colour emoji unless text style is asked for.
bool prefersEmoji(char32_t c) {
    return inRange(c, 0x1F000, 0x1FAFF) || isRegionalIndicator(c);
}

std::string fcString(FcPattern* p, const char* key) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, key, 0, &s) != FcResultMatch || !s) return {};
    // Copied because the pattern owns s and the caller destroys the pattern.
    return reinterpret_cast<const char*>(s);
}

bool sameFamily(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    };
    lower(a);
    lower(b);
    return a == b;
}

}  // namespace

// The family must equal a name fontconfig reports; the package is named in the error when it does
// not. Emoji has no bold entry, so faceOf falls back to its regular face.
std::vector<FaceRequest> gameFaces() {
    // Quicksand's medium cut reads better than its regular at small sizes on
    // the cream panels, so it is the game's regular weight.
    return {
        {FaceRole::Latin, Weight::Regular, "Quicksand Medium", "fonts-quicksand"},
        {FaceRole::Latin, Weight::Bold, "Quicksand", "fonts-quicksand"},
        {FaceRole::Korean, Weight::Regular, "Noto Sans CJK KR", "fonts-noto-cjk"},
        {FaceRole::Korean, Weight::Bold, "Noto Sans CJK KR", "fonts-noto-cjk"},
        {FaceRole::Japanese, Weight::Regular, "Noto Sans CJK JP", "fonts-noto-cjk"},
        {FaceRole::Japanese, Weight::Bold, "Noto Sans CJK JP", "fonts-noto-cjk"},
        {FaceRole::Emoji, Weight::Regular, "Noto Color Emoji", "fonts-noto-color-emoji"},
    };
}

// Reads the character at i, which must be below s.size(), and moves i on by at least one byte even
// in broken text, so loops over it end. For E2 82 AC, c goes from 2 to 0x82 to 0x20AC and i grows
// by 3.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t extra = 0;
    char32_t c = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // With 2 bytes left, a three-byte sequence has extra 2 and is cut short. Only the lead is
    // skipped, so a whole character after it is still found.
    if (s.size() - i <= extra) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    // A well-formed sequence with a forbidden value is skipped whole. smallest catches overlong
    // forms: C0 80 decodes to 0, below 0x80, and gives U+FFFD.
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return c < smallest || c > 0x10FFFF || surrogate ? kReplacement : c;
}

// Returns the byte offset of each cluster and then s.size(), so cluster k spans starts[k] to
// starts[k + 1] and an empty text gives just {0}.
std::vector<uint32_t> clusterStarts(std::string_view s) {
    std::vector<uint32_t> starts;
    char32_t prev = 0;
    int regionalRun = 0;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        char32_t c = decodeUtf8(s, i);
        // Regional indicators pair up into flags: the second of a run joins the first, the third
        // starts anew. Four of them, 4 bytes each, give 0, 8 and 16. The first character opens a
        // cluster even when it is a combining mark.
        bool joined = !starts.empty() && (extendsCluster(c) || prev == kZeroWidthJoiner ||
                                          (isRegionalIndicator(c) && regionalRun % 2 == 1));
        regionalRun = isRegionalIndicator(c) ? regionalRun + 1 : 0;
        if (!joined) starts.push_back(static_cast<uint32_t>(at));
        prev = c;
    }
    starts.push_back(static_cast<uint32_t>(s.size()));
    return starts;
}

// Owns the library, the faces and the buffer. A face's index in faces is also its public FaceId,
// so entries must keep their places.
struct FontSystem::Impl {
    struct Face {
        FaceInfo info;
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        int upem = 1000;
        float ascent = 0, descent = 0;  // in em
        int ftPpem = -1;                // size FreeType is set to, for outline faces
    };

    FT_Library library = nullptr;
    std::vector<Face> faces;
    // Face for each weight and role, or -1 when the set has none.
    std::array<std::array<int, kRoleCount>, kWeightCount> chain{};
    hb_buffer_t* buffer = nullptr;
    // Face chosen for clusters of a single character, by character and weight;
    // labels repeat the same few characters, and the lookup walks up to four cmaps.
    mutable std::unordered_map<uint32_t, int> singleCache;

    // Faces go before the library, since FT_Done_FreeType would destroy them too. This also runs
    // when the FontSystem constructor throws, as impl_ is complete by then; buffer is still null
    // in that case.
    ~Impl() {
        for (Face& f : faces) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
        }
        if (buffer) hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    int faceOf(Weight w, FaceRole r) const {
        int id = chain[static_cast<int>(w)][static_cast<int>(r)];
        // A weight the set lacks (emoji has no bold) falls back to regular.
        if (id < 0 && w != Weight::Regular) id = chain[0][static_cast<int>(r)];
        return id;
    }

    // True when the face maps every visible character, so that it can draw the cluster whole. A
    // cluster of ignorable characters alone passes for any loaded face.
    bool faceHas(int id, std::string_view cluster) const {
        if (id < 0) return false;
        for (size_t i = 0; i < cluster.size();) {
            char32_t c = decodeUtf8(cluster, i);
            if (isIgnorable(c)) continue;
            hb_codepoint_t g = 0;
            if (!hb_font_get_nominal_glyph(faces[id].hb, c, &g)) return false;
        }
        return true;
    }

    // Fallback order for one cluster: Latin, then the CJK face of its script,
    // then emoji; pictographs and emoji sequences try the emoji face first.
    std::array<int, kRoleCount> order(std::string_view cluster, Weight w) const {
        size_t i = 0;
        char32_t first = decodeUtf8(cluster, i);
        bool emoji = prefersEmoji(first), textStyle = false;
        while (i < cluster.size()) {
            char32_t c = decodeUtf8(cluster, i);
            emoji = emoji || c == kEmojiPresentation || c == kKeycap || c == kZeroWidthJoiner;
            textStyle = textStyle || c == kTextPresentation;
        }
        // U+FE0E wins over the emoji signs: a digit with U+FE0F and U+20E3 tries the emoji face
        // first, while a pictograph with U+FE0E starts at the Latin face.
        emoji = emoji && !textStyle;
        int latin = faceOf(w, FaceRole::Latin), kr = faceOf(w, FaceRole::Korean),
            jp = faceOf(w, FaceRole::Japanese), em = faceOf(w, FaceRole::Emoji);
        if (emoji) return {em, latin, jp, kr};
        if (isHangul(first)) return {latin, kr, jp, em};
        return {latin, jp, kr, em};
    }

    int pick(std::string_view cluster, Weight w) const {
        size_t next = 0;
        char32_t first = cluster.empty() ? 0 : decodeUtf8(cluster, next);
        if (next == cluster.size()) {
            // Code points take 21 bits, so character and weight bit fit in one key. A broken byte
            // decodes to U+FFFD and shares that entry. A result of -1 is kept too, so an uncovered
            // character is searched for once.
            uint32_t key = (static_cast<uint32_t>(first) << 1) | static_cast<uint32_t>(w);
            if (auto it = singleCache.find(key); it != singleCache.end()) return it->second;
            return singleCache[key] = pickUncached(cluster, w);
        }
        return pickUncached(cluster, w);
    }

    int pickUncached(std::string_view cluster, Weight w) const {
        auto candidates = order(cluster, w);
        for (int id : candidates)
            if (faceHas(id, cluster)) return id;
        return -1;
    }
};

FontSystem::FontSystem(const std::vector<FaceRequest>& requests) : impl_(std::make_unique<Impl>()) {
    for (auto& row : impl_->chain) row.fill(-1);
    if (!FcInit()) throw FontError("fontconfig could not start");
    if (FT_Init_FreeType(&impl_->library)) throw FontError("FreeType could not start");

    // Every request is tried before this is reported, so one FontError names all the missing
    // fonts.
    std::vector<std::string> missing;
    for (const FaceRequest& req : requests) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(req.family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            req.weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);

        std::string file, family;
        int index = 0, weight = 0;
        bool found = false;
        if (match) {
            file = fcString(match, FC_FILE);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            // fontconfig always answers with some font; only the asked family counts.
            FcChar8* name = nullptr;
            // A font may carry several family names, for instance one per language, so each is
            // compared.
            for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
                if (sameFamily(reinterpret_cast<const char*>(name), req.family)) {
                    family = reinterpret_cast<const char*>(name);
                    found = true;
                }
            }
            // Without this, a family installed only in lighter cuts would pass as its own bold.
            if (req.weight == Weight::Bold && weight < FC_WEIGHT_DEMIBOLD) found = false;
            FcPatternDestroy(match);
        }
        std::string label = req.family + (req.weight == Weight::Bold ? " Bold" : "");
        if (!found || file.empty()) {
            missing.push_back(label + " (" + req.package + ")");
            continue;
        }

        Impl::Face face;
        face.info = {req.role, req.weight, family, file, index, false};
        if (FT_New_Face(impl_->library, file.c_str(), index, &face.ft)) {
            missing.push_back(label);
            missing.back() += " (unreadable " + file + ")";
            continue;
        }
        face.info.colour = FT_HAS_COLOR(face.ft);
        // Bitmap-only fonts can report an em size of 0, which would spoil the divisions below.
        face.upem = face.ft->units_per_EM ? face.ft->units_per_EM : 1000;
        // A bitmap colour font reports sizes in strikes; metrics come from its tables all the same.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.ft, FT_SFNT_OS2));
        // FreeType gives the descender as a negative number; it is turned round so that descent is
        // positive. With an em of 1000, 900 and -250 become 0.9 and 0.25.
        float asc = face.ft->ascender, desc = -face.ft->descender;
        // The emoji font's typographic metrics are far taller than its pictures; its hhea ones match them.
        if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0 && !face.info.colour) {
            asc = os2->sTypoAscender;
            desc = -os2->sTypoDescender;
        }
        face.ascent = asc / face.upem;
        face.descent = desc / face.upem;

        hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
        hb_face_t* hbFace = hb_face_create(blob, index);
        face.hb = hb_font_create(hbFace);
        // Font, face and blob are reference counted, each holding what it was made from, so the
        // local references can go and hb_font_destroy later frees the rest.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);

        // Taken before push_back, this is the index the face is about to get. A second request for
        // the same weight and role replaces the first here.
        impl_->chain[static_cast<int>(req.weight)][static_cast<int>(req.role)] =
            static_cast<int>(impl_->faces.size());
        impl_->faces.push_back(std::move(face));
    }
    if (!missing.empty()) {
        std::string msg = "fonts not installed:";
        for (const std::string& m : missing) msg += "\n  " + m;
        throw FontError(msg);
    }
    impl_->buffer = hb_buffer_create();
}

FontSystem::~FontSystem() = default;

int FontSystem::faceCount() const {
    return static_cast<int>(impl_->faces.size());
}

const FaceInfo& FontSystem::face(FaceId id) const {
    return impl_->faces.at(id).info;
}

// Gives a face even when none covers the cluster: the first choice of order(), or face 0 when that
// role is absent. covers tells the two cases apart.
FaceId FontSystem::faceFor(std::string_view cluster, Weight weight) const {
    int id = impl_->pick(cluster, weight);
    if (id < 0) id = impl_->order(cluster, weight)[0];
    return static_cast<FaceId>(std::max(id, 0));
}

bool FontSystem::covers(std::string_view cluster, Weight weight) const {
    return impl_->pick(cluster, weight) >= 0;
}

// Consecutive clusters with the same face go to HarfBuzz together, so kerning and ligatures work
// across them. Two Latin clusters, one Korean and one emoji are shaped in three runs.
void FontSystem::shape(std::string_view text, Weight weight, int ppem, std::vector<ShapedGlyph>& out,
                       int* missing) const {
    out.clear();
    if (text.empty() || impl_->faces.empty()) return;
    std::vector<uint32_t> starts = clusterStarts(text);
    int misses = 0;

    // clusterFace depends on the cluster before and counts misses, so it must be called once per
    // cluster, in order.
    int previous = -1;
    auto clusterFace = [&](size_t k) {
        std::string_view c = text.substr(starts[k], starts[k + 1] - starts[k]);
        // A space between Korean or Japanese words keeps their face: its own
        // width, and one shaping run instead of three.
        // Not the emoji face, whose space is as wide as a picture.
        if (c == " " && previous >= 0 && !impl_->faces[previous].info.colour && impl_->faceHas(previous, c))
            return previous;
        int id = impl_->pick(c, weight);
        if (id < 0) {
            ++misses;
            id = std::max(impl_->order(c, weight)[0], 0);
        }
        return previous = id;
    };

    hb_buffer_t* buf = impl_->buffer;
    size_t clusterCount = starts.size() - 1;
    size_t k = 0;
    int face = clusterFace(0);
    while (k < clusterCount) {
        size_t end = k + 1;
        // The cluster that ends this run has had its face worked out already; nextFace carries it
        // over instead of asking twice.
        int nextFace = -1;
        while (end < clusterCount) {
            nextFace = clusterFace(end);
            if (nextFace != face) break;
            ++end;
        }
        Impl::Face& f = impl_->faces[face];
        // HarfBuzz then answers in 64ths of a pixel: an advance of 640 is 10 pixels. A font serves
        // all sizes, so every run sets it.
        hb_font_set_scale(f.hb, ppem * kSubpixel, ppem * kSubpixel);
        hb_font_set_ppem(f.hb, ppem, ppem);
        hb_buffer_clear_contents(buf);
        // The whole paragraph goes in as context so that joining sees its neighbours.
        hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), starts[k],
                           starts[end] - starts[k]);
        // Set before guessing, which fills in only what is still unset.
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        if (f.info.role == FaceRole::Korean) hb_buffer_set_language(buf, hb_language_from_string("ko", -1));
        if (f.info.role == FaceRole::Japanese) hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(f.hb, buf, nullptr, 0);

        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        for (unsigned g = 0; g < n; ++g) {
            // cluster is a byte offset into the whole text, not into the run. Ink bounds stay 0
            // for glyphs without ink, such as a space.
            ShapedGlyph sg{static_cast<FaceId>(face),
                           info[g].codepoint,
                           info[g].cluster,
                           pos[g].x_advance,
                           pos[g].x_offset,
                           pos[g].y_offset,
                           0,
                           0,
                           0,
                           0};
            hb_glyph_extents_t ext{};
            if (hb_font_get_glyph_extents(f.hb, info[g].codepoint, &ext) && ext.width != 0) {
                // Outline ink is rounded outwards to take in partly covered pixels: x_bearing 70
                // and width 500 give 1.09 and 8.91, so 1 and 9. Bounds are measured from the
                // glyph's origin, without x_offset and y_offset.
                auto down = [](int v) { return static_cast<int16_t>(std::floor(v / float(kSubpixel))); };
                auto up = [](int v) { return static_cast<int16_t>(std::ceil(v / float(kSubpixel))); };
                if (f.info.colour) {
                    // Scaled pictures are rounded the way rasterize() rounds them.
                    auto near = [](int v) { return static_cast<int16_t>(std::lround(v / float(kSubpixel))); };
                    // Place and size are rounded apart: x_bearing 90 and width 90 give 1 + 1 = 2,
                    // where rounding 180 / 64 would give 3.
                    sg.inkLeft = near(ext.x_bearing);
                    sg.inkRight = static_cast<int16_t>(sg.inkLeft + near(ext.width));
                    sg.inkTop = near(ext.y_bearing);
                    sg.inkBottom = static_cast<int16_t>(sg.inkTop - near(-ext.height));
                } else {
                    sg.inkLeft = down(ext.x_bearing);
                    sg.inkRight = up(ext.x_bearing + ext.width);
                    sg.inkTop = up(ext.y_bearing);
                    sg.inkBottom = down(ext.y_bearing + ext.height);  // height is negative
                }
            }
            out.push_back(sg);
        }
        k = end;
        face = nextFace;
    }
    if (missing) *missing = misses;
}

// Takes in all roles, not just those a text uses, so lines keep one height when scripts mix.
// Ascents of 1.0 and 0.88 em at 20 pixels give 20.
LineMetrics FontSystem::lineMetrics(Weight weight, int ppem) const {
    LineMetrics m;
    for (FaceRole role : {FaceRole::Latin, FaceRole::Korean, FaceRole::Japanese, FaceRole::Emoji}) {
        int id = impl_->faceOf(weight, role);
        if (id < 0) continue;
        m.ascent = std::max(m.ascent, impl_->faces[id].ascent * ppem);
        m.descent = std::max(m.descent, impl_->faces[id].descent * ppem);
    }
    return m;
}

namespace {

// Resamples premultiplied BGRA to straight RGBA at a new size: an area average
// when shrinking, so thin outlines of the emoji stay smooth, bilinear when growing.
std::vector<uint8_t> resampleColour(const uint8_t* src, int sw, int sh, int pitch, int dw, int dh) {
    // Both passes run on premultiplied values; averaging straight colours would let the colour of
    // clear pixels bleed into the edges.
    std::vector<float> pre(static_cast<size_t>(sw) * sh * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const uint8_t* p = src + y * pitch + x * 4;
            float* q = &pre[(static_cast<size_t>(y) * sw + x) * 4];
            q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];  // BGRA -> RGBA
        }
    // One axis at a time: weights of each source sample for each target sample.
    auto weights = [](int from, int to) {
        std::vector<std::vector<std::pair<int, float>>> w(to);
        // Shrinking 3 samples to 2 has step 1.5: target 0 spans 0 to 1.5 and takes 2/3 of sample 0
        // and 1/3 of sample 1. Each target's weights add up to 1, which keeps the brightness.
        float step = static_cast<float>(from) / to;
        for (int d = 0; d < to; ++d) {
            if (step >= 1.0f) {
                float a = d * step, b = a + step;
                for (int s = static_cast<int>(a); s < std::min(from, static_cast<int>(std::ceil(b))); ++s) {
                    float cover = std::min(b, s + 1.0f) - std::max(a, static_cast<float>(s));
                    if (cover > 0) w[d].push_back({s, cover / step});
                }
            } else {
                // Positions are sample centres. Growing 2 to 4, target 1 lies at 1.5 * 0.5 - 0.5 =
                // 0.25 and takes 0.75 of sample 0 and 0.25 of sample 1. The clamp repeats the edge
                // sample.
                float c = std::clamp((d + 0.5f) * step - 0.5f, 0.0f, from - 1.0f);
                int s0 = static_cast<int>(c);
                int s1 = std::min(s0 + 1, from - 1);
                float t = c - s0;
                w[d].push_back({s0, 1 - t});
                if (s1 != s0) w[d].push_back({s1, t});
            }
        }
        return w;
    };
    auto wx = weights(sw, dw), wy = weights(sh, dh);
    std::vector<float> rows(static_cast<size_t>(dw) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x)
            for (auto [s, wt] : wx[x])
                for (int c = 0; c < 4; ++c)
                    rows[(static_cast<size_t>(y) * dw + x) * 4 + c] +=
                        wt * pre[(static_cast<size_t>(y) * sw + s) * 4 + c];
    std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            std::array<float, 4> acc{};
            for (auto [s, wt] : wy[y])
                for (int c = 0; c < 4; ++c) acc[c] += wt * rows[(static_cast<size_t>(s) * dw + x) * 4 + c];
            uint8_t* q = &out[(static_cast<size_t>(y) * dw + x) * 4];
            // Dividing by alpha restores the straight colour: 64 at alpha 128 becomes 127.5,
            // rounded to 128. Fully clear pixels have none to restore and get 0.
            float a = std::clamp(acc[3], 0.0f, 255.0f);
            for (int c = 0; c < 3; ++c)
                q[c] = a > 0
                           ? static_cast<uint8_t>(std::lround(std::clamp(acc[c] * 255.0f / a, 0.0f, 255.0f)))
                           : 0;
            q[3] = static_cast<uint8_t>(std::lround(a));
        }
    return out;
}

}  // namespace

// glyph is an index in this face, as shape gives it, not a character. Colour pictures come back as
// four bytes a pixel, outlines as one byte of coverage. When FreeType fails, out is returned
// empty.
GlyphBitmap FontSystem::rasterize(FaceId id, uint32_t glyph, int ppem) const {
    Impl::Face& f = impl_->faces.at(id);
    GlyphBitmap out;
    FT_Face ft = f.ft;
    if (f.info.colour && ft->num_fixed_sizes > 0) {
        // Take the smallest strike at least as large as wanted, else the largest.
        int best = 0;
        for (int s = 0; s < ft->num_fixed_sizes; ++s) {
            // y_ppem is in 64ths of a pixel. With strikes of 20, 40 and 109, a wanted 32 picks 40
            // and a wanted 200 picks 109.
            int size = ft->available_sizes[s].y_ppem >> 6, bestSize = ft->available_sizes[best].y_ppem >> 6;
            bool bigEnough = size >= ppem, bestBigEnough = bestSize >= ppem;
            if ((bigEnough && (!bestBigEnough || size < bestSize)) ||
                (!bigEnough && !bestBigEnough && size > bestSize))
                best = s;
        }
        if (FT_Select_Size(ft, best) || FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR)) return out;
        f.ftPpem = -1;
        const FT_Bitmap& bm = ft->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return out;
        float scale = static_cast<float>(ppem) / (ft->available_sizes[best].y_ppem >> 6);
        out.colour = true;
        // From a 109 strike at 32 pixels the scale is 0.29, so a picture 136 wide becomes 40. At
        // least one pixel is kept at tiny sizes.
        out.width = std::max(1, static_cast<int>(std::lround(bm.width * scale)));
        out.height = std::max(1, static_cast<int>(std::lround(bm.rows * scale)));
        out.left = static_cast<int>(std::lround(ft->glyph->bitmap_left * scale));
        out.top = static_cast<int>(std::lround(ft->glyph->bitmap_top * scale));
        out.pixels = resampleColour(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows),
                                    bm.pitch, out.width, out.height);
        return out;
    }

    if (f.ftPpem != ppem) {
        if (FT_Set_Pixel_Sizes(ft, 0, ppem)) return out;
        f.ftPpem = ppem;
    }
    // Light hinting snaps stems to the pixel rows only, keeping the rounded shapes.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT))
        return out;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    // Copied row by row because pitch, the bytes from one row to the next, may exceed the width,
    // while pixels is packed without gaps.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, out.width,
                    out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    return out;
}

}  // namespace qe::text
