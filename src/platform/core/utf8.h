// Text that people type: kept as well-formed UTF-8 without control characters,
// and measured in UTF-16 code units, the way names are limited.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qe::utf8 {

// `text` with malformed sequences (overlong forms, surrogates, stray or cut
// bytes, values past U+10FFFF) and control characters (U+0000 to U+001F,
// U+007F to U+009F) left out; everything else is kept byte for byte.
std::string clean(std::string_view text);

// The number of UTF-16 code units of well-formed `text`: two for every code
// point past U+FFFF (most emoji), one for the rest.
size_t utf16Length(std::string_view text);

}  // namespace qe::utf8
