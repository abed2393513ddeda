/*
 * Walks text one code point at a time through a strict decoder shared by cleaning and measuring.
 * Both step over a malformed byte singly and over a good sequence as a whole, so they agree on
 * what counts as a character.
 */
#include "platform/core/utf8.h"

namespace qe::utf8 {
namespace {

// The code point at text[i] and its length in bytes, or a length of 0 when the bytes there are malformed.
struct Decoded {
    char32_t code = 0;
    size_t length = 0;
};

Decoded decode(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t extra = 0;
    // The least value that needs this many bytes; a smaller result is an overlong form. The bytes
    // C1 81 would give 0x41, below 0x80, and are refused.
    char32_t code = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // The lead byte and all its followers must fit, so a sequence cut off at the end of the text
    // is malformed.
    if (text.size() - i <= extra) return {};
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {};
        // Each follower adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(k) & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest || code > 0x10FFFF || surrogate) return {};
    return {code, extra + 1};
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Decoded d = decode(text, i);
        if (d.length == 0) {
            ++i;  // a malformed byte goes; the next may start a good sequence
            continue;
        }
        if (!isControl(d.code)) out.append(text.substr(i, d.length));
        i += d.length;
    }
    return out;
}

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        Decoded d = decode(text, i);
        if (d.length == 0) {
            ++i;
            continue;
        }
        units += d.code > 0xFFFF ? 2 : 1;
        i += d.length;
    }
    return units;
}

}  // namespace qe::utf8
