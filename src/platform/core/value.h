// The dynamic value that crosses the engine's name-based boundaries: scene
// fields, handler arguments, the test driver and saved records.
#pragma once

#include <nlohmann/json.hpp>

namespace qe {
using Value = nlohmann::ordered_json;
}
