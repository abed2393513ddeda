// Clips written as YAML, e.g.
//
//   clip: camera_intro
//   length: 4.0
//   curves:
//     - {path: "", property: position, interp: smooth, keys: [[0, [0, 30, -60]], [4, [0, 8, -12]]]}
//   events:
//     - {time: 4.0, call: EventCameraEnd}
//
// A key is [time, value]. The value type comes from the property (position, rotation and scale are
// vec3, color is a colour, alpha a float, active a bool, uvOffset a vec2), else from `type:`, else from
// the shape of the first value. `make:` adds generated motions:
//   make: [{breathe: {path: body, amplitude: 0.03, period: 3}}, {blink: {path: body/head/eyes, interval: 4}}]
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/clip.h"
#include "platform/animation/yaml_reader.h"

namespace qe::anim {

// `file` names the text in errors; without a `clip:` field the clip is named after the file's stem.
std::shared_ptr<Clip> parseClip(std::string_view text, const std::string& file);
std::shared_ptr<Clip> loadClip(const std::filesystem::path& file);

namespace yaml {
Clip readClip(const Reader& reader, const YAML::Node& node, const std::string& path, std::string name);
}

// Clips by name ("animals/chicken_walk" is <root>/animals/chicken_walk.yaml), each read once.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path root = QUENLORY_ASSET_DIR "/animations");

    // Throws LoadError for a missing or faulty file.
    std::shared_ptr<const Clip> get(const std::string& name);
    // Clips made in code are found by their name.
    void add(std::shared_ptr<const Clip> clip);

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace qe::anim
