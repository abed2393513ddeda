/*
 * Turns yaml-cpp nodes into typed animation values and throws a LoadError with file, line and path
 * when the input has the wrong form. A document goes through parse first; the structure checks and
 * the typed readers then work on its nodes. They report through fail, which never returns, so code
 * after a check can rely on what was checked. A Reader holds nothing but the file name, so its
 * calls do not affect each other.
 */
#include "platform/animation/yaml_reader.h"

#include <cstdlib>

namespace qe::anim::yaml {

namespace {

// The first line of the text gives 1, and 0 stands for a node without a place in it.
int lineOf(const YAML::Node& node) {
    // yaml-cpp counts lines from 0 and marks nodes it made up with -1.
    return node.Mark().line >= 0 ? node.Mark().line + 1 : 0;
}

// The length picks the form: 7 characters for "#rrggbb", 9 with alpha. `out` is set only on
// success.
bool parseHexColor(const std::string& s, Color& out) {
    constexpr size_t kRgb = 7, kRgba = 9;
    if ((s.size() != kRgb && s.size() != kRgba) || s[0] != '#') return false;
    char* end = nullptr;
    unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12g456" leaves `end` on
    // the g and is refused.
    if (*end != '\0') return false;
    if (s.size() == kRgb) {
        out = Color::hex(static_cast<unsigned>(bits));
    } else {
        constexpr float kByte = 255.0f;
        // For "#ff800080" the shift leaves ff8000 as the colour, and the low byte, 128, becomes an
        // alpha of about 0.5.
        out = Color::hex(static_cast<unsigned>(bits >> 8), static_cast<float>(bits & 0xff) / kByte);
    }
    return true;
}

}  // namespace

// yaml-cpp gives quoted scalars the tag "!" and plain ones "?".
bool quoted(const YAML::Node& node) {
    return node.IsScalar() && node.Tag() == "!";
}

YAML::Node Reader::parse(std::string_view text) const {
    try {
        return YAML::Load(std::string(text));
    } catch (const YAML::ParserException& e) {
        // The mark counts from 0 here too. The path is empty because there is no node yet to name.
        throw LoadError(file_, e.mark.line + 1, "", e.msg);
    }
}

void Reader::fail(const YAML::Node& at, const std::string& path, const std::string& message) const {
    throw LoadError(file_, lineOf(at), path, message);
}

// Indexing a const node does not insert the key; a missing one comes back as an undefined node
// that tests false. That node has no line of its own, hence the report at `map`.
YAML::Node Reader::required(const YAML::Node& map, const char* key, const std::string& path) const {
    YAML::Node node = map[key];
    if (!node) fail(map, path, std::string("missing '") + key + "'");
    return node;
}

// Stops at the first unknown key and reports the key's own node, so the error points at the
// misspelt line and not at the start of the map.
void Reader::onlyKeys(const YAML::Node& map, const std::string& path,
                      std::initializer_list<std::string_view> allowed) const {
    for (const auto& entry : map) {
        std::string key = entry.first.as<std::string>();
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) fail(entry.first, path, "unknown field '" + key + "'");
    }
}

void Reader::expectMap(const YAML::Node& node, const std::string& path) const {
    if (!node.IsMap()) fail(node, path, "expected a map");
}

void Reader::expectSequence(const YAML::Node& node, const std::string& path) const {
    if (!node.IsSequence()) fail(node, path, "expected a list");
}

float Reader::number(const YAML::Node& node, const std::string& path) const {
    float v = 0;
    // decode returns false where as<float>() would throw yaml-cpp's own exception, so the error
    // keeps its file and path.
    if (!node.IsScalar() || quoted(node) || !YAML::convert<float>::decode(node, v)) {
        fail(node, path, "expected a number");
    }
    return v;
}

int Reader::integer(const YAML::Node& node, const std::string& path) const {
    int v = 0;
    // The whole scalar has to be an integer: 1.5 and 2.0 are both refused.
    if (!node.IsScalar() || quoted(node) || !YAML::convert<int>::decode(node, v)) {
        fail(node, path, "expected a whole number");
    }
    return v;
}

bool Reader::flag(const YAML::Node& node, const std::string& path) const {
    bool v = false;
    // yaml-cpp also accepts yes/no and on/off here.
    if (!node.IsScalar() || quoted(node) || !YAML::convert<bool>::decode(node, v)) {
        fail(node, path, "expected true or false");
    }
    return v;
}

// Quotes make no difference here: 3 and "3" both give the text 3. An entry left empty is a null
// node, not a scalar, and fails.
std::string Reader::text(const YAML::Node& node, const std::string& path) const {
    if (!node.IsScalar()) fail(node, path, "expected text");
    return node.Scalar();
}

Value Reader::value(const YAML::Node& node, const std::string& path, ValueType type) const {
    // Checks the length before reading, and adds the index to the path, so a bad second number is
    // reported at "[1]".
    auto numbers = [&](size_t count, float* out) {
        if (!node.IsSequence() || node.size() != count) {
            fail(node, path, "expected a list of " + std::to_string(count) + " numbers");
        }
        for (size_t i = 0; i < count; ++i) out[i] = number(node[i], path + "[" + std::to_string(i) + "]");
    };
    // Alpha starts at 1, so the colour [1, 0, 0] comes out opaque.
    float f[4] = {0, 0, 0, 1};
    switch (type) {
        case ValueType::Float:
            return number(node, path);
        case ValueType::Bool:
            return flag(node, path);
        case ValueType::Vec2:
            numbers(2, f);
            return Vec2(f[0], f[1]);
        case ValueType::Vec3:
            numbers(3, f);
            return Vec3(f[0], f[1], f[2]);
        case ValueType::Color: {
            Color c;
            if (node.IsScalar() && parseHexColor(node.Scalar(), c)) return c;
            if (node.IsSequence() && node.size() == 3) {
                numbers(3, f);
            } else if (node.IsSequence()) {
                // Lists of any other length end up here too, so one with two items fails as
                // "expected a list of 4 numbers".
                numbers(4, f);
            } else {
                fail(node, path, "expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
            }
            return Color{f[0], f[1], f[2], f[3]};
        }
    }
    fail(node, path, "unknown value type");
}

// A list is judged by its length alone, so [1, 0, 0] is a Vec3 and a colour without alpha needs an
// explicit type. A quoted scalar counts only when it starts with '#'; a quoted "3" fails.
ValueType Reader::shapeOf(const YAML::Node& node, const std::string& path) const {
    if (node.IsSequence()) {
        if (node.size() == 2) return ValueType::Vec2;
        if (node.size() == 3) return ValueType::Vec3;
        if (node.size() == 4) return ValueType::Color;
    } else if (node.IsScalar() && !quoted(node)) {
        float f;
        bool b;
        if (YAML::convert<float>::decode(node, f)) return ValueType::Float;
        if (YAML::convert<bool>::decode(node, b)) return ValueType::Bool;
    } else if (node.IsScalar() && !node.Scalar().empty() && node.Scalar()[0] == '#') {
        return ValueType::Color;
    }
    fail(node, path, "cannot tell the value type; give the curve a 'type'");
}

}  // namespace qe::anim::yaml
