/*
 * Keeps typed values as text in the preference store and reads them back, falling back to a
 * default or to null when the text does not fit. Numbers, strings and flags go straight to the
 * store, while lists and dictionaries pass through Serialize, which wraps their JSON in Base64,
 * and come back through Deserialize. Base64 decoding is strict, so damaged text is turned down as
 * a whole instead of yielding part of a value.
 */
#include "state/typed_prefs.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "state/prefs.h"

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with '=' for digits that
// have no byte behind them. The single byte "A" (65) gives digits 16 and 16, so "QQ==". The casts
// to unsigned char keep bytes from 0x80 up from spreading sign bits over their neighbours.
std::string base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Nothing when the text is not Base64.
std::optional<std::string> unbase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    // The low bits of n that are not yet written out are counted by bits; older ones shift off the
    // top harmlessly. For "QQ==" the second digit brings bits to 12 and n to 1040, and 1040 >> 4
    // is 65, the "A" again.
    unsigned n = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;  // only at the very end
            ++padding;
            continue;
        }
        // A digit after padding is refused, so "QQ=Q" fails although its '=' stands in an allowed
        // place.
        if (padding) return std::nullopt;
        // The length of 64 leaves out the array's closing null, so a null character in the text is
        // not taken for a digit.
        const char* at = std::char_traits<char>::find(kDigits, 64, c);
        if (!at) return std::nullopt;
        n = (n << 6) | static_cast<unsigned>(at - kDigits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((n >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace

std::string PreferenceUtility::LoadAndDecryptValue(const std::string& key) {
    return prefString(key, "");
}

void PreferenceUtility::Save(const std::string& key, int value) {
    setPrefString(key, std::to_string(value));
}

void PreferenceUtility::Save(const std::string& key, float value) {
    // The "{}" form writes the shortest decimal that reads back as the same float.
    setPrefString(key, fmt::format("{}", value));
}

void PreferenceUtility::Save(const std::string& key, const std::string& value) {
    setPrefString(key, value);
}

void PreferenceUtility::Save(const std::string& key, bool value) {
    setPrefString(key, value ? key : std::string());
}

int PreferenceUtility::Load(const std::string& key, int defaultValue) {
    std::string text = LoadAndDecryptValue(key);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12x" parses as 12 but stops before the x, so the default is
    // returned. A number too large for int sets ec and ends the same way.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? v : defaultValue;
}

float PreferenceUtility::Load(const std::string& key, float defaultValue) {
    std::string text = LoadAndDecryptValue(key);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? v : defaultValue;
}

std::string PreferenceUtility::Load(const std::string& key, const std::string& defaultValue) {
    std::string text = LoadAndDecryptValue(key);
    // A saved empty string cannot be told from a missing one, so both give the default.
    return text.empty() ? defaultValue : text;
}

std::string PreferenceUtility::Serialize(const qe::Value& value) {
    return base64(value.dump());
}

qe::Value PreferenceUtility::Deserialize(const std::string& str) {
    auto bytes = unbase64(str);
    if (!bytes) return nullptr;
    qe::Value v = qe::Value::parse(*bytes, nullptr, false);
    // Unparsable JSON becomes null, as bad Base64 does above, so the list and dictionary loaders
    // need just their is_array check.
    return v.is_discarded() ? qe::Value(nullptr) : v;
}

void PreferenceUtility::store(const std::string& key, const std::string& text) {
    // LoadAndDecryptValue reads the plain key and returns the text as it is, so the loaders match
    // this only while the key and value hooks return their input unchanged.
    setPrefString(EncryptKey(key), EncryptValue(text));
}

bool PreferenceUtility::stored(const std::string& key) {
    return hasPref(EncryptKey(key));
}
