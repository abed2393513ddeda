// Starting the game: the engine with the game's hooks, then the title scene.
#pragma once

#include <memory>
#include <string>

#include "platform/services/engine.h"

namespace quenlory {

// Makes the engine and connects the game to it (texts for labels, sounds for buttons).
std::unique_ptr<qe::Engine> makeEngine(const qe::EngineOptions& options);
// Loads the title scene, where every run begins.
void openTitle(qe::Engine& engine);

}  // namespace quenlory
