// Checked reading of animation YAML: every mistake becomes a LoadError at its line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "platform/animation/load_error.h"
#include "platform/animation/value.h"

namespace qe::anim::yaml {

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Parses a whole document; syntax errors come back as LoadError.
    YAML::Node parse(std::string_view text) const;

    [[noreturn]] void fail(const YAML::Node& at, const std::string& path, const std::string& message) const;

    // A map entry that must be there; missing, the parent's line is reported.
    YAML::Node required(const YAML::Node& map, const char* key, const std::string& path) const;
    // Rejects keys outside `allowed`, so a misspelt field does not pass as a default.
    void onlyKeys(const YAML::Node& map, const std::string& path,
                  std::initializer_list<std::string_view> allowed) const;
    void expectMap(const YAML::Node& node, const std::string& path) const;
    void expectSequence(const YAML::Node& node, const std::string& path) const;

    float number(const YAML::Node& node, const std::string& path) const;
    int integer(const YAML::Node& node, const std::string& path) const;
    bool flag(const YAML::Node& node, const std::string& path) const;
    std::string text(const YAML::Node& node, const std::string& path) const;

    // Reads a value of a known type: numbers, lists of numbers, or "#rrggbb[aa]" for colours.
    Value value(const YAML::Node& node, const std::string& path, ValueType type) const;
    // Guesses the type of an untyped value from its shape.
    ValueType shapeOf(const YAML::Node& node, const std::string& path) const;

    const std::string& file() const { return file_; }

  private:
    std::string file_;
};

// True when a scalar was written in quotes, so "3" stays text.
bool quoted(const YAML::Node& node);

}  // namespace qe::anim::yaml
