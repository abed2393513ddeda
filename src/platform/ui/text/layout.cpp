#include "platform/ui/text/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qe::text {

namespace {

constexpr int kSubpixel = 64;
constexpr float kFitSlack = 1e-3f;  // pixels; absorbs float error in box sizes
constexpr float kWrapGain = 1.25f;  // how much larger wrapped text must be to be chosen when shrinking

// How a unit takes part in line breaking.
enum class BreakClass : uint8_t {
    Space,      // a break may follow
    Ideo,       // ideographs, kana, emoji: a break may come on either side
    CloseIdeo,  // 。、」 and small kana: never first on a line
    Close,      // ) , . ! ? : ; %: never first on a line, and no break after inside a word
    OpenIdeo,   // 「『（: never last on a line
    Open,       // ( [ {
    Hyphen,     // a break may follow when a letter comes next
    Other,      // letters, Hangul, digits
};

bool inRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool oneOf(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

BreakClass classify(char32_t c) {
    if (c < 0x80) {
        if (c == ' ' || c == '\t') return BreakClass::Space;
        if (oneOf(c, U")]},.!?:;%")) return BreakClass::Close;
        if (oneOf(c, U"([{")) return BreakClass::Open;
        if (c == '-' || c == '/') return BreakClass::Hyphen;
        return BreakClass::Other;
    }
    if (c == 0x3000) return BreakClass::Space;
    // Only quotes, CJK punctuation, kana and full-width forms need the tables below.
    bool punctuationRange = inRange(c, 0x2018, 0x30FF) || inRange(c, 0xFF00, 0xFF65);
    if (punctuationRange && oneOf(c,
                                  U"、。，．・：；？！ー〜ゝゞヽヾ々〻）」』】〕〉》〗〙〟’”｝］｠…‥"
                                  U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ")) {
        return BreakClass::CloseIdeo;
    }
    if (inRange(c, 0x31F0, 0x31FF)) return BreakClass::CloseIdeo;  // small katakana
    if (punctuationRange && oneOf(c, U"（「『【〔〈《〖〘〝‘“｛［｟")) return BreakClass::OpenIdeo;
    if (inRange(c, 0x3040, 0x30FF) || inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) ||
        inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFF01, 0xFF60) || inRange(c, 0xFF66, 0xFF9F) ||
        inRange(c, 0x20000, 0x3FFFF) || inRange(c, 0x3000, 0x303F)) {
        return BreakClass::Ideo;
    }
    if (inRange(c, 0x1F000, 0x1FAFF) || inRange(c, 0x2600, 0x27BF)) return BreakClass::Ideo;  // pictographs
    return BreakClass::Other;
}

// May a line end between a unit of class a and the next of class b?
bool breakBetween(BreakClass a, BreakClass b) {
    using B = BreakClass;
    if (b == B::Space) return false;
    if (a == B::Space) return true;
    if (b == B::Close || b == B::CloseIdeo) return false;
    if (a == B::Open || a == B::OpenIdeo) return false;
    if (a == B::Hyphen) return b == B::Other;
    return a == B::Ideo || a == B::CloseIdeo || b == B::Ideo || b == B::OpenIdeo;
}

// A piece of text that is never split: one shaped cluster with its glyphs.
struct Unit {
    uint32_t begin, end;
    int glyphBegin, glyphEnd;
    int32_t x;  // pen position at its start, 1/64 px from the paragraph's start
    int32_t advance;
    BreakClass cls;
};

struct Paragraph {
    uint32_t offset;  // of its first byte in the whole text
    std::vector<ShapedGlyph> glyphs;
    std::vector<Unit> units;
};

struct Line {
    int paragraph;
    int unitBegin, unitEnd;  // units drawn, trailing spaces left out
    int32_t width;           // 1/64 px
};

struct Trial {
    int ppem = 0;
    bool wrapped = false;
    std::vector<Line> lines;
    int32_t widest = 0;
    bool brokeInWord = false;
};

struct Scratch {
    std::vector<Paragraph> paragraphs;
    int paragraphCount = 0;
    int missing = 0;
    Trial trial;
};

void shapeParagraphs(const FontSystem& fonts, std::string_view text, Weight weight, int ppem, Scratch& s) {
    s.paragraphCount = 0;
    s.missing = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        if (static_cast<int>(s.paragraphs.size()) <= s.paragraphCount) s.paragraphs.emplace_back();
        Paragraph& p = s.paragraphs[s.paragraphCount++];
        p.offset = static_cast<uint32_t>(start);
        std::string_view body = text.substr(start, len);
        int missing = 0;
        fonts.shape(body, weight, ppem, p.glyphs, &missing);
        s.missing += missing;

        // Glyphs of one cluster stay together; a cluster's extent runs to the next one.
        p.units.clear();
        int32_t x = 0;
        for (int g = 0; g < static_cast<int>(p.glyphs.size());) {
            int h = g;
            int32_t adv = 0;
            while (h < static_cast<int>(p.glyphs.size()) && p.glyphs[h].cluster == p.glyphs[g].cluster)
                adv += p.glyphs[h++].advance;
            size_t at = p.glyphs[g].cluster;
            char32_t first = decodeUtf8(body, at);
            p.units.push_back({p.glyphs[g].cluster, 0, g, h, x, adv, classify(first)});
            x += adv;
            g = h;
        }
        for (size_t u = 0; u < p.units.size(); ++u)
            p.units[u].end =
                u + 1 < p.units.size() ? p.units[u + 1].begin : static_cast<uint32_t>(body.size());
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Greedy filling: each line takes units until the next would pass the width,
// then ends at the last break opportunity, or inside the word when it has none.
void breakLines(const Scratch& s, bool wrap, float maxWidthPx, Trial& t) {
    t.lines.clear();
    t.wrapped = wrap;
    t.widest = 0;
    t.brokeInWord = false;
    auto limit = static_cast<int64_t>(std::floor((maxWidthPx + kFitSlack) * kSubpixel));
    for (int pi = 0; pi < s.paragraphCount; ++pi) {
        const std::vector<Unit>& u = s.paragraphs[pi].units;
        int n = static_cast<int>(u.size());
        if (n == 0) {
            t.lines.push_back({pi, 0, 0, 0});
            continue;
        }
        int begin = 0;
        while (begin < n) {
            int end = n, lastBreak = -1;
            for (int i = begin; i < n && wrap; ++i) {
                if (i > begin && breakBetween(u[i - 1].cls, u[i].cls)) lastBreak = i;
                if (u[i].cls == BreakClass::Space) continue;
                if (i > begin && u[i].x + u[i].advance - u[begin].x > limit) {
                    if (lastBreak > begin) {
                        end = lastBreak;
                    } else {
                        end = i;
                        t.brokeInWord = true;
                    }
                    break;
                }
            }
            int last = end;
            while (last > begin && u[last - 1].cls == BreakClass::Space) --last;
            int32_t width = last > begin ? u[last - 1].x + u[last - 1].advance - u[begin].x : 0;
            t.lines.push_back({pi, begin, last, width});
            t.widest = std::max(t.widest, width);
            begin = end;
        }
    }
}

struct Frame {
    int ascent, descent, advance;  // whole pixels
    float boxW, boxH;              // pixels
};

Frame frameFor(const FontSystem& fonts, const TextStyle& style, int ppem, Vec2 box, float scale) {
    LineMetrics m = fonts.lineMetrics(style.weight, ppem);
    Frame f;
    f.ascent = static_cast<int>(std::ceil(m.ascent));
    f.descent = static_cast<int>(std::ceil(m.descent));
    f.advance = std::max(1, static_cast<int>(std::lround((f.ascent + f.descent) * style.lineSpacing)));
    f.boxW = box.x * scale;
    f.boxH = box.y * scale;
    return f;
}

int blockHeight(const Frame& f, int lines) {
    return lines == 0 ? 0 : f.ascent + f.descent + (lines - 1) * f.advance;
}

// Baseline of the first line and pen start of a line, in whole pixels from the box's bottom left.
int firstBaseline(const Frame& f, const TextStyle& style, int lines) {
    int block = blockHeight(f, lines);
    switch (style.valign) {
        case VAlign::Top:
            return static_cast<int>(std::floor(f.boxH + kFitSlack)) - f.ascent;
        case VAlign::Middle:
            return static_cast<int>(std::lround((f.boxH + block) * 0.5f)) - f.ascent;
        case VAlign::Bottom:
            break;
    }
    return block - f.ascent;
}

int lineStart(const Frame& f, const TextStyle& style, int32_t width) {
    float w = width / float(kSubpixel);
    int x = 0;
    if (style.align == HAlign::Center) x = static_cast<int>(std::lround((f.boxW - w) * 0.5f));
    if (style.align == HAlign::Right) x = static_cast<int>(std::floor(f.boxW - w + kFitSlack));
    // A line that fits never starts left of the box because of rounding.
    return w <= f.boxW + kFitSlack ? std::max(x, 0) : x;
}

// Does the trial fit the box, ink included, so that a clipped box cuts nothing?
bool fits(const Scratch& s, const Trial& t, const Frame& f, const TextStyle& style) {
    int lines = static_cast<int>(t.lines.size());
    if (t.widest / float(kSubpixel) > f.boxW + kFitSlack) return false;
    if (blockHeight(f, lines) > f.boxH + kFitSlack) return false;
    int baseline = firstBaseline(f, style, lines);
    for (int li = 0; li < lines; ++li, baseline -= f.advance) {
        const Line& line = t.lines[li];
        const Paragraph& p = s.paragraphs[line.paragraph];
        if (line.unitEnd == line.unitBegin) continue;
        int x0 = lineStart(f, style, line.width);
        int32_t pen = 0;
        int gEnd = p.units[line.unitEnd - 1].glyphEnd;
        for (int g = p.units[line.unitBegin].glyphBegin; g < gEnd; ++g) {
            const ShapedGlyph& sg = p.glyphs[g];
            int gx = x0 + static_cast<int>(std::lround((pen + sg.offsetX) / float(kSubpixel)));
            int gy = baseline + static_cast<int>(std::lround(sg.offsetY / float(kSubpixel)));
            pen += sg.advance;
            if (sg.inkRight <= sg.inkLeft) continue;
            if (gx + sg.inkLeft < -kFitSlack || gx + sg.inkRight > f.boxW + kFitSlack) return false;
            if (gy + sg.inkBottom < -kFitSlack || gy + sg.inkTop > f.boxH + kFitSlack) return false;
        }
    }
    return true;
}

int toPpem(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

Scratch& scratch() {
    // Reused between calls so that laying out a label does not allocate once warm.
    thread_local Scratch s;
    return s;
}

}  // namespace

TextLayout layoutText(const FontSystem& fonts, GlyphAtlas& atlas, std::string_view text,
                      const TextStyle& style, Vec2 box, float scale) {
    TextLayout out;
    Scratch& s = scratch();
    Trial& t = s.trial;

    auto attempt = [&](int ppem, bool wrap) {
        shapeParagraphs(fonts, text, style.weight, ppem, s);
        breakLines(s, wrap, box.x * scale, t);
        t.ppem = ppem;
        Frame f = frameFor(fonts, style, ppem, box, scale);
        // While shrinking, a word split in two counts as not fitting.
        return fits(s, t, f, style) && !(style.bestFit && t.brokeInWord);
    };

    int ppem = toPpem(style.size, scale);
    bool wrap = style.wrap;
    if (style.bestFit) {
        // The sizes that round to whole pixels, none below the minimum.
        int lo = std::max(1, static_cast<int>(std::ceil(style.minSize * scale - kFitSlack)));
        int hi = std::max(lo, static_cast<int>(std::floor(style.maxSize * scale + kFitSlack)));
        // The largest size that fits, or 0; fitting grows no worse as the size falls.
        auto largest = [&](bool wrapping) {
            if (attempt(hi, wrapping)) return hi;
            int found = 0;
            for (int a = lo, b = hi - 1; a <= b;) {
                int mid = (a + b) / 2;
                if (attempt(mid, wrapping)) {
                    found = mid;
                    a = mid + 1;
                } else {
                    b = mid - 1;
                }
            }
            return found;
        };
        int single = largest(false);
        int wrapped = style.wrap && single < hi ? largest(true) : 0;
        // A label stays on one line unless wrapping makes it clearly larger:
        // "レベルアップ" on two lines reads worse than a little smaller on one.
        wrap = style.wrap && (single == 0 || wrapped >= single * kWrapGain);
        ppem = wrap ? wrapped : single;
        if (ppem == 0) ppem = lo;  // nothing fits: the smallest size, flagged as overflowing
        if (t.ppem != ppem || wrap != t.wrapped) attempt(ppem, wrap);
    } else {
        attempt(ppem, wrap);
    }

    Frame f = frameFor(fonts, style, ppem, box, scale);
    out.overflows = !fits(s, t, f, style);
    out.brokeInWord = t.brokeInWord;
    out.missingGlyphs = s.missing;
    out.usedSize = ppem / scale;
    out.lineCount = static_cast<int>(t.lines.size());
    out.ascent = f.ascent / scale;
    out.descent = f.descent / scale;
    out.extent = {t.widest / float(kSubpixel) / scale, blockHeight(f, out.lineCount) / scale};

    Color tint = style.color;
    Color white{1, 1, 1, style.color.a};
    float inv = 1.0f / scale;
    int baseline = firstBaseline(f, style, out.lineCount);
    out.lines.reserve(t.lines.size());
    out.quads.reserve(text.size());
    for (const Line& line : t.lines) {
        const Paragraph& p = s.paragraphs[line.paragraph];
        TextLine tl;
        tl.baseline = baseline * inv;
        tl.width = line.width / float(kSubpixel) * inv;
        if (line.unitEnd > line.unitBegin) {
            tl.begin = p.offset + p.units[line.unitBegin].begin;
            tl.end = p.offset + p.units[line.unitEnd - 1].end;
            int x0 = lineStart(f, style, line.width);
            tl.x = x0 * inv;
            int32_t pen = 0;
            int gEnd = p.units[line.unitEnd - 1].glyphEnd;
            for (int g = p.units[line.unitBegin].glyphBegin; g < gEnd; ++g) {
                const ShapedGlyph& sg = p.glyphs[g];
                int gx = x0 + static_cast<int>(std::lround((pen + sg.offsetX) / float(kSubpixel)));
                int gy = baseline + static_cast<int>(std::lround(sg.offsetY / float(kSubpixel)));
                pen += sg.advance;
                const AtlasGlyph& ag = atlas.glyph(fonts, sg.face, sg.glyph, ppem);
                if (ag.rect.empty()) continue;
                const AtlasPage& page = atlas.page(ag.page);
                GlyphQuad q;
                q.rect = {(gx + ag.left) * inv, (gy + ag.top - ag.rect.h) * inv, ag.rect.w * inv,
                          ag.rect.h * inv};
                q.uv = {ag.rect.x / float(page.width), ag.rect.y / float(page.height),
                        (ag.rect.x + ag.rect.w) / float(page.width),
                        (ag.rect.y + ag.rect.h) / float(page.height)};
                q.page = ag.page;
                q.colour = ag.colour;
                q.tint = ag.colour ? white : tint;
                out.quads.push_back(q);
            }
        } else {
            tl.begin = tl.end = p.offset;
            tl.x = lineStart(f, style, 0) * inv;
        }
        out.lines.push_back(tl);
        baseline -= f.advance;
    }
    return out;
}

float measure(const FontSystem& fonts, std::string_view text, const TextStyle& style, float scale) {
    Scratch& s = scratch();
    int ppem = toPpem(style.bestFit ? style.maxSize : style.size, scale);
    shapeParagraphs(fonts, text, style.weight, ppem, s);
    breakLines(s, false, 0, s.trial);
    return s.trial.widest / float(kSubpixel) / scale;
}

}  // namespace qe::text
